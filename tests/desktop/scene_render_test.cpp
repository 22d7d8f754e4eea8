// A small scene drawn into a real window and read back: a sprite, a colour layer, a label and a
// tutorial-style mask (an inverted clipping node with two holes over a dark layer).

#include <SDL.h>
#include <SDL_image.h>

#include "desktop_fixture.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace desktoptest {
namespace {

using namespace engine;

const Color4B kBackground(60, 90, 160, 255);
const Color4B kRed(220, 40, 40, 255);

class SceneRenderTest : public DesktopDriverTest {
protected:
    // Background, a red sprite at (160, 800), a white label at (320, 600), and a mask of alpha 0.6
    // with a round hole over the sprite and a square one at (400..560, 300..420).
    void buildScene() {
        scene()->addChild(LayerColor::create(kBackground));
        Sprite* sprite = Sprite::create(solidPicture("red.png", 80, 80, kRed));
        sprite->setPosition(160.f, 800.f);
        scene()->addChild(sprite);
        label = Label::createWithTTF("Pellmoor", "", 48.f);
        label->setPosition(320.f, 600.f);
        scene()->addChild(label);

        DrawNode* holes = DrawNode::create();
        holes->drawSolidCircle(Vec2(160.f, 800.f), 60.f, 0.f, 40, Color4F::WHITE);
        holes->drawSolidRect(Vec2(400.f, 300.f), Vec2(560.f, 420.f), Color4F::WHITE);
        ClippingNode* mask = ClippingNode::create(holes);
        mask->setInverted(true);
        mask->addChild(LayerColor::create(Color4B(0, 0, 0, 153)));
        scene()->addChild(mask, 10);
    }
    Label* label = nullptr;
};

TEST_P(SceneRenderTest, MaskDarkensAllButItsHolesAndTheScreenshotShowsIt) {
    buildScene();
    const FrameImage frame = drawFrame();
    ASSERT_EQ(frame.width, kWindowWidth);
    ASSERT_EQ(frame.height, kWindowHeight);

    EXPECT_PRED3(near, at(frame, Vec2(160.f, 800.f)), kRed, 6) << "the sprite shows through the round hole";
    EXPECT_PRED3(near, at(frame, Vec2(480.f, 360.f)), kBackground, 6) << "the square hole is not darkened";
    const Color4B darkened(24, 36, 64, 255);  // 40 % of the background
    EXPECT_PRED3(near, at(frame, Vec2(560.f, 1000.f)), darkened, 8);
    EXPECT_PRED3(near, at(frame, Vec2(100.f, 200.f)), darkened, 8);
    // The edge of the round hole: just inside is clear, just outside is dark.
    EXPECT_PRED3(near, at(frame, Vec2(160.f, 800.f + 52.f)), kBackground, 6);
    EXPECT_PRED3(near, at(frame, Vec2(160.f, 800.f + 68.f)), darkened, 8);

    // The label's white glyphs, under the mask, are still much brighter than the darkened background.
    const Rect box = label->getBoundingBox();
    int brightest = 0;
    for (float x = box.getMinX(); x < box.getMaxX(); x += 1.f)
        for (float y = box.getMinY(); y < box.getMaxY(); y += 1.f)
            brightest = std::max(brightest, brightness(at(frame, Vec2(x, y))));
    EXPECT_GT(brightest, 250) << "no glyph pixels inside the label's box";
    EXPECT_GT(renderer().getLastFrameStats().textLines, 0);
    EXPECT_EQ(renderer().getLastFrameStats().cutStencils, 1) << "holes of solid shapes cut the dark layer";

    const std::string png = pictures().file("screenshot.png");
    ASSERT_TRUE(renderer().saveFrame(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kWindowWidth);
    EXPECT_EQ(rgba->h, kWindowHeight);
    const Vec2 p = pixelOf(Vec2(160.f, 800.f));
    const auto* px = static_cast<const uint8_t*>(rgba->pixels) + static_cast<int>(p.y) * rgba->pitch +
                     static_cast<int>(p.x) * 4;
    EXPECT_PRED3(near, Color4B(px[0], px[1], px[2], px[3]), kRed, 6) << "the written PNG holds the frame";
    SDL_FreeSurface(rgba);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SceneRenderTest, ::testing::Values("", "software"), driverName);

}  // namespace
}  // namespace desktoptest
