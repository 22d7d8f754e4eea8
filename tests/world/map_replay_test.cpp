// Coming back to the map after a level: the pass event replays what the old-stars snapshot has
// not seen - stars shine and fly into the bar, the next node unlocks along its path, and with
// the victory window's next action the next level's start window opens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/global.h"
#include "engine/layout.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"
#include "world/check_point.h"
#include "world/main_view.h"
#include "world/world_fixture.h"

using namespace engine;
using testsupport::advanceSeconds;

namespace {

class MapReplayTest : public worldtest::WorldTest {
protected:
    int flyingStars(MainView* map) const {
        int count = 0;
        for (Node* child : map->getChildren())
            if (child->getName() == "flyingStar") ++count;
        return count;
    }
    // Chapter 1 is fixed, so k must be a level of that page. For k = 2 both check_2_path_1 and
    // check_2_path_2 must show the lit picture; a missing or non-sprite part counts as unlit.
    bool pathLit(MainView* map, int k) const {
        Layout* page = map->getChapterPage(1);
        for (const char* part : {"1", "2"}) {
            auto* piece =
                dynamic_cast<Sprite*>(page->seekByName("check_" + std::to_string(k) + "_path_" + part));
            if (!piece || piece->getPicture().name != "pellmoorUI/images/MapView_img_28.png") return false;
        }
        return true;
    }
};

// In the rows below lit is after minus before, and unlock holds when before is 0: {1, 3} lights
// two stars and unlocks nothing.
struct ReplayCase {
    int before;  // stars of level 2 the map has seen (0: never passed)
    int after;   // stars the level now has
    int lit;     // stars that shine
    bool unlock;
};

class MapStarReplayTest : public MapReplayTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(MapStarReplayTest, OnlyTheNewStarsShineAndOnlyAFirstPassUnlocks) {
    const ReplayCase& c = GetParam();
    // A level not yet passed is left out of the list rather than entered with 0 stars.
    givePassed(c.before > 0 ? std::vector<int>{3, c.before} : std::vector<int>{3});
    winLevel(2, c.after);
    MainView* map = enterMap(2, 1);
    const float perStar = Global::getPiexPerStar(1);
    EXPECT_EQ(node(2)->getShownStars(), c.before);
    EXPECT_EQ(map->isReplaying(), c.lit > 0);
    // On a first pass the avatar arrives later with the replay; on a repeat it stands there from
    // the start.
    EXPECT_EQ(node(2)->hasAvatar(), c.before > 0);

