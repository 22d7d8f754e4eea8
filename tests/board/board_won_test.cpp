// Between turns and at the end: the reward box, the walk-on to the next wave, "CheckGameOver",
// and the won level's bonus time and stars.
#include <gtest/gtest.h>

#include "app/game_custom_event.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "player/user_data.h"
#include "support/board_fixture.h"
#include "support/director_helpers.h"

using testsupport::advanceSeconds;
using testsupport::BoardTest;
using testsupport::runUntil;

namespace {

class BoardWonTest : public BoardTest {};

TEST_F(BoardWonTest, RewardBoxDropsAtTheNextSettleOnce) {
    layOut(boards::kQuiet);
    board->pointGiftId = 3;
    EXPECT_TRUE(board->checkDropBox());
    board->dropBoxPending = true;  // an enemy fell and its conditions held
    board->swapItem(9, 1, false);
    ASSERT_TRUE(runUntil([this]() { return host.count("stopBattleLoop") > 0; }, 10.0));
    EXPECT_EQ(board->opLockCount, 1) << "the turn's lock went, the box holds its own";
    advanceSeconds(1.4);
    EXPECT_FALSE(board->boxDropped);
    advanceSeconds(0.2);
    EXPECT_TRUE(board->boxDropped);
    EXPECT_FALSE(board->dropBoxPending);
    EXPECT_FALSE(board->checkDropBox()) << "at most once per level";
    EXPECT_NE(host.scene->getChildByName("pellmoorUI/TianJianBox.csb"), nullptr);
    ASSERT_TRUE(runUntil([this]() { return host.count("showBoxWin") > 0; }, 3.0));
    EXPECT_FALSE(board->isOpLocked());
}

TEST_F(BoardWonTest, WalkOnBringsTheNextWaveBehindALock) {
    layOut(boards::kQuiet);
    board->waveReady = false;
    board->walkOn();
    EXPECT_TRUE(board->isOpLocked());
    EXPECT_EQ(soundsPlayed(57), 1);
    advanceSeconds(0.9);
    EXPECT_EQ(host.count("advanceEnemyWave"), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(host.count("advanceEnemyWave"), 1);
    EXPECT_TRUE(board->waveReady);
    EXPECT_FALSE(board->isOpLocked());
    EXPECT_EQ(host.effects->getChildByName("walkOnShade"), nullptr);
}

TEST_F(BoardWonTest, CheckGameOverRestartsTheBattleLoopAndGoesOnWithTheLastBlasts) {
    layOut(boards::quietWith({{20, "1r"}}));
    GameCustomEvent::getInstance()->dispatch("CheckGameOver");
    EXPECT_EQ(host.count("startBattleLoop"), 1);
    EXPECT_NE(piece(20), nullptr);
    board->gameOverStage = GAMEOVER_BLASTS_AFTER_BONUS;
    GameCustomEvent::getInstance()->dispatch("CheckGameOver");
    EXPECT_EQ(piece(20), nullptr) << "the row piece went off";
}

TEST_F(BoardWonTest, BonusTimeTurnsMovesLeftIntoLinePiecesThenStars) {
    struct Case {
        std::array<int, 3> starScores;
        int stars;
    };
    for (const Case c : {Case{{100000, 200000, 300000}, 0}, Case{{10, 20, 30}, 3}}) {
        testsupport::BoardLevel level;
        level.limitValue = 3;
        level.starScores = c.starScores;
        layOut(boards::kQuiet, level);
        host.captives = {engine::Point(100.f, 900.f)};
        ASSERT_TRUE(board->checkMapTarget());
        ASSERT_TRUE(runUntil([this]() { return host.count("bonusAction") == 3; }, 5.0));
        EXPECT_EQ(board->limitValue, 0);
        EXPECT_EQ(board->gameOverStage, GAMEOVER_BONUS_USED);
        std::vector<MapItemBuff> bonus;
        for (int pos = 0; pos < 64; ++pos)
            if (piece(pos) && piece(pos)->activated) bonus.push_back(piece(pos)->getBuff());
        ASSERT_EQ(bonus.size(), 3u);
        EXPECT_EQ(std::count(bonus.begin(), bonus.end(), BUFF_COLUMN), 2) << "limits left 2 and 0";
        EXPECT_EQ(std::count(bonus.begin(), bonus.end(), BUFF_ROW), 1) << "limit left 1";
        EXPECT_GE(board->score, 1000 + 6000) << "a rescued captive and three bonus pieces";
        ASSERT_TRUE(runUntil([this]() { return !board->isScheduled(&MapBoard::loop); }, 60.0));
        EXPECT_EQ(board->getStar(), c.stars);
        if (c.stars == 0) {
            EXPECT_EQ(host.count("showFailWin"), 1);
        } else {
            EXPECT_EQ(UserData::getInstance()->getMapStar(1), 3);
            ASSERT_NE(host.scene->getChildByName("mask"), nullptr);
            testsupport::tap(engine::Point(320.f, 568.f));
            EXPECT_EQ(host.count("showFirstPassWin:1"), 1);
            EXPECT_EQ(host.scene->getChildByName("mask"), nullptr);
        }
        board->removeFromParent();
        host.calls.clear();
    }
}

}  // namespace
