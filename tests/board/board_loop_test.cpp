// The board loop: move charging, the turn closed at each settle, the watchdog, limits and
// continues, the level status, countdown pieces, poison and the obstacles' hits.
#include <gtest/gtest.h>

#include <functional>

#include "base/game_custom_event.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "player/user_data.h"
#include "support/board_fixture.h"
#include "support/board_setup.h"
#include "support/director_helpers.h"

using boards::onMetal;
using boards::quietWith;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;
using testsupport::BoardTest;
using testsupport::runUntil;

namespace {

// The tests drive a real board and read the outcome from its state and from the calls the host
// records by name. On the quiet layout, swapping 9 and 1 is the move that clears, while clearing
// cell 63 directly makes a clearing turn without a swap. A turn counts as closed when turnCount
// goes up, and it starts at 1.
class BoardLoopTest : public BoardTest {};

TEST_F(BoardLoopTest, ClearingSwapIsChargedInTheTickOfItsFirstClear) {
    layOut(boards::kQuiet);
    board->swapItem(9, 1, false);
    // Waiting stops as soon as something has been cleared, so a move charged only at the settle
    // would still show 30 on the next line.
    ASSERT_TRUE(runUntil([this]() { return board->state().clearedCount > 0; }, 1.0));
    EXPECT_EQ(board->state().limitValue, 29);
    EXPECT_FALSE(board->state().moveSpent);
    EXPECT_EQ(host.count("updateLimitDisplay"), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->state().limitValue, 29) << "one move however long the cascade";
}

TEST_F(BoardLoopTest, SettleClosesTheTurnInOrder) {
    layOut(boards::kQuiet);
    int finished = 0;
    GameCustomEvent::getInstance()->addEventListener(this, "MapBoardAllActionFinished",
                                                     [&finished](const GameEvent&) { ++finished; });
    // The cascade may take this piece off the board; the reference keeps it readable for the check
    // at the end.
    engine::RefPtr<MapItem> steady(piece(47));
    steady->gainBuffs(BUFFS_ATTACK_UP, 2);
    board->swapItem(9, 1, false);
    ASSERT_TRUE(settle());
    EXPECT_GE(finished, 1);
    EXPECT_EQ(board->state().turnCount, 2);
    // The board's own count is back at 1 for the next turn; the value the turn reached went to the
    // host, where it is checked below.
    EXPECT_EQ(board->state().comboCount, 1);
    EXPECT_EQ(host.count("armEnemyTurn"), 1);
    EXPECT_EQ(host.count("updateBuffs"), 1);
    ASSERT_EQ(host.combos.size(), 1u);
    EXPECT_GE(host.combos[0], 2) << "the combo counter of the turn";
    // A name that was never called gives the end of the list, so a missing markEnemyBoardBusy
    // fails the comparison too.
    const auto busy = std::find(host.calls.begin(), host.calls.end(), "markEnemyBoardBusy");
    const auto combo = std::find(host.calls.begin(), host.calls.end(), "playComboAction");
    EXPECT_LT(busy, combo) << "the enemies are marked busy before the turn's combo";
    // A piece the cascade removed takes no part in the turn's end, so its remaining turns are
    // checked only while it is still on the board.
    if (steady->getParent()) {
        EXPECT_EQ(steady->buffTurns[BUFFS_ATTACK_UP], 1) << "one turn of attack-up spent";
    }
    // The listener writes to a local variable through a reference, and the event object is shared
    // and outlives the test, so the listener has to go before the function returns.
    GameCustomEvent::getInstance()->removeEventListener(this, "MapBoardAllActionFinished");
}

TEST_F(BoardLoopTest, WatchdogClearsStuckLocksAfterThreeSecondsOfStillness) {
    layOut(boards::kQuiet);
    ASSERT_TRUE(settle());
    // Nothing is playing that would release these two locks, so only the watchdog can bring the
    // count to 0.
    board->setOpLock();
    board->setOpLock();
    host.enemyBusy = true;
    // Starts the stillness count afresh, so the three seconds are measured from here and not from
    // the settle above.
    board->resetNochangeCnt();
    // The loop ticks every 0.05 s, which makes the watchdog's 3 s 60 still ticks. After 2.95 s it
    // is one tick short; the 0.1 s below takes it past.
    advanceSeconds(2.95);
    EXPECT_EQ(board->state().opLockCount, 2);
    advanceSeconds(0.1);
    EXPECT_EQ(board->state().opLockCount, 0);
    EXPECT_FALSE(host.enemyBusy);
    EXPECT_EQ(host.count("releaseEnemyBoardLocks"), 1);
}

TEST_F(BoardLoopTest, SwapOrWalkOnStartedLateInAStillSpellKeepsItsLockPastTheWatchdog) {
    // A player who waited, or a window that was open, leaves the stillness count near the
    // watchdog's 3 s; what starts then holds its lock to its own end.
    struct Case {
        const char* name;
        // Each case lays out a new board, so the action gets the board as an argument and does not
        // hold on to an old one.
        std::function<void(Board*)> start;
        const char* endCall;
    };
    const Case cases[] = {
        {"swap", [](Board* b) { b->swapItem(9, 1, false); }, "armEnemyTurn"},
        {"walk-on", [](Board* b) { b->walkOn(); }, "advanceWave"},
    };
    for (const Case& c : cases) {
        layOut(boards::kQuiet);
        ASSERT_TRUE(settle()) << c.name;
        // one still tick before the watchdog
        ASSERT_TRUE(runUntil([this]() { return board->state().idleTicks >= 59; }, 5.0)) << c.name;
        c.start(board);
        // Two ticks on from a count of 59 would reach the watchdog's 60 if starting the action had
        // not set the count back.
        advanceSeconds(0.1);
        EXPECT_EQ(board->state().opLockCount, 1) << c.name << ": its lock is still held";
        EXPECT_EQ(host.count("releaseEnemyBoardLocks"), 0) << c.name << ": the watchdog stayed quiet";
        ASSERT_TRUE(runUntil([this, &c]() { return host.count(c.endCall) > 0; }, 5.0)) << c.name;
        ASSERT_TRUE(settle()) << c.name;
        EXPECT_EQ(board->state().opLockCount, 0) << c.name;
        EXPECT_EQ(host.count(c.endCall), 1) << c.name;
        // The host serves both cases, so the old board is taken off and the recorded calls are
        // emptied; otherwise the counts of the second case would include those of the first.
        board->removeFromParent();
        host.calls.clear();
    }
}

TEST_F(BoardLoopTest, TurnClosesOnceASecondLockHeldAtTheSecondStillTickIsReleased) {
    layOut(boards::kQuiet);
    board->swapItem(9, 1, false);
    board->setOpLock();  // an animation that outlasts the cascade
    // Long enough for the cascade to end, yet too short for the watchdog, which would clear both
    // locks and hide what is tested.
    advanceSeconds(1.5);
    EXPECT_EQ(board->state().turnCount, 1) << "no settle while two locks are held";
    EXPECT_EQ(board->state().opLockCount, 2);
    // Gives back the test's lock only, taking the count from 2 to 1. The lock left is the swap's
    // own, and the settle that follows releases it.
    board->unsetOpLock();
    advanceSeconds(0.2);  // well before the watchdog's 3 s
    EXPECT_EQ(board->state().turnCount, 2) << "the settle owed comes as soon as the locks allow";
    EXPECT_EQ(board->state().opLockCount, 0) << "the turn's lock went with it";
    EXPECT_EQ(host.count("armEnemyTurn"), 1);
}

TEST_F(BoardLoopTest, SettleWithoutANewClearClosesNoTurnAndKeepsOtherLocks) {
    layOut(boards::kQuiet);
    board->swapItem(9, 1, false);
    ASSERT_TRUE(settle());
    ASSERT_EQ(board->state().turnCount, 2);
    // The stillness count starts again without a clear (pieces fell after a poison landed) while
    // an animation holds its own lock.
    board->setOpLock();
    board->resetNochangeCnt();
    // Six ticks, enough to reach the second still tick where a settle happens, and far from the
    // watchdog.
    advanceSeconds(0.3);
    EXPECT_EQ(board->state().turnCount, 2) << "the turn was closed already";
    EXPECT_EQ(host.count("armEnemyTurn"), 1);
    EXPECT_EQ(board->state().opLockCount, 1) << "the settle held no lock of its own to release";
    // Released before the next clear, since together with that turn's own lock it would hold the
    // settle back, as in the test above.
    board->unsetOpLock();
    // A clear from elsewhere is a turn of its own.
    cell(63)->clear(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->state().turnCount, 3);
    EXPECT_EQ(host.count("armEnemyTurn"), 2);
}

TEST_F(BoardLoopTest, TimeRunningOutDuringASwapDoesNotSettleUnderIt) {
    testsupport::BoardLevel level;
    level.limitKind = LIMIT_TIME;
    level.targetKinds = {5, 0, 0};
    // A level without targets counts as won at its first check, so an unmet target keeps this one
    // open.
    level.targetValues = {1 * 10000 + 500, 0, 0};
    layOut(boards::kQuiet, level);
    board->swapItem(9, 1, false);
    // The swap is now under way: these two frames and the 0.15 s below make about 0.18 s, still
    // inside its 0.26 s.
    advanceFrames(2);
    testsupport::setLimitTo(*board, 1);
    // Called by hand so that the limit goes from 1 to 0 at a known point of the swap, without
    // waiting for the timer.
    board->countdown(1.f);  // the last second goes while the pieces are on their way
    ASSERT_EQ(board->state().limitValue, 0);
    advanceSeconds(0.15);  // three ticks; the swap takes 0.26 s
    EXPECT_TRUE(board->isOpLocked()) << "the swap keeps its lock";
    EXPECT_EQ(board->state().turnCount, 1);
    ASSERT_TRUE(settle());
    EXPECT_GT(board->state().clearedCount, 0) << "the last swap still counts";
    EXPECT_EQ(board->state().turnCount, 2);
    EXPECT_EQ(host.count("armEnemyTurn"), 1);
}

TEST_F(BoardLoopTest, DecidedLevelClosesNoTurnAndDoesNotReshuffle) {
    testsupport::BoardLevel level;
    level.targetKinds = {5, 0, 0};
    level.targetValues = {1 * 10000 + 500, 0, 0};
    layOut(boards::kQuiet, level);
    board->swapItem(9, 1, false);
    ASSERT_TRUE(settle());
    ASSERT_EQ(board->state().turnCount, 2);
    testsupport::setLimitTo(*board, 0);
    // The check returns true when it decides the level, which must happen before the stillness
    // count is restarted below.
    ASSERT_TRUE(board->checkMapTarget());
    board->resetNochangeCnt();  // as the timer does when it reaches 0
    advanceSeconds(0.3);
    EXPECT_EQ(board->state().turnCount, 2) << "the turn was closed already";
    EXPECT_EQ(host.count("armEnemyTurn"), 1) << "no enemy turn after the level is decided";
    board->removeFromParent();

    // A board left without a move once the level is decided is not reshuffled: the reshuffle
    // would still hold the board when the result window opens.
    layOut(boards::kNoMove, level, false);
    testsupport::setLimitTo(*board, 0);
    ASSERT_TRUE(board->checkMapTarget());
    // The loop starts only after the level is decided, so the first settle finds both a decided
    // level and a board without a move.
    board->start();
    board->resetNochangeCnt();
    advanceSeconds(0.5);
    EXPECT_FALSE(board->state().shuffling);
    EXPECT_EQ(board->state().opLockCount, 0);
}

TEST_F(BoardLoopTest, TimedLevelCountsDownWhileTheLoopIsNotLocked) {
    testsupport::BoardLevel level;
    level.limitKind = LIMIT_TIME;
    level.limitValue = 10;
    level.targetKinds = {5, 0, 0};
    level.targetValues = {1 * 10000 + 500, 0, 0};
    layOut(boards::kQuiet, level);
    // Just past the third second, so three have been counted: 10 - 3 = 7.
    advanceSeconds(3.02);
    EXPECT_EQ(board->state().limitValue, 7);
    // Pausing the loop stops the clock as well, so two seconds go by without a change.
    board->pauseLoop();
    advanceSeconds(2.0);
    EXPECT_EQ(board->state().limitValue, 7);
    board->resumeLoop();
    advanceSeconds(7.0);
    EXPECT_EQ(board->state().limitValue, 0);
    EXPECT_EQ(board->getGameStatus(), STATUS_LIMIT_USED);
    // Further seconds must not take the limit below 0.
    advanceSeconds(2.0);
    EXPECT_EQ(board->state().limitValue, 0);
}

TEST_F(BoardLoopTest, ThreeContinuesThenTheFailureWindow) {
    testsupport::BoardLevel level;
    level.targetKinds = {5, 0, 0};
    level.targetValues = {1 * 10000 + 500, 0, 0};
    layOut(boards::kQuiet, level);
    // Rounds 0 to 2 each offer a continue and are answered; round 3 has none left and ends in the
    // failure window.
    for (int round = 0; round < 4; ++round) {
        testsupport::setLimitTo(*board, 0);
        ASSERT_TRUE(board->checkMapTarget());
        EXPECT_FALSE(board->checkMapTarget()) << "latched";
        // 0.9 s and then 0.2 s put one check on each side of the one-second wait. Each earlier
        // round showed one window, so before the wait is over the total equals the round: in round
        // 2 it is still 2.
        advanceSeconds(0.9);
        EXPECT_EQ(host.count("showContinuePlayWin") + host.count("showFailWin"), round) << "a second's wait";
        advanceSeconds(0.2);
        EXPECT_TRUE(board->state().ended);
        if (round < 3) {
            EXPECT_EQ(host.count("showContinuePlayWin"), round + 1);
            // The answer must also put the latch back to playing; if it stayed set, checkMapTarget
            // would return false in the next round.
            board->addLimitValue(5);  // the continue window's answer
            EXPECT_EQ(board->state().continueCount, round + 1);
            EXPECT_EQ(board->state().statusLatch, STATUS_PLAYING);
            EXPECT_FALSE(board->state().ended);
            EXPECT_EQ(board->state().limitValue, 5);
        }
    }
    EXPECT_EQ(host.count("showContinuePlayWin"), 3);
    EXPECT_EQ(host.count("showFailWin"), 1);
    EXPECT_FALSE(board->isScheduled(&Board::loop));
}

TEST_F(BoardLoopTest, LevelStatusOrder) {
    testsupport::BoardLevel level;
    level.targetKinds = {1, 6, 8};
    layOut(boards::kQuiet, level, false);
    // Conditions are added one at a time and the earlier ones stay, so each new result outranks
    // the last. With the limit at 0, no enemies left gives the targets; a lost captive on top of
    // both gives the failure.
    host.enemiesLeft[1] = 2;
    EXPECT_EQ(board->getGameStatus(), STATUS_PLAYING);
    testsupport::setLimitTo(*board, 0);
    EXPECT_EQ(board->getGameStatus(), STATUS_LIMIT_USED);
    host.enemiesLeft[1] = 0;
    EXPECT_EQ(board->getGameStatus(), STATUS_TARGETS_MET) << "targets win over the limit";
    host.captiveLost = true;
    EXPECT_EQ(board->getGameStatus(), STATUS_ENEMY_FAILED) << "a lost captive comes first";
    host.captiveLost = false;
    board->removeFromParent();
    // The enemies left are still 0 from above, so the granary alone keeps the targets open and the
    // used limit decides.
    layOut(boards::with(boards::kQuiet, {{63, "9"}}), level, false);  // one granary still stands
    testsupport::setLimitTo(*board, 0);
    ASSERT_EQ(board->state().granaryCount, 1);
    EXPECT_FALSE(board->isTarget2Done());
    EXPECT_EQ(board->getGameStatus(), STATUS_LIMIT_USED);
}

TEST_F(BoardLoopTest, LevelWithoutTargetsIsWonAtTheFirstCheck) {
    layOut(boards::kQuiet);
    EXPECT_TRUE(board->checkMapTarget());
    EXPECT_EQ(board->state().statusLatch, STATUS_TARGETS_MET);
    advanceSeconds(1.1);
    EXPECT_TRUE(board->state().ended);
    EXPECT_EQ(host.count("takeCaptivesOff"), 1);
    EXPECT_EQ(host.count("playBonusTimeAction"), 1);
    // Bonus time turns the moves left into line pieces that go off one per settle.
    ASSERT_TRUE(
        runUntil([this]() { return host.count("showFailWin") + host.count("stopBattleLoop") > 0; }, 120.0));
    EXPECT_EQ(board->state().limitValue, 0);
    // One action for each move left: the level starts with 30 and none was spent before it was
    // won.
    EXPECT_EQ(host.count("bonusAction"), 30);
}

TEST_F(BoardLoopTest, CountdownPieceWithNoCountLosesAtTheSecondClearingTurn) {
    layOut(boards::kQuiet);
    piece(44)->setBuff(BUFF_COUNTDOWN_KEEP);
    board->swapItem(9, 1, false);
    ASSERT_TRUE(settle());
    ASSERT_EQ(piece(44)->getBuff(), BUFF_COUNTDOWN_KEEP) << "the piece must survive the first turn";
    // The first turn only takes the freshness away and leaves the count alone. The second lowers
    // it from 0 to -1, and a count below zero loses the level.
    EXPECT_FALSE(piece(44)->countdownFresh);
    EXPECT_EQ(host.count("showFailWin"), 0);
    cell(63)->clear(0);  // another clearing turn, from elsewhere
    ASSERT_TRUE(runUntil([this]() { return host.count("showFailWin") > 0; }, 5.0));
    EXPECT_EQ(piece(44)->countdown, -1);
}

TEST_F(BoardLoopTest, CountdownRunningOutLosesTheLevelOnceTheEnemySideIsDone) {
    layOut(boards::kQuiet);
    piece(44)->setBuff(BUFF_COUNTDOWN_KEEP);
    board->swapItem(9, 1, false);
    ASSERT_TRUE(settle());
    ASSERT_EQ(piece(44)->getBuff(), BUFF_COUNTDOWN_KEEP);
    host.holdEnemyTurn = true;  // the shots of the losing turn are still flying
    cell(63)->clear(0);
    // The status changes as soon as the count runs out, while the window needs the enemy side to
    // be idle as well.
    ASSERT_TRUE(runUntil([this]() { return board->getGameStatus() == STATUS_ENEMY_FAILED; }, 5.0));
    EXPECT_FALSE(board->isLevelOpen()) << "no more moves";
    EXPECT_EQ(board->state().opLockCount, 0) << "the turn's lock is released";
    EXPECT_EQ(host.count("armEnemyTurn"), 1) << "the enemies get no turn on a lost board";
    // Longer than the usual one-second wait, so the missing window is due to the busy enemy side,
    // but shorter than the watchdog's 3 s, which would clear that flag by itself.
    advanceSeconds(2.0);
    EXPECT_EQ(host.count("showFailWin"), 0) << "the failure waits for the enemy side";
    host.enemyBusy = false;
    // 1.5 s covers the one-second wait that comes before the window.
    ASSERT_TRUE(runUntil([this]() { return host.count("showFailWin") > 0; }, 1.5));
    EXPECT_EQ(board->state().statusLatch, STATUS_ENEMY_FAILED);
    EXPECT_EQ(board->state().opLockCount, 0);
    EXPECT_EQ(host.count("showContinuePlayWin"), 0) << "a lost countdown cannot be continued";
}

TEST_F(BoardLoopTest, CountdownPieceCountsDownAndRedraws) {
    layOut(boards::kQuiet);
    piece(44)->setBuff(BUFF_COUNTDOWN_5);
    EXPECT_EQ(piece(44)->countdown, 5);
    board->swapItem(9, 1, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(piece(44)->countdown, 5) << "a fresh countdown skips its first turn";
    cell(63)->clear(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(piece(44)->countdown, 4);
    engine::Node* overlay = piece(44)->viewNode->getChildByName("buff");
    ASSERT_NE(overlay, nullptr);
    bool shown = false;
    // The number is drawn as a picture with the count in its name, so the step from 5 to 4 is seen
    // by finding the picture for 4 among the overlay's children.
    for (engine::Node* child : overlay->getChildren())
        if (auto* s = dynamic_cast<BoardSprite*>(child))
            shown = shown || s->getPicture() == "res/buff_dietime_4.png";
    EXPECT_TRUE(shown);
}

TEST_F(BoardLoopTest, PoisonSpreadsToOneNeighbourPerTurnFromTheSecondTurn) {
    auto poisonCells = [this]() {
        int n = 0;
        for (int pos = 0; pos < 64; ++pos)
            if (piece(pos) && piece(pos)->getItemId() == 10) ++n;
        return n;
    };
    // Cell 36 has four neighbours: 28 above holds a metal block, 35 is iced, 37 is chained, and
    // only 44 below is open. That makes the target of the spread certain.
    layOut(quietWith({{36, "10"}, {35, "3i1"}, {37, "2h1"}, {28, "6"}}));
    board->swapItem(9, 1, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(poisonCells(), 1) << "never at the first turn";
    cell(63)->clear(0);
    ASSERT_TRUE(settle());
    // The new poison lands a little after the settle, so the count is taken later.
    advanceSeconds(0.6);
    EXPECT_EQ(poisonCells(), 2);
    EXPECT_EQ(piece(44)->getItemId(), 10) << "the only neighbour without cover or obstacle";
    EXPECT_EQ(cell(35)->ice, 1);
    EXPECT_EQ(cell(37)->chain, 1);
    // A poison destroyed in a turn stops all spreading at its end.
    board->swapItem(4, 5, false);  // fruitless, but it resets the turn's counters
    ASSERT_TRUE(settle());
    cell(44)->clear(0);
    EXPECT_EQ(board->state().pitchRemoved, 1);
    ASSERT_TRUE(settle());
    advanceSeconds(0.6);
    // Two cells less the one destroyed. Had the poison at 36 spread again, the count would be back
    // at 2.
    EXPECT_EQ(poisonCells(), 1);
}

TEST_F(BoardLoopTest, GranaryAndWoodenCrateTakeThreeHits) {
    layOut(onMetal({{10, "9"}, {12, "11*3"}}), {}, false);
    // The player's data is a shared instance that may already hold experience, so only the gain is
    // checked.
    const int exp = UserData::getInstance()->getExp();
    for (int hit = 1; hit <= 3; ++hit) {
        cell(10)->clear(0);
        cell(12)->clear(0);
        if (hit < 3) {
            EXPECT_NE(piece(10), nullptr) << "hit " << hit;
            EXPECT_NE(piece(12), nullptr) << "hit " << hit;
        }
    }
    EXPECT_EQ(piece(12), nullptr);
    // The crate frees its cell with the third hit. The granary's piece goes at that hit too, but
    // its cell stays occupied until the fire is over, so a missing piece alone does not mean a
    // free cell.
    EXPECT_FALSE(cell(12)->occupied);
    EXPECT_EQ(board->state().score, 0) << "crates and granaries score nothing";
    EXPECT_EQ(piece(10), nullptr);
    EXPECT_TRUE(cell(10)->occupied) << "the granary burns down first";
    advanceSeconds(0.25);
    EXPECT_FALSE(cell(10)->occupied);
    EXPECT_EQ(board->state().granaryCount, 0);
    EXPECT_EQ(UserData::getInstance()->getExp(), exp + 5);
    EXPECT_EQ(board->state().opLockCount, 1) << "only the debut's lock is left";
}

TEST_F(BoardLoopTest, ShieldOnAnIcedPieceMeltsTheCoversInstead) {
    layOut(quietWith({{20, "1i2h1"}, {21, "2"}, {22, "3d"}}), {}, false);
    // Two layers of ice and one chain go in a single call, and the shield is used up by it.
    piece(20)->gainBuffs(BUFFS_SHIELD, 2);
    EXPECT_EQ(cell(20)->ice, 0);
    EXPECT_EQ(cell(20)->chain, 0);
    EXPECT_FALSE(piece(20)->getShield());
    piece(22)->gainBuffs(BUFFS_SHIELD, 2);
    EXPECT_EQ(piece(22)->getBuff(), BUFF_NONE) << "a countdown is lost instead";
    EXPECT_FALSE(piece(22)->getShield());
    piece(21)->gainBuffs(BUFFS_SHIELD, 2);
    EXPECT_TRUE(piece(21)->getShield());
    EXPECT_NE(piece(21)->getChildByName("shield"), nullptr);
    // Without a shield this hit turns the piece into item 6, as the last lines show; here it must
    // stay item 2.
    cell(21)->killsItem(6, 0);
    EXPECT_EQ(piece(21)->getItemId(), 2) << "a shielded piece is not hit";
    // The shield was given for two turns, so two updates end it and take its node away, and the
    // same hit then goes through.
    piece(21)->updateBuffs();
    piece(21)->updateBuffs();
    EXPECT_FALSE(piece(21)->getShield());
    EXPECT_EQ(piece(21)->getChildByName("shield"), nullptr);
    cell(21)->killsItem(6, 0);
    EXPECT_EQ(piece(21)->getItemId(), 6) << "turned into a metal block";
}

}  // namespace
