// The chapter story window: the progressive reveal, the two touches, skip, the 10 s close, the
// story marks, and the start window it leads to while the game moves on to the next level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/global.h"
#include "engine/clipping_node.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"
#include "world/story_view.h"
#include "world/world_fixture.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::tap;

namespace {

// Points for tap(): the first lies on the skip button, the second away from it.
const Vec2 kSkip(320.f, 114.f);
const Vec2 kElsewhere(320.f, 800.f);

class StoryViewTest : public worldtest::WorldTest {
protected:
    // Returns null if the window is not a StoryView. Closing runs the callback, so closed counts
    // how often the story ended. The 0.1 s spent here counts towards the later timings.
    StoryView* open(int chapter) {
        StoryView* story =
            dynamic_cast<StoryView*>(PublicPopWin::showStoryWin(chapter, [this] { ++closed; }));
        advanceSeconds(0.1);
        return story;
    }
    int closed = 0;
};

TEST_F(StoryViewTest, ThePictureIsRevealedOverTenSecondsThenTheWindowFadesAndCloses) {
    StoryView* story = open(1);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getName(), "storyView");
    EXPECT_FLOAT_EQ(story->getStencil()->getScale(), StoryView::kStencilScale);
    EXPECT_GT(story->getStencil()->getPositionY(), StoryView::kStencilStartY - 10.f);
    // With the 0.1 s from open() this makes 5.0 s, half of the 10 s reveal, so the stencil is half
    // way from its start height to 0.
    advanceSeconds(4.9);
    EXPECT_NEAR(story->getStencil()->getPositionY(), StoryView::kStencilStartY / 2.f, 5.f);
    advanceSeconds(5.0);
    EXPECT_NEAR(story->getStencil()->getPositionY(), 0.f, 1e-3);
    EXPECT_TRUE(isOpen("storyView"));
    EXPECT_EQ(closed, 0);
    // At 10.5 s the fade after the reveal is under way; at 11.1 s the window is gone.
    advanceSeconds(0.5);
    EXPECT_LT(story->getDisplayedOpacity(), 200);
    advanceSeconds(0.6);
    EXPECT_FALSE(isOpen("storyView"));
    EXPECT_EQ(closed, 1);
}

TEST_F(StoryViewTest, TheFirstTouchRevealsEverythingAndTheNextCloses) {
    // Set so that the missing start window below is due to the touch and not to this flag.
    Global::is_EnterNextPoint = true;
    StoryView* story = open(2);
    tap(kElsewhere);
    EXPECT_TRUE(story->isRevealed());
    EXPECT_EQ(story->getStencil()->getPosition(), Vec2(0.f, 0.f));
    advanceSeconds(1.0);
    EXPECT_EQ(story->getStencil()->getPosition(), Vec2(0.f, 0.f));  // it stays revealed
    EXPECT_TRUE(isOpen("storyView"));
    tap(kElsewhere);
    EXPECT_FALSE(isOpen("storyView"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(isOpen("StartGamePopWin"));  // closed by a touch: nothing opens
    EXPECT_FALSE(Global::is_EnterNextPoint);  // and the back key works again
}

struct GoOnCase {
    int chapter;
    bool byTimer;  // else the skip button
    bool enterNext;
    // True in the rows where the chapter is 2 or later and enterNext is set; timer and skip behave
    // alike.
    bool startWindow;
};

class StoryGoOnTest : public StoryViewTest, public ::testing::WithParamInterface<GoOnCase> {};

TEST_P(StoryGoOnTest, TimerAndSkipOpenTheStartWindowFromChapterTwoWhileMovingOn) {
    const GoOnCase& c = GetParam();
    Global::is_EnterNextPoint = c.enterNext;
    Global::currMapId = c.chapter == 1 ? 1 : 23;
    open(c.chapter);
    if (c.byTimer) {
        // Covers the 10 s reveal and the fade that follows it.
        advanceSeconds(11.1);
    } else {
        tap(kSkip);
        advanceSeconds(0.1);
    }
    EXPECT_FALSE(isOpen("storyView"));
    EXPECT_EQ(isOpen("StartGamePopWin"), c.startWindow);
    // The flag must be cleared in both ways, also where no start window opens.
    EXPECT_FALSE(Global::is_EnterNextPoint);
    EXPECT_EQ(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, StoryGoOnTest,
                         ::testing::Values(GoOnCase{1, false, false, false}, GoOnCase{1, false, true, false},
                                           GoOnCase{3, false, true, true}, GoOnCase{3, true, true, true},
                                           GoOnCase{3, false, false, false}, GoOnCase{2, true, true, true}));

TEST_F(StoryViewTest, BuildingAStoryMarksItAndEveryEarlierChapterAsShown) {
    // Only chapter 1 is marked, so opening chapter 3 has to fill in chapter 2 as well.
    profile()->setChapterStoryStatus({1});
    open(3);
    EXPECT_EQ(profile()->getChapterStoryStatus(1), 1);
    EXPECT_EQ(profile()->getChapterStoryStatus(2), 1);
    EXPECT_EQ(profile()->getChapterStoryStatus(3), 1);
    // Chapter 4 lies past the end of the three-entry list and reads as 0.
    EXPECT_EQ(profile()->getChapterStoryStatus(4), 0);
    EXPECT_EQ(sandbox.savedFile().at("chapterStoryStatus").asValueVector().size(), 3u);
    open(2);  // shown again by hand: the marks never shrink
    EXPECT_EQ(profile()->getChapterStoryStatus(3), 1);
}

TEST_F(StoryViewTest, SkippingAtOnceStillCountsTheStoryAsShown) {
    open(1);
    tap(kSkip);
    EXPECT_FALSE(isOpen("storyView"));
    // Reloading shows that the mark was saved, not just held in memory.
    EXPECT_EQ(sandbox.reload()->getChapterStoryStatus(1), 1);
}

TEST_F(StoryViewTest, TheStoryLinesOfTheChapterAreShownWithThePicture) {
    testsupport::TempDir stories;
    stories.write("sceneStory/sceneStory2.json",
                  R"([{"id": 1, "figureId": 0, "talkInfo": "The ash fell for three days."},)"
                  R"( {"id": 2, "figureId": 0, "talkInfo": "Then the wood went quiet."}])");
    // This folder has to win over the resource folders SetUp registered if they hold a file of the
    // same name.
    FileUtils::getInstance().addSearchPath(stories.path(), true);
    StoryView* story = open(2);
    auto* text = dynamic_cast<Text*>(story->getChildByName("storyText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "The ash fell for three days.\nThen the wood went quiet.");
    // The picture sits inside the clipper and so is revealed by the stencil; the text is a direct
    // child of the window and is not clipped.
    auto* picture = dynamic_cast<Sprite*>(story->getClipper()->getChildByName("storyPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPicture().name, "pellmoorUI/images/StoryView_chapterDia_2.png");
    // The lines stand apart from the picture and its title: neither is drawn over the other.
    const auto worldBox = [](const Node* node) {
        // The two nodes have different parents, so both boxes are turned from local to world
        // coordinates before they can be compared.
        const Size size = node->getContentSize();
        return node->getNodeToWorldTransform().apply(Rect(0.f, 0.f, size.width, size.height));
    };
    EXPECT_FALSE(worldBox(text).intersectsRect(worldBox(picture)));
}

}  // namespace
