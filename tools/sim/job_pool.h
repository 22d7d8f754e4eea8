#pragma once
// Running many games: one after another in this process, or each in a child process of its own
// with up to N at once. Records always come back in the order of the specs, so the output does
// not depend on how many games ran at once.

#include <string>
#include <vector>

#include "sim_types.h"

struct RunSetup {
    std::string resources;   // the Resources folder
    std::string levelDir;    // folder of level files read before the shipped ones ("" none)
    std::string levelFile;   // the level file given on the command line, named in traces
    bool keepTrace = false;  // records carry their trace blocks
    std::string tempRoot;    // where stages make their private folders ("" the system's)
};

// jobs 1: in this process, one game after another (each from a clean state). More: one child
// process per game, at most `jobs` at once; a child that dies or hands back nothing leaves a
// stuck record naming its level, game and seed. A stop signal (stop_signals.h) ends the run
// early: no game is started after it, children still running are ended, and every temporary
// folder is removed; the records are then incomplete.
std::vector<GameRecord> runGames(const std::vector<GameSpec>& specs, const RunSetup& setup, int jobs);

// --- A record as text, as a child hands it back ---
std::string recordText(const GameRecord& record);
bool parseRecordText(const std::string& text, GameRecord& record);  // false for a damaged text
