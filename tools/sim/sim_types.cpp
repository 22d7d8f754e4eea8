/*
 * Derives a game's seed from its run, level and index, and turns the enums and the end state into
 * the fixed words that traces use. The parse functions undo the name functions, so changing a word
 * here makes traces written before unreadable.
 */
#include "sim_types.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Each step can be undone, so different inputs give different outputs.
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

// Mixing between the two XORs keeps level and game apart: a plain XOR would give level 1 game 2
// and level 2 game 1 the same seed, as both make 3. A zero result becomes 1, so a seed is never 0.
uint64_t gameSeed(uint64_t runSeed, int level, int game) {
    const uint64_t mixed =
        splitMix(splitMix(splitMix(runSeed) ^ static_cast<uint64_t>(level)) ^ static_cast<uint64_t>(game));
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

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "began";
}

bool parsePhaseName(const std::string& name, TouchPhase& phase) {
    // Compares with phaseName() itself, so the two can't drift apart; phase is left alone when
    // nothing matches.
    for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
        if (name == phaseName(p)) {
            phase = p;
            return true;
        }
    }
    return false;
}

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Victory:
            return "victory";
        case Outcome::Failure:
            return "failure";
        case Outcome::Stuck:
            return "stuck";
    }
    return "stuck";
}

bool parseOutcomeName(const std::string& name, Outcome& outcome) {
    for (Outcome o : {Outcome::Victory, Outcome::Failure, Outcome::Stuck}) {
        if (name == outcomeName(o)) {
            outcome = o;
            return true;
        }
    }
    return false;
}

std::string endStateLine(const GameRecord& r) {
    // With every number at its widest the line has 199 characters, so it is not cut.
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s frames %" PRIu64
                  " stars %d score %d moves %d left %d turns %d waves %d/%d continues %d "
                  "board %016" PRIx64,
                  outcomeName(r.outcome), r.frames, r.stars, r.score, r.movesUsed, r.limitLeft, r.turns,
                  r.wavesReached, r.waveCount, r.continuesTaken, r.boardHash);
    return line;
}
