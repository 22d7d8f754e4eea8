// Building the world map from the profile: pages per chapter reached, nodes with their stars,
// avatars, number labels and lit paths, the current level, and the page the map opens on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "world/check_point.h"
#include "world/ct_page_view.h"
#include "world/main_view.h"
#include "world/world_fixture.h"

using namespace engine;
using testsupport::advanceSeconds;

namespace {

// Checks what MainView builds from a profile: pages, nodes, number labels, path pieces, the star
// bar and the page it opens on. Progress has to be in the profile before enterMap, because the map
// takes its pages and stars from it on entry. The tests then read the built tree through
// node(level), getChapterPage and child names such as checkNum_3. Levels and chapters count from 1
// here, while getCheckPointPos and the keys of the position list count from 0.
class MapBuildTest : public worldtest::WorldTest {};

// Entry 0 stands for level 1, so threeStars(5) gives levels 1 to 5 three stars and leaves level 6
// as the next to play.
std::vector<int> threeStars(int levels) {
    return std::vector<int>(static_cast<std::size_t>(levels), 3);
}

// A null node or one that is no Sprite gives an empty name, because dynamic_cast then yields null;
// compared with the lit picture, it counts as unlit.
std::string pictureOf(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite ? sprite->getPicture().name : "";
}

TEST_F(MapBuildTest, FirstLaunchShowsOnePageWithLevelOneCurrentAndTheFirstStory) {
    MainView* map = enterMap(1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getTag(), MainView::kSceneTag);
    EXPECT_EQ(map->getChapterCount(), 1);
    EXPECT_TRUE(node(1)->isNowPass());
    EXPECT_TRUE(node(1)->isTouchable());
    // Stops at 10, the last level of chapter 1: with one page shown, level 11 has no node and the
    // call would go through a null pointer.
    for (int level = 2; level <= 10; ++level) {
        EXPECT_FALSE(node(level)->isTouchable()) << level;
        EXPECT_FALSE(node(level)->isNowPass()) << level;
    }
    EXPECT_TRUE(isOpen("storyView"));
    EXPECT_EQ(profile()->getChapterStoryStatus(1), 1);
    EXPECT_FALSE(map->isReplaying());
}

// One row of progress and the map expected from it. {10, 2, 11, 2} means that ten wins finish
// chapter 1, so a second page exists, level 11 has the marker and page 2 is in view.
struct PagesCase {
    int passed;        // levels won before entering
    int pages;         // chapters shown
    int current;       // the level with the marker, 0 for none
    int shownChapter;  // the page the map opens on (chapter 0 asked for)
};

class MapPagesTest : public MapBuildTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(MapPagesTest, PagesAndTheCurrentLevelFollowTheProgress) {
    const PagesCase& c = GetParam();
    givePassed(threeStars(c.passed));
    // Marks all four stories as shown, so that no case depends on a story window opening.
    profile()->setChapterStoryStatus({1, 1, 1, 1});
    // The map is entered on the last level won; with no wins, max turns 0 into level 1, as there
    // is no level 0. After ten wins that level is still in chapter 1, although page 2 is expected
    // to show.
    MainView* map = enterMap(std::max(1, c.passed));
    advanceSeconds(1.0);  // a page added at a chapter's end scrolls into view
    EXPECT_EQ(map->getChapterCount(), c.pages);
    EXPECT_EQ(map->getVisibleChapter(), c.shownChapter);
    for (int level = 1; level <= Global::kLevelCount; ++level) {
        CheckPoint* point = node(level);
        // A level whose chapter has no page yet must have no node at all, and continue keeps the
        // checks below from using the null pointer.
        if (Global::getCurrChapter(level) > c.pages) {
            EXPECT_EQ(point, nullptr) << level;
            continue;
        }
        ASSERT_NE(point, nullptr) << level;
        // The loop starts at 1, so a current of 0 matches no level and the row with all 52 levels
        // won demands that no node has the marker.
        EXPECT_EQ(point->isNowPass(), level == c.current) << level;
        EXPECT_EQ(point->hasAvatar(), level <= c.passed) << level;
        EXPECT_EQ(point->getShownStars(), level <= c.passed ? 3 : 0) << level;
        // Won levels and the current one have a number label. With five wins, levels 1 to 6 are
        // numbered and 7 to 10 are not.
        const bool numbered = level <= c.passed || level == c.current;
        Node* page = map->getChapterPage(Global::getCurrChapter(level));
        EXPECT_EQ(page->getChildByName("checkNum_" + std::to_string(level)) != nullptr, numbered) << level;
    }
}

// The rows with 10 and 22 wins stop exactly at the end of chapters 1 and 2, where a page is added;
// 5 and 40 lie inside a chapter, and 0 and 52 are the two ends of the progress.
INSTANTIATE_TEST_SUITE_P(Progress, MapPagesTest,
                         ::testing::Values(PagesCase{0, 1, 1, 1}, PagesCase{5, 1, 6, 1},
                                           PagesCase{10, 2, 11, 2}, PagesCase{22, 3, 23, 3},
                                           PagesCase{40, 4, 41, 4}, PagesCase{52, 4, 0, 4}));

TEST_F(MapBuildTest, PassedLevelsLightThePathToTheNextAndTheirLabelNamesThem) {
    givePassed({3, 2, 1});
    MainView* map = enterMap(3);
    Layout* page = map->getChapterPage(1);
    const std::string lit = "pellmoorUI/images/MapView_img_28.png";
    // Ten levels leave nine gaps, each with two pieces, and gap k leads from level k to k + 1.
    // With three wins gap 3 is lit as well, since it leads to level 4, the next to play.
    for (int k = 1; k <= 9; ++k) {
        for (int part = 1; part <= 2; ++part) {
            Node* piece = page->seekByName("check_" + std::to_string(k) + "_path_" + std::to_string(part));
            ASSERT_NE(piece, nullptr) << k;
            EXPECT_EQ(pictureOf(piece) == lit, k <= 3) << "piece " << k << "_" << part;
        }
    }
    EXPECT_EQ(node(2)->getShownStars(), 2);
    EXPECT_EQ(node(3)->getShownStars(), 1);
    auto* label = dynamic_cast<Label*>(page->getChildByName("checkNum_3"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1-3");
    // The label is a child of the page and not of the node, so its place is checked as the node's
    // position plus a fixed offset.
    EXPECT_EQ(label->getPosition(), node(3)->getPosition() + Vec2(3.f, 65.f));
}

TEST_F(MapBuildTest, NodesStandTenUnitsBelowTheirListedPositions) {
    MainView* map = enterMap(1);
    EXPECT_EQ(node(1)->getPosition(), Vec2(365.5f, 134.5f));
    // Index 1 is level 2. For level 1 the listed y of 144.5 becomes 134.5 on the node.
    const Point second = map->getCheckPointPos(1);
    EXPECT_EQ(node(2)->getPosition(), Vec2(second.x, second.y - 10.f));
    EXPECT_EQ(node(7)->getName(), "btCheckPoint_7");
    EXPECT_EQ(node(7)->getTag(), 7);
}

// A chapter of 1 or more is taken as asked, even with later pages present. Chapter 0 leaves the
// choice to the progress: 25 wins are past level 22, the end of chapter 2, so page 3 shows.
TEST_F(MapBuildTest, TheRequestedChapterChoosesThePage) {
    givePassed(threeStars(25));
    profile()->setChapterStoryStatus({1, 1, 1});
    EXPECT_EQ(enterMap(5, 1)->getVisibleChapter(), 1);
    EXPECT_EQ(enterMap(12, 2)->getVisibleChapter(), 2);
    EXPECT_EQ(enterMap(25, 0)->getVisibleChapter(), 3);
}

TEST_F(MapBuildTest, TheStarInfoAndTheBarShowTheVisibleChapter) {
    givePassed({3, 3, 2, 1});
    MainView* map = enterMap(4);
    auto* info = map->getWidget<TextBMFont>("MV_currStarInfo");
    ASSERT_NE(info, nullptr);
    // 3 + 3 + 2 + 1 stars out of ten levels times three.
    EXPECT_EQ(info->getString(), "9/30");
    advanceSeconds(0.5);
    ASSERT_NE(map->getStarBar(), nullptr);
    EXPECT_NEAR(map->getStarBar()->getPositionX(), MainView::kStarBarEmptyX + 9.f * Global::getPiexPerStar(1),
                1e-3);
}

TEST_F(MapBuildTest, TheMapIsTheLiveRootUntilTheBattleReplacesIt) {
    MainView* map = enterMap(1);
    EXPECT_EQ(Global::mainView, map);
    EXPECT_EQ(Global::currWot, 1);
    EXPECT_EQ(SoundMgr::getInstance()->getRequestedTrack(), 1);
    EXPECT_NE(SoundMgr::getInstance()->getMusicId(), -1);
    // An empty scene is enough to push the map out. The music id is read before any further frame
    // and Global::mainView only after one, because the two are cleared at different moments.
    Director::getInstance()->replaceScene(Scene::create());
    EXPECT_EQ(SoundMgr::getInstance()->getMusicId(), -1);  // leaving stops the map's music
    advanceSeconds(0.1);                                   // the old scene goes at the end of the frame
    EXPECT_EQ(Global::mainView, nullptr);
}

TEST_F(MapBuildTest, TheLevelPositionsListEveryLevelOnItsPage) {
    const ValueMap positions = FileUtils::getInstance().getValueMapFromFile("UItex/main/checkpos.plist");
    // The exact count rules out spare entries, and the lookup by index below throws if a number is
    // missing from the keys.
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(Global::kLevelCount));
    MainView* map = enterMap(1);
    EXPECT_EQ(map->getCheckPointPos(0), Point(365.5f, 144.5f));
    for (int index = 0; index < Global::kLevelCount; ++index) {
        const std::string text = positions.at(std::to_string(index)).asString();
        EXPECT_FALSE(text.empty()) << index;
        const Point at = map->getCheckPointPos(index);
        // The node (80 x 100, drawn 10 lower) and its label stay inside the page.
        EXPECT_GE(at.x, 40.f) << index;
        // Half the node's width of 80 is kept free on either side of a page 640 wide, hence 40 and
        // 600.
        EXPECT_LE(at.x, 600.f) << index;
        // The node's centre lies 10 below the listed y and half its height is 50, so the smallest
        // listed y that passes is 60.
        EXPECT_GE(at.y - 10.f - 50.f, 0.f) << index;
        // The label stands 65 above the node's centre, so 90 leaves another 25 for its text; the
        // largest listed y that passes is 1056.
        EXPECT_LE(at.y - 10.f + 90.f, 1136.f) << index;
    }
    EXPECT_FALSE(logs.contains("no position for level"));
}

TEST_F(MapBuildTest, EveryChapterPageHasTheTwoPathPiecesBetweenItsLevels) {
    // Forty wins reach chapter 4, which brings every chapter's page into being before the loop
    // asks for it.
    givePassed(threeStars(40));
    MainView* map = enterMap(40, 4);
    for (int chapter = 1; chapter <= Global::kChapterCount; ++chapter) {
        Layout* page = map->getChapterPage(chapter);
        ASSERT_NE(page, nullptr) << chapter;
        ASSERT_NE(page->getChildByName("scene" + std::to_string(chapter)), nullptr) << chapter;
        const int levels = Global::getChapterCheckPointNum(chapter);
        for (int k = 1; k <= levels; ++k) {
            for (int part = 1; part <= 2; ++part) {
                const std::string name = "check_" + std::to_string(k) + "_path_" + std::to_string(part);
                // The numbers in the names restart on each page, and a chapter's last level has no
                // path onward: chapter 1 has check_9 pieces but no check_10.
                EXPECT_EQ(page->seekByName(name) != nullptr, k < levels) << chapter << " " << name;
            }
        }
    }
}

}  // namespace
