#pragma once
// What one robot-played game is (GameSpec): its level, its seed and the bot that plays it. The
// simulator runs it, a trace writes it down, the desktop robot records one.

#include <cstdint>
#include <string>

// --- Bots ---
enum class BotKind { Greedy, Random };
const char* botName(BotKind bot);                          // "greedy", "random"
bool parseBotName(const std::string& name, BotKind& bot);  // false for an unknown name

// --- One game ---
// Bounds of a game's settings, the same on the command line and in a trace.
constexpr int kMaxContinues = 3;         // continues the game allows in one attempt
constexpr int kMaxGameIndex = 999'999;   // games of a level are numbered from 0 up to this
constexpr double kMaxGameSeconds = 1e6;  // simulated seconds a game may be given at most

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
