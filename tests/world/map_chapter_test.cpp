// Chapters on the map: a finished chapter adds the next page, the first time with the swipe
// guide; turning pages (the map's own threshold), their dots, titles and stories.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/global.h"
#include "engine/node.h"
#include "engine/rich_text.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"
#include "world/check_point.h"
#include "world/ct_page_view.h"
#include "world/main_view.h"
#include "world/story_view.h"
#include "world/world_fixture.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::drag;

namespace {

// Drives the map across chapter ends and page turns. Wins, story flags and
// Global::is_EnterNextPoint are set before enterMap, which acts on them when the map is built;
// swipe then turns pages, and the tests read the visible chapter, the dots, the titles and any
// story window. The turning rule itself, CTPageView::pageAfterRelease, is also checked alone,
// without a map. Chapter 1 ends at level 10 and chapter 2 at level 22, so those wins are the ones
// that add a page.
class MapChapterTest : public worldtest::WorldTest {
protected:
    // A horizontal swipe over an empty part of the page; dx < 0 goes left (to the next page).
    void swipe(float dx) {
        drag(Vec2(420.f, 640.f), Vec2(420.f + dx, 640.f), 10);
        // The page needs time to slide into place or back; the visible chapter is read only after
        // that.
        advanceSeconds(0.5);
    }
    // Gives null when the newest window is not a story, so the callers first assert that storyView
    // is open.
    StoryView* openStory() const { return dynamic_cast<StoryView*>(PublicPopWin::newestWin()); }
    // Returns the place of the lit dot counted from 1, to compare directly with a chapter number,
    // or 0 when no dot is lit.
    int litDot(MainView* map) {
        Node* tabs = map->getWidgetByName("tabNode");
        const auto& dots = tabs->getChildren();
        for (std::size_t i = 0; i < dots.size(); ++i)
            if (dots[i]->getName() == "tabLit") return static_cast<int>(i) + 1;
        return 0;
    }
};

TEST_F(MapChapterTest, PassingLevelTenAddsPageTwoWithoutScrollingAndShowsTheSwipeGuide) {
    givePassed(std::vector<int>(9, 3));
    profile()->setChapterStoryStatus({1});
    // Level 10 is won apart from the nine before it, so the map meets it as a fresh win that ends
    // the chapter.
    winLevel(10, 3);
    MainView* map = enterMap(10, 1);
    EXPECT_EQ(map->getChapterCount(), 2);
    ASSERT_NE(node(11), nullptr);
    EXPECT_TRUE(node(11)->isNowPass());
    EXPECT_TRUE(node(10)->hasAvatar());
    EXPECT_EQ(node(10)->getShownStars(), 3);
    Node* guide = map->getChildByName("firstPassChapterGuide");
    ASSERT_NE(guide, nullptr);
    // The girl stands at (340, 719) and her words are in her bubble, not apart from her.
    Node* speaker = guide->getChildByName("dialogNode");
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->getPosition(), Vec2(340.f, 719.f));
    auto* text = dynamic_cast<RichText*>(speaker->getChildByName("richText"));
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->getElementCount(), 0u);
    Node* bubble = speaker->getChildByName("NG_bubble");
    ASSERT_NE(bubble, nullptr);
    const Size bubbleSize = bubble->getContentSize();
    // The bubble's corners and the middle of the text are taken to world space, since each is
    // given in its own node's coordinates and could not be compared otherwise.
    const Vec2 low = bubble->convertToWorldSpace(Vec2::ZERO);
    const Vec2 high = bubble->convertToWorldSpace(Vec2(bubbleSize.width, bubbleSize.height));
    const Vec2 words = text->convertToWorldSpace(
        Vec2(text->getContentSize().width * 0.5f, text->getContentSize().height * 0.5f));
    EXPECT_TRUE(words.x > low.x && words.x < high.x && words.y > low.y && words.y < high.y)
        << "words at (" << words.x << ", " << words.y << "), bubble (" << low.x << ", " << low.y << ")-("
        << high.x << ", " << high.y << ")";
    EXPECT_NE(speaker->getChildByName("girl"), nullptr);
    Node* finger = guide->getChildByName("finger");
    ASSERT_NE(finger, nullptr);
    advanceSeconds(0.75);
    EXPECT_NEAR(finger->getPositionX(), 480.f - 160.f, 6.f);  // half way along its 320-unit slide
    EXPECT_FALSE(isOpen("storyView"));                        // chapter 2's story waits for the page
    EXPECT_EQ(profile()->getOldNextMapId(), 11);
    EXPECT_EQ(Global::currMapId, 11);
    EXPECT_FALSE(map->isReplaying());
    EXPECT_EQ(map->getWidgetByName("tabNode")->getChildrenCount(), 2u);
    // A full second after entry page 1 is still in view, so the turn that follows comes from the
    // swipe alone.
    advanceSeconds(0.25);
    EXPECT_EQ(map->getVisibleChapter(), 1);

    // Reaching page 2 does three things at once: it removes the guide, clears and saves the
    // first-time flag, and opens the story that was held back.
    swipe(-200.f);
    EXPECT_EQ(map->getVisibleChapter(), 2);
    EXPECT_EQ(map->getChildByName("firstPassChapterGuide"), nullptr);
    EXPECT_FALSE(profile()->isFirstPassChapter);
    // Read from the saved file as well as from memory, so that the guide does not come back at the
    // next launch.
    EXPECT_FALSE(sandbox.savedFile().at("isFirstPassChapter").asBool());
    ASSERT_TRUE(isOpen("storyView"));
    EXPECT_EQ(openStory()->getChapter(), 2);
}

