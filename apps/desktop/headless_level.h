#pragma once
// A level played headless from its start window to its result: a robot player taps
// and drags through the real touch path, time advances in fixed 1/60 s frames, and every step
// is printed.

#include <cstdint>
#include <string>

struct HeadlessLevelOptions {
    int level = 1;                // 1..52
    uint64_t seed = 1;            // the board's random sources
    double limitSeconds = 600.0;  // simulated time before giving up
    std::string resources;        // the Resources folder
    std::string writable;         // where the profile is written
};

// Plays the level; 0 when it reached the victory or the failure window and the profile was
// saved, 1 otherwise.
int playHeadlessLevel(const HeadlessLevelOptions& options);
