/*
 * The installed callback reads _now at each query, so set and advance show at once.
 */
#include "support/fake_clock.h"

#include "engine/clock.h"

namespace testsupport {

FakeWallClock::FakeWallClock(double start) : _now(start) {
    engine::setWallClock([this] { return _now; });
}

FakeWallClock::~FakeWallClock() { engine::setWallClock(nullptr); }

}  // namespace testsupport
