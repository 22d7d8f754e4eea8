// Clearing: covers taking hits, scores, targets, and the footprint of every power. The loop is
// not started, so nothing refills and the footprint stays visible.
#include <gtest/gtest.h>

#include "board/grid_fence.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "support/board_fixture.h"
#include "support/director_helpers.h"

using boards::onMetal;
using testsupport::BoardTest;

namespace {

// Each test lays out its own board, acts on cells through clear or a single hand-made loop tick,
// and then reads the result from the board's state, the picture or the recording host. Cells are
// numbered row by row, eight to a row, so cell 27 is row 3, column 3.
class BoardClearTest : public BoardTest {
protected:
    // Lays out the board, sets off the piece at pos with a power hit and returns the picture.
    std::string setOff(const std::string& text, int pos) {
        layOut(text, {}, false);
        cell(pos)->clear(0);
        return picture();
    }
};

// One layout and the picture it must leave: cells maps a cell number to the token put there in
// place of the metal block, and pos is the cell that is hit.
struct FootprintCase {
    const char* name;
    std::map<int, std::string> cells;
    int pos;
    // Rows run from row 0 (cells 0 to 7) down to row 7; a dot is an empty cell and a 6 an
    // untouched metal block.
    std::vector<const char*> rows;
};

TEST_F(BoardClearTest, PowerFootprints) {
    // The special cases pin down where a power's walk ends. From 28 leftwards it clears 27, 26 and
    // the flame block at 25, then stops, so 24 keeps its 6. Ice does not stop it: cell 30 drops
    // from two layers to one and keeps its piece, yet 31 beyond it is cleared. At corner 0 the 3 x
    // 3 is cut to the four cells on the board. The row from 27 meets a column piece at 30, so
    // column 6 empties too.
    const FootprintCase cases[] = {
        {"row",
         {{27, "1r"}},
         27,
         {"6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", ". . . . . . . .", "6 6 6 6 6 6 6 6",
          "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6"}},
        {"row stopped after a flame block",
         {{28, "1r"}, {25, "7"}},
         28,
         {"6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 . . . . . . .", "6 6 6 6 6 6 6 6",
          "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6"}},
        {"row over two ice layers",
         {{27, "1r"}, {30, "2i2"}},
         27,
         {"6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", ". . . . . . 2i1 .", "6 6 6 6 6 6 6 6",
          "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6"}},
        {"column",
         {{27, "1c"}},
         27,
         {"6 6 6 . 6 6 6 6", "6 6 6 . 6 6 6 6", "6 6 6 . 6 6 6 6", "6 6 6 . 6 6 6 6", "6 6 6 . 6 6 6 6",
          "6 6 6 . 6 6 6 6", "6 6 6 . 6 6 6 6", "6 6 6 . 6 6 6 6"}},
        {"row and column",
         {{9, "1x"}},
         9,
         {"6 . 6 6 6 6 6 6", ". . . . . . . .", "6 . 6 6 6 6 6 6", "6 . 6 6 6 6 6 6", "6 . 6 6 6 6 6 6",
          "6 . 6 6 6 6 6 6", "6 . 6 6 6 6 6 6", "6 . 6 6 6 6 6 6"}},
        {"3 x 3 in a corner",
         {{0, "1b"}},
         0,
         {". . 6 6 6 6 6 6", ". . 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6",
          "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6"}},
        {"3 x 3",
         {{27, "1b"}},
         27,
         {"6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 . . . 6 6 6", "6 6 . . . 6 6 6", "6 6 . . . 6 6 6",
          "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6"}},
        {"5 x 5",
         {{27, "1B"}},
         27,
         {"6 6 6 6 6 6 6 6", "6 . . . . . 6 6", "6 . . . . . 6 6", "6 . . . . . 6 6", "6 . . . . . 6 6",
          "6 . . . . . 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6"}},
        {"5 x 5 spares a neighbouring 5 x 5",
         {{27, "1B"}, {28, "2B"}},
         27,
         {"6 6 6 6 6 6 6 6", "6 . . . . . 6 6", "6 . . . . . 6 6", "6 . . . 2B . 6 6", "6 . . . . . 6 6",
          "6 . . . . . 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6"}},
        {"triple rows",
         {{27, "1R"}},
         27,
         {"6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
          "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6", "6 6 6 6 6 6 6 6"}},
        {"triple columns",
         {{27, "1C"}},
         27,
         {"6 6 . . . 6 6 6", "6 6 . . . 6 6 6", "6 6 . . . 6 6 6", "6 6 . . . 6 6 6", "6 6 . . . 6 6 6",
          "6 6 . . . 6 6 6", "6 6 . . . 6 6 6", "6 6 . . . 6 6 6"}},
        {"a row sets off a column it meets",
         {{27, "1r"}, {30, "2c"}},
         27,
         {"6 6 6 6 6 6 . 6", "6 6 6 6 6 6 . 6", "6 6 6 6 6 6 . 6", ". . . . . . . .", "6 6 6 6 6 6 . 6",
          "6 6 6 6 6 6 . 6", "6 6 6 6 6 6 . 6", "6 6 6 6 6 6 . 6"}},
    };
    for (const FootprintCase& c : cases) {
        std::string expected;
        // The expected text is built through the rows helper, one row at a time, so that it can be
        // compared with picture() as a whole string.
        for (const char* row : c.rows) expected += testsupport::rows({row});
        EXPECT_EQ(setOff(onMetal(c.cells), c.pos), expected) << c.name;
        // This comes after the comparison, since setOff reads the picture from the board that is
        // detached here.
        board->removeFromParent();
    }
}

// A triple-row or triple-column piece matched in a line of four leaves the special piece made in
// its cell: its walks start from its cell but do not clear the cell again.
TEST_F(BoardClearTest, ATriplePieceMatchedInAFourLeavesTheNewSpecialInItsCell) {
    // The special made runs across the triple piece's own direction. 2R empties rows 2 to 4, so
    // row 3 keeps just the new 2c; 2C empties columns 2 to 4, so the blocks at columns 0, 1 and 5
    // to 7 stay around the new 2r.
    struct Case {
        const char* token;
        MapItemBuff made;
        const char* row3;  // the piece's row afterwards
    };
    for (const Case c :
         {Case{"2R", BUFF_COLUMN, ". . . 2c . . . ."}, Case{"2C", BUFF_ROW, "6 6 . 2r . 6 6 6"}}) {
        layOut(onMetal({{27, c.token}}), {}, false);
        // The power to be created has to be set before the clear, because the clear is what puts
        // the new special into the cell.
        cell(27)->setCreateBuff(c.made);
        ASSERT_TRUE(cell(27)->clear(4)) << c.token;
        // An empty cell here would mean that the triple walk had come back over its starting cell
        // and hit the piece just made there.
        ASSERT_NE(piece(27), nullptr) << c.token << ": the new special piece went off at once";
        EXPECT_EQ(piece(27)->getBuff(), c.made) << c.token;
        EXPECT_EQ(rowOf(3), c.row3) << c.token;
        board->removeFromParent();
    }
}

TEST_F(BoardClearTest, PowersHitTheFencesTheyPass) {
    // The 3 x 3 around 27 covers rows 2 to 4 and columns 2 to 4, so it reaches the row piece at 20
    // and sets it off. The fences at 27 and 28 are edges of the centre cell; the one left of 18
    // lies on the outer edge of the square, where the row's walk crosses it.
    layOut(onMetal({{27, "1b"}, {20, "2r"}}) + "top 27 2\nleft 28 1\nleft 18 3\n", {}, false);
    cell(27)->clear(0);
    EXPECT_EQ(board->state().topFences[27]->getCnt(), 1) << "a 3 x 3 hits each of its own fences once";
    EXPECT_EQ(board->state().leftFences[28]->getCnt(), 0);
    // 20's row power went off with the 3 x 3: walking left it cleared 19, 18 (hitting 18's left
    // fence, the far side) and on.
    EXPECT_EQ(board->state().leftFences[18]->getCnt(), 2);
    // The fence left of 18 still has two layers, but it does not hold the row power back: 17 and
    // 16 behind it are empty as well.
    EXPECT_EQ(rowOf(2), ". . . . . . . .");
}

TEST_F(BoardClearTest, ScoresOfPowersGroupsAndCovers) {
    // The covered pieces and the poison piece sit in row 1, out of reach of the row power in row
    // 3, so the first clear scores just for its own row.
    layOut(onMetal({{27, "1r"}, {9, "2i2"}, {10, "3h1"}, {11, "4f1"}, {12, "10"}}), {}, false);
    cell(27)->clear(0);
    EXPECT_EQ(board->state().score, 8 * 60) << "the row piece and seven blocks, 60 each";
    // The differences below are running totals from this point: 100 for ice, 100 more for the
    // chain, 60 for the fog and 20 for the poison piece, 280 in the end.
    const int before = board->state().score;
    cell(9)->clear(0);
    EXPECT_EQ(board->state().score - before, 100) << "an ice layer";
    cell(10)->clear(0);
    EXPECT_EQ(board->state().score - before, 200) << "a chain layer";
    EXPECT_NE(piece(10), nullptr) << "the chain took the hit";
    cell(11)->clear(0);
    EXPECT_EQ(board->state().score - before, 260) << "the last fog layer";
    EXPECT_EQ(board->state().fogCellsLeft, 0);
    EXPECT_TRUE(cell(11)->getView());
    cell(12)->clear(0);
    EXPECT_EQ(board->state().score - before, 280) << "a poison piece";
    EXPECT_EQ(board->state().pitchRemoved, 1);
    EXPECT_EQ(host.lastScore, board->state().score) << "the battle scene is told the total";
}

TEST_F(BoardClearTest, MatchGroupsScoreTwentyTimesTheirComboAndTouchNeighbours) {
    // Two groups: 0-1-2 (combo 1) and 61-62-63 (combo 2); 3 has two ice layers and 4 fog, 10 a crate.
    layOut(onMetal({{0, "1"},
                    {1, "1"},
                    {2, "1"},
                    {3, "5i2"},
                    {8, "3f2"},
                    {10, "8*2"},
                    {61, "2"},
                    {62, "2"},
                    {63, "2"}}),
           {}, false);
    // The loop is not running by itself, so this single call is the one tick in which both groups
    // are matched and their neighbours hit.
    board->loop(0.05f);
    // The groups scored with combos 1 and 2, which leaves the counter one past the last group.
    EXPECT_EQ(board->state().comboCount, 3);
    // Group 1: 3 x 20; its neighbours: ice -1 (100), fog -1 (no points until the last layer), the
    // crate loses a layer (crates score nothing) and a block goes (60). Group 2: 3 x 40 and four
    // neighbouring blocks.
    EXPECT_EQ(cell(3)->ice, 1);
    EXPECT_EQ(cell(8)->fog, 1);
    EXPECT_EQ(dynamic_cast<MapItem_8*>(piece(10))->getCnt(), 1);
    EXPECT_EQ(piece(9), nullptr) << "a metal block next to the line is cleared";
    // In numbers: 60 + 100 + 60 + 120 + 240 = 580. The fog layer and the crate layer add nothing
    // to the sum.
    const int expected = 3 * 20 + 100 + 60 /* block 9 */ + 3 * 2 * 20 + 4 * 60 /* blocks 53 54 55 60 */;
    EXPECT_EQ(board->state().score, expected);
    EXPECT_EQ(board->state().clearedCount, 6 + 6);
    // Ice is hit only once per tick, however many hits reach it.
    cell(3)->clear(0);
    // The match already took this tick's layer, from 2 to 1, so the extra clear changes nothing.
    EXPECT_EQ(cell(3)->ice, 1);
    // A new tick lets the ice take a hit again; without it the next clear would leave the layer at
    // 1, like the one before.
    board->loop(0.05f);
    cell(3)->clear(0);
    EXPECT_EQ(cell(3)->ice, 0);
}

TEST_F(BoardClearTest, ChainedPieceMatchedKeepsItsPieceAndLosesALayer) {
    layOut(onMetal({{0, "1"}, {1, "1h2"}, {2, "1"}}), {}, false);
    MapItem* chained = piece(1);
    board->loop(0.05f);
    // Comparing with the pointer kept from before the tick shows that it is the very same piece,
    // not a new one of the same kind. The chain pays for the match with one layer while both ends
    // of the line go.
    EXPECT_EQ(piece(1), chained);
    EXPECT_EQ(cell(1)->chain, 1);
    EXPECT_EQ(piece(0), nullptr);
    EXPECT_EQ(piece(2), nullptr);
}

TEST_F(BoardClearTest, TargetsCountClearedPiecesOfTheirKind) {
    testsupport::BoardLevel level;
    level.targetKinds = {5, 5, 0};
    // A target value packs the piece kind and the number wanted as kind x 10000 + number: 30002 is
    // two pieces of kind 3, 30009 is nine. Both targets ask for kind 3, so the test can tell which
    // of them is counted down. The third piece is surplus to the first target and is not passed on
    // to the second.
    level.targetValues = {3 * 10000 + 2, 3 * 10000 + 9, 0};
    layOut(onMetal({{0, "3"}, {1, "3"}, {2, "3"}}), level, false);
    board->loop(0.05f);
    EXPECT_EQ(board->state().targetCounts[0], 0) << "three cleared, the count stops at 0";
    EXPECT_EQ(board->state().targetCounts[1], 9) << "only the first matching target counts";
    EXPECT_TRUE(board->isTarget1Done());
    EXPECT_FALSE(board->isTarget2Done());
}

TEST_F(BoardClearTest, PlusFiveAndPlusTenAddToTheLimitUntilTheLevelEnds) {
    layOut(onMetal({{0, "1p"}, {1, "1P"}, {2, "1p"}}), {}, false);
    cell(0)->clear(0);
    // The limit was 30 before this clear; the next piece adds 10 to make 45.
    EXPECT_EQ(board->state().limitValue, 35);
    cell(1)->clear(0);
    EXPECT_EQ(board->state().limitValue, 45);
    board->showGameOver(STATUS_LIMIT_USED);  // the level has ended
    ASSERT_TRUE(board->state().ended);
    // The piece is cleared after the end, when its five would have made the limit 50.
    cell(2)->clear(0);
    EXPECT_EQ(board->state().limitValue, 45);
}

TEST_F(BoardClearTest, ClearedPiecesFireTheirProjectiles) {
    layOut(
        onMetal(
            {{56, "1"}, {57, "2r"}, {58, "3c"}, {59, "4b"}, {60, "5B"}, {61, "1R"}, {62, "2C"}, {63, "3x"}}),
        {}, false);
    // An equal base of 10 makes the attacks comparable whatever the kind of piece; the row piece's
    // 12 below is that base plus a fifth.
    for (int pos = 56; pos <= 63; ++pos) piece(pos)->setBaseAtk(10);
    // State 1 lets a plain piece fire. This has to come before the row goes off, since the row's
    // hit with state 0 would take the piece at 56 without a shot.
    cell(56)->clear(1);
    cell(57)->clear(0);  // the row power clears 56.. and 58.. too; shots follow in clearing order
    ASSERT_GE(host.shots.size(), 2u);
    EXPECT_EQ(host.shots[0].kind, ShotKind::Straight);
    EXPECT_EQ(host.shots[0].colour, 1);
    EXPECT_EQ(host.shots[0].cell, 56);
    EXPECT_EQ(host.shots[0].attack, 10);
    EXPECT_EQ(host.shots[1].kind, ShotKind::Row);
    EXPECT_EQ(host.shots[1].attack, 12);
    EXPECT_EQ(host.shots[1].repeats, 1);
    EXPECT_FLOAT_EQ(host.shots[1].start.x, 320.f);
    // The rest went off through the row: column, 3 x 3, 5 x 5, triple row, triple column, cross.
    std::vector<ShotKind> kinds;
    // Comparing the whole list of kinds checks the order and also catches a missing or surplus
    // shot.
    for (const BoardShot& shot : host.shots) kinds.push_back(shot.kind);
    const std::vector<ShotKind> expected = {ShotKind::Straight, ShotKind::Row,      ShotKind::Piercing,
                                            ShotKind::Range,    ShotKind::BigRange, ShotKind::Row,
                                            ShotKind::Range};
    EXPECT_EQ(kinds, expected)
        << "a cross fires nothing; a hit with state 0 makes a plain piece fire nothing";
    EXPECT_EQ(host.shots[2].start.y, 568.f);
    EXPECT_EQ(host.shots[4].repeats, 2);
    // Repeats tell shots of the same kind apart: a triple row is a Row shot with 3 repeats where a
    // plain row has 1, and a triple column is a Range shot with 3.
    EXPECT_EQ(host.shots[5].repeats, 3);
    EXPECT_EQ(host.shots[6].repeats, 3);
}

TEST_F(BoardClearTest, ScorePopUpShowsTheTickTotalOverTheCell) {
    layOut(boards::kQuiet, {}, false);
    // addScore just collects points in the cell; the tick turns the total into a pop-up and sets
    // it back to 0.
    cell(27)->addScore(120);
    board->loop(0.05f);
    engine::Node* popup = board->state().effectLayer->getChildByName("score");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(cell(27)->scoreTotal, 0);
    EXPECT_EQ(popup->getPosition(), cell(27)->getPosition() + engine::Vec2(-36.f, 16.f));
    ASSERT_EQ(popup->getChildrenCount(), 3u);
    // Digits are 12 wide in the picture, so digit d starts at 12 x d: 1, 2 and 0 give 12, 24 and
    // 0.
    const float digitX[] = {12.f, 24.f, 0.f};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* digit = dynamic_cast<BoardSprite*>(popup->getChildren()[i]);
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->getPicture(), "res/num.png");
        EXPECT_FLOAT_EQ(digit->getTextureRect().origin.x, digitX[i]);
        // Three digits 12 apart stand at -12, 0 and 12 around the pop-up's own position.
        EXPECT_FLOAT_EQ(digit->getPositionX(), -12.f + 12.f * static_cast<float>(i)) << "centred";
    }
    testsupport::advanceSeconds(0.5);
    // Half a second in, the pop-up has risen by 20, from 16 above the cell to 36; by 1.1 seconds
    // it has been removed.
    EXPECT_FLOAT_EQ(popup->getPositionY(), cell(27)->getPositionY() + 36.f);
    testsupport::advanceSeconds(0.6);
    EXPECT_EQ(board->state().effectLayer->getChildByName("score"), nullptr);
}

}  // namespace
