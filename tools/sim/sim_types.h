#pragma once
// What one simulated game is (GameSpec), what a finger did in it (TouchEvent) and what came of
// it (GameRecord). Frames are 1/60 s frames counted from the start of the game.

#include <cstdint>
#include <string>
#include <vector>

// --- Bots ---
enum class BotKind { Greedy, Random };
const char* botName(BotKind bot);                          // "greedy", "random"
bool parseBotName(const std::string& name, BotKind& bot);  // false for an unknown name

// --- One game ---
// Bounds of a game's settings, the same on the command line and in a trace.
constexpr int kMaxContinues = 3;            // continues the game allows in one attempt
constexpr int kMaxGameIndex = 999'999;      // games of a level are numbered from 0 up to this
constexpr double kMaxGameSeconds = 1e6;     // simulated seconds a game may be given at most

struct GameSpec {
    int level = 1;         // level id 1..52
    int game = 0;          // index of the game among the games of its level, from 0
    uint64_t runSeed = 1;  // the seed of the whole run
    uint64_t seed = 0;     // the game's own seed (gameSeed of the three above)
    BotKind bot = BotKind::Greedy;
    int continues = 0;          // continues the player takes at most (holding that many props)
    double maxSeconds = 900.0;  // simulated seconds to reach a result window before "stuck"
};

// The seed of game `game` of a level in a run: a mix of the three, so that no two games of a
// run share a board and a game's seed does not depend on which other games run.
uint64_t gameSeed(uint64_t runSeed, int level, int game);
GameSpec makeGameSpec(uint64_t runSeed, int level, int game);  // seed filled in, defaults otherwise

// --- Touches ---
enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase phase);                          // "began", "moved", ...
bool parsePhaseName(const std::string& name, TouchPhase& phase);  // false for an unknown name

// One touch as fed to the view: before frame `frame` ran, at a design-space point.
struct TouchEvent {
    uint64_t frame = 0;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;  // finger
    float x = 0.f, y = 0.f;
};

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
