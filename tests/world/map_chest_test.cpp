// The star bar's three chests: thresholds, readiness after the bar moves, the info popup, and
// opening and collecting an award.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/global.h"
#include "engine/label.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "world/main_view.h"
#include "world/world_fixture.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::tap;

namespace {

// Checks the three chests of a chapter from star count to award. The static rules of MainView are
// tested first, without a map; the map tests then seed stars, enter, wait for the bar and tap the
// chests. A chest's state is 1 while short of stars, 2 when ready and 3 once opened, and the
// profile keeps one string per chapter with a digit for each chest, so 211 means that only the
// first is ready. Opening credits and saves the award, and the touch after it only puts the
// display away.
struct ThresholdCase {
    int chapter;
    int shown[3];    // stars the popups name
    int readyAt[3];  // fewest stars that make each chest ready
};

class ChestThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

// The limits fit 60, 80 and 100 percent of the chapter's stars. Of chapter 2's 36 that is 21.6,
// 28.8 and 36: the popup cuts them to 21 and 28, while readiness needs the full amount, so 22 and
// 29.
TEST_P(ChestThresholdTest, PopupsTruncateWhileReadinessIsExact) {
    const ThresholdCase& c = GetParam();
    for (int chest = 1; chest <= 3; ++chest) {
        EXPECT_EQ(MainView::getBoxAward_starLimit(c.chapter, chest), c.shown[chest - 1]) << chest;
        // One star fewer must fail and the exact number must pass, which pins each limit from both
        // sides.
        EXPECT_FALSE(MainView::isChestReached(c.chapter, chest, c.readyAt[chest - 1] - 1)) << chest;
        EXPECT_TRUE(MainView::isChestReached(c.chapter, chest, c.readyAt[chest - 1])) << chest;
    }
}

// Chapters 1 and 3 have 30 and 45 stars, whose shares come out whole; only chapter 2 shows the two
// roundings apart.
INSTANTIATE_TEST_SUITE_P(Chapters, ChestThresholdTest,
                         ::testing::Values(ThresholdCase{1, {18, 24, 30}, {18, 24, 30}},
                                           ThresholdCase{2, {21, 28, 36}, {22, 29, 36}},
                                           ThresholdCase{3, {27, 36, 45}, {27, 36, 45}}));

TEST(ChestAwardTest, EachChestGivesItsEnergyAndGold) {
    EXPECT_EQ(MainView::getBoxAward_AP(1), 2);
    EXPECT_EQ(MainView::getBoxAward_AP(2), 3);
    EXPECT_EQ(MainView::getBoxAward_AP(3), 5);
    EXPECT_EQ(MainView::getBoxAward_gold(1), 100);
    EXPECT_EQ(MainView::getBoxAward_gold(2), 200);
    EXPECT_EQ(MainView::getBoxAward_gold(3), 500);
    // There is no fourth chest, and a number out of range gives no gold.
    EXPECT_EQ(MainView::getBoxAward_gold(4), 0);
}

class MapChestTest : public worldtest::WorldTest {
protected:
    Vec2 chestPoint(MainView* map, int chest) {
        return worldOf(map->getWidgetByName("box" + std::to_string(chest)));
    }
    // Chapters count from 1 and the vector from 0. The index is not checked, so the chapter must
    // have an entry.
    std::string chapterStatus(int chapter) {
        return profile()->getBoxStatus()[static_cast<std::size_t>(chapter - 1)].asString();
    }
    std::string label(MainView* map, const std::string& name) { return map->getValue(name); }
    // Chapter 1 complete, then chapter 2's first levels with these stars.
    void giveChapterTwo(const std::vector<int>& stars) {
        std::vector<int> all(10, 3);
        all.insert(all.end(), stars.begin(), stars.end());
        givePassed(all);
        profile()->setChapterStoryStatus({1, 1});
    }
};

TEST_F(MapChestTest, ChestsOfATenLevelChapterBecomeReadyAtEighteenStars) {
    givePassed({3, 3, 3, 3, 3, 2});  // 17 stars
    // Level 6 goes from two stars to three, which lifts the chapter from 17 to 18, the first
    // chest's limit.
    winLevel(6, 3);                  // the 18th
    MainView* map = enterMap(6, 1);
    // On entry the chest is still closed to the player: it becomes ready only after the map has
    // replayed the new star and moved the bar, hence the long wait before the next check.
    EXPECT_EQ(map->getBoxStauts(1), 1);
    advanceSeconds(6.0);
    EXPECT_EQ(map->getBoxStauts(1), 2);
    EXPECT_EQ(map->getBoxStauts(2), 1);
    EXPECT_EQ(map->getBoxStauts(3), 1);
    EXPECT_EQ(chapterStatus(1), "211");
    EXPECT_NE(map->getWidgetByName("box1")->getChildByName("boxAnim"), nullptr);
}

TEST_F(MapChestTest, ATwelveLevelChapterNamesTwentyOneButOpensAtTwentyTwo) {
    // Seven levels with three stars make 21, the very number the popup names and still under 21.6.
    giveChapterTwo(std::vector<int>{3, 3, 3, 3, 3, 3, 3});  // 21 stars in chapter 2
    MainView* map = enterMap(17, 2);
    advanceSeconds(1.0);
    EXPECT_EQ(map->getBoxStauts(1), 1);

    tap(chestPoint(map, 1));
    ASSERT_NE(map->getChildByName("boxreward"), nullptr);
    // The three labels hold the stars needed, the gold and the energy, in that order.
    EXPECT_EQ(label(map, "boxreward_1"), "21");
    EXPECT_EQ(label(map, "boxreward_2"), "100");
    EXPECT_EQ(label(map, "boxreward_3"), "2");
    tap(Vec2(320.f, 700.f));  // the next touch anywhere
    EXPECT_EQ(map->getChildByName("boxreward"), nullptr);
    tap(chestPoint(map, 3));
    EXPECT_EQ(label(map, "boxreward_1"), "36");
    // The second tap on chest 3 is spent on closing its popup, so the tap on chest 2 finds none
    // open and shows its own, with 28.8 cut to 28.
    tap(chestPoint(map, 3));
    tap(chestPoint(map, 2));
    EXPECT_EQ(label(map, "boxreward_1"), "28");
}

TEST_F(MapChestTest, TheTwentySecondStarOfTheChapterMakesItsFirstChestReady) {
    giveChapterTwo(std::vector<int>{3, 3, 3, 3, 3, 3, 3});
    // One star on level 18 takes chapter 2 from 21 to 22, enough for the first chest but short of
    // the 29 for the second.
    winLevel(18, 1);
    MainView* map = enterMap(18, 2);
    advanceSeconds(8.0);
    EXPECT_EQ(map->getBoxStauts(1), 2);
    EXPECT_EQ(chapterStatus(2), "211");
    EXPECT_EQ(chapterStatus(1), "111");  // chapter 1's chests are told when its page shows
}

TEST_F(MapChestTest, OpeningAChestCreditsItsAwardAndSavesAtOnceThenATouchCollectsIt) {
    // Six levels with three stars are already 18 with no fresh win to replay, so one second is
    // enough for the chest to be ready.
    givePassed(std::vector<int>(6, 3));
    MainView* map = enterMap(6, 1);
    advanceSeconds(1.0);
    ASSERT_EQ(map->getBoxStauts(1), 2);
    // Taken before the tap, because the award is credited by the opening touch itself.
    const int gold = profile()->getGold();
    const int energy = profile()->getAP();

    tap(chestPoint(map, 1));
    EXPECT_EQ(map->getBoxStauts(1), 3);
    ASSERT_NE(map->getChildByName("showBoxNode1"), nullptr);
    EXPECT_EQ(profile()->getGold(), gold + 100);
    EXPECT_EQ(profile()->getAP(), energy + 2);
    // The file is read before the collecting touch: gold and the opened state must be saved
    // together, or a restart could lose the award or give it twice.
    const ValueMap saved = sandbox.savedFile();
    EXPECT_EQ(saved.at("gold").asInt(), gold + 100);
    EXPECT_EQ(saved.at("boxStatus").asValueVector().front().asString(), "311");
    EXPECT_EQ(map->getValue("MapView_num_2_2"), std::to_string(gold + 100));

    advanceSeconds(1.0);  // the display has appeared and shows what it gave
    Node* display = map->getChildByName("showBoxNode1");
    EXPECT_EQ(dynamic_cast<Label*>(display->getChildByName("goldNum"))->getString(), "*100");
    EXPECT_EQ(dynamic_cast<Label*>(display->getChildByName("apNum"))->getString(), "*2");

    tap(Vec2(320.f, 700.f));  // collect
    EXPECT_TRUE(map->isCollectingAward());
    // While the award is being collected a touch on another chest is swallowed, so no popup opens
    // over the display.
    tap(chestPoint(map, 2));  // nothing else while it goes
    EXPECT_EQ(map->getChildByName("boxreward"), nullptr);
    advanceSeconds(1.1);
    EXPECT_EQ(map->getChildByName("showBoxNode1"), nullptr);
    EXPECT_FALSE(map->isCollectingAward());
    // Compared with the amounts from before opening: the collecting touch must add nothing to the
    // 100 gold and 2 energy.
    EXPECT_EQ(profile()->getGold(), gold + 100);  // credited once
    EXPECT_EQ(profile()->getAP(), energy + 2);
    tap(chestPoint(map, 1));  // an opened chest only tells what it held
    EXPECT_NE(map->getChildByName("boxreward"), nullptr);
    EXPECT_EQ(map->getChildByName("showBoxNode1"), nullptr);
}

TEST_F(MapChestTest, AChestOpenedButNotCollectedBeforeTheGameClosesKeepsItsAward) {
    givePassed(std::vector<int>(6, 3));
    MainView* map = enterMap(6, 1);
    advanceSeconds(1.0);
    const int gold = profile()->getGold();
    tap(chestPoint(map, 1));
    ASSERT_NE(map->getChildByName("showBoxNode1"), nullptr);

    // Rebuilds the profile from the saved file, so the checks below see only what was written when
    // the chest opened.
    UserData* reloaded = sandbox.reload();  // the game is gone without another touch
    EXPECT_EQ(reloaded->getBoxStatus().front().asString(), "311");
    EXPECT_EQ(reloaded->getGold(), gold + 100);
    MainView* again = enterMap(6, 1);
    advanceSeconds(1.0);
    // State 3 survives the restart, so the chest cannot be opened a second time, and the display
    // is not shown again.
    EXPECT_EQ(again->getBoxStauts(1), 3);
    EXPECT_EQ(again->getChildByName("showBoxNode1"), nullptr);
}

TEST_F(MapChestTest, TouchesAwayFromTheChestsReachThePages) {
    givePassed(std::vector<int>(3, 3));
    enterMap(3, 1);
    // Three wins make level 4 current. Its start window opens only if the chest handling lets a
    // touch elsewhere through to the nodes.
    tapNode(4);  // the current level
    EXPECT_TRUE(isOpen("StartGamePopWin"));
}

}  // namespace
