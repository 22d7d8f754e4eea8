// Whole levels through the battle scene: from the scene change to the victory or failure window.

#include <gtest/gtest.h>

#include "foundation/pay.h"
#include "battle/enemy_board.h"
#include "player/user_data.h"
#include "scene/battle_fixture.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/level_targets.h"
#include "scene/target_pop_win.h"
#include "scene/victory_pop_win.h"
#include "support/board_setup.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::runUntil;

namespace {

class LevelFlowTest : public testsupport::BattleTest {};

TEST_F(LevelFlowTest, ChapterOneLevelFromTheSceneChangeToTheVictoryWindow) {
    UserData* profile = sandbox.profile();
    const int apBefore = profile->getAP();
    const int goldBefore = profile->getGold();
    const int expBefore = profile->getExp();
    BoardView* view = startLevel(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getTag(), BoardView::kSceneTag);
    EXPECT_EQ(profile->getAP(), apBefore - 1);

    // Debut, then the target window flies in and closes itself a second after it has landed.
    ASSERT_TRUE(waitForTargetWindow());
    EXPECT_TRUE(view->isStartPending());
    advanceSeconds(1.5);
    EXPECT_NE(openWin<TargetPopWin>(), nullptr);
    advanceSeconds(0.2);
    EXPECT_EQ(openWin<TargetPopWin>(), nullptr);
    EXPECT_FALSE(view->isStartPending());

    // Real drags until the targets are met and the win overlay waits for a tap.
    ASSERT_TRUE(playUntil([view] { return view->getChildByName("mask") != nullptr; }));
    const int stars = board()->getStar();
    ASSERT_GE(stars, 1);
    EXPECT_EQ(profile->getMapStar(1), stars);
    testsupport::tap(Vec2(320.f, 568.f));
    auto* bonus = openWin<FirstPassPopWin>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getType(), 1);
    bonus->btBackCallBack();  // as the back key: credited, then the star award
    auto* award = openWin<FirstPassPopWin>();
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->getType(), 2);
    award->btBackCallBack();
    ASSERT_NE(openWin<VictoryPopWin>(), nullptr);

    const int gold = level_targets::goldAward(1, stars), exp = level_targets::expAward(1, stars);
    EXPECT_EQ(profile->getGold(), goldBefore + 50 + gold);
    EXPECT_EQ(profile->getExp(), expBefore + 50 + exp);
    EXPECT_EQ(profile->getAP(), apBefore - 1 + 1);  // the first pass gives its energy back
}

constexpr int kHardLevel = 10;  // a boss in three waves: a few moves never win it

// Runs the level out of moves with one real drag: the counter is brought down to 1 first.
class LostLevelTest : public LevelFlowTest {
protected:
    bool exhaustMoves() {
        if (!waitUntilPlayable()) return false;
        testsupport::setLimitTo(*board(), 1);
        Global::boardView->updateMapLimitValue();
        if (!dragAMove()) return false;
        return runUntil([this] { return openWin<ContinuePlayPopWin>() || openWin<FailedPopWin>(); }, 20.0);
    }
    void pressOk() {
        ContinuePlayPopWin* win = openWin<ContinuePlayPopWin>();
        ASSERT_NE(win, nullptr);
        advanceSeconds(0.3);  // the pop animation
        testsupport::tap(worldCentre(win->getWidgetByName("PopContinue_okBtn")));
    }
};

