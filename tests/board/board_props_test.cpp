// Boosters: the line, colour and attack-up boosters that act at once, the shield and swap modes
// that wait for taps, the arrow that carries a booster to its piece, and when boosters are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/game_custom_event.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "support/board_fixture.h"
#include "support/director_helpers.h"

using boards::onMetal;
using boards::quietWith;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;
using testsupport::BoardTest;

namespace {

// Both helpers walk the 64 cells through piece(), which is null for a cell without a piece, so
// empty cells are skipped. The tests compare their results before and after a booster.
class BoardPropsTest : public BoardTest {
protected:
    // Cells whose piece has the given power.
    std::vector<int> cellsWith(MapItemBuff b) const {
        std::vector<int> cells;
        for (int pos = 0; pos < 64; ++pos)
            if (piece(pos) && piece(pos)->getBuff() == b) cells.push_back(pos);
        return cells;
    }
    // The pieces now on the board, held so that a new piece cannot take a cleared one's address.
    std::set<engine::RefPtr<MapItem>> piecesNow() const {
        std::set<engine::RefPtr<MapItem>> pieces;
        for (int pos = 0; pos < 64; ++pos)
            if (piece(pos)) pieces.insert(engine::RefPtr<MapItem>(piece(pos)));
        return pieces;
    }
};

// --- Boosters that act at once --------------------------------------------------------------------

TEST_F(BoardPropsTest, LineBoosterGivesAColumnAndARowPieceOrARowPieceToTheOnlyPlainPiece) {
    // rows and columns are totals after the booster, so they include a line piece that the board
    // began with. With onlyPlain at -1 the counts alone are checked, and the cells that received
    // the powers are left open.
    struct Case {
        const char* name;
        std::string board;
        std::size_t rows, columns;
        int onlyPlain;  // the cell of the only plain piece, or -1
    };
    const Case cases[] = {
        {"many plain pieces", boards::kQuiet, 1, 1, -1},
        {"one plain piece among specials and obstacles", onMetal({{27, "2"}, {28, "3r"}, {29, "4i1"}}), 2, 0,
         27},
    };
    for (const Case& c : cases) {
        layOut(c.board);
        const std::size_t rowsBefore = cellsWith(BUFF_ROW).size();
        board->setUsePropsPos(engine::Point(100.f, 60.f));
        ASSERT_TRUE(board->usePropsBuffLine()) << c.name;
        EXPECT_TRUE(board->isOpLocked()) << c.name << ": held while the arrows fly";
        EXPECT_EQ(cellsWith(BUFF_ROW).size(), rowsBefore) << c.name << ": nothing before the arrows land";
        // An arrow's flight takes 0.2 s, so 0.22 s is just enough for the powers to be in place
        // and the lock to be gone.
        advanceSeconds(0.22);
        EXPECT_EQ(cellsWith(BUFF_ROW).size(), c.rows) << c.name;
        EXPECT_EQ(cellsWith(BUFF_COLUMN).size(), c.columns) << c.name;
        EXPECT_FALSE(board->isOpLocked()) << c.name;
        // One hit sound for each new line piece. The first case gives 1 + 1 - 0 = 2; in the second
        // the row piece already present is taken off, 2 + 0 - 1 = 1.
        EXPECT_EQ(soundsPlayed(39), static_cast<int>(c.rows + c.columns - rowsBefore)) << c.name;
        EXPECT_EQ(board->getPropsStatus(), 0) << c.name;
        if (c.onlyPlain >= 0) {
            EXPECT_EQ(piece(c.onlyPlain)->getBuff(), BUFF_ROW) << c.name;
        }
        // The next case lays out a new board, so the old one leaves the scene and the sound count
        // starts again from zero; otherwise the second case would count the first one's hits too.
        board->removeFromParent();
        clearSounds();
    }
}

TEST_F(BoardPropsTest, LineAndColourBoostersWithoutAPlainPieceAreRefusedAndChangeNothing) {
    // Specials, obstacles, and plain pieces that cannot move (iced, chained, fogged).
    layOut(onMetal({{20, "1r"}, {21, "2b"}, {22, "3i1"}, {23, "4h1"}, {24, "5f1"}, {25, "9"}}));
    const std::string before = picture();
    EXPECT_FALSE(board->usePropsBuffLine());
    EXPECT_FALSE(board->usePropsBuffColor());
    // Longer than the 0.2 s flight, so an arrow sent in spite of the refusal would have landed and
    // changed the picture by now.
    advanceSeconds(0.3);
    EXPECT_EQ(picture(), before);
    EXPECT_FALSE(board->isOpLocked());
    EXPECT_EQ(board->state().effectLayer->getChildByName("arrow"), nullptr);
}

TEST_F(BoardPropsTest, ArrowFliesFromTheButtonToThePieceThenHits) {
    layOut(onMetal({{27, "2"}}));
    board->setUsePropsPos(engine::Point(320.f, 60.f));
    EXPECT_EQ(board->state().propsPos, engine::Point(320.f, 60.f)) << "the board stands at the scene's origin";
    ASSERT_TRUE(board->usePropsBuffColor());
    auto* arrow = dynamic_cast<BoardSprite*>(board->state().effectLayer->getChildByName("arrow"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPicture(), "res/arrow.png");
    EXPECT_EQ(arrow->getPosition(), engine::Point(320.f, 60.f));
    EXPECT_FLOAT_EQ(arrow->getRotation(),
                    Board::getAngle(engine::Point(320.f, 60.f), cell(27)->getPosition()));
    // Frames run at 60 a second: 6 frames are 0.1 s, half the flight. The 7 more below make 13,
    // about 0.217 s, just past the landing at 0.2 s.
    advanceFrames(6);
    EXPECT_NEAR(arrow->getPositionY(), (60.f + cell(27)->getPositionY()) / 2.f, 1.f) << "half-way at 0.1 s";
    EXPECT_EQ(piece(27)->getBuff(), BUFF_NONE);
    advanceFrames(7);
    EXPECT_EQ(board->state().effectLayer->getChildByName("arrow"), nullptr);
    EXPECT_EQ(piece(27)->getBuff(), BUFF_COLOR);
    EXPECT_EQ(soundsPlayed(39), 1);
    engine::Node* hit = board->state().effectLayer->getChildByName("res/arrow_hit.plist");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getPosition(), cell(27)->getPosition());
    advanceSeconds(0.5);
    EXPECT_EQ(board->state().effectLayer->getChildByName("res/arrow_hit.plist"), nullptr) << "played once";
}

TEST_F(BoardPropsTest, AttackUpReachesEveryPieceAndThoseEnteringInTheNextTwoClearingTurns) {
    layOut(boards::kQuiet);
    ASSERT_TRUE(board->usePropsBuffAttackUp());
    EXPECT_EQ(soundsPlayed(38), 1);
    EXPECT_EQ(board->state().attackUpTurns, 2);
    for (int pos = 0; pos < 64; ++pos) {
        ASSERT_EQ(piece(pos)->buffTurns[BUFFS_ATTACK_UP], 2) << pos;
        ASSERT_NE(piece(pos)->getChildByName("up"), nullptr) << pos;
    }
    // Each turn clears something; the pieces that entered during it are the new ones.
    const auto clearingTurn = [this](bool swap) {
        // The set holds references until the turn has settled, so a piece missing from it is new.
        // The returned pointers hold none, so use them before the next turn, which may clear those
        // pieces.
        const std::set<engine::RefPtr<MapItem>> before = piecesNow();
        if (swap) {
            board->swapItem(9, 1, false);
        } else {
            cell(63)->clear(0);
        }
        EXPECT_TRUE(settle());
        std::vector<MapItem*> entered;
        for (int pos = 0; pos < 64; ++pos)
            if (piece(pos) && !before.count(engine::RefPtr<MapItem>(piece(pos))))
                entered.push_back(piece(pos));
        return entered;
    };
    for (MapItem* p : clearingTurn(true)) {
        EXPECT_EQ(p->buffTurns[BUFFS_ATTACK_UP], 1) << "entered in the first turn, one turn spent";
        if (p->getBuff() == BUFF_NONE) {
            EXPECT_EQ(p->getAtk(), p->getBaseAtk() + p->getBaseAtk() / 2) << "base + 50 %";
        }
    }
    // The board's count and the count on new pieces run down together: 2 at the start, 1 after the
    // first turn, 0 after the second. A piece that enters takes what is left and spends the
    // current turn, so first-turn arrivals end at 1 and second-turn arrivals at 0.
    EXPECT_EQ(board->state().attackUpTurns, 1);
    const std::vector<MapItem*> second = clearingTurn(false);
    // Without this check a loop over an empty list would pass and prove nothing.
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(board->state().attackUpTurns, 0);
    for (MapItem* p : second) EXPECT_EQ(p->buffTurns[BUFFS_ATTACK_UP], 0) << "its one turn is over";
    const std::vector<MapItem*> third = clearingTurn(false);
    ASSERT_FALSE(third.empty());
    for (MapItem* p : third) {
        EXPECT_EQ(p->buffTurns[BUFFS_ATTACK_UP], 0) << "entered after the two turns";
        EXPECT_EQ(p->getChildByName("up"), nullptr);
    }
}

// --- Board modes ----------------------------------------------------------------------------------

TEST_F(BoardPropsTest, ShieldModeShieldsTheTappedPieceOrSpendsItselfOnItsCovers) {
    layOut(quietWith({{20, "1i2h1"}, {21, "6"}}));
    ASSERT_TRUE(board->usePropsBuffShield());
    EXPECT_EQ(board->getPropsStatus(), 2);
    // A tap on an unsuitable cell leaves the mode armed at 2, so the booster is not lost and the
    // next tap can still use it.
    tapCell(21);
    EXPECT_EQ(board->getPropsStatus(), 2) << "a metal block is not a living piece";
    tapCell(20);
    EXPECT_EQ(cell(20)->ice, 0);
    EXPECT_EQ(cell(20)->chain, 0);
    EXPECT_FALSE(piece(20)->getShield()) << "the shield went on the covers";
    // shieldsGiven counts boosters spent in this mode, not pieces shielded: it goes up here
    // although piece 20 has no shield.
    EXPECT_EQ(board->state().shieldsGiven, 1);
    EXPECT_EQ(board->getPropsStatus(), 0);
    EXPECT_EQ(host.count("afterUseProps"), 1);
    ASSERT_TRUE(board->usePropsBuffShield());
    tapCell(27);
    EXPECT_TRUE(piece(27)->getShield());
    EXPECT_EQ(piece(27)->buffTurns[BUFFS_SHIELD], 2);
    EXPECT_NE(piece(27)->getChildByName("shield"), nullptr);
    EXPECT_EQ(board->state().shieldsGiven, 2);
    EXPECT_EQ(host.count("afterUseProps"), 2);
    tapCell(28);
    EXPECT_FALSE(piece(28)->getShield()) << "the mode was used up";
}

TEST_F(BoardPropsTest, SwapModeExchangesOppositeCornersOnACurveAndNothingSwingsBack) {
    layOut(boards::kQuiet);
    MapItem* first = piece(0);
    MapItem* second = piece(63);
    int moved = 0;  // what the tutorial hears
    // The listener is registered under this and captures moved by reference, so it has to be
    // removed before the test returns and moved is gone.
    GameCustomEvent::getInstance()->addEventListener(this, "MapBoardItemMoved",
                                                     [&moved](const GameEvent&) { ++moved; });
    ASSERT_TRUE(board->usePropsSwap());
    EXPECT_EQ(board->getPropsStatus(), 1);
    tapCell(5);
    EXPECT_EQ(board->state().selectedGrid, cell(5));
    tapCell(5);
    EXPECT_EQ(board->state().selectedGrid, nullptr) << "tapping the selected cell again deselects it";
    EXPECT_EQ(board->getPropsStatus(), 1);
    tapCell(0);
    tapCell(63);
    EXPECT_EQ(board->getPropsStatus(), 0);
    EXPECT_EQ(host.count("afterUseProps"), 1);
    advanceFrames(3);
    // On the way the pieces are well off the straight line between the corners.
    const engine::Vec2 a = cell(0)->getPosition(), b = cell(63)->getPosition();
    // The size of the cross product divided by the length of along is the distance from the
    // straight line. With along (10, 0) and off (5, 3) it is |5 * 0 - 3 * 10| / 10 = 3, however
    // far along the way the piece is.
    const engine::Vec2 off = first->getPosition() - a, along = b - a;
    EXPECT_GT(std::fabs(off.x * along.y - off.y * along.x) / along.length(), 50.f);
    EXPECT_EQ(moved, 0) << "not before the pieces have moved";
    // 16 frames in all, about 0.27 s, by which time both pieces have landed.
    advanceFrames(13);
    EXPECT_EQ(piece(0), second);
    EXPECT_EQ(piece(63), first);
    EXPECT_EQ(first->grid, cell(63));
    EXPECT_EQ(moved, 1) << "once both pieces have arrived";
    GameCustomEvent::getInstance()->removeEventListener(this, "MapBoardItemMoved");
    EXPECT_FALSE(board->isOpLocked()) << "a booster swap holds no turn lock";
    // The corners are checked again after settling, since a swing back would come later than the
    // arrival.
    ASSERT_TRUE(settle());
    EXPECT_EQ(piece(0), second) << "never swings back";
    EXPECT_EQ(piece(63), first);
    EXPECT_EQ(board->state().limitValue, 30) << "no move used";
    EXPECT_FALSE(board->state().moveSpent);
    // With no swapped cell on record, the match scan will not treat either corner as the moved
    // cell when it places a new power.
    EXPECT_EQ(board->state().swappedA, board::kNoCell);
}

TEST_F(BoardPropsTest, SwapBoosterStartsNoCombinationAndItsLinesAreFoundByTheLoop) {
    // A colour piece swapped onto a plain piece would start a combination in a normal swap.
    layOut(quietWith({{27, "2o"}, {0, "1"}}));
    ASSERT_TRUE(board->usePropsSwap());
    tapCell(27);
    tapCell(10);  // a 3, far away
    // Long enough for the swap to finish. The power is then found intact at cell 10, so it moved
    // with its piece and was not set off.
    advanceSeconds(0.3);
    EXPECT_EQ(piece(10)->getBuff(), BUFF_COLOR);
    EXPECT_FALSE(board->isLoopLocked()) << "no banner";
    EXPECT_EQ(board->state().effectLayer->getChildByName("banner"), nullptr);
    board->removeFromParent();
    // Now a swap that makes the line 0-1-2 of piece 1: 9 (a 1) up to 1 (a 2).
    layOut(boards::kQuiet);
    // Cells 9 and 1 are neighbours, yet the armed mode makes this a booster swap: the line is
    // cleared and limitValue stays at 30.
    ASSERT_TRUE(board->usePropsSwap());
    tapCell(9);
    tapCell(1);
    ASSERT_TRUE(settle());
    EXPECT_GT(board->state().clearedCount, 0) << "the loop found the line";
    EXPECT_EQ(board->state().limitValue, 30);
}

TEST_F(BoardPropsTest, BoostersAreRefusedWhileTheBoardIsLockedOrAModeIsArmed) {
    layOut(boards::kQuiet);
    board->setOpLock();
    EXPECT_FALSE(board->initUseProps());
    EXPECT_FALSE(board->usePropsBuffLine());
    EXPECT_FALSE(board->usePropsBuffColor());
    EXPECT_FALSE(board->usePropsBuffShield());
    EXPECT_FALSE(board->usePropsSwap());
    EXPECT_FALSE(board->usePropsBuffAttackUp());
    EXPECT_EQ(board->state().attackUpTurns, 0);
    // The lock comes off first, so that the refusals below can come from the armed mode alone.
    board->unsetOpLock();
    tapCell(20);
    ASSERT_EQ(board->state().selectedGrid, cell(20));
    ASSERT_TRUE(board->usePropsSwap());
    EXPECT_EQ(board->state().selectedGrid, nullptr) << "a booster deselects the tapped cell";
    EXPECT_FALSE(board->usePropsBuffShield());
    EXPECT_FALSE(board->usePropsBuffAttackUp());
    // An accepted shield would have set 2; 1 shows that the swap mode is still the armed one.
    EXPECT_EQ(board->getPropsStatus(), 1);
}

}  // namespace
