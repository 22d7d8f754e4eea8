/*
 * Translates bot kinds to names and back, and builds a game's settings with a seed derived from
 * the run, level and game, so the same three numbers give the same seed.
 */
#include "robot/game_spec.h"

namespace {

uint64_t splitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

const char* botName(BotKind bot) {
    return bot == BotKind::Random ? "random" : "greedy";
}

// On an unknown name, bot keeps its old value.
bool parseBotName(const std::string& name, BotKind& bot) {
    if (name == "greedy") {
        bot = BotKind::Greedy;
    } else if (name == "random") {
        bot = BotKind::Random;
    } else {
        return false;
    }
    return true;
}

uint64_t gameSeed(uint64_t runSeed, int level, int game) {
    // Mixing between the steps keeps level 2, game 3 apart from level 3, game 2, which one plain
    // xor would merge.
    const uint64_t mixed =
        splitMix(splitMix(splitMix(runSeed) ^ static_cast<uint64_t>(level)) ^ static_cast<uint64_t>(game));
    // A seed of 0 is never handed out.
    return mixed == 0 ? 1 : mixed;
}

GameSpec makeGameSpec(uint64_t runSeed, int level, int game) {
    GameSpec spec;
    spec.level = level;
    spec.game = game;
    spec.runSeed = runSeed;
    spec.seed = gameSeed(runSeed, level, game);
    return spec;
}
