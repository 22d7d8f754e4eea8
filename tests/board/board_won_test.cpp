// Between turns and at the end: the reward box, the walk-on to the next wave, "CheckGameOver",
// and the won level's bonus time and stars.
#include <gtest/gtest.h>

#include "base/game_custom_event.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "player/user_data.h"
#include "support/board_fixture.h"
#include "support/board_setup.h"
#include "support/director_helpers.h"

using testsupport::advanceSeconds;
using testsupport::BoardTest;
using testsupport::runUntil;

namespace {

// Takes a level from its last turns to the result window. checkMapTarget() latches a status, and a
// second later the end sequence acts on it: power pieces already on the board go off, each unit of
// limit left becomes a strike that makes a line piece, those go off in turn, and the stars are
// counted once no shot is in flight. The loop is unscheduled at the very end, which untilTheEnd()
// waits for. The host records calls by name, so tests with several cases empty that record between
// boards.
class BoardWonTest : public BoardTest {
protected:
    // Targets met (the level has none): the sequence starts a second after the status check.
    void win() {
        // A failed ASSERT leaves only this helper, not the test that called it, and needs a
        // function returning void.
        ASSERT_TRUE(board->checkMapTarget());
        advanceSeconds(1.05);
    }
    bool untilTheEnd(double limit = 60.0) {
        // Gives false when the limit passes with the loop still scheduled, so a sequence that
        // hangs fails the caller's ASSERT instead of running on forever.
        return runUntil([this]() { return !board->isScheduled(&Board::loop); }, limit);
    }
    MapGrid* cellAt(engine::Point worldPos) const {
        // The points are compared exactly, so this finds a cell only for a position that equals a
        // cell's own point; anything else gives nullptr, which callers must check.
        for (int pos = 0; pos < 64; ++pos)
            if (cellPoint(pos) == worldPos) return cell(pos);
        return nullptr;
    }
    std::vector<std::string> starPictures() const {
        std::vector<std::string> pictures;
        engine::Node* mask = host.scene->getChildByName("mask");
        if (!mask) return pictures;
        // Earned and grey stars both contain "_img_star" in their picture name, so the list holds
        // both, in child order. Without a mask, as after a failed level, it is empty.
        for (engine::Node* child : mask->getChildren())
            if (auto* s = dynamic_cast<BoardSprite*>(child);
                s && s->getPicture().find("_img_star") != std::string::npos)
                pictures.push_back(s->getPicture());
        return pictures;
    }
};

TEST_F(BoardWonTest, RescuedCaptiveScoresOnceItsLabelHasShown) {
    layOut(boards::kQuiet);
    // The label sits inside a child of the enemy effects, so each effect is searched by the
    // label's name rather than the layer itself.
    auto labelShown = [this]() {
        for (engine::Node* plus : host.enemyEffects->getChildren())
            if (plus->getChildByName("BitmapFontLabel_1")) return true;
        return false;
    };
    board->playEnemyBeRescued(engine::Point(320.f, 900.f));
    ASSERT_TRUE(runUntil(labelShown, 5.0));
    EXPECT_EQ(board->state().score, 0) << "the points count at the end of their label";
    ASSERT_TRUE(runUntil([this]() { return board->state().score == 1000; }, 5.0));
    EXPECT_EQ(host.lastScore, 1000) << "the score display shows them";
    // Two more seconds give a second award time to show up: the score would then read 2000.
    advanceSeconds(2.0);
    EXPECT_EQ(board->state().score, 1000) << "once";
}

TEST_F(BoardWonTest, RewardBoxDropsAtTheNextSettleOnce) {
    testsupport::offerRewardBox(true);
    layOut(boards::kQuiet);
    // The offer is withdrawn as soon as the board is laid out, and checkDropBox() still says yes:
    // the decision is taken at set-up and kept by the board.
    testsupport::offerRewardBox(false);
    EXPECT_TRUE(board->checkDropBox());
    board->setDropBoxPending();  // an enemy fell and its conditions held
    // The swap of 9 and 1 clears a line, which gives the board a turn to settle from. The pending
    // box waits for that settle.
    board->swapItem(9, 1, false);
    ASSERT_TRUE(runUntil([this]() { return host.count("stopBattleLoop") > 0; }, 10.0));
    EXPECT_EQ(board->state().opLockCount, 1) << "the turn's lock went, the box holds its own";
    EXPECT_FALSE(board->state().dropBoxPending);
    EXPECT_FALSE(board->checkDropBox()) << "at most once per level";
    // The box appears between 1.4 s and 1.6 s after the battle loop stopped. The lock stays until
    // its window is shown.
    advanceSeconds(1.4);
    EXPECT_EQ(host.scene->getChildByName("pellmoorUI/TianJianBox.csb"), nullptr);
    advanceSeconds(0.2);
    EXPECT_TRUE(board->state().boxDropped);
    EXPECT_NE(host.scene->getChildByName("pellmoorUI/TianJianBox.csb"), nullptr);
    ASSERT_TRUE(runUntil([this]() { return host.count("showBoxWin") > 0; }, 3.0));
    EXPECT_FALSE(board->isOpLocked());
}

TEST_F(BoardWonTest, WalkOnBringsTheNextWaveBehindALock) {
    layOut(boards::kQuiet);
    board->setWaveReady(false);
    board->walkOn();
    EXPECT_TRUE(board->isOpLocked());
    EXPECT_EQ(soundsPlayed(57), 1);
    // The two waits bracket the one-second walk: nothing has arrived at 0.9 s, and at 1.1 s the
    // wave has come exactly once and the lock is gone.
    advanceSeconds(0.9);
    EXPECT_EQ(host.count("advanceWave"), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(host.count("advanceWave"), 1);
    EXPECT_TRUE(board->state().waveReady);
    EXPECT_FALSE(board->isOpLocked());
    EXPECT_EQ(host.effects->getChildByName("walkOnShade"), nullptr);
}

TEST_F(BoardWonTest, CheckGameOverRestartsTheBattleLoopAndGoesOnWithTheLastBlasts) {
    testsupport::BoardLevel level;
    level.limitValue = 0;
    layOut(boards::quietWith({{20, "1r"}}), level);
    GameCustomEvent::getInstance()->dispatch("CheckGameOver");
    // At this stage the event only restarts the battle loop; the row piece must stay. The same
    // event sets it off below, once the stage says that the bonus is used up.
    EXPECT_EQ(host.count("startBattleLoop"), 1);
    EXPECT_NE(piece(20), nullptr);
    board->showBonusAction();  // no unit of limit left: the bonus is used up, the last blasts wait
    ASSERT_EQ(board->state().gameOverStage, GAMEOVER_BONUS_USED);
    EXPECT_NE(piece(20), nullptr);
    GameCustomEvent::getInstance()->dispatch("CheckGameOver");
    // No frame is stepped after the dispatch, so the blast has to happen inside the event's
    // handler, not at a later tick.
    EXPECT_EQ(piece(20), nullptr) << "the row piece went off";
}

TEST_F(BoardWonTest, BonusTimeTurnsMovesLeftIntoLinePiecesThenStars) {
    struct Case {
        std::array<int, 3> starScores;
        int stars;
    };
    // The first thresholds are out of reach, so the level ends without a star and shows the fail
    // window. The second are passed by the bonus pieces alone, which gives three stars.
    for (const Case c : {Case{{100000, 200000, 300000}, 0}, Case{{10, 20, 30}, 3}}) {
        testsupport::BoardLevel level;
        level.limitValue = 3;
        level.starScores = c.starScores;
        layOut(boards::kQuiet, level);
        // One captive adds 1000 points when rescued, on top of 2000 for each of the three bonus
        // pieces: 7000 at the least.
        host.captives = {engine::Point(100.f, 900.f)};
        ASSERT_TRUE(board->checkMapTarget());
        // Stopping right at the third strike catches the bonus pieces while they are all on the
        // board and marked activated. Later they go off one by one and could no longer be counted.
        ASSERT_TRUE(runUntil([this]() { return host.count("bonusAction") == 3; }, 5.0));
        EXPECT_EQ(board->state().limitValue, 0);
        EXPECT_EQ(board->state().gameOverStage, GAMEOVER_BONUS_USED);
        std::vector<MapItemBuff> bonus;
        for (int pos = 0; pos < 64; ++pos)
            if (piece(pos) && piece(pos)->activated) bonus.push_back(piece(pos)->getBuff());
        ASSERT_EQ(bonus.size(), 3u);
        EXPECT_EQ(std::count(bonus.begin(), bonus.end(), BUFF_COLUMN), 2) << "limits left 2 and 0";
        EXPECT_EQ(std::count(bonus.begin(), bonus.end(), BUFF_ROW), 1) << "limit left 1";
        EXPECT_GE(board->state().score, 6000) << "three bonus pieces";
        ASSERT_TRUE(runUntil([this]() { return !board->isScheduled(&Board::loop); }, 60.0));
        EXPECT_GE(board->state().score, 1000 + 6000) << "a rescued captive and three bonus pieces, before the stars";
        EXPECT_EQ(board->getStar(), c.stars);
        if (c.stars == 0) {
            EXPECT_EQ(host.count("showFailWin"), 1);
        } else {
            EXPECT_EQ(UserData::getInstance()->getMapStar(1), 3);
            ASSERT_NE(host.scene->getChildByName("mask"), nullptr);
            // The tap closes the star mask, and only then is the award window asked for.
            testsupport::tap(engine::Point(320.f, 568.f));
            EXPECT_EQ(host.count("showFirstPassWin:1"), 1);
            EXPECT_EQ(host.scene->getChildByName("mask"), nullptr);
        }
        board->removeFromParent();
        host.calls.clear();
    }
}

TEST_F(BoardWonTest, BonusStrikesMakeColumnRowColumnPiecesWorth6000BeforeAnyGoesOff) {
    testsupport::BoardLevel level;
    level.limitValue = 3;
    level.starScores = {10, 20, 30};
    layOut(boards::kQuiet, level);
    // With strikes held, each one stays in flight until releaseBonusStrike(). That lets the test
    // look at the target before and after the hit.
    host.holdBonusStrikes = true;
    win();
    const MapItemBuff expected[] = {BUFF_COLUMN, BUFF_ROW, BUFF_COLUMN};
    const int scoreBefore = board->state().score;
    // These references keep the pieces alive after the board drops them, so that getParent() can
    // still be asked once they have gone off.
    std::vector<engine::RefPtr<MapItem>> bonus;
    for (int strike = 0; strike < 3; ++strike) {
        // A second target here would mean that the next strike had started before the last one
        // landed.
        ASSERT_EQ(host.bonusTargets.size(), static_cast<std::size_t>(strike + 1));
        EXPECT_EQ(board->state().limitValue, 2 - strike) << "a unit of limit is spent as the strike starts";
        MapGrid* target = cellAt(host.bonusTargets.back());
        ASSERT_NE(target, nullptr);
        ASSERT_NE(target->getItem(), nullptr);
        EXPECT_EQ(target->getItem()->getBuff(), BUFF_NONE) << "strike " << strike;
        ASSERT_TRUE(host.releaseBonusStrike());
        EXPECT_EQ(target->getItem()->getBuff(), expected[strike]) << "strike " << strike;
        EXPECT_TRUE(target->getItem()->activated);
        bonus.emplace_back(target->getItem());
    }
    // Three pieces at 2000 each. Nothing has gone off yet, so no blast points are mixed in.
    EXPECT_EQ(board->state().score - scoreBefore, 6000);
    EXPECT_EQ(board->state().gameOverStage, GAMEOVER_BONUS_USED);
    for (const auto& p : bonus) EXPECT_NE(p->getParent(), nullptr) << "none has gone off yet";
    ASSERT_TRUE(untilTheEnd());
    for (const auto& p : bonus) EXPECT_EQ(p->getParent(), nullptr) << "each went off at a settle";
    EXPECT_EQ(host.count("bonusAction"), 3);
}

TEST_F(BoardWonTest, PlusFiveAndPlusTenSetOffInTheLastBlastsAddNothing) {
    testsupport::BoardLevel level;
    level.limitValue = 2;
    level.starScores = {10, 20, 30};
    layOut(boards::quietWith({{20, "1p"}, {21, "2P"}, {44, "3r"}}), level);
    win();
    EXPECT_EQ(piece(20), nullptr) << "the last blasts went off";
    ASSERT_TRUE(untilTheEnd());
    // Two units of limit give two strikes. Had the +5 and +10 pieces counted, there would be up to
    // 2 + 5 + 10 = 17.
    EXPECT_EQ(host.count("bonusAction"), 2) << "the limit was not raised by the +5 and +10 pieces";
    EXPECT_EQ(board->state().limitValue, 0);
}

TEST_F(BoardWonTest, TimedLevelKeepsCountingDownDuringBonusTime) {
    testsupport::BoardLevel level;
    level.limitKind = LIMIT_TIME;
    level.limitValue = 10;
    level.starScores = {10, 20, 30};
    layOut(boards::kQuiet, level);
    host.holdBonusStrikes = true;
    win();
    ASSERT_EQ(host.count("bonusAction"), 1);
    // Read after the first strike has taken its unit, so the drop of two below comes from the
    // clock alone.
    const int left = board->state().limitValue;
    advanceSeconds(2.0);
    EXPECT_EQ(board->state().limitValue, left - 2) << "two seconds gone while the strike flew";
    while (host.releaseBonusStrike()) advanceSeconds(0.5);
    EXPECT_EQ(board->state().limitValue, 0);
    // Each of the 10 units goes either to a strike or to a passing second, so what the strikes did
    // not take was taken by the clock. At least three are expected: about one during win() and two
    // while the first strike was held.
    const int seconds = 10 - host.count("bonusAction");
    EXPECT_GE(seconds, 3) << "seconds taken by the countdown rather than by strikes";
    ASSERT_TRUE(untilTheEnd());
}

TEST_F(BoardWonTest, LastBlastsUnderCoversStillReachTheWin) {
    // The first hits only take cover layers: nothing moves, and the sequence must still go on.
    testsupport::BoardLevel level;
    level.limitValue = 0;
    level.starScores = {10, 20, 30};
    layOut(boards::quietWith({{20, "1ri2"}, {29, "2cf1"}, {40, "3bh1"}}), level);
    win();
    EXPECT_EQ(board->state().gameOverStage, GAMEOVER_BLASTS_BEFORE_BONUS);
    ASSERT_TRUE(untilTheEnd(30.0));
    // Cell 20 started with two layers of ice, so one hit was not enough: the sequence had to
    // strike it again although no piece had moved in between.
    EXPECT_EQ(cell(20)->ice, 0);
    EXPECT_EQ(host.count("showFailWin"), 0);
    EXPECT_NE(host.scene->getChildByName("mask"), nullptr);
}

TEST_F(BoardWonTest, BonusPiecesInCellsNothingRisesIntoAllGoOffAndTheWinFollows) {
    // Only the top row holds pieces, above closed cells: the bonus piece (a column piece, the last
    // unit of limit's) leaves a hole that nothing rises into, so nothing moves after it.
    struct Case {
        const char* wall;
        const char* name;
    };
    for (const Case c : {Case{"#", "road blocks"}, Case{"~", "a river"}}) {
        std::string picture = "1 1 2 1 3 4 5 3\n";  // one move: 2 with 3
        // Fills rows 1 to 7 with the wall sign, eight to a row, separated by spaces and ended by a
        // line break, as the picture format needs.
        for (int row = 1; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                picture += std::string(c.wall) + (column == 7 ? "\n" : " ");
        testsupport::BoardLevel level;
        // The one strike leaves a limit of 0, an even number, which makes a column piece. Its
        // blast meets only closed cells below, so just its own cell in the top row ends up empty.
        level.limitValue = 1;
        level.starScores = {10, 20, 30};
        layOut(picture, level);
        win();
        ASSERT_EQ(host.count("bonusAction"), 1) << c.name;
        ASSERT_TRUE(untilTheEnd(30.0)) << c.name << ": the win never came";
        // An empty cell is a hole, and a piece still marked activated is one that never went off.
        // Looking only at the top row is enough, as no other row holds pieces.
        int holes = 0, waiting = 0;
        for (int pos = 0; pos < 8; ++pos) {
            if (!piece(pos))
                ++holes;
            else if (piece(pos)->activated)
                ++waiting;
        }
        EXPECT_EQ(holes, 1) << c.name << ": the bonus piece went off, and nothing filled its cell";
        EXPECT_EQ(waiting, 0) << c.name;
        EXPECT_EQ(host.count("showFailWin"), 0) << c.name;
        EXPECT_NE(host.scene->getChildByName("mask"), nullptr) << c.name;
        board->removeFromParent();
        host.calls.clear();
    }
}

TEST_F(BoardWonTest, LimitRunningOutAsTheLastTargetFallsIsWonNotContinued) {
    // The limit is used up with a shot still on its way; the result comes a second later.
    struct Case {
        int enemiesLeftThen;
        int statusShown;
        const char* window;
    };
    const Case cases[] = {{0, STATUS_TARGETS_MET, "playBonusTimeAction"},
                          {1, STATUS_LIMIT_USED, "showContinuePlayWin"}};
    // Both cases latch STATUS_LIMIT_USED first. With the enemy gone a second later the status
    // turns to STATUS_TARGETS_MET and bonus time plays; with one enemy left it stays and the
    // continue window opens.
    for (const Case& c : cases) {
        testsupport::BoardLevel level;
        level.limitValue = 0;
        level.targetKinds = {1, 0, 0};
        level.starScores = {10, 20, 30};
        host.enemiesLeft[1] = 1;
        layOut(boards::kQuiet, level);
        ASSERT_TRUE(board->checkMapTarget());
        ASSERT_EQ(board->state().statusLatch, STATUS_LIMIT_USED);
        host.enemiesLeft[1] = c.enemiesLeftThen;  // the shot lands
        advanceSeconds(1.1);
        EXPECT_EQ(board->state().statusLatch, c.statusShown) << "enemies left " << c.enemiesLeftThen;
        EXPECT_EQ(host.count(c.window), 1) << "enemies left " << c.enemiesLeftThen;
        // The two results exclude each other, so a level offered for continuing must not play its
        // bonus time as well.
        EXPECT_EQ(host.count("showContinuePlayWin") + host.count("playBonusTimeAction"), 1);
        board->removeFromParent();
        host.calls.clear();
    }
}

TEST_F(BoardWonTest, ContinueTakenAfterTheTargetsWereMetLetsTheBattleLookAgain) {
    testsupport::BoardLevel level;
    level.limitValue = 0;
    level.targetKinds = {1, 0, 0};
    host.enemiesLeft[1] = 1;
    layOut(boards::kQuiet, level);
    ASSERT_TRUE(board->checkMapTarget());
    advanceSeconds(1.1);
    ASSERT_EQ(host.count("showContinuePlayWin"), 1);
    host.enemiesLeft[1] = 0;  // a shot lands while the window is open
    // The count is taken after the enemy has fallen and just before the limit is raised, so a rise
    // can come only from addLimitValue().
    const int changesBefore = host.boardChanges;
    board->addLimitValue(5);  // the continue window's answer
    EXPECT_GT(host.boardChanges, changesBefore) << "no move is needed for the targets to be looked at";
    EXPECT_TRUE(board->checkMapTarget()) << "what the battle's look finds";
    EXPECT_EQ(board->state().statusLatch, STATUS_TARGETS_MET);
}

TEST_F(BoardWonTest, StarsWaitForTheLastShotsToLandAndCountTheirPoints) {
    testsupport::BoardLevel level;
    level.limitValue = 0;
    level.starScores = {1000, 2000, 3000};
    layOut(boards::kQuiet, level);
    // A live shot holds back the result. Each addLiveBullet() needs its removeLiveBullet(), or the
    // loop would never end.
    board->addLiveBullet();  // a shot of the last blasts, on its way to an enemy
    win();
    advanceSeconds(1.0);
    EXPECT_EQ(host.count("showFailWin"), 0) << "no result while the shot flies";
    EXPECT_EQ(host.scene->getChildByName("mask"), nullptr);
    // The points must be added before the shot is taken off the count, because the stars are
    // reckoned once no shot is left. 1500 lies between 1000 and 2000, so it earns one star; with
    // no points the fail window would have come.
    board->addScore(1500);  // it hits
    board->removeLiveBullet();
    advanceSeconds(0.2);
    EXPECT_EQ(host.count("showFailWin"), 0) << "its points made the first star";
    EXPECT_NE(host.scene->getChildByName("mask"), nullptr);
    EXPECT_EQ(UserData::getInstance()->getMapStar(1), 1);
    EXPECT_FALSE(board->isScheduled(&Board::loop));
}

TEST_F(BoardWonTest, StarsByScoreAtTheBoundaries) {
    testsupport::BoardLevel level;
    level.starScores = {1000, 2000, 3000};
    layOut(boards::kQuiet, level, false);
    const std::pair<int, int> cases[] = {{0, 0},    {999, 0},  {1000, 1}, {1999, 1},
                                         {2000, 2}, {2999, 2}, {3000, 3}, {90000, 3}};
    for (const auto& [score, stars] : cases) {
        // Adding the difference brings the score exactly to the case's value, for example 1 to go
        // from 999 to 1000, where the first star starts.
        board->addScore(score - board->state().score);  // the cases go up
        EXPECT_EQ(board->getStar(), stars) << "score " << score;
    }
}

TEST_F(BoardWonTest, WinStoresTheStarsAndOnlyTheFirstWinGivesEnergyBack) {
    struct Case {
        int starsBefore, score, stars;
        std::vector<std::string> pictures;
        const char* award;
        int energyBack;
    };
    const std::string star = "pellmoorUI/images/PopVictory_img_star.png";
    const std::string grey = "pellmoorUI/images/PopVictory_img_starGrey.png";
    // In the last case 1200 points earn one star: the mask shows one, but the profile keeps its 3.
    // Energy comes back only where no star was stored before, and the award's number changes from
    // 1 to 2 for repeated wins.
    const Case cases[] = {
        {0, 1500, 1, {star, grey, grey}, "showFirstPassWin:1", 1},
        {1, 2500, 2, {star, star, grey}, "showFirstPassWin:2", 0},
        {3, 1200, 3, {star, grey, grey}, "showFirstPassWin:2", 0},
    };
    for (const Case& c : cases) {
        UserData* profile = UserData::getInstance();
        // The profile is shared by the cases, and the first one counts on finding no stars for
        // this map, so it must stay first: its win stores one.
        if (c.starsBefore > 0) profile->setMapStar(1, c.starsBefore);
        profile->setOldMapStar();
        // Read before the level is laid out, so the difference below covers the whole level, not
        // just the win.
        const int energy = profile->getAP();
        testsupport::BoardLevel level;
        level.limitValue = 0;
        level.starScores = {1000, 2000, 3000};
        layOut(boards::kQuiet, level);
        board->addScore(c.score);
        win();
        // With no limit left and no power pieces on the quiet board there is nothing to strike or
        // blast, so the sequence is over within the 1.05 s that win() waits.
        ASSERT_FALSE(board->isScheduled(&Board::loop)) << c.score;
        EXPECT_EQ(profile->getMapStar(1), c.stars) << "the best result is kept, score " << c.score;
        EXPECT_EQ(profile->getAP(), energy + c.energyBack) << c.score;
        EXPECT_EQ(starPictures(), c.pictures) << c.score;
        testsupport::tap(engine::Point(320.f, 568.f));
        EXPECT_EQ(host.count(c.award), 1) << c.score;
        EXPECT_EQ(host.scene->getChildByName("mask"), nullptr);
        board->removeFromParent();
        host.calls.clear();
    }
}

}  // namespace
