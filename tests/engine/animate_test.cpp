// Animate: which frame a sprite shows at each simulated moment of a frame animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/animate.h"
#include "engine/animation.h"
#include "engine/sprite.h"
#include "layout_fixture.h"
#include "support/director_helpers.h"
#include "support/log_capture.h"

using namespace engine;
using testsupport::advanceFrames;
using testsupport::LogCapture;

namespace {

// Frame i of the strip is the 10-pixel square at x = 10 i; the sprite starts on "idle.png".
class AnimateTest : public testsupport::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        sprite = Sprite::create("idle.png", Rect(0, 0, 12, 12));
        scene()->addChild(sprite);
    }
    static SpriteFrame* frame(int i) {
        return SpriteFrame::create("strip.png", Rect(10.f * static_cast<float>(i), 0, 10, 10));
    }
    Animation* strip(int frames, float delay) {
        std::vector<SpriteFrame*> list;
        for (int i = 0; i < frames; ++i) list.push_back(frame(i));
        return Animation::createWithSpriteFrames(list, delay);
    }
    // The index of the strip frame shown, -1 for anything else.
    int shown() const {
        if (sprite->getTexturePath() != "strip.png") return -1;
        return static_cast<int>(sprite->getTextureRect().origin.x / 10.f);
    }
    // What the sprite shows after each of the next n frames.
    std::vector<int> watch(int n) {
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            advanceFrames(1);
            seen.push_back(shown());
        }
        return seen;
    }

    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, EachFrameAppearsAtItsTime) {
    sprite->runAction(Animate::create(strip(3, 0.1f)));
    // 0.1 s = 6 frames each: frame 1 at the 6th step, frame 2 at the 12th; done at the 18th.
    const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(watch(20), expected);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10)) << "the content follows the frame";
}

TEST_F(AnimateTest, DelayUnitsStretchTheirFrame) {
    std::vector<AnimationFrame*> frames = {AnimationFrame::create(frame(0), 1),
                                           AnimationFrame::create(frame(1), 3),
                                           AnimationFrame::create(frame(2), 1)};
    auto* animate = Animate::create(Animation::create(frames, 0.05f));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.25f);
    sprite->runAction(animate);
    // Frame 1 from 0.05 s (step 3) to 0.2 s (step 12).
    const std::vector<int> expected = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    EXPECT_EQ(watch(16), expected);
}

TEST_F(AnimateTest, LoopsStartOverAndRestoreBringsBackThePicture) {
    Animation* animation = strip(2, 0.1f);
    animation->setLoops(2);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0,
                                       0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, -1};
    EXPECT_EQ(watch(24), expected);
    EXPECT_EQ(sprite->getPicture().name, "idle.png");
    EXPECT_EQ(sprite->getContentSize(), Size(12, 12));
}

TEST_F(AnimateTest, RepeatedWithAPauseAsThePiecesDo) {
    // 0.05 s per frame, then 0.6 s still, for ever: a cycle of 0.75 s = 45 steps.
    auto* cycle = Sequence::create(Animate::create(strip(3, 0.05f)), DelayTime::create(0.6f));
    sprite->runAction(RepeatForever::create(cycle));
    const std::vector<int> seen = watch(100);
    EXPECT_EQ(seen[2], 1);   // step 3 = 0.05 s
    EXPECT_EQ(seen[5], 2);   // step 6 = 0.1 s
    EXPECT_EQ(seen[43], 2);  // still at 0.73 s
    EXPECT_EQ(seen[45], 0);  // the next cycle has begun
    EXPECT_EQ(seen[47], 1);  // step 48 = 0.8 s
    EXPECT_EQ(seen[50], 2);  // step 51 = 0.85 s
    EXPECT_EQ(seen[91], 0);  // a third cycle, from 1.5 s
}

TEST_F(AnimateTest, StoppingMidwayLeavesTheFrameShownUnlessRestoring) {
    Animate* animate = Animate::create(strip(3, 0.1f));
    sprite->runAction(animate);
    advanceFrames(8);
    sprite->stopAction(animate);
    advanceFrames(20);
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, ANodeThatIsNotASpriteIsLeftAlone) {
    Node* plain = Node::create();
    scene()->addChild(plain);
    LogCapture log;
    plain->runAction(Animate::create(strip(3, 0.1f)));
    advanceFrames(30);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, TheReverseShowsTheFramesBackwards) {
    sprite->runAction(Animate::create(strip(3, 0.1f))->reverse());
    const std::vector<int> seen = watch(18);
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[6], 1);
    EXPECT_EQ(seen[12], 0);
}

TEST_F(AnimateTest, ASpriteFromAMissingFrameNameExistsWithoutAPicture) {
    LogCapture log;
    Sprite* missing = Sprite::createWithSpriteFrameName("item_1_1.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size::ZERO);
    EXPECT_EQ(missing->getSpriteFrame(), nullptr);
    EXPECT_EQ(log.count("item_1_1.png"), 1);
    missing->setSpriteFrame(frame(2));
    EXPECT_EQ(missing->getTextureRect(), Rect(20, 0, 10, 10));
    EXPECT_TRUE(missing->isFrameDisplayed(missing->getSpriteFrame()));
}

}  // namespace
