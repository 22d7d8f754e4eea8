// Keeps SDL's video open for the whole run of the suite: the GL driver stays loaded until exit,
// so the leak checks of the sanitizer builds can name its libraries (apps/desktop/
// sanitizer_support.cpp, compiled in here too, tells them which).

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
