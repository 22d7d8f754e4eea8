// What the nodes hand to a renderer (pictures, text, stencils, clips), and the stencil queries
// that stand in for looking at the screen headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/layout.h"
#include "engine/progress_timer.h"
#include "engine/renderer.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "layout_fixture.h"
#include "support/director_helpers.h"

using namespace engine;
using testsupport::advanceFrames;

namespace {

// Writes down every primitive of one frame as a short line.
class RecordingRenderer : public Renderer {
public:
    // The primitives in drawing order. Tests compare the whole list, so an extra, missing or
    // reordered call fails them.
    std::vector<std::string> calls;
    // This list, quadPaths and quadOrigins grow together in drawTexture, so one index refers to
    // the same quad in all three.
    std::vector<TextureQuad> quads;
    // Own copies of the paths, taken during the call, so that tests can read them after the frame
    // has ended.
    std::vector<std::string> quadPaths;
    std::vector<Vec2> quadOrigins;  // where (0,0) of each quad lands in design space
    std::vector<std::string> texts;

    // Clearing here means the lists hold only the latest frame, however many frames a test
    // advances.
    void beginFrame(const Size&, const Rect&) override {
        calls.clear();
        quads.clear();
        quadPaths.clear();
        quadOrigins.clear();
        texts.clear();
    }
    void drawSolidRect(const AffineTransform&, const Rect& r, const Color4B& c) override {
        // Sizes are cut to whole numbers to keep the expected strings short. Position and colour
        // are not recorded, apart from alpha.
        calls.push_back("rect " + std::to_string(int(r.size.width)) + "x" +
                        std::to_string(int(r.size.height)) + " alpha " + std::to_string(c.a));
    }
    void drawTexture(const AffineTransform& world, const TextureQuad& quad) override {
        calls.push_back("texture");
        quads.push_back(quad);
        quadPaths.emplace_back(quad.texturePath);
        quadOrigins.push_back(world.apply(Vec2::ZERO));
    }
    void drawText(const AffineTransform&, const TextRun& run) override {
        calls.push_back("text");
        // Joins text, font, size and the green channel, as in "3-2|fonts/round.ttf|28|128". Green
        // alone stands for the colour, so a test needs a telling green value.
        texts.push_back(std::string(run.text) + "|" + std::string(run.fontName) + "|" +
                        std::to_string(int(run.fontSize)) + "|" + std::to_string(run.color.g));
    }
    void pushClipRect(const AffineTransform&, const Rect& r) override {
        calls.push_back("clip " + std::to_string(int(r.size.width)) + "x" +
                        std::to_string(int(r.size.height)));
    }
    void popClip() override { calls.push_back("unclip"); }
    void drawSolidPolygon(const AffineTransform&, const Vec2*, std::size_t count, const Color4B&) override {
        // Only the number of corners is kept; where a shape lies is tested through showsContentAt
        // instead.
        calls.push_back("polygon " + std::to_string(count));
    }
    void beginStencil(bool inverted, float) override {
        calls.push_back(inverted ? "stencil inverted" : "stencil");
    }
    void beginStencilContent() override { calls.push_back("content"); }
    void endStencil() override { calls.push_back("end stencil"); }
};

// Puts a RecordingRenderer into the Director, so that advancing a frame fills lists the test can
// compare.
class RenderDataTest : public testsupport::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        auto owned = std::make_unique<RecordingRenderer>();
        // The raw pointer is taken before the move, since owned is null afterwards. The Director
        // then owns the renderer, and this pointer is good only while it keeps that one.
        renderer = owned.get();
        Director::getInstance()->setRenderer(std::move(owned));
    }
    RecordingRenderer* renderer = nullptr;
};

