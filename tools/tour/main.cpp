// pellmoor-tour: every screen and window of the game in a hidden window, one PNG a stop, and the
// checks of each stop (see tour_checks.h). Prints one line per problem ("shape stop: node: what")
// and exits 1 when there is any; the same lines go to DIR/report-SHAPE.txt. Exit codes: 0 no
// problem, 1 problems, 2 a bad command line, 3 a tour that did not finish, 4 no display to open
// a window on (the test that runs the tour counts that as skipped).
//
//   pellmoor-tour DIR [--data RESOURCES] [--only TEXT] [--shape phone|wide]

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sdl_platform.h"
#include "tour_run.h"

namespace {

// A display server to draw on, as the desktop tests ask for: without one SDL may still open a
// window on an offscreen fallback, which the tour is not meant to be checked on.
bool displayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return ((x11 && *x11) || (wayland && *wayland)) && engine::sdl::SdlPlatform::displayAvailable();
}

int usage() {
    std::fprintf(stderr, "usage: pellmoor-tour DIR [--data RESOURCES] [--only TEXT] [--shape phone|wide]\n");
    return 2;
}

// One shape's tour in a child process, so that each starts from a fresh game; its lines go to
// DIR/report-SHAPE.txt. The child's exit code: 0 clean, 1 problems, 3 no window.
int tourOneShape(const tour::TourOptions& options, const tour::Shape& shape) {
    std::vector<tour::StopReport> reports;
    if (!tour::runTour(options, shape, reports)) return 3;
    const std::string file = options.outDir + "report-" + shape.name + ".txt";
    FILE* out = std::fopen(file.c_str(), "w");
    int problems = 0;
    for (const tour::StopReport& r : reports) {
        for (const tour::Problem& p : r.problems) {
            ++problems;
            if (out) std::fprintf(out, "%s %s: %s: %s\n", shape.name, r.stop.c_str(), p.node.c_str(), p.what.c_str());
        }
    }
    if (out) {
        std::fprintf(out, "%s: %zu stops, %d problems\n", shape.name, reports.size(), problems);
        std::fclose(out);
    }
    return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    tour::TourOptions options;
    options.resources = PELLMOOR_TOUR_RESOURCES;
    std::string onlyShape;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--data" || arg == "--only" || arg == "--shape") && i + 1 < argc) {
            (arg == "--data" ? options.resources : arg == "--only" ? options.only : onlyShape) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.outDir.empty()) {
            options.outDir = arg;
        } else {
            return usage();
        }
    }
    if (options.outDir.empty()) return usage();
    if (options.outDir.back() != '/') options.outDir += '/';
    mkdir(options.outDir.c_str(), 0755);
    if (!displayPresent()) {
        std::fprintf(stderr, "pellmoor-tour: no display; run it under xvfb-run\n");
        return 4;
    }
    int problems = 0;
    for (const tour::Shape& shape : tour::kShapes) {
        if (!onlyShape.empty() && onlyShape != shape.name) continue;
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) _exit(tourOneShape(options, shape));
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 3) {
            std::fprintf(stderr, "pellmoor-tour: the %s tour did not finish\n", shape.name);
            return 3;
        }
        const std::string file = options.outDir + "report-" + shape.name + ".txt";
        if (FILE* in = std::fopen(file.c_str(), "r")) {
            char line[1024];
            while (std::fgets(line, sizeof line, in)) std::fputs(line, stdout);
            std::fclose(in);
        }
        problems += WEXITSTATUS(status) == 1 ? 1 : 0;
    }
    return problems == 0 ? 0 : 1;
}
