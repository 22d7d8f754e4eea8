#pragma once
// The game's clocks, set by hand by a test; installed for the life of the object.
// advance() is time passing: both clocks move. set() is the player setting the wall clock: only
// the wall clock moves, backwards or forwards, and the steady clock stays where it was.

namespace testsupport {

class FakeWallClock {
public:
    explicit FakeWallClock(double start = 1'800'000'000.0);  // installs itself
    ~FakeWallClock();                                        // restores the system clocks
    void set(double secondsSinceEpoch) { _now = secondsSinceEpoch; }
    void advance(double seconds) {
        _now += seconds;
        _steady += seconds;
    }
    double now() const { return _now; }
    double steadyNow() const { return _steady; }

private:
    double _now;
    double _steady = 1000.0;
};

}  // namespace testsupport
