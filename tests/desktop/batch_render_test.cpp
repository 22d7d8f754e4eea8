// A busy little scene drawn with batching on and off: the frames must be the same pixel for
// pixel, while batching makes far fewer draw calls and leaves out what an opaque picture covers.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "desktop_fixture.h"
#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"

namespace desktoptest {
namespace {

using namespace engine;

class BatchRenderTest : public DesktopDriverTest {
protected:
    void buildScene() {
        // Under the full-screen picture, so never seen: left out when batching.
        scene()->addChild(LayerColor::create(Color4B(200, 30, 30, 255)));
        Sprite* hiddenSprite = Sprite::create(spot());
        hiddenSprite->setPosition(200.f, 200.f);
        scene()->addChild(hiddenSprite);
        // An opaque colour block over a spot: the spot is left out too.
        Sprite* coveredSpot = Sprite::create(spot());
        coveredSpot->setPosition(500.f, 300.f);
        scene()->addChild(coveredSpot);
        LayerColor* block = LayerColor::create(Color4B(30, 30, 200, 255), 100.f, 100.f);
        block->setPosition(450.f, 250.f);
        scene()->addChild(block);
        // A full-screen opaque picture (too big for an atlas page: a texture of its own).
        Sprite* backdrop = Sprite::create(paintPicture("backdrop.png", 640, 1136, [](int x, int y) {
            return Color4B(static_cast<uint8_t>(x * 255 / 640), static_cast<uint8_t>(y * 255 / 1136), 120, 255);
        }));
        backdrop->setPosition(320.f, 568.f);
        scene()->addChild(backdrop);
        _backdrop = backdrop;

        // An opaque band across the backdrop: with OpenGL the backdrop is drawn above and below it.
        LayerColor* band = LayerColor::create(Color4B(40, 40, 40, 255), 700.f, 150.f);
        band->setPosition(-30.f, 700.f);
        scene()->addChild(band);
        // Panels opaque but for a soft frame, one at whole pixels and one scaled to fractions:
        // with OpenGL their insides go out unblended, the frames blended, the same pixels. Over
        // the dark layer, so that they do not change how the backdrop is cut round the band.
        const std::string panel = paintPicture("panel.png", 180, 120, [](int x, int y) {
            const int edge = std::min({x, y, 179 - x, 119 - y});
            const auto alpha = static_cast<uint8_t>(edge >= 5 ? 255 : 40 + edge * 40);
            return Color4B(static_cast<uint8_t>(90 + x % 7 * 20), 70, static_cast<uint8_t>(150 + y % 5 * 20), alpha);
        });
        Sprite* wholePanel = Sprite::create(panel);
        wholePanel->setPosition(200.f, 450.f);
        scene()->addChild(wholePanel, 11);
        Sprite* scaledPanel = Sprite::create(panel);
        scaledPanel->setScale(1.137f);
        scaledPanel->setPosition(455.3f, 471.6f);
        scene()->addChild(scaledPanel, 11);
        // Fully faded: nothing to draw.
        Sprite* faded = Sprite::create(panel);
        faded->setOpacity(0);
        faded->setPosition(320.f, 300.f);
        scene()->addChild(faded, 11);
        // Rows of two small pictures taking turns, tinted, faded, turned, flipped and scaled.
        const std::string tile = paintPicture("tile.png", 40, 40, [](int x, int y) {
            return Color4B(255, static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 6), 255);
        });
        for (int i = 0; i < 24; ++i) {
            const Vec2 at(50.f + 45.f * static_cast<float>(i % 12), 950.f - 110.f * static_cast<float>(i / 12));
            Sprite* a = Sprite::create(tile);
            a->setPosition(at);
            if (i % 4 == 1) a->setColor(Color3B(90, 200, 255));
            if (i % 5 == 2) a->setOpacity(120);
            if (i % 6 == 3) a->setRotation(27.f);
            if (i % 7 == 4) a->setFlippedX(true);
            if (i % 8 == 5) a->setScale(1.37f);
            scene()->addChild(a);
            Sprite* b = Sprite::create(spot());
            b->setPosition(at + Vec2(10.f, -30.f));
            scene()->addChild(b);
        }
        // Cut to a rectangle: a bar filled 60 %.
        ProgressTimer* bar = ProgressTimer::create(Sprite::create(tile));
        bar->setType(ProgressTimer::Type::BAR);
        bar->setBarChangeRate(Vec2(1.f, 0.f));
        bar->setMidpoint(Vec2(0.f, 0.f));
        bar->setPercentage(60.f);
        bar->setScale(4.f);
        bar->setPosition(200.f, 650.f);
        scene()->addChild(bar);
        // Text: TrueType and a bitmap font.
        Label* title = Label::createWithTTF("Batched 123", "", 40.f);
        title->setPosition(320.f, 560.f);
        scene()->addChild(title);
        Label* digits = Label::createWithBMFont(digitsFont(), "1221");
        digits->setColor(Color3B(0, 255, 0));
        digits->setScale(3.f);
        digits->setPosition(480.f, 640.f);
        scene()->addChild(digits);
        // A mask cut from a picture's alpha (drawn through mask textures) around a few tiles.
        ClippingNode* pictureMask = ClippingNode::create(Sprite::create(spot()));
        pictureMask->setAlphaThreshold(0.5f);
        pictureMask->getStencil()->setScale(5.f);
        for (int i = 0; i < 3; ++i) {
            Sprite* inside = Sprite::create(tile);
            inside->setPosition(-40.f + 40.f * static_cast<float>(i), 0.f);
            pictureMask->addChild(inside);
        }
        pictureMask->setPosition(450.f, 380.f);
        scene()->addChild(pictureMask);
        // A tutorial-style dark layer with holes of solid shapes (the layer is cut on the CPU).
        DrawNode* holes = DrawNode::create();
        holes->drawSolidCircle(Vec2(150.f, 300.f), 70.f, 0.f, 40, Color4F::WHITE);
        holes->drawSolidRect(Vec2(300.f, 100.f), Vec2(600.f, 220.f), Color4F::WHITE);
        ClippingNode* dark = ClippingNode::create(holes);
        dark->setInverted(true);
        dark->addChild(LayerColor::create(Color4B(0, 0, 0, 140)));
        scene()->addChild(dark, 10);
        // Opaque tiles over the dark layer, drawn unblended when batching.
        const std::string solid = solidPicture("solid.png", 30, 30, Color4B(20, 160, 60, 255));
        for (int i = 0; i < 6; ++i) {
            Sprite* s = Sprite::create(solid);
            s->setPosition(80.f + 90.f * static_cast<float>(i), 60.f);
            if (i == 2) s->setColor(Color3B(255, 128, 0));
            scene()->addChild(s, 11);
        }
    }

    // Pixels whose colour differs between two frames of the same size.
    static int differingPixels(const FrameImage& a, const FrameImage& b) {
        int differing = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const Color4B p = a.pixel(x, y), q = b.pixel(x, y);
                differing += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return differing;
    }

    Sprite* _backdrop = nullptr;

    // A round spot, soft at its edge: transparent pixels, so never an opaque cover.
    std::string spot() {
        return paintPicture("spot.png", 24, 24, [](int x, int y) {
            const int dx = x - 12, dy = y - 12, d2 = dx * dx + dy * dy;
            const int alpha = d2 >= 144 ? 0 : 255 - d2 * 255 / 144;
            return Color4B(250, 240, 60, static_cast<uint8_t>(alpha));
        });
    }
};

TEST_P(BatchRenderTest, BatchedFrameIsThePlainFramePixelForPixel) {
    buildScene();
    renderer().setBatching(false);
    drawFrame();  // pictures uploaded, so both frames below draw the same
    const FrameImage plain = drawFrame();
    const sdl::FrameStats plainStats = renderer().getLastFrameStats();
    renderer().setBatching(true);
    const FrameImage batched = drawFrame();
    const sdl::FrameStats batchedStats = renderer().getLastFrameStats();

    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(plain.width, batched.width);
    ASSERT_EQ(plain.height, batched.height);
    int differing = 0, largest = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const Color4B a = plain.pixel(x, y), b = batched.pixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (d == 0) continue;
            if (differing++ == 0) firstX = x, firstY = y;
            largest = std::max(largest, d);
        }
    EXPECT_EQ(differing, 0) << "largest difference " << largest << ", first at " << firstX << "," << firstY;
    if (differing > 0) {
        sdl::SdlRenderer::savePng(plain, pictures().file("plain.png"));
        sdl::SdlRenderer::savePng(batched, pictures().file("batched.png"));
    }

