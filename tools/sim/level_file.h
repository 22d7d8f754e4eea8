#pragma once
// A level given to the simulator as a file: a level text (C-P.txt, compiled here with the level
// tool's compiler) or a level file (map_C-P.dat), placed in a folder of its own where the game
// finds it before the shipped level C-P (SimStage's level folder). A level is installed only
// when the level tool's validate finds nothing wrong with it.

#include <string>

// Level id of a file named C-P.txt or map_C-P.dat; 0 when the name says no level.
int levelIdOfFileName(const std::string& path);
// Checks the level against the catalogues under resources + "/data/" and writes it into
// dir + "data/map_C-P.dat". Returns its level id, or 0 with a message naming the file (one line
// per problem) and nothing written. A text above 1 MB, or a level file of any size but 1144
// bytes, is refused before it is read.
int installLevelFile(const std::string& path, const std::string& dir, const std::string& resources,
                     std::string& error);
// The same without the level checks (the format still is): for tests that play levels made to
// show a fault of the board.
int installUncheckedLevelFile(const std::string& path, const std::string& dir, std::string& error);
