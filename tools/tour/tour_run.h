#pragma once
// TourRun: the game in a hidden window, taken to every screen and window in turn. Each stop is
// reached with the game's own state and operations (the scene changes, the show operations of
// the windows, the profile's stars, and the robot's touches where a player's play leads there:
// the guide's steps, the wins with their awards), given time to settle, written as a PNG and
// checked (tour_checks.h). One run is one screen shape; the tour runs once per shape.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tour_checks.h"

namespace engine::sdl {
class SdlPlatform;
}

namespace tour {

struct Shape {
    const char* name;
    int width, height;  // window pixels
};
// The phone's shape (the design's, 9 : 16) and a wider one that crops the top and the bottom.
extern const Shape kShapes[2];

struct StopReport {
    std::string stop;
    std::string png;
    std::vector<Problem> problems;
};

struct TourOptions {
    std::string resources;  // the Resources folder
    std::string outDir;     // PNGs and the report; ends with '/'
    std::string only;       // "" every stop, else stops whose name contains it
};

// Runs every stop at one shape; false when the window could not be opened.
bool runTour(const TourOptions& options, const Shape& shape, std::vector<StopReport>& reports);

}  // namespace tour
