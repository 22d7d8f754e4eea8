/*
 * Checks which source elapsed time is read from as clock functions are installed and cleared. The
 * tests install lambdas that read local variables by reference, so changing a variable moves the
 * clock without installing it again. Installed functions outlive the call that sets them, so the
 * fixture clears both after each test, before a later one could call into locals that are gone.
 */
#include "engine/clock.h"

#include <gtest/gtest.h>

namespace {

// Which clock measures elapsed time: an installed steady clock, else an installed wall clock
// (a tool's simulated time), else the system's monotonic clock.
class SteadyClockTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::setWallClock({});
        engine::setSteadyClock({});
    }
};

TEST_F(SteadyClockTest, TheInstalledSteadyClockWinsOverTheWallClock) {
    double wall = 1'800'000'000.0;
    double steady = 50.0;
    engine::setWallClock([&] { return wall; });
    engine::setSteadyClock([&] { return steady; });
    wall -= 3600.0;
    EXPECT_EQ(engine::steadyClockNow(), 50.0);
    EXPECT_EQ(engine::wallClockNow(), 1'800'000'000.0 - 3600.0);
}

TEST_F(SteadyClockTest, AnInstalledWallClockAloneIsSimulatedTimeAndMeasuresElapsedTimeToo) {
    double frames = 0.0;
    engine::setWallClock([&] { return 1'000'000.0 + frames / 60.0; });
    // 120 frames at 60 a second add 2 s to the start of 1'000'000.
    frames = 120.0;
    EXPECT_DOUBLE_EQ(engine::steadyClockNow(), 1'000'002.0);
}

TEST_F(SteadyClockTest, WithoutInstalledClocksTheSystemsMonotonicClockNeverGoesBack) {
    const double first = engine::steadyClockNow();
    const double second = engine::steadyClockNow();
    EXPECT_GT(first, 0.0);
    EXPECT_GE(second, first);
    engine::setSteadyClock([] { return 7.0; });
    engine::setSteadyClock({});
    EXPECT_GE(engine::steadyClockNow(), second) << "an empty function restores the system's clock";
}

}  // namespace