TEST_F(LostLevelTest, ThreeContinuesByPropAndPurchaseThenTheFailureWindow) {
    UserData* profile = sandbox.profile();
    profile->addProps(6, 1);
    profile->setMapStar(kHardLevel, 1);  // a replay: no dialogue, no tutorial
    startLevel(kHardLevel);

    ASSERT_TRUE(exhaustMoves());
    ASSERT_NE(openWin<ContinuePlayPopWin>(), nullptr);
    EXPECT_EQ(openWin<ContinuePlayPopWin>()->getExtraMoves(), 5);
    pressOk();
    EXPECT_EQ(profile->getPropsCnt(6), 0);
    EXPECT_EQ(openWin<ContinuePlayPopWin>(), nullptr);
    EXPECT_EQ(board()->state().limitValue, 5);
    EXPECT_EQ(board()->state().continueCount, 1);
    EXPECT_EQ(Global::boardView->getValue("round"), "5");

    ASSERT_TRUE(exhaustMoves());
    pressOk();  // none on hand: a purchase through the host
    ASSERT_EQ(hostScope.host().argsOf("orderShop").size(), 1u);
    EXPECT_EQ(hostScope.host().argsOf("orderShop")[0][0], static_cast<int>(PopBuyType::Prop6Pack));
    Pay::orderSuccess(0, 0, 0, 0);  // the host's answer, posted to the goods channel
    sandbox.drainChannel();
    EXPECT_EQ(openWin<ContinuePlayPopWin>(), nullptr);
    EXPECT_EQ(profile->getPropsCnt(6), 1);  // two bought, one used
    EXPECT_EQ(board()->state().continueCount, 2);

    profile->subProps(6, 1);
    ASSERT_TRUE(exhaustMoves());
    pressOk();
    Pay::orderFailed();
    sandbox.drainChannel();
    EXPECT_EQ(openWin<ContinuePlayPopWin>(), nullptr);
    EXPECT_NE(openWin<FailedPopWin>(), nullptr);
    EXPECT_EQ(board()->state().continueCount, 2);
}

TEST_F(LostLevelTest, TheFourthExhaustionGoesStraightToFailure) {
    UserData* profile = sandbox.profile();
    profile->addProps(6, 3);
    profile->setMapStar(kHardLevel, 1);
    startLevel(kHardLevel);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(exhaustMoves()) << n;
        ASSERT_NE(openWin<ContinuePlayPopWin>(), nullptr) << n;
        pressOk();
        ASSERT_EQ(board()->state().continueCount, n);
    }
    ASSERT_TRUE(exhaustMoves());
    EXPECT_EQ(openWin<ContinuePlayPopWin>(), nullptr);
    EXPECT_NE(openWin<FailedPopWin>(), nullptr);
    EXPECT_FALSE(Global::boardView->isLoopRunning());
}

TEST_F(LevelFlowTest, TimedLevelCountsDownThreeTwoOneThenGivesFifteenSecondsWhenNoneAreLeft) {
    sandbox.profile()->setMapStar(9, 1);
    BoardView* view = startLevel(9);  // 150 seconds
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(board()->state().limitKind, LIMIT_TIME);
    ASSERT_TRUE(waitForTargetWindow());
    sandbox.audio().clearRecords();
    ASSERT_TRUE(runUntil([this] { return openWin<TargetPopWin>() == nullptr; }, 5.0));
    EXPECT_FALSE(board()->isScheduled(&Board::loop));  // not before the countdown ends
    EXPECT_TRUE(board()->isLoopLocked());
    advanceSeconds(3.2);
    EXPECT_EQ(plays("sound/countdown"), 4);
    EXPECT_TRUE(board()->isScheduled(&Board::countdown));
    EXPECT_FALSE(board()->isLoopLocked());
    EXPECT_EQ(board()->state().limitValue, 150);

    // Counted down again with nothing left on the clock: 15 seconds are given.
    testsupport::setLimitTo(*board(), 0);
    view->playCountdown();
    advanceSeconds(3.2);
    EXPECT_EQ(board()->state().limitValue, 15);
    EXPECT_EQ(board()->state().continueCount, 1);
}

}  // namespace

namespace {

TEST_F(LevelFlowTest, LeavingTheBattleStopsItsLoopAndDropsItsWindows) {
    sandbox.profile()->setMapStar(1, 1);
    BoardView* view = startLevel(1);
    ASSERT_TRUE(waitUntilPlayable());
    RefPtr<BoardView> keep(view);
    PublicPopWin::showVictoryWin(nullptr);
    PublicPopWin::showFailWin(nullptr);
    ASSERT_TRUE(view->isLoopRunning() == false);  // the failure window stops it
    view->startBattleLoop();
    EXPECT_EQ(Global::changeScene(1, 1), 1);
    EXPECT_FALSE(view->isLoopRunning());
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    EXPECT_EQ(Global::boardView, nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getTag(), 1);
    testsupport::advanceFrames(1);  // the old scene goes at the end of the frame
    keep = nullptr;
    EXPECT_EQ(Board::getInstance(), nullptr);
    EXPECT_EQ(EnemyBoard::getInstance(), nullptr);
}

}  // namespace
