// The desktop suite when the build found no SDL2: says so instead of failing to build.
#include <gtest/gtest.h>

TEST(Desktop, NeedsSdl) {
    GTEST_SKIP() << "SDL2 (sdl2, SDL2_image, SDL2_ttf, SDL2_mixer) was not found at configure time";
}
