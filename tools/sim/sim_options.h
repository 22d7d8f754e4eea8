#pragma once
// The simulator's command line.

#include <cstdint>
#include <string>
#include <vector>

#include "sim_types.h"

struct SimOptions {
    std::vector<int> levels;  // level ids, ascending, each once
    int games = 100;          // games a level
    int onlyGame = -1;        // play only this game of each level (its seed as in the full run)
    uint64_t seed = 1;        // seed of the run
    BotKind bot = BotKind::Greedy;
    int continues = 0;          // continues a game takes at most
    int jobs = 1;               // games at once, in as many worker processes when above 1
    bool json = false;          // JSON lines instead of the table
    bool perGame = false;       // with json: one JSON line per game before the level lines
    bool profileOnDisk = false;  // save the profile to the disk as the game does (else in memory)
    double maxSeconds = 900.0;  // simulated seconds a game may take to reach a result window
    std::string traceFile;      // write every game's touches here ("" none)
    std::string replayFile;     // play this trace back instead ("" none)
    std::string levelFile;      // a level text (C-P.txt) or file (map_C-P.dat) used for its level
    std::string resources;      // the Resources folder
    bool help = false;
};

// false with a message for the first bad argument.
bool parseOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);
// "1-10", "3", "1,4,7-9": level ids 1..52; false with a message otherwise.
bool parseLevelList(const std::string& text, std::vector<int>& levels, std::string& error);
std::string usageText();

// The specs of the games the options ask for, level by level, game by game.
std::vector<GameSpec> gameSpecs(const SimOptions& options);
