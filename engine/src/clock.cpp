/*
 * Gives the wall time in seconds from the system clock, or from an installed function that a mutex
 * guards.
 */
#include "engine/clock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace {
std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}
WallClockFn& installed() {
    static WallClockFn fn;
    return fn;
}
}  // namespace

double wallClockNow() {
    WallClockFn fn;
    {
        std::lock_guard<std::mutex> lock(clockMutex());
        // Copied so that the call runs unlocked and may itself use setWallClock.
        fn = installed();
    }
    if (fn) return fn();
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

void setWallClock(WallClockFn clock) {
    std::lock_guard<std::mutex> lock(clockMutex());
    installed() = std::move(clock);
}

}  // namespace engine
