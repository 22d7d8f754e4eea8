/*
 * Checks how Res turns a texture atlas into a frame list, and that list into an animation, an
 * animate or a sprite. Apart from the missing-atlas test, each test writes the same small atlas to
 * a temporary directory, loads its frames by the prefix fx and passes them to the builder under
 * test. Frames and named animations live in shared caches, so the teardown destroys those caches;
 * without that, a name cached by one test would still be found by the next.
 */
#include <gtest/gtest.h>

#include "foundation/res.h"
#include "engine/animate.h"
#include "engine/sprite.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// An atlas with frames fx1, fx2 and fx4: the numbering stops at the missing fx3.
const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>fx2.png</key><dict><key>frame</key><string>{{10,0},{10,10}}</string></dict>
    <key>fx1.png</key><dict><key>frame</key><string>{{0,0},{10,10}}</string></dict>
    <key>fx4.png</key><dict><key>frame</key><string>{{30,0},{10,10}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>fx.png</string></dict>
</dict></plist>)";

class ResTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The pool is drained first, so autoreleased objects are let go while the caches still
        // exist.
        engine::AutoreleasePool::getInstance().clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::AnimationCache::destroyInstance();
    }
    testsupport::TempDir dir;
};

TEST_F(ResTest, FramesAreTakenInNumberOrderUpToTheFirstGap) {
    dir.write("fx.plist", kAtlas);
    const SpriteFrameList frames = Res::createFramesWithPList(dir.file("fx.plist"), "fx");
    ASSERT_EQ(frames.size(), 2u);
    // The atlas lists fx2 before fx1, so x offsets of 0 and then 10 show that the order comes from
    // the number and not from the place in the file.
    EXPECT_EQ(frames[0]->getRect().origin.x, 0.f);
    EXPECT_EQ(frames[1]->getRect().origin.x, 10.f);
    EXPECT_EQ(Res::getFirstFrame(frames), frames[0].get());
}

TEST_F(ResTest, AnAnimationShowsEachFrameForTheDelay) {
    dir.write("fx.plist", kAtlas);
    const SpriteFrameList frames = Res::createFramesWithPList(dir.file("fx.plist"), "fx");
    engine::Animation* animation = Res::createAnimationWithFrames(frames, 0.1f, 3);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 2u);
    EXPECT_EQ(animation->getFrames()[1]->getSpriteFrame(), frames[1].get());
    // The animation's own duration is one pass, 2 frames x 0.1 s = 0.2 s; the 3 loops are kept
    // apart and do not multiply it.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);
    EXPECT_EQ(animation->getLoops(), 3u);
    EXPECT_EQ(Res::createAnimationWithFrames({}, 0.1f, 1), nullptr);
}

TEST_F(ResTest, AMissingAtlasGivesNoFrames) {
    // The capture has to exist before the load, which must name the missing file exactly once.
    testsupport::LogCapture log;
    const SpriteFrameList frames = Res::createFramesWithPList(dir.file("none.plist"), "fx");
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(Res::getFirstFrame(frames), nullptr);
    EXPECT_EQ(log.count("none.plist"), 1);
}

TEST_F(ResTest, ANamedAnimateIsBuiltOnceAndThenTakenFromTheCache) {
    dir.write("fx.plist", kAtlas);
    const SpriteFrameList frames = Res::createFramesWithPList(dir.file("fx.plist"), "fx");
    engine::Animate* first = Res::createAnimateWithFrames(frames, "fx_burn", 0.1f, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(engine::AnimationCache::getInstance().hasAnimation("fx_burn"));
    engine::Animation* cached = engine::AnimationCache::getInstance().getAnimation("fx_burn");
    EXPECT_EQ(first->getAnimation(), cached);
    // Later calls use the cached animation even when given other frames or timing.
    engine::Animate* again = Res::createAnimateWithFrames({}, "fx_burn", 0.5f, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getAnimation(), cached);
    // An animate's duration includes its loops: 2 frames x 0.1 s x 2 loops = 0.4 s, all from the
    // first call. The 0.5 s and single loop passed the second time have no effect.
    EXPECT_FLOAT_EQ(again->getDuration(), 0.4f);
}

TEST_F(ResTest, AnUnnamedAnimateIsNotCachedAndNoFramesGiveNothing) {
    dir.write("fx.plist", kAtlas);
    const SpriteFrameList frames = Res::createFramesWithPList(dir.file("fx.plist"), "fx");
    engine::Animate* animate = Res::createAnimateWithFrames(frames, nullptr, 0.1f, 1);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.2f);
    // A null name means the cache is not touched. The count of zero also relies on the teardown of
    // earlier tests.
    EXPECT_EQ(engine::AnimationCache::getInstance().getAnimationCount(), 0u);
    EXPECT_EQ(Res::createAnimateWithFrames({}, nullptr, 0.1f, 1), nullptr);
    EXPECT_EQ(Res::createAnimateWithFrames({}, "nothing", 0.1f, 1), nullptr);
    // A failed build must leave no entry behind under its name.
    EXPECT_FALSE(engine::AnimationCache::getInstance().hasAnimation("nothing"));
}

TEST_F(ResTest, ASpriteShowsTheFirstFrame) {
    dir.write("fx.plist", kAtlas);
    const SpriteFrameList frames = Res::createFramesWithPList(dir.file("fx.plist"), "fx");
    engine::Sprite* sprite = Res::createSpriteWithFrames(frames);
    ASSERT_NE(sprite, nullptr);
    // Pointers are compared, so the sprite must hold the very frame object from the list and not
    // an equal one.
    EXPECT_EQ(sprite->getSpriteFrame(), frames[0].get());
    EXPECT_EQ(Res::createSpriteWithFrames({}), nullptr);
}

}  // namespace
