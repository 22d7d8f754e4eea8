// Keeps SDL's video open for the whole run, and tells LeakSanitizer which leaks are not ours.
//
// Mesa's GL driver and its LLVM back end, X11 and D-Bus keep small allocations for the life of
// the process. Left open, the display keeps the driver loaded until exit, so LeakSanitizer can
// name those frames' libraries; the suppressions below name only those third-party libraries,
// never our code.

#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop_fixture.h"

namespace desktoptest {
namespace {

class VideoForTheWholeRun : public ::testing::Environment {
public:
    void SetUp() override {
        if (displayPresent()) SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

const auto* const kVideo = ::testing::AddGlobalTestEnvironment(new VideoForTheWholeRun);

}  // namespace
}  // namespace desktoptest

#if defined(__SANITIZE_ADDRESS__)
#define PELLMOOR_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLMOOR_LEAK_CHECKS 1
#endif
#endif

#ifdef PELLMOOR_LEAK_CHECKS
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGL.so\n"
           "leak:libglapi.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}
#endif
