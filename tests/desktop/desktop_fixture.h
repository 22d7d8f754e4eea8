#pragma once
// DesktopTest: an engine test with a real, hidden SDL window of 540 x 960 pixels, its renderer
// installed in the Director and the game's design resolution (640 x 1136, NO_BORDER), so a
// frame can be drawn and read back. Skipped when no display is reachable: run the suite under
// xvfb-run. Pictures a test paints are written to a temporary folder on the search path.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/sdl_platform.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace desktoptest {

using engine::Color4B;
using engine::Vec2;
using engine::sdl::FrameImage;

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;

bool displayPresent();                                         // DISPLAY or WAYLAND_DISPLAY is set
bool near(const Color4B& a, const Color4B& b, int tolerance);  // each of r, g, b within tolerance
int brightness(const Color4B& c);                              // r + g + b

class DesktopTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual std::string renderDriver() const { return ""; }  // SDL's choice

    engine::sdl::SdlPlatform& platform() { return _platform; }
    engine::sdl::SdlRenderer& renderer();
    FrameImage drawFrame();  // one Director frame, read back before it is shown
    // The colour at a design point of a frame (the pixel under it).
    Color4B at(const FrameImage& frame, const Vec2& design) const;
    Vec2 pixelOf(const Vec2& design) const;  // design point -> window pixel (y down)
    // Paints a picture with paint(x, y) (pixels from the top left) and writes it as a PNG under
    // the test's picture folder; returns the name to load it by.
    std::string paintPicture(const std::string& name, int width, int height,
                             const std::function<Color4B(int x, int y)>& paint) const;
    std::string solidPicture(const std::string& name, int width, int height, const Color4B& color) const;
    // A bitmap font of two glyphs, "1" and "2", each a solid white 10 x 20 block, 12 apart on a
    // line 24 high; returns the .fnt's name to load it by.
    std::string digitsFont() const;
    const testsupport::TempDir& pictures() const { return _pictures; }

private:
    engine::sdl::SdlPlatform _platform;
    testsupport::TempDir _pictures;
    std::vector<std::string> _searchPaths;
};

// The same cases on each driver: SDL's choice (OpenGL under Xvfb: masks on the GPU) and the
// software driver (masks combined on the CPU).
class DesktopDriverTest : public DesktopTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::string renderDriver() const override { return GetParam(); }
};
std::string driverName(const ::testing::TestParamInfo<const char*>& info);

}  // namespace desktoptest

namespace engine {
void PrintTo(const Color4B& c, std::ostream* os);
}
