/*
 * Runs desktop tests against a hidden SDL window: it steps the engine frame by frame, reads the
 * drawn pixels back, and paints the pictures and bitmap font that tests draw. SetUp puts the
 * picture folder on the engine's search path, so a name returned by a painting helper can go
 * straight to a sprite or label. TearDown closes the platform, empties the frame and texture
 * caches and restores the search paths.
 */
#include "desktop_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace desktoptest {

// A variable set to an empty string counts as no display, the same as an unset one.
bool displayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Compares channel by channel, with the tolerance included, and ignores alpha.
bool near(const Color4B& a, const Color4B& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

int brightness(const Color4B& c) {
    return c.r + c.g + c.b;
}

void DesktopTest::SetUp() {
    // GoogleTest still calls TearDown after a skip here, so TearDown repeats this check to avoid
    // undoing a setup that never ran.
    if (!displayPresent()) GTEST_SKIP() << "no display; run the desktop suite under xvfb-run -a";
    testsupport::EngineTest::SetUp();
    engine::Director::getInstance()->setDesignResolutionSize(640.f, 1136.f,
                                                             engine::ResolutionPolicy::NO_BORDER);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Taken before the picture folder is added, so that TearDown puts back a list without it.
    _searchPaths = files.getSearchPaths();
    files.addSearchPath(_pictures.path(), true);
    engine::sdl::DesktopOptions options;
    options.width = kWindowWidth;
    options.height = kWindowHeight;
    options.hidden = true;
    options.audio = false;
    options.renderDriver = renderDriver();
    options.paceToWallClock = false;
    ASSERT_TRUE(_platform.init(options)) << "the SDL window could not be opened";
}

void DesktopTest::TearDown() {
    if (!displayPresent()) return;
    _platform.shutdown();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::FileUtils::getInstance().setSearchPaths(_searchPaths);
    testsupport::EngineTest::TearDown();
}

engine::sdl::SdlRenderer& DesktopTest::renderer() {
    engine::sdl::SdlRenderer* r = _platform.renderer();
    EXPECT_NE(r, nullptr);
    return *r;
}

FrameImage DesktopTest::drawFrame() {
    // The fixed step moves the game on by the same time however long a frame takes; two calls are
    // two successive moments.
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    return renderer().readFrame();
}

Vec2 DesktopTest::pixelOf(const Vec2& design) const {
    return engine::Director::getInstance()->getOpenGLView()->convertToPixel(design);
}

Color4B DesktopTest::at(const FrameImage& frame, const Vec2& design) const {
    const Vec2 p = pixelOf(design);
    return frame.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

std::string DesktopTest::paintPicture(const std::string& name, int width, int height,
                                      const std::function<Color4B(int x, int y)>& paint) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(surface, nullptr);
    if (!surface) return name;
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond 4 * width bytes.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Color4B c = paint(x, y);
            row[4 * x + 0] = c.r;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.b;
            row[4 * x + 3] = c.a;
        }
    }
    const std::size_t slash = name.rfind('/');
    // IMG_SavePNG makes no folders, so "fnt/digits.png" first gets "fnt/.keep" written beside it.
    if (slash != std::string::npos) _pictures.write(name.substr(0, slash) + "/.keep", "");
    EXPECT_EQ(IMG_SavePNG(surface, _pictures.file(name).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return name;
}

std::string DesktopTest::solidPicture(const std::string& name, int width, int height,
                                      const Color4B& color) const {
    return paintPicture(name, width, height, [color](int, int) { return color; });
}

// Only "1" (id 49) and "2" (id 50) have glyphs: the left and right halves of the white 20 by 20
// square. Each is a solid 10 pixel bar, and the advance of 12 leaves a gap of 2.
std::string DesktopTest::digitsFont() const {
    paintPicture("fnt/digits.png", 32, 32, [](int x, int y) {
        return (x < 20 && y < 20) ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
    });
    _pictures.write("fnt/digits.fnt",
                    "info face=\"digits\" size=20\n"
                    "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1\n"
                    "page id=0 file=\"digits.png\"\n"
                    "chars count=2\n"
                    "char id=49 x=0 y=0 width=10 height=20 xoffset=0 yoffset=2 xadvance=12 page=0\n"
                    "char id=50 x=10 y=0 width=10 height=20 xoffset=0 yoffset=2 xadvance=12 page=0\n");
    return "fnt/digits.fnt";
}

// GoogleTest refuses empty test names, so "" becomes "DefaultDriver", while "software" becomes
// "softwareDriver".
std::string driverName(const ::testing::TestParamInfo<const char*>& info) {
    return std::strlen(info.param) == 0 ? "DefaultDriver" : std::string(info.param) + "Driver";
}

}  // namespace desktoptest

namespace engine {
// Must stay in Color4B's namespace, where GoogleTest finds it by argument-dependent lookup.
void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine
