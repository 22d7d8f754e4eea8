#pragma once
// The data files a simulated game cannot do without, checked before any game is played: a run
// over a Resources folder that lacks one would play on and win nothing.

#include <string>
#include <vector>

// Every catalogue under resources + "/data/" (and the dialogue lines) present, readable and with
// records, and the level file of each level (from levelDir when it holds one, else from
// resources) 1144 bytes long; false with one line naming the first file that is not.
bool checkGameData(const std::string& resources, const std::string& levelDir, const std::vector<int>& levels,
                   std::string& error);