    advanceSeconds(1.4);  // shaken (0.52 s), every star lit (one each 0.4 s), none arrived yet
    EXPECT_EQ(flyingStars(map), c.lit);
    advanceSeconds(5.0);
    EXPECT_EQ(node(2)->getShownStars(), c.after);
    EXPECT_EQ(playedCount("lightstar1"), c.lit);
    EXPECT_EQ(flyingStars(map), 0);
    EXPECT_TRUE(node(2)->hasAvatar());
    // The 3 are level 1's stars. In the {1, 3} row the bar ends six star widths from its empty
    // position.
    EXPECT_NEAR(map->getStarBar()->getPositionX(), MainView::kStarBarEmptyX + (3 + c.after) * perStar, 1e-3);
    EXPECT_EQ(profile()->getOldMapStar(2), c.after);  // the snapshot has caught up
    // Node 3 is open at the end either way: opened by this replay, or open since level 2 was
    // passed earlier.
    EXPECT_EQ(node(3)->isNowPass(), c.unlock || c.before > 0);
    EXPECT_EQ(pathLit(map, 2), c.unlock || c.before > 0);
    EXPECT_EQ(playedCount("checkpoint_gz"), c.unlock ? 2 : 0);
    // A first pass moves the current level on to 3 even without the next action; a repeat leaves
    // it at 2.
    EXPECT_EQ(Global::currMapId, c.unlock ? 3 : 2);
    EXPECT_FALSE(map->isReplaying());
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
}

INSTANTIATE_TEST_SUITE_P(Stars, MapStarReplayTest,
                         ::testing::Values(ReplayCase{0, 2, 2, true}, ReplayCase{0, 3, 3, true},
                                           ReplayCase{2, 3, 1, false}, ReplayCase{1, 3, 2, false},
                                           ReplayCase{3, 3, 0, false}));

TEST_F(MapReplayTest, TheStarBarTakesTheNewStarsSlowlyAfterTheyFly) {
    givePassed({3});
    winLevel(2, 2);
    MainView* map = enterMap(2, 1);
    const float perStar = Global::getPiexPerStar(1);
    const float start = MainView::kStarBarEmptyX + 3 * perStar;
    advanceSeconds(2.0);  // before 0.52 s of shake + 1.6 s of flight
    EXPECT_NEAR(map->getStarBar()->getPositionX(), start, 1e-3);
    // By now 2.9 s have passed, about 0.78 s into the move that began near 2.12 s. The wide bounds
    // check that the bar is under way, not its exact place.
    advanceSeconds(0.9);  // half way through the 1.5 s move
    const float x = map->getStarBar()->getPositionX();
    EXPECT_GT(x, start + 0.2f * perStar);
    EXPECT_LT(x, start + 1.8f * perStar);
    advanceSeconds(1.0);
    EXPECT_NEAR(map->getStarBar()->getPositionX(), start + 2 * perStar, 1e-3);
    EXPECT_EQ(map->getWidget<TextBMFont>("MV_currStarInfo")->getString(), "5/30");
}

TEST_F(MapReplayTest, NothingImprovedAndNextOpensTheNextStartWindowAtOnce) {
    givePassed({3, 2});
    // Set before the map is built, because entering reads and clears it when nothing is left to
    // replay.
    Global::is_EnterNextPoint = true;
    MainView* map = enterMap(1, 1);
    EXPECT_FALSE(map->isReplaying());
    EXPECT_TRUE(isOpen("StartGamePopWin"));
    EXPECT_EQ(Global::currMapId, 2);
    EXPECT_FALSE(Global::is_EnterNextPoint);
    advanceSeconds(3.0);
    EXPECT_EQ(playedCount("lightstar1"), 0);
}

TEST_F(MapReplayTest, NothingImprovedWithoutNextOpensNothing) {
    givePassed({3, 2});
    MainView* map = enterMap(1, 1);
    EXPECT_FALSE(map->isReplaying());
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    EXPECT_EQ(Global::currMapId, 1);
}

TEST_F(MapReplayTest, NextAfterAFirstPassOpensTheNextStartWindowOnceTheNodeIsOpen) {
    givePassed({3});
    winLevel(2, 1);
    Global::is_EnterNextPoint = true;
    MainView* map = enterMap(2, 1);
    // At 1.5 s the stars are still in flight, so the start window must wait.
    advanceSeconds(1.5);
    EXPECT_FALSE(isOpen("StartGamePopWin"));
    EXPECT_TRUE(map->isReplaying());
    // Waits for the window itself instead of a fixed time, with 5 s as the limit; the fatal check
    // ends the test if it does not come.
    ASSERT_TRUE(testsupport::runUntil([&] { return isOpen("StartGamePopWin"); }, 5.0));
    EXPECT_FALSE(map->isReplaying());
    EXPECT_EQ(Global::currMapId, 3);
    EXPECT_FALSE(Global::is_EnterNextPoint);
}

TEST_F(MapReplayTest, NextAfterImprovingAPassedLevelOpensTheFollowingLevel) {
    // Level 3 is already passed here, yet it is the one to open: the next level is counted from
    // the replayed level 2, not from the first unpassed level 4.
    givePassed({3, 1, 2});
    winLevel(2, 3);
    Global::is_EnterNextPoint = true;
    MainView* map = enterMap(2, 1);
    ASSERT_TRUE(testsupport::runUntil([&] { return isOpen("StartGamePopWin"); }, 5.0));
    EXPECT_FALSE(map->isReplaying());
    EXPECT_EQ(Global::currMapId, 3);  // not the level just replayed
    EXPECT_FALSE(Global::is_EnterNextPoint);
}

TEST_F(MapReplayTest, AGiftForTheOpenedLevelOpensThePackWindowInstead) {
    standIn(WinKind::Packages);
    Global::setPointPackageParams("313");  // level 3, kind 1 (a level opening), gift 3
    givePassed({3});
    winLevel(2, 2);
    Global::is_EnterNextPoint = true;
    enterMap(2, 1);
    advanceSeconds(6.0);
    ASSERT_EQ(countRequests(WinKind::Packages), 1);
    EXPECT_EQ(requests().front().first, 2);
    EXPECT_EQ(requests().front().second, 3);
    EXPECT_FALSE(isOpen("StartGamePopWin"));
}

TEST_F(MapReplayTest, TheLastLevelReplaysAsAnOrdinaryLevel) {
    givePassed(std::vector<int>(51, 2));
    // The four chapter stories are marked as shown so that none opens over the replay.
    profile()->setChapterStoryStatus({1, 1, 1, 1});
    winLevel(52, 2);
    MainView* map = enterMap(52, 4);
    EXPECT_EQ(map->getChapterCount(), 4);
    advanceSeconds(6.0);
    EXPECT_EQ(map->getChapterCount(), 4);
    EXPECT_EQ(node(52)->getShownStars(), 2);
    EXPECT_EQ(playedCount("lightstar1"), 2);
    EXPECT_FALSE(map->isReplaying());
    // The snapshot's next level is one past the last level, with no fifth chapter page to go with
    // it.
    EXPECT_EQ(profile()->getOldNextMapId(), 53);
}

TEST_F(MapReplayTest, TheBlockerSwallowsTouchesWhileProgressReplays) {
    givePassed({3});
    winLevel(2, 2);
    enterMap(2, 1);
    tapNode(1);  // a passed, touchable node under the blocker
    EXPECT_FALSE(isOpen("StartGamePopWin"));
}

}  // namespace
