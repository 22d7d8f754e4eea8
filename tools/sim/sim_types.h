#pragma once
// What came of one simulated game (GameRecord); what the game was (GameSpec) and what a finger
// did in it (TouchEvent) are robot play's. Frames are 1/60 s frames counted from the start of
// the game.

#include <cstdint>
#include <string>
#include <vector>

#include "robot/game_spec.h"
#include "robot/touch.h"

// --- Results ---
enum class Outcome { Victory, Failure, Stuck };
const char* outcomeName(Outcome outcome);  // "victory", "failure", "stuck"
bool parseOutcomeName(const std::string& name, Outcome& outcome);

struct GameRecord {
    GameSpec spec;
    Outcome outcome = Outcome::Stuck;
    uint64_t frames = 0;                // frames until the result window opened (or the bound)
    uint64_t framesRun = 0;             // every frame the game ran, the way back to the world map included
    int stars = 0;                      // 0 unless won
    int movesUsed = 0;                  // swaps the board took while the level was open
    int limitLeft = 0;                  // moves or seconds left when the level was decided
    bool timeLimit = false;             // the level is limited by time: limitLeft counts seconds
    int score = 0;                      // final score, bonus time included
    int turns = 0;                      // settled clearing moves
    int wavesReached = 0;               // enemy waves that came on
    int waveCount = 0;                  // enemy waves the level has
    int continuesTaken = 0;             // continues the board counted
    int watchdogReleases = 0;           // times the board's watchdog had to clear a lock left held
    uint64_t boardHash = 0;             // pieces on the board at the result window
    std::vector<std::string> problems;  // what went wrong besides the outcome ("stuck: ...")
    double cpuSeconds = 0.0;            // processor time the game took on its core (not reproducible)
    double wallSeconds = 0.0;           // time the game took by the wall clock (not reproducible)
    std::string trace;                  // the game's trace block, when tracing
};

// The reproducible end state of a game as one line: outcome, frames, stars, score, moves, left,
// turns, waves, continues, board hash ("victory frames 5400 stars 2 score 12345 ...").
std::string endStateLine(const GameRecord& record);
