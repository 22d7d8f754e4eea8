// Fuzzes the trace reader of pellmoor-sim --replay and pellmoor --replay: any text is read; a
// refused one gives one message that names its line and quotes little of it; an accepted one is
// written back, and that reads back to the same games and writes back to the same text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "robot/touch_trace.h"

namespace {

std::string written(const std::vector<GameTrace>& games) {
    std::string text = traceFileHeader();
    for (const GameTrace& game : games) text += traceBlock(game);
    return text;
}

bool inRange(const GameSpec& s) {
    return s.level >= 1 && s.level <= Global::kLevelCount && s.game >= 0 && s.game <= kMaxGameIndex &&
           s.continues >= 0 && s.continues <= kMaxContinues && std::isfinite(s.maxSeconds) && s.maxSeconds > 0.0 &&
           s.maxSeconds <= kMaxGameSeconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<GameTrace> games;
    std::string error;
    if (!parseTrace(text, games, error)) {
        if (error.rfind("line ", 0) != 0 || error.size() > 400 || !games.empty()) std::abort();
        return 0;
    }
    for (const GameTrace& game : games) {
        if (!inRange(game.spec)) std::abort();
        for (const TouchEvent& t : game.touches)
            if (!std::isfinite(t.x) || !std::isfinite(t.y)) std::abort();
    }
    const std::string first = written(games);
    std::vector<GameTrace> again;
    if (!parseTrace(first, again, error)) std::abort();
    if (again.size() != games.size() || written(again) != first) std::abort();
    return 0;
}
