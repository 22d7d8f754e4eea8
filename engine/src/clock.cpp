/*
 * Gives wall and steady time in seconds, from an installed function if there is one and otherwise
 * from std::chrono. One mutex guards both installed functions.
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
WallClockFn& installedWall() {
    static WallClockFn fn;
    return fn;
}
SteadyClockFn& installedSteady() {
    static SteadyClockFn fn;
    return fn;
}
}  // namespace

double wallClockNow() {
    WallClockFn fn;
    {
        std::lock_guard<std::mutex> lock(clockMutex());
        // Copied under the lock and called after its release, so a clock function may itself call
        // into this code without a deadlock.
        fn = installedWall();
    }
    if (fn) return fn();
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

// An empty function brings the system clock back.
void setWallClock(WallClockFn clock) {
    std::lock_guard<std::mutex> lock(clockMutex());
    installedWall() = std::move(clock);
}

double steadyClockNow() {
    SteadyClockFn fn;
    {
        std::lock_guard<std::mutex> lock(clockMutex());
        // An installed wall clock also drives steady time until a steady clock is set.
        fn = installedSteady() ? installedSteady() : installedWall();
    }
    if (fn) return fn();
    using namespace std::chrono;
    return duration_cast<duration<double>>(steady_clock::now().time_since_epoch()).count();
}

void setSteadyClock(SteadyClockFn clock) {
    std::lock_guard<std::mutex> lock(clockMutex());
    installedSteady() = std::move(clock);
}

}  // namespace engine