TEST_F(MapChapterTest, FinishingChapterTwoWithNextOpensChapterThreeAndItsStoryLeadsOn) {
    // Ten levels of chapter 1 and eleven of the twelve in chapter 2; level 22 is the win that
    // completes it.
    givePassed(std::vector<int>(21, 3));
    profile()->setChapterStoryStatus({1, 1});
    // The guide counts as seen, so this chapter end takes the other way: no guide, the story at
    // once, and a scroll to the new page.
    profile()->isFirstPassChapter = false;
    winLevel(22, 2);
    Global::is_EnterNextPoint = true;
    MainView* map = enterMap(22, 2);
    EXPECT_EQ(map->getChapterCount(), 3);
    ASSERT_TRUE(isOpen("storyView"));
    EXPECT_EQ(openStory()->getChapter(), 3);
    EXPECT_EQ(map->getChildByName("firstPassChapterGuide"), nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(map->getVisibleChapter(), 3);  // level 11 has stars: the map moves on by itself
    EXPECT_TRUE(node(23)->isNowPass());

    // The request for the next level is met after the story: closing it opens the start window for
    // level 23 and leaves the flag cleared.
    testsupport::tap(Vec2(320.f, 114.f));  // skip
    advanceSeconds(0.1);
    EXPECT_FALSE(isOpen("storyView"));
    EXPECT_TRUE(isOpen("StartGamePopWin"));
    EXPECT_EQ(Global::currMapId, 23);
    EXPECT_FALSE(Global::is_EnterNextPoint);
}

TEST_F(MapChapterTest, FinishingChapterOneWithNextLeavesTheBackKeyUsable) {
    givePassed(std::vector<int>(9, 3));
    profile()->setChapterStoryStatus({1});
    winLevel(10, 1);
    Global::is_EnterNextPoint = true;
    enterMap(10, 1);
    // With the swipe guide up, the request is dropped on entry. Both the flag and the list of open
    // windows must be empty, or something unseen could still take the back key.
    EXPECT_FALSE(Global::is_EnterNextPoint);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
}

TEST_F(MapChapterTest, APageTurnsOnlyOnceDraggedTheMapsOwnDistance) {
    // Ten wins give two pages, the fewest that allow a turn in either direction.
    givePassed(std::vector<int>(10, 3));
    profile()->setChapterStoryStatus({1, 1});
    MainView* map = enterMap(5, 1);
    advanceSeconds(0.5);
    ASSERT_EQ(map->getChapterCount(), 2);
    ASSERT_EQ(map->getVisibleChapter(), 1);

    swipe(-75.f);  // past the paged view's own 70, short of the map's 80
    EXPECT_EQ(map->getVisibleChapter(), 1);
    // The sound goes with a completed turn, so a drag that falls back plays nothing.
    EXPECT_EQ(playedCount("changepage"), 0);

    swipe(-90.f);
    EXPECT_EQ(map->getVisibleChapter(), 2);
    EXPECT_EQ(playedCount("changepage"), 1);
    EXPECT_EQ(litDot(map), 2);
    // Chapter 2 has twelve levels, so 36 stars, none of them won yet; the count follows the
    // visible page and not the total.
    EXPECT_EQ(map->getWidget<TextBMFont>("MV_currStarInfo")->getString(), "0/36");
    EXPECT_EQ(map->getWidget<Text>("MapView_num_9")->getString(), "Chapter 2: The Ashwood");
    EXPECT_FALSE(isOpen("storyView"));  // its story was shown already

    swipe(-200.f);  // the last page slides back
    EXPECT_EQ(map->getVisibleChapter(), 2);
    swipe(90.f);
    EXPECT_EQ(map->getVisibleChapter(), 1);
    EXPECT_EQ(litDot(map), 1);
    EXPECT_EQ(map->getWidget<TextBMFont>("MV_currStarInfo")->getString(), "30/30");
}

// The offset is negative when dragged toward the next page. Pages count from 0 here, so with a
// count of 3 the last one is 2.
struct ReleaseCase {
    float offset;
    int current;
    int count;
    float width;
    int expected;
};

class PageReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

// The nearer of the two limits decides. At width 640 half is 320, so 80 units turn the page and 79
// do not; at width 100 half is 50, so -50 turns and -49 stays.
TEST_P(PageReleaseTest, TheReleaseRuleTurnsAtHalfTheWidthOrEightyUnits) {
    const ReleaseCase& c = GetParam();
    EXPECT_EQ(CTPageView::pageAfterRelease(c.offset, c.current, c.count, c.width), c.expected);
}

// Two rows drag 300 units beyond the last and the first page: the result must stay inside the
// range of pages however far the drag goes.
INSTANTIATE_TEST_SUITE_P(
    Offsets, PageReleaseTest,
    ::testing::Values(ReleaseCase{-79.f, 0, 3, 640.f, 0}, ReleaseCase{-80.f, 0, 3, 640.f, 1},
                      ReleaseCase{80.f, 1, 3, 640.f, 0}, ReleaseCase{79.f, 1, 3, 640.f, 1},
                      ReleaseCase{-300.f, 2, 3, 640.f, 2}, ReleaseCase{300.f, 0, 3, 640.f, 0},
                      ReleaseCase{-50.f, 0, 2, 100.f, 1}, ReleaseCase{-49.f, 0, 2, 100.f, 0}));

}  // namespace
