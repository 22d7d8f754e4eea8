/*
 * Runs the program through a shell, gathers what it printed, and turns that text and its
 * screenshots into values a test can compare. runApp adds a profile folder and hands over to
 * runAppWith, which waits for the process to end before it reads the error file. The text then
 * goes through the milestone and line helpers, which keep no state, so a test may call them in any
 * order on the same output.
 */
#include "app_run.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

#include <sys/wait.h>

#include "support/temp_dir.h"

namespace desktoptest {

const char* const kTapPlayTrace =
    "pellmoor-sim trace 1\n"
    "game level 1 index 0 run-seed 1 seed 1 bot greedy continues 0 max-seconds 900\n"
    "touch 200 began 0 320 320\n"
    "touch 201 ended 0 320 320\n"
    "end tapped play\n";

RunResult runAppWith(const std::string& environment, const std::string& options) {
    // The folder must outlive the process, which writes its stderr there while stdout comes
    // through the pipe; that keeps the two apart.
    const testsupport::TempDir errorsFolder;
    const std::string errorsFile = errorsFolder.file("stderr.txt");
    const std::string command = "env " + environment + " PELLMOOR_DIALOG_ANSWER=no '" + std::string(PELLMOOR_APP) +
                                "' " + options + " 2>'" + errorsFile + "'";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = pclose(pipe);
    // A process that did not exit normally gives -1, the same value as when the pipe could not be
    // opened.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = errorsFolder.read("stderr.txt");
    result.output += result.errors;
    return result;
}

RunResult runApp(const std::string& profile, const std::string& options) {
    return runAppWith("", "--profile '" + profile + "' " + options);
}

Png readPng(const std::string& path) {
    Png png;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return png;
    // RGBA32 fixes the byte order as red, green, blue, alpha, so the indexing below holds for
    // whatever format the file had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return png;
    png.width = rgba->w;
    png.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may be larger than width * 4.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            png.pixels.push_back(engine::Color4B(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]));
    }
    SDL_FreeSurface(rgba);
    return png;
}

namespace {

std::vector<Milestone> milestonesMatching(const std::string& text, const std::regex& pattern) {
    std::vector<Milestone> found;
    std::istringstream in(text);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        // The whole line must match: "Pellmoor: frame 76: world map" gives frame 76 and "world
        // map".
        if (std::regex_match(line, match, pattern))
            found.push_back(Milestone{std::strtoull(match[1].str().c_str(), nullptr, 10), match[2].str()});
    }
    return found;
}

}  // namespace

void PrintTo(const Milestone& m, std::ostream* os) {
    *os << "frame " << m.frame << ": " << m.what;
}

std::vector<Milestone> printedMilestones(const std::string& output) {
    // The board's cell centres share the prefix but are not a screen.
    std::vector<Milestone> all = milestonesMatching(output, std::regex("Pellmoor: frame (\\d+): (.*)"));
    std::vector<Milestone> screens;
    for (const Milestone& m : all)
        if (m.what.rfind("board cell centres", 0) != 0 && m.what.rfind("saved to", 0) != 0)
            screens.push_back(m);
    return screens;
}

std::vector<Milestone> tracedMilestones(const std::string& trace) {
    return milestonesMatching(trace, std::regex("# frame (\\d+): (.*)"));
}

uint64_t frameOf(const std::vector<Milestone>& milestones, const std::string& what) {
    for (const Milestone& m : milestones)
        if (m.what.rfind(what, 0) == 0) return m.frame;
    return 0;
}

std::string lineAfter(const std::string& output, const std::string& prefix) {
    const std::size_t at = output.find(prefix);
    if (at == std::string::npos) return "";
    const std::size_t from = at + prefix.size();
    // On a last line without a newline the length becomes huge, and substr cuts it at the end of
    // the text.
    return output.substr(from, output.find('\n', from) - from);
}

std::string profileFigures(const std::string& output, const std::string& when) {
    const std::string line = lineAfter(output, when);
    const std::size_t at = line.find(": gold ");
    // Skips the colon and space, so "user.xml: gold 50, energy 5" gives "gold 50, energy 5".
    return at == std::string::npos ? "" : line.substr(at + 2);
}

}  // namespace desktoptest
