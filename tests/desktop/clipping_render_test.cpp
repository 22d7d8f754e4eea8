// Clipping nodes on screen: rectangles become clip rectangles, other stencils masks; masks
// nest, invert, honour the alpha threshold of a picture stencil, and an empty stencil hides
// (or, inverted, shows) everything.

#include "desktop_fixture.h"
#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/layer.h"
#include "engine/layout.h"
#include "engine/sprite.h"

namespace desktoptest {
namespace {

using namespace engine;

const Color4B kYellow(240, 220, 20, 255);
const Color4B kBlack(0, 0, 0, 255);

// Each test builds a scene, draws one frame and samples it at points in design units. Whatever no
// node paints is expected to be black, so a black sample means the content was clipped there. The
// renderer's counters tell which clipping method was used.
class ClippingRenderTest : public DesktopDriverTest {
protected:
    // A clipping node over a yellow layer that fills the design area.
    ClippingNode* clipYellow(Node* stencil, Node* parent = nullptr) {
        // The node is returned so that a test can still move it, invert it or set its threshold
        // before the frame is drawn.
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->addChild(LayerColor::create(kYellow));
        (parent ? parent : scene())->addChild(clip);
        return clip;
    }
    // The white never reaches the screen: as a stencil the shape only decides where content shows.
    static DrawNode* rect(const Vec2& from, const Vec2& to) {
        DrawNode* d = DrawNode::create();
        d->drawSolidRect(from, to, Color4F::WHITE);
        return d;
    }
    // With 48 segments the polygon strays from the true circle by about 0.2 units at radius 100,
    // far less than the margins of the sample points.
    static DrawNode* disc(const Vec2& centre, float radius) {
        DrawNode* d = DrawNode::create();
        d->drawSolidCircle(centre, radius, 0.f, 48, Color4F::WHITE);
        return d;
    }
    bool yellow(const FrameImage& frame, const Vec2& p) { return near(at(frame, p), kYellow, 6); }
    bool black(const FrameImage& frame, const Vec2& p) { return near(at(frame, p), kBlack, 6); }
};

TEST_P(ClippingRenderTest, UprightRectangleStencilIsAClipRectangle) {
    clipYellow(rect(Vec2(100.f, 300.f), Vec2(300.f, 500.f)));
    const FrameImage frame = drawFrame();
    // The counters belong to the last frame, so they are read after drawFrame().
    EXPECT_EQ(renderer().getLastFrameStats().clipRectStencils, 1);
    EXPECT_EQ(renderer().getLastFrameStats().maskStencils, 0);
    // The samples lie 5 units either side of the edges, so a rectangle that is shifted or badly
    // scaled fails here.
    EXPECT_TRUE(yellow(frame, Vec2(105.f, 305.f)));
    EXPECT_TRUE(yellow(frame, Vec2(295.f, 495.f)));
    EXPECT_TRUE(black(frame, Vec2(95.f, 400.f)));
    EXPECT_TRUE(black(frame, Vec2(200.f, 505.f)));
}

TEST_P(ClippingRenderTest, RoundStencilCutsTheCornersOfItsBox) {
    clipYellow(disc(Vec2(320.f, 568.f), 100.f));
    const FrameImage frame = drawFrame();
    EXPECT_EQ(renderer().getLastFrameStats().cutStencils, 1);
    EXPECT_EQ(renderer().getLastFrameStats().maskStencils, 0) << "solid shapes need no mask texture";
    EXPECT_TRUE(yellow(frame, Vec2(320.f, 568.f)));
    EXPECT_TRUE(yellow(frame, Vec2(320.f + 90.f, 568.f)));
    // This point is about 127 units from the centre, outside the radius of 100 but inside the
    // 200-unit box. A plain clip rectangle would leave it yellow.
    EXPECT_TRUE(black(frame, Vec2(320.f + 90.f, 568.f + 90.f))) << "corner of the circle's box";
    EXPECT_TRUE(black(frame, Vec2(320.f, 568.f + 110.f)));
}

TEST_P(ClippingRenderTest, InnerMaskStaysInsideTheOuterOne) {
    Node* outer = clipYellow(rect(Vec2(100.f, 400.f), Vec2(400.f, 700.f)));
    // clipYellow() gave the outer node a yellow layer of its own. It has to go, or the whole
    // rectangle would be yellow whatever the inner mask did.
    outer->removeAllChildren();
    ClippingNode* inner = clipYellow(disc(Vec2(400.f, 550.f), 80.f), outer);
    (void)inner;
    const FrameImage frame = drawFrame();
    // At this height the circle spans x 320 to 480 and the rectangle 100 to 400, so only 320 to
    // 400 lies in both.
    EXPECT_TRUE(yellow(frame, Vec2(380.f, 550.f))) << "inside both";
    EXPECT_TRUE(black(frame, Vec2(420.f, 550.f))) << "inside the circle, outside the rectangle";
    EXPECT_TRUE(black(frame, Vec2(200.f, 550.f))) << "inside the rectangle, outside the circle";
}

TEST_P(ClippingRenderTest, OverlappingShapesShowTranslucentContentOnce) {
    // The centres are 80 units apart with a radius of 80, so at centre height both circles cover x
    // 280 to 360.
    DrawNode* two = DrawNode::create();
    two->drawSolidCircle(Vec2(280.f, 568.f), 80.f, 0.f, 40, Color4F::WHITE);
    two->drawSolidCircle(Vec2(360.f, 568.f), 80.f, 0.f, 40, Color4F::WHITE);
    ClippingNode* clip = ClippingNode::create(two);
    clip->addChild(LayerColor::create(Color4B(kYellow.r, kYellow.g, kYellow.b, 128)));
    scene()->addChild(clip);
    const FrameImage frame = drawFrame();
    const Color4B once = at(frame, Vec2(230.f, 568.f));
    // Alpha 128 over black halves the colour: red 240 becomes about 120. Content drawn twice in
    // the overlap would reach about 180 there.
    EXPECT_PRED3(near, once, Color4B(kYellow.r / 2, kYellow.g / 2, kYellow.b / 2, 255), 6);
    EXPECT_PRED3(near, at(frame, Vec2(320.f, 568.f)), once, 4)
        << "where the circles overlap, not drawn twice";
    // At x = 320 each circle reaches only about 69 units up, the root of 80² - 40², so 75 is above
    // both yet still inside their common box.
    EXPECT_TRUE(black(frame, Vec2(320.f, 568.f + 75.f))) << "between the circles' tops";
}

TEST_P(ClippingRenderTest, InvertedMaskWithSeveralHolesDarkensAllButTheHoles) {
    // This layer lies outside the mask and is seen through the holes; the inverted node only lays
    // translucent black over the rest.
    scene()->addChild(LayerColor::create(kYellow));
    DrawNode* holes = DrawNode::create();
    holes->drawSolidRect(Vec2(50.f, 100.f), Vec2(200.f, 200.f), Color4F::WHITE);
    holes->drawSolidCircle(Vec2(450.f, 600.f), 70.f, 0.f, 40, Color4F::WHITE);
    holes->drawSolidRect(Vec2(300.f, 900.f), Vec2(600.f, 1000.f), Color4F::WHITE);
    ClippingNode* mask = ClippingNode::create(holes);
    mask->setInverted(true);
    mask->addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
    scene()->addChild(mask);
    const FrameImage frame = drawFrame();
    // Black at alpha 150 leaves 105/255 of what is below, so red 240 drops to 98.
    const Color4B dimmed(kYellow.r * 105 / 255, kYellow.g * 105 / 255, kYellow.b * 105 / 255, 255);
    for (const Vec2& hole : {Vec2(120.f, 150.f), Vec2(450.f, 600.f), Vec2(450.f, 950.f)})
        EXPECT_TRUE(yellow(frame, hole)) << hole.x << ", " << hole.y;
    // The first three points are near a hole but outside it. (450, 690), for one, is 90 units
    // above the centre of a circle of radius 70.
    for (const Vec2& outside :
         {Vec2(120.f, 250.f), Vec2(450.f, 690.f), Vec2(250.f, 950.f), Vec2(600.f, 50.f)})
        EXPECT_PRED3(near, at(frame, outside), dimmed, 8) << outside.x << ", " << outside.y;
}

TEST_P(ClippingRenderTest, PictureStencilCountsItsOpaquePixelsBelowThresholdOne) {
    // 100 x 100: the left half opaque, the right half clear.
    const std::string half = paintPicture("half.png", 100, 100, [](int x, int) {
        return x < 50 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, 0);
    });
    Sprite* cut = Sprite::create(half);
    cut->setPosition(160.f, 568.f);
    ClippingNode* byAlpha = clipYellow(cut);
    // At 0.5 the clear pixels no longer count, so the stencil needs a mask texture instead of a
    // rectangle.
    byAlpha->setAlphaThreshold(0.5f);
    Sprite* whole = Sprite::create(half);
    whole->setPosition(480.f, 568.f);
    clipYellow(whole);  // threshold 1: the whole quad
    const FrameImage frame = drawFrame();
    EXPECT_EQ(renderer().getLastFrameStats().maskStencils, 1);
    EXPECT_EQ(renderer().getLastFrameStats().clipRectStencils, 1) << "a whole upright quad is a rectangle";
    // The sprite spans x 110 to 210 and is opaque up to 160; the samples at 135 and 185 fall in
    // different halves.
    EXPECT_TRUE(yellow(frame, Vec2(160.f - 25.f, 568.f)));
    EXPECT_TRUE(black(frame, Vec2(160.f + 25.f, 568.f)));
    EXPECT_TRUE(yellow(frame, Vec2(480.f - 25.f, 568.f)));
    // The clear half shows content too, because at threshold 1 the pixels of the picture are not
    // consulted.
    EXPECT_TRUE(yellow(frame, Vec2(480.f + 25.f, 568.f)));
    EXPECT_TRUE(black(frame, Vec2(480.f + 60.f, 568.f)));
}

TEST_P(ClippingRenderTest, TranslucentContentUnderAPictureMaskKeepsItsStrength) {
    const std::string opaque = solidPicture("opaque.png", 100, 100, Color4B(255, 255, 255, 255));
    Sprite* window = Sprite::create(opaque);
    window->setPosition(320.f, 568.f);
    ClippingNode* clip = ClippingNode::create(window);
    clip->setAlphaThreshold(0.5f);  // a picture stencil: mask textures
    // The stencil is fully opaque, so any loss of strength comes from the masking itself. Were the
    // alpha of 128 applied a second time on the way to the screen, red would end near 60 instead
    // of 120.
    clip->addChild(LayerColor::create(Color4B(kYellow.r, kYellow.g, kYellow.b, 128)));
    scene()->addChild(clip);
    const FrameImage frame = drawFrame();
    EXPECT_EQ(renderer().getLastFrameStats().maskStencils, 1);
    const Color4B half(kYellow.r / 2, kYellow.g / 2, kYellow.b / 2, 255);
    EXPECT_PRED3(near, at(frame, Vec2(320.f, 568.f)), half, 6)
        << "half the yellow over black, as without a mask";
    EXPECT_TRUE(black(frame, Vec2(320.f + 70.f, 568.f)));
}

TEST_P(ClippingRenderTest, PictureMaskInsideAShapeMaskStaysInsideBoth) {
    const std::string half = paintPicture("half.png", 100, 100, [](int x, int) {
        return x < 50 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, 0);
    });
    // Built without clipYellow(), so the outer node has no content of its own and yellow can only
    // arrive through both masks.
    ClippingNode* outer = ClippingNode::create(disc(Vec2(320.f, 568.f), 120.f));
    scene()->addChild(outer);
    Sprite* cut = Sprite::create(half);
    cut->setScale(4.f);  // 400 wide: its opaque half covers x 120..320
    cut->setPosition(320.f, 568.f);
    ClippingNode* inner = clipYellow(cut, outer);
    inner->setAlphaThreshold(0.5f);
    const FrameImage frame = drawFrame();
    EXPECT_EQ(renderer().getLastFrameStats().cutStencils, 1);
    EXPECT_EQ(renderer().getLastFrameStats().maskStencils, 1);
    EXPECT_TRUE(yellow(frame, Vec2(260.f, 568.f))) << "inside the circle and the opaque half";
    EXPECT_TRUE(black(frame, Vec2(380.f, 568.f))) << "the clear half";
    EXPECT_TRUE(black(frame, Vec2(150.f, 568.f))) << "the opaque half, outside the circle";
    // This point is 80 left and 110 up, about 136 units from the centre. It is in the opaque half
    // and in the box of the circle, but beyond the radius of 120.
    EXPECT_TRUE(black(frame, Vec2(240.f, 568.f + 110.f))) << "the corner of the circle's box";
}

