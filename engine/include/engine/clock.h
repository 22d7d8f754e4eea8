#pragma once
// The game's two clocks. The game never reads the system time directly; tests and tools install
// their own.
//
// The wall clock (seconds since the epoch) dates things: the energy clock, purchases, the day.
// A player may set it back or forward at any moment.
// The steady clock (seconds from an arbitrary start) measures how long ago something happened,
// for guards such as "at most once a second"; it never goes back, whatever the wall clock does.

#include <functional>

namespace engine {

using WallClockFn = std::function<double()>;
using SteadyClockFn = std::function<double()>;

double wallClockNow();                 // seconds since the epoch, from the installed clock
void setWallClock(WallClockFn clock);  // an empty function restores the system clock

// Seconds that only go forward: the installed steady clock; else, while a wall clock is
// installed (a tool's simulated time, which never goes back), that clock; else the system's
// monotonic clock.
double steadyClockNow();
void setSteadyClock(SteadyClockFn clock);  // an empty function restores the default above

}  // namespace engine