// The tutorial's mask: black over the screen with clear holes cut by a draw-node stencil.
TEST_F(RenderDataTest, AnInvertedMaskWithHolesShowsOnlyOutsideThem) {
    DrawNode* holes = DrawNode::create();
    holes->drawSolidRect(Vec2(36, 944), Vec2(182, 1016), Color4F::WHITE);
    holes->drawSolidRect(Vec2(466, 944), Vec2(610, 1016), Color4F::WHITE);
    ClippingNode* mask = ClippingNode::create(holes);
    // Inverted, the content shows where the stencil does not cover, which turns the two rectangles
    // into holes in the black layer.
    mask->setInverted(true);
    mask->addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
    scene()->addChild(mask);

    EXPECT_FALSE(mask->showsContentAt(Vec2(100, 980))) << "inside the first hole";
    // (610, 1016) is the far corner of the second rectangle, so a stencil shape includes its own
    // edges.
    EXPECT_FALSE(mask->showsContentAt(Vec2(610, 1016))) << "on the edge of the second";
    EXPECT_TRUE(mask->showsContentAt(Vec2(320, 980))) << "between the holes";
    EXPECT_TRUE(mask->showsContentAt(Vec2(100, 900)));

    advanceFrames(1);
    // The order matters: the stencil shapes come first, then the content, then the end. Each solid
    // rectangle arrives as a polygon of 4 corners, and the layer made without a size fills the 640
    // by 1136 screen.
    EXPECT_EQ(renderer->calls,
              (std::vector<std::string>{"stencil inverted", "polygon 4", "polygon 4", "content",
                                        "rect 640x1136 alpha 150", "end stencil"}));

    // An empty stencil covers nothing, so the inverted mask shows everywhere and, once no longer
    // inverted, nowhere.
    holes->clear();
    EXPECT_TRUE(mask->showsContentAt(Vec2(100, 980))) << "no holes: the mask covers everything";
    mask->setInverted(false);
    EXPECT_FALSE(mask->showsContentAt(Vec2(100, 980)));
}

// The story picture revealed by a stencil that slides down: the stencil's actions run.
TEST_F(RenderDataTest, AMovingStencilRevealsBitByBit) {
    writePng("story/mask.png", 200, 200);
    Sprite* stencil = Sprite::create("story/mask.png");
    // The stencil's position is relative to the clip at (320, 568). A 200 by 200 picture centred
    // 400 higher covers y 868 to 1068 on screen, well above the picture's centre.
    stencil->setPosition(0, 400);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(320, 568);
    clip->addChild(Sprite::create("story/picture.png"));
    scene()->addChild(clip);
    // The stencil is not an ordinary child of the clip, so this also checks that the clipping node
    // keeps its stencil's actions running.
    stencil->runAction(MoveTo::create(10.f, Vec2::ZERO));

    const Vec2 centre(320, 568);
    EXPECT_FALSE(clip->showsContentAt(centre));
    testsupport::advanceSeconds(5);
    // Halfway through the 10 seconds the offset has gone from 400 to 200, so the stencil covers y
    // 668 to 868. The point 150 above the centre, y 718, is inside and the one 50 above, y 618, is
    // not.
    EXPECT_FLOAT_EQ(stencil->getPositionY(), 200.f);
    EXPECT_TRUE(clip->showsContentAt(centre + Vec2(0, 150)));
    EXPECT_FALSE(clip->showsContentAt(centre + Vec2(0, 50)));
    testsupport::advanceSeconds(5);
    // At offset 0 the stencil covers y 468 to 668, which takes in the centre at 568.
    EXPECT_TRUE(clip->showsContentAt(centre));
}

TEST_F(RenderDataTest, ASpriteAndALabelGiveTheirPictureAndText) {
    writePng("res/item_1.png", 72, 72);
    Sprite* piece = Sprite::create("res/item_1.png");
    piece->setPosition(100, 100);
    piece->setFlippedX(true);
    scene()->addChild(piece);
    Label* label = Label::createWithTTF("3-2", "fonts/round.ttf", 28);
    label->setTextColor(Color4B(255, 128, 0, 255));
    scene()->addChild(label);

    advanceFrames(1);
    ASSERT_EQ(renderer->quads.size(), 1u);
    EXPECT_NE(renderer->quadPaths[0].find("res/item_1.png"), std::string::npos);
    EXPECT_EQ(renderer->quads[0].textureRect, Rect(0, 0, 72, 72));
    EXPECT_EQ(renderer->quads[0].size, Size(72, 72));
    EXPECT_TRUE(renderer->quads[0].flippedX);
    // Half of 72 is 36, and 100 - 36 = 64 on both axes. Flipping is passed on as a flag and does
    // not move the origin.
    EXPECT_EQ(renderer->quadOrigins[0], Vec2(64, 64)) << "anchored at its centre";
    EXPECT_EQ(renderer->texts, std::vector<std::string>{"3-2|fonts/round.ttf|28|128"});
}

