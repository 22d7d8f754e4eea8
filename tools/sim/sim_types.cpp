/*
 * Turns a game's outcome and end state into text, and an outcome's name back into its value.
 */
#include "sim_types.h"

#include <cinttypes>
#include <cstdio>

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

// Compares against outcomeName itself, so reading and writing share one spelling. An unknown name
// leaves outcome untouched.
bool parseOutcomeName(const std::string& name, Outcome& outcome) {
    for (Outcome o : {Outcome::Victory, Outcome::Failure, Outcome::Stuck}) {
        if (name == outcomeName(o)) {
            outcome = o;
            return true;
        }
    }
    return false;
}

// The hash is padded to 16 hex digits, so 255 prints as 00000000000000ff and equal states give
// equal lines.
std::string endStateLine(const GameRecord& r) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s frames %" PRIu64
                  " stars %d score %d moves %d left %d turns %d waves %d/%d continues %d "
                  "board %016" PRIx64,
                  outcomeName(r.outcome), r.frames, r.stars, r.score, r.movesUsed, r.limitLeft, r.turns,
                  r.wavesReached, r.waveCount, r.continuesTaken, r.boardHash);
    return line;
}
