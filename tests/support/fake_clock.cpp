/*
 * Makes the engine read both clocks from one object's fields; the lambdas capture this, so it must
 * stay put.
 */
#include "support/fake_clock.h"

#include "engine/clock.h"

namespace testsupport {

FakeWallClock::FakeWallClock(double start) : _now(start) {
    engine::setWallClock([this] { return _now; });
    engine::setSteadyClock([this] { return _steady; });
}

FakeWallClock::~FakeWallClock() {
    engine::setWallClock(nullptr);
    engine::setSteadyClock(nullptr);
}

}  // namespace testsupport
