#pragma once
// The whole game as a player goes through it, headless: the real launch with a fresh profile,
// the loading screen, the world map, and every level in order from its node on the map - the
// start window, the target window, the board played by the greedy bot with its continues, the
// award and result windows - and back to the map, where a lost level is tried again. Stories,
// the map's guides and the strengthening window's guide are answered with touches, as a player
// answers them; pages are turned with a swipe. Time runs in 1/60 s frames; from the loading
// screen's play button on, the wall clock follows the frames and the game's generators start
// from the seed, so the same seed plays the same journey.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct JourneyOptions {
    std::string resources;      // the Resources folder
    std::string writable;       // an empty folder: the profile is written there
    uint64_t seed = 1;          // the game's generators (at launch) and the bot's draws
    int lastLevel = 52;         // the journey ends when this level is won (1..52)
    int maxTries = 6;           // attempts at one level before the journey gives up
    int continues = 3;          // continues taken in an attempt at most (the game allows three)
    double trySeconds = 900.0;  // simulated seconds an attempt may take to reach its result window
    std::function<void(const std::string&)> report;  // gets each level's line when it is done; may be empty
};

// One level of the journey.
struct LevelRun {
    int level = 0;      // 1..52
    int tries = 0;      // attempts made; the last one won when won
    int continues = 0;  // continues taken over all attempts
    int stars = 0;      // stars of the winning attempt, 0 when never won
    bool won = false;
    int pagesAfter = 0;  // pages of the world map once it has replayed the win
};

struct JourneyResult {
    std::vector<LevelRun> levels;  // in the order played
    std::string stopped;           // "" when the last level was won, else one line: where and why
    int chaptersShown = 0;         // pages of the world map at the end
    int energyAdded = 0;           // energy topped up through the profile (an empty bar stops a player)
    int propsAdded = 0;            // continue props (prop 6) topped up through the profile
    uint64_t framesPlayed = 0;     // 1/60 s frames from the loading screen's play button to the end
};

// Plays from launch to the win of options.lastLevel; the game is torn down (and so the profile
// saved) before it returns.
JourneyResult playJourney(const JourneyOptions& options);

// "level 2-5 (15): tries 2, continues 3, stars 1" (stars "-" when not won).
std::string levelRunLine(const LevelRun& run);
