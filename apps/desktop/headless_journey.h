#pragma once
// The game from launch to the world map, into level 1 and back, played headless: the loading
// screen fills, a robot player presses play, skips the first story, opens level 1 from its node,
// wins it with real drags, and the map replays the stars won. Every step is printed with its
// simulated time; the profile is saved at the end by the game's own teardown.

#include <cstdint>
#include <string>

struct HeadlessJourneyOptions {
    uint64_t seed = 1;            // the board's random sources
    double limitSeconds = 600.0;  // simulated time the level may take
    std::string resources;        // the Resources folder
    std::string writable;         // where the profile is written
};

// Plays the journey; 0 when the map was reached again after the level and the profile was saved,
// 1 otherwise.
int playHeadlessJourney(const HeadlessJourneyOptions& options);
