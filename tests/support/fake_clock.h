#pragma once
// A wall clock that a test sets by hand; installed for the life of the object.

namespace testsupport {

class FakeWallClock {
public:
    explicit FakeWallClock(double start = 1'800'000'000.0);  // installs itself
    ~FakeWallClock();                                        // restores the system clock
    void set(double secondsSinceEpoch) { _now = secondsSinceEpoch; }
    void advance(double seconds) { _now += seconds; }
    double now() const { return _now; }

private:
    double _now;
};

}  // namespace testsupport