TEST_P(ClippingRenderTest, TurnedClippingLayoutClipsToItsTurnedRectangle) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(200.f, 200.f));
    // The centre anchor makes the panel turn about (320, 568), which the sample points rely on.
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(Vec2(320.f, 568.f));
    panel->setRotation(45.f);
    panel->setClippingEnabled(true);
    LayerColor* fill = LayerColor::create(kYellow, 400.f, 400.f);
    // The fill reaches 100 units past the panel on every side, so the edges seen in the frame are
    // those of the clipping and not of the fill.
    fill->setPosition(-100.f, -100.f);
    panel->addChild(fill);
    scene()->addChild(panel);
    const FrameImage frame = drawFrame();
    EXPECT_EQ(renderer().getLastFrameStats().cutStencils, 1);
    EXPECT_TRUE(yellow(frame, Vec2(320.f, 568.f)));
    // Half the diagonal is about 141 units, so 130 straight up is inside the turned square, though
    // an upright one would end at 100.
    EXPECT_TRUE(yellow(frame, Vec2(320.f, 568.f + 130.f))) << "a corner of the turned square points up";
    EXPECT_TRUE(black(frame, Vec2(320.f + 90.f, 568.f + 90.f))) << "the upright square's corner is cut off";
}

TEST_P(ClippingRenderTest, EmptyStencilHidesEverythingUnlessInverted) {
    ClippingNode* hidden = clipYellow(DrawNode::create());
    hidden->setPositionY(-568.f);  // the lower half of the screen, where it would show
    ClippingNode* shown = clipYellow(DrawNode::create());
    shown->setInverted(true);
    // The two yellow layers are moved half a screen apart, one down and one up, so that neither
    // can cover the sample point of the other.
    shown->setPositionY(568.f);
    const FrameImage frame = drawFrame();
    EXPECT_TRUE(black(frame, Vec2(320.f, 300.f)));
    EXPECT_TRUE(yellow(frame, Vec2(320.f, 900.f)));
}

// Runs each test once per render driver; driverName() makes the suffixes that tell the runs apart.
INSTANTIATE_TEST_SUITE_P(Drivers, ClippingRenderTest, ::testing::Values("", "software"), driverName);

}  // namespace
}  // namespace desktoptest
