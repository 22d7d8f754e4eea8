#pragma once
// Running many games: one after another in this process, or shared out among N worker
// processes. Records always come back in the order of the specs, so the output does not depend
// on how many games ran at once.

#include <string>
#include <vector>

#include "sim_types.h"

struct RunSetup {
    std::string resources;   // the Resources folder
    std::string levelDir;    // folder of level files read before the shipped ones ("" none)
    std::string levelFile;   // the level file given on the command line, named in traces
    bool keepTrace = false;  // records carry their trace blocks
    std::string tempRoot;    // where stages make their private folders ("" the system's)
    bool profileOnDisk = false;  // the profile saved to the disk as the game does, not kept in memory
};

// jobs 1: in this process, one game after another (each from a clean state). More: `jobs` worker
// processes, each made once and playing game after game from a clean state as they are handed
// out; a worker that dies leaves a stuck record naming the level, game and seed it was playing,
// and a new worker takes its place. A stop signal (stop_signals.h) ends the run early: no game
// is started after it, workers still running are ended, and every temporary folder is removed;
// the records are then incomplete.
std::vector<GameRecord> runGames(const std::vector<GameSpec>& specs, const RunSetup& setup, int jobs);

// --- A record as text, as a child hands it back ---
std::string recordText(const GameRecord& record);
bool parseRecordText(const std::string& text, GameRecord& record);  // false for a damaged text