    EXPECT_EQ(plainStats.hiddenQuads, 0);
    // The software driver draws pictures as triangles round their middle, which hide nothing;
    // the colour block does.
    const bool software = renderer().getDriverName() == "software";
    EXPECT_EQ(batchedStats.hiddenQuads, software ? 1 : 4)
        << "the spot under the block; with OpenGL the red layer, the block and the spot under the backdrop too";
    EXPECT_EQ(batchedStats.quads, plainStats.quads);
    EXPECT_LT(batchedStats.drawCalls, plainStats.drawCalls / 2)
        << plainStats.drawCalls << " draw calls plain, " << batchedStats.drawCalls << " batched";
    EXPECT_LT(batchedStats.pixelsDrawn, plainStats.pixelsDrawn) << "the covered pieces are not filled";
    EXPECT_EQ(batchedStats.trimmedQuads, software ? 0 : 1) << "the backdrop round the band, with OpenGL";
    EXPECT_EQ(batchedStats.unblendedInsides, software ? 0 : 2) << "the two panels, with OpenGL";
    EXPECT_EQ(batchedStats.cutStencils, 1);
    EXPECT_EQ(batchedStats.maskStencils, 1);
}

// The frames' unchanging bottom (everything before the dark layer) is drawn once into a picture
// that stands in for it; the frames stay the plain ones, and a change shows at once.
TEST_P(BatchRenderTest, TheBottomKeptAsAPictureDrawsWhatThePiecesWould) {
    buildScene();
    renderer().setBatching(false);
    drawFrame();
    const FrameImage plain = drawFrame();
    renderer().setBatching(true);
    for (int i = 0; i < 3; ++i) drawFrame();  // the bottom stands still, then is kept
    const FrameImage kept = drawFrame();
    const sdl::FrameStats keptStats = renderer().getLastFrameStats();
    const bool software = renderer().getDriverName() == "software";
    if (software) {
        EXPECT_EQ(keptStats.cachedQuads, 0) << "the software driver draws every piece";
    } else {
        EXPECT_GT(keptStats.cachedQuads, 20) << "the backdrop and what is under and over it";
    }
    ASSERT_EQ(plain.width, kept.width);
    EXPECT_EQ(differingPixels(plain, kept), 0);

    _backdrop->setColor(Color3B(255, 180, 180));  // the bottom changes
    const FrameImage changed = drawFrame();
    EXPECT_EQ(renderer().getLastFrameStats().cachedQuads, 0) << "the picture no longer matches";
    renderer().setBatching(false);
    const FrameImage changedPlain = drawFrame();
    EXPECT_GT(differingPixels(plain, changedPlain), plain.width * plain.height / 4) << "a change to see";
    EXPECT_EQ(differingPixels(changed, changedPlain), 0) << "nothing of the old bottom is left";
}

INSTANTIATE_TEST_SUITE_P(Drivers, BatchRenderTest, ::testing::Values("", "software"), driverName);

}  // namespace
}  // namespace desktoptest
