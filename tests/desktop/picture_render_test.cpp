// Pictures on screen: transforms, cascading opacity and colour, atlas frames (turned ones too),
// placeholders for missing files, nine-slice sprites, bars, the skeleton node, particles and
// filled polygons.

#include "desktop_fixture.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/layer.h"
#include "engine/loading_bar.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/scale9_sprite.h"
#include "engine/skeleton_node.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace desktoptest {
namespace {

using namespace engine;

// Red and blue lie 200 apart in two channels, and green lies at least 170 from red in two, so with
// tolerances of at most 10 a sample from the wrong half or slice cannot pass.
const Color4B kRed(230, 30, 30, 255);
const Color4B kBlue(30, 30, 230, 255);
const Color4B kGreen(30, 200, 30, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

// Each test builds nodes in the scene, draws, then samples design points with at(), where y grows
// upwards. Samples sit well inside an area or clearly outside it, so filtering at an edge does not
// decide a result.
class PictureRenderTest : public DesktopDriverTest {
protected:
    // 40 x 20 pixels: left half red, right half blue.
    std::string halves() {
        // Picture x counts from the left, so columns 0 to 19 are red and 20 to 39 blue; a turn, a
        // flip or a shifted anchor each moves the colours in its own way.
        return paintPicture("halves.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
    }
    // Returns the sprite it was given so that a test can go on setting it up. Scale, rotation or
    // size may be set after this call, because nothing is drawn before drawFrame().
    Sprite* place(Sprite* sprite, const Vec2& at) {
        sprite->setPosition(at);
        scene()->addChild(sprite);
        return sprite;
    }
    // True where nothing was drawn: the cleared frame is black, and each channel may be off by 4
    // at most.
    bool isBackground(const FrameImage& frame, const Vec2& p) { return near(at(frame, p), kBlack, 4); }
};

TEST_P(PictureRenderTest, TurnedScaledAndFlippedSpritesPutEachHalfWhereItBelongs) {
    // Scaled by 2 the picture is 80 x 40, and turned it is 40 x 80, covering x 140 to 180 and y
    // 528 to 608. The samples 20 above and below the centre fall in the middle of each half; the
    // one 30 to the right would be covered if the sprite had not turned.
    Sprite* turned = place(Sprite::create(halves()), Vec2(160.f, 568.f));
    turned->setScale(2.f);
    turned->setRotation(90.f);  // clockwise: the left half goes up
    Sprite* flipped = place(Sprite::create(halves()), Vec2(480.f, 568.f));
    flipped->setScale(2.f);
    flipped->setFlippedX(true);
    // With its anchor at the corner the sprite covers x 100 to 140 and y 200 to 220. Anchored at
    // its middle it would cover x 80 to 120, so the samples at 95 and 130 tell the two apart.
    Sprite* corner = place(Sprite::create(halves()), Vec2(100.f, 200.f));
    corner->setAnchorPoint(Vec2(0.f, 0.f));
    const FrameImage frame = drawFrame();

    EXPECT_PRED3(near, at(frame, Vec2(160.f, 568.f + 20.f)), kRed, 8);
    EXPECT_PRED3(near, at(frame, Vec2(160.f, 568.f - 20.f)), kBlue, 8);
    EXPECT_TRUE(isBackground(frame, Vec2(160.f + 30.f, 568.f))) << "turned, the sprite is 40 wide";
    EXPECT_PRED3(near, at(frame, Vec2(480.f - 20.f, 568.f)), kBlue, 8);
    EXPECT_PRED3(near, at(frame, Vec2(480.f + 20.f, 568.f)), kRed, 8);
    EXPECT_PRED3(near, at(frame, Vec2(110.f, 210.f)), kRed, 8) << "anchored at its bottom left";
    EXPECT_PRED3(near, at(frame, Vec2(130.f, 210.f)), kBlue, 8);
    EXPECT_TRUE(isBackground(frame, Vec2(95.f, 210.f)));
}

TEST_P(PictureRenderTest, OpacityAndColourCascadeToChildren) {
    const std::string white = solidPicture("white.png", 60, 60, kWhite);
    Node* faded = Node::create();
    // The parent is a plain node with no picture, so any change in the white square must have come
    // down from it through the cascade setting.
    faded->setCascadeOpacityEnabled(true);
    faded->setOpacity(128);
    faded->addChild(Sprite::create(white));
    faded->setPosition(200.f, 568.f);
    scene()->addChild(faded);
    Node* tinted = Node::create();
    tinted->setCascadeColorEnabled(true);
    tinted->setColor(Color3B(255, 0, 0));
    tinted->addChild(Sprite::create(white));
    tinted->setPosition(440.f, 568.f);
    scene()->addChild(tinted);
    const FrameImage frame = drawFrame();

    // White at opacity 128 over black gives 255 * 128 / 255 = 128 in each channel. The tint
    // multiplies white by (255, 0, 0), which leaves pure red.
    EXPECT_PRED3(near, at(frame, Vec2(200.f, 568.f)), Color4B(128, 128, 128, 255), 4);
    EXPECT_PRED3(near, at(frame, Vec2(440.f, 568.f)), Color4B(255, 0, 0, 255), 4);
}

TEST_P(PictureRenderTest, AtlasFramesShowUprightWhetherStoredTurnedOrNot) {
    // 64 x 32 texture: the upright frame at (0, 0); the turned one stored at (32, 0) as 10 x 20,
    // its top half red (the picture's left) and bottom half blue.
    paintPicture("atlas.png", 64, 32, [](int x, int y) {
        if (x < 20 && y < 10) return x < 10 ? kRed : kBlue;
        // Turning the upright picture clockwise brings its left end to the top, so red fills rows
        // 0 to 9 here and blue rows 10 to 19. The plist still gives the size as {20,10}, the
        // upright one, with the rotated flag set: the area read from the texture is 10 wide and 20
        // tall.
        if (x >= 32 && x < 42 && y < 20) return y < 10 ? kRed : kBlue;
        return Color4B(0, 0, 0, 0);
    });
    pictures().write("atlas.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>upright.png</key><dict><key>frame</key><string>{{0,0},{20,10}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{20,10}</string></dict>
<key>turned.png</key><dict><key>frame</key><string>{{32,0},{20,10}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><true/><key>sourceSize</key><string>{20,10}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string></dict>
</dict></plist>)");
    // The frames must be in the cache before the sprites below ask for them by name. A failed load
    // ends the test here, as the later checks would mean nothing.
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    Sprite* upright = place(Sprite::createWithSpriteFrameName("upright.png"), Vec2(200.f, 568.f));
    Sprite* turned = place(Sprite::createWithSpriteFrameName("turned.png"), Vec2(440.f, 568.f));
    upright->setScale(4.f);
    turned->setScale(4.f);
    const FrameImage frame = drawFrame();

    // Both sprites must look the same: at scale 4 each is 80 x 40, with half centres 20 to either
    // side. Drawn as 10 x 20, a sprite would reach 40 above its centre and cover the sample at 30.
    for (const float x : {200.f, 440.f}) {
        SCOPED_TRACE(x);
        EXPECT_PRED3(near, at(frame, Vec2(x - 20.f, 568.f)), kRed, 8);
        EXPECT_PRED3(near, at(frame, Vec2(x + 20.f, 568.f)), kBlue, 8);
        EXPECT_TRUE(isBackground(frame, Vec2(x, 568.f + 30.f))) << "the frame is 20 x 10, not 10 x 20";
    }
}

TEST_P(PictureRenderTest, MissingPictureIsAPlaceholderOfItsContentSize) {
    Sprite* missing = place(Sprite::create("nowhere/enemy_boss.png"), Vec2(320.f, 568.f));
    // The file gives no size, so the placeholder takes it from here: x 220 to 420 and y 508 to 628
    // around the centre.
    missing->setContentSize(Size(200.f, 120.f));
    place(Sprite::create("nowhere/no_size.png"), Vec2(320.f, 200.f));  // size 0: nothing to show
    const FrameImage frame = drawFrame();

    // Two sprites lack their picture but one placeholder is counted, since the sprite without a
    // size draws nothing.
    EXPECT_EQ(renderer().getLastFrameStats().placeholders, 1);
    // Taken 40 above the centre to stay clear of the name written across the middle.
    const Color4B middle = at(frame, Vec2(320.f, 568.f + 40.f));
    EXPECT_GT(brightness(middle), 200) << "a clear tint";
    // Half a design unit inside the left edge at x 220, which is less than one window pixel, so
    // even a thin border is hit.
    const Color4B border = at(frame, Vec2(320.f - 100.f + 0.5f, 568.f + 40.f));
    EXPECT_LT(brightness(border), brightness(middle) - 100) << "a darker border";
    EXPECT_TRUE(isBackground(frame, Vec2(320.f - 110.f, 568.f))) << "no bigger than the content size";
    EXPECT_TRUE(isBackground(frame, Vec2(320.f, 200.f)));
    // The file's name is written across the middle in dark letters.
    int darkest = 255 * 3;
    // One design unit is about 0.85 of a pixel, so steps of 1 skip no pixel along this row. The
    // range ends 40 short of either side, which keeps the dark border from being taken for a
    // letter.
    for (float x = 260.f; x < 380.f; x += 1.f)
        darkest = std::min(darkest, brightness(at(frame, Vec2(x, 568.f))));
    EXPECT_LT(darkest, 200);
}

TEST_P(PictureRenderTest, NineSliceKeepsItsCornersAndEdgesThin) {
    // 30 x 30: a red border 6 wide round a green middle.
    const std::string frameFile = paintPicture("frame.png", 30, 30, [](int x, int y) {
        return (x < 6 || y < 6 || x >= 24 || y >= 24) ? kRed : kGreen;
    });
    // The last rectangle is the part that stretches, the 18 x 18 green middle; the 6 pixels around
    // it are the fixed border.
    Scale9Sprite* panel = Scale9Sprite::create(frameFile, Rect::ZERO, Rect(6.f, 6.f, 18.f, 18.f));
    panel->setPreferredSize(Size(300.f, 160.f));
    panel->setPosition(320.f, 568.f);
    scene()->addChild(panel);
    const FrameImage frame = drawFrame();

    // The panel's left edge is at 170 and its bottom at 488. Stretched as one picture, 30 to 300
    // wide and 30 to 160 tall, the border would grow to 60 and 32 units, and the samples 12 inside
    // would be red instead of green.
    const float left = 320.f - 150.f, bottom = 568.f - 80.f;
    EXPECT_PRED3(near, at(frame, Vec2(left + 3.f, 568.f)), kRed, 10) << "left edge";
    EXPECT_PRED3(near, at(frame, Vec2(left + 12.f, 568.f)), kGreen, 10) << "the edge stays 6 wide";
    EXPECT_PRED3(near, at(frame, Vec2(320.f, bottom + 3.f)), kRed, 10) << "bottom edge";
    EXPECT_PRED3(near, at(frame, Vec2(320.f, bottom + 12.f)), kGreen, 10);
    EXPECT_PRED3(near, at(frame, Vec2(left + 3.f, bottom + 3.f)), kRed, 10) << "corner";
    EXPECT_PRED3(near, at(frame, Vec2(320.f, 568.f)), kGreen, 10) << "middle";
}

TEST_P(PictureRenderTest, BarsShowThePartTheirPercentageSays) {
    const std::string white = solidPicture("bar.png", 200, 40, kWhite);
    // The bar is 200 wide around x 320, so half of it covers 220 to 320; the samples at 270 and
    // 370 lie in the middle of each half.
    LoadingBar* fromLeft = LoadingBar::create(white, 50.f);
    fromLeft->setPosition(Vec2(320.f, 800.f));
    scene()->addChild(fromLeft);
    LoadingBar* fromRight = LoadingBar::create(white, 25.f);
    // Filling from the right, a quarter covers x 370 to 420. The sample at 410 is lit and the one
    // at 360 lies just short of the fill.
    fromRight->setDirection(LoadingBar::Direction::RIGHT);
    fromRight->setPosition(Vec2(320.f, 700.f));
    scene()->addChild(fromRight);
    ProgressTimer* sweep = ProgressTimer::create(Sprite::create(solidPicture("disc.png", 100, 100, kWhite)));
    sweep->setType(ProgressTimer::Type::RADIAL);
    sweep->setPercentage(25.f);  // twelve to three o'clock
    sweep->setPosition(320.f, 400.f);
    scene()->addChild(sweep);
    const FrameImage frame = drawFrame();

    EXPECT_PRED3(near, at(frame, Vec2(320.f - 50.f, 800.f)), kWhite, 4);
    EXPECT_TRUE(isBackground(frame, Vec2(320.f + 50.f, 800.f)));
    EXPECT_PRED3(near, at(frame, Vec2(320.f + 90.f, 700.f)), kWhite, 4);
    EXPECT_TRUE(isBackground(frame, Vec2(320.f + 40.f, 700.f)));
    // One sample is taken in each quarter of the disc, and the upper right one alone may be lit. A
    // sweep that ran the other way or began elsewhere would light another.
    EXPECT_PRED3(near, at(frame, Vec2(320.f + 25.f, 400.f + 25.f)), kWhite, 4);
    EXPECT_TRUE(isBackground(frame, Vec2(320.f - 25.f, 400.f + 25.f)));
    EXPECT_TRUE(isBackground(frame, Vec2(320.f + 25.f, 400.f - 25.f)));
    EXPECT_TRUE(isBackground(frame, Vec2(320.f - 25.f, 400.f - 25.f)));
}

TEST_P(PictureRenderTest, ConcavePolygonLeavesItsNotchEmpty) {
    DrawNode* shape = DrawNode::create();
    // An L: 200 wide along the bottom, 200 tall up the left side, arms 60 thick.
    const Vec2 l[6] = {Vec2(100.f, 300.f), Vec2(300.f, 300.f), Vec2(300.f, 360.f),
                       Vec2(160.f, 360.f), Vec2(160.f, 500.f), Vec2(100.f, 500.f)};
    // The points go round the outline in order, with the inward corner at (160, 360). The notch
    // sample at (250, 450) is inside the shape's bounding box but in neither arm.
    shape->drawSolidPoly(l, 6, Color4F(0.f, 1.f, 0.f, 1.f));
    scene()->addChild(shape);
    const FrameImage frame = drawFrame();

    EXPECT_PRED3(near, at(frame, Vec2(280.f, 330.f)), Color4B(0, 255, 0, 255), 4);
    EXPECT_PRED3(near, at(frame, Vec2(130.f, 480.f)), Color4B(0, 255, 0, 255), 4);
    EXPECT_TRUE(isBackground(frame, Vec2(250.f, 450.f))) << "the notch of the L";
}

TEST_P(PictureRenderTest, SkeletonNodeShowsItsPictureOverItsSize) {
    // The skeleton file names this picture, so both are written before the node is created from
    // it.
    solidPicture("hero.png", 10, 10, kGreen);
    pictures().write(
        "hero.json",
        R"({"size": [120, 80], "picture": "hero.png", "animations": [{"name": "idle", "duration": 1}]})");
    SkeletonNode* hero = SkeletonNode::create("hero.json");
    hero->setPosition(320.f, 568.f);
    hero->playAnimation("idle", true);
    scene()->addChild(hero);
    const FrameImage frame = drawFrame();
    // At its own 10 x 10 the picture would end 5 from the centre. This sample is 55 across and 35
    // up, inside the 60 and 40 that the skeleton's size allows, and the next is 5 beyond the left
    // side.
    EXPECT_PRED3(near, at(frame, Vec2(320.f - 55.f, 568.f + 35.f)), kGreen, 8) << "stretched over 120 x 80";
    EXPECT_TRUE(isBackground(frame, Vec2(320.f - 65.f, 568.f)));
}

TEST_P(PictureRenderTest, ParticlesAppearAroundTheEmitter) {
    ParticleSystem* burst = ParticleSystem::createWithTotalParticles(60);
    // Without an end to its duration the emitter keeps going through all eleven frames drawn
    // below.
    burst->setDuration(ParticleSystem::DURATION_INFINITY);
    burst->setPosition(320.f, 568.f);
    scene()->addChild(burst);
    for (int i = 0; i < 10; ++i) drawFrame();
    const FrameImage frame = drawFrame();
    // Checked first so that an emitter with no live particles is told apart from particles that
    // were not drawn.
    ASSERT_GT(burst->getParticleCount(), 0);
    int lit = 0;
    // Samples a square of 200 units around the emitter every 2 units, 10000 points in all. One lit
    // point is enough, so the test does not depend on where a particle goes.
    for (float x = 220.f; x < 420.f; x += 2.f)
        for (float y = 468.f; y < 668.f; y += 2.f) lit += isBackground(frame, Vec2(x, y)) ? 0 : 1;
    EXPECT_GT(lit, 0);
}

// Every test above runs once for each value. Test names must be non-empty and hold letters, digits
// or underscores, so driverName makes the suffix.
INSTANTIATE_TEST_SUITE_P(Drivers, PictureRenderTest, ::testing::Values("", "software"), driverName);

}  // namespace
}  // namespace desktoptest
