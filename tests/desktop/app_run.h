#pragma once
// Running the pellmoor executable from a test and reading what it left: its exit code and
// output, the screenshots it wrote (PNG files read back as pixels) and the lines it printed
// about the screens it went through.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/types.h"

namespace desktoptest {

// A trace that taps the loading screen's play button (the window's centre column, at the
// button's height) once every image is in.
extern const char* const kTapPlayTrace;

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout, then stderr
    std::string errors;  // stderr alone
};

// Runs pellmoor with the profile folder, unattended dialogs and the given options (shell words).
RunResult runApp(const std::string& profile, const std::string& options);
// Runs pellmoor with unattended dialogs, the environment's changes (env's words: "-u NAME" and
// "NAME=VALUE") and the options, naming no profile folder.
RunResult runAppWith(const std::string& environment, const std::string& options);

struct Png {
    int width = 0;
    int height = 0;
    std::vector<engine::Color4B> pixels;  // rows from the top
    engine::Color4B at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
Png readPng(const std::string& path);  // empty (0 x 0) when the file cannot be read

// A screen the run reached: "Pellmoor: frame N: what" as printed, "# frame N: what" in a trace.
struct Milestone {
    uint64_t frame = 0;
    std::string what;
    bool operator==(const Milestone& other) const { return frame == other.frame && what == other.what; }
};
void PrintTo(const Milestone& m, std::ostream* os);  // "frame 76: world map"
std::vector<Milestone> printedMilestones(const std::string& output);
std::vector<Milestone> tracedMilestones(const std::string& trace);
// The frame of the first milestone whose text starts with `what`; 0 when there is none.
uint64_t frameOf(const std::vector<Milestone>& milestones, const std::string& what);

// The text after "prefix" up to the end of its line, from the first line holding it; "" if none.
std::string lineAfter(const std::string& output, const std::string& prefix);

// The profile's figures a run printed after `when` ("profile in " at launch, "profile saved to "
// at its close): "gold 50, energy 5, stars 0"; "" when not printed.
std::string profileFigures(const std::string& output, const std::string& when);

}  // namespace desktoptest
