#pragma once
// The wall clock (seconds since the epoch) used by the energy clock and purchases. The game never
// reads the system time directly; tests and tools install their own clock.

#include <functional>

namespace engine {

using WallClockFn = std::function<double()>;

double wallClockNow();                 // seconds since the epoch, from the installed clock
void setWallClock(WallClockFn clock);  // an empty function restores the system clock

}  // namespace engine