TEST_F(RenderDataTest, ANineSliceSpriteKeepsItsCornersAndStretchesTheRest) {
    writePng("newGuild/softFrame.png", 30, 30);
    // The last rectangle is the stretchable middle; around it in the 30 by 30 picture remains a
    // border 10 wide, which gives the corners their size.
    Scale9Sprite* frame = Scale9Sprite::create("newGuild/softFrame.png", Rect::ZERO, Rect(10, 10, 10, 10));
    frame->setPreferredSize(Size(100, 50));
    const std::vector<NineSlice> slices =
        computeNineSlices(frame->getPicture(), frame->getCapInsets(), Size(100, 50));
    // Slices run row by row from the top left, so 0 is the top left corner, 4 the middle and 8 the
    // bottom right corner.
    ASSERT_EQ(slices.size(), 9u);
    EXPECT_EQ(slices[0].source, Rect(0, 0, 10, 10)) << "top left of the picture";
    // Picture y runs down while node y runs up, so the top slice with source y 0 lands at 50 - 10
    // = 40.
    EXPECT_EQ(slices[0].destination, Rect(0, 40, 10, 10)) << "goes to the top left of the node";
    EXPECT_EQ(slices[4].source, Rect(10, 10, 10, 10));
    // The middle takes what the borders leave: 100 - 20 = 80 wide and 50 - 20 = 30 high.
    EXPECT_EQ(slices[4].destination, Rect(10, 10, 80, 30));
    EXPECT_EQ(slices[8].destination, Rect(90, 0, 10, 10));

    frame->setPreferredSize(Size(12, 50));  // narrower than both corners: they shrink alike
    const std::vector<NineSlice> narrow =
        computeNineSlices(frame->getPicture(), frame->getCapInsets(), Size(12, 50));
    // The corners need 20 but have 12, so each shrinks to 12 * 10 / 20 = 6. The middle column has
    // no width left and is dropped, leaving 2 columns of 3 rows.
    ASSERT_EQ(narrow.size(), 6u) << "no middle column";
    EXPECT_EQ(narrow[0].destination, Rect(0, 40, 6, 10));

    scene()->addChild(frame);
    advanceFrames(1);
    // Drawing emits one quad for each slice, so the node itself skips the empty column too.
    EXPECT_EQ(renderer->quads.size(), 6u);
}

TEST_F(RenderDataTest, ClippingPanelsAndBarsCutWhatTheyDraw) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(200, 100));
    // The clip is pushed before the background and popped after the child. The 400 by 400 child is
    // still submitted at full size; the cutting is left to the renderer.
    panel->setClippingEnabled(true);
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColorOpacity(100);
    panel->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 400, 400));
    scene()->addChild(panel);

    // The sprite has a size but no picture, so the bar's clip can be checked with nothing drawn
    // inside it.
    Sprite* hp = Sprite::create();
    hp->setContentSize(Size(10, 40));
    ProgressTimer* bar = ProgressTimer::create(hp);
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(1, 0));
    // A change rate of (0, 1) lets only the height follow the percentage: 50% of 10 by 40 gives a
    // clip of 10 by 20.
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(50);
    scene()->addChild(bar);

    // A radial timer cannot be cut with a rectangle, so it goes through a stencil polygon. With no
    // picture there is nothing between "content" and "end stencil".
    ProgressTimer* timer = ProgressTimer::create(Sprite::create());
    timer->setPercentage(25);  // radial by default
    scene()->addChild(timer);

    advanceFrames(1);
    EXPECT_EQ(renderer->calls,
              (std::vector<std::string>{"clip 200x100", "rect 200x100 alpha 100", "rect 400x400 alpha 255",
                                        "unclip", "clip 10x20", "unclip", "stencil", "polygon 11", "content",
                                        "end stencil"}));
}

}  // namespace
