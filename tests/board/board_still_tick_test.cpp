// A tick on a still board skips its walks until something on the board changes: whatever
// changes a cell, a piece, a cover or a fence between two ticks must be seen by the next one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/board.h"
#include "board/grid_fence.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "support/board_fixture.h"

using testsupport::BoardTest;

namespace {

using boards::quietWith;

struct StillCase {
    const char* name;
    std::string picture;
    std::function<void(BoardTest&, Board&)> change;
    std::function<bool(Board&)> seen;  // what the next tick has done about it
};

class BoardStillTickTest : public BoardTest {};

TEST_F(BoardStillTickTest, AChangeBetweenTwoStillTicksIsSeenByTheNext) {
    auto cellOf = [](Board& b, int pos) { return b.getGridByPos(pos); };
    int clearedBefore = 0;  // the board's clear count when the board stood still
    const StillCase cases[] = {
        {"a piece recoloured into a line", boards::kQuiet,
         [](BoardTest&, Board& b) { b.getGridByPos(1)->getItem()->setItemId(1); },
         [&clearedBefore](Board& b) { return b.state().clearedCount > clearedBefore; }},
        {"a piece taken away", boards::kQuiet, [](BoardTest&, Board& b) { b.getGridByPos(20)->removeItem(); },
         [cellOf](Board& b) { return cellOf(b, 20)->isReserved(); }},  // the piece below rises
        {"the ice on the middle of a line broken",
         quietWith({{33, "1i1"}, {34, "1"}}),  // the swap of 1 and 9 is still a move
         [](BoardTest&, Board& b) { b.getGridByPos(33)->subIce(1); },
         [&clearedBefore](Board& b) { return b.state().clearedCount > clearedBefore; }},
        {"the fence under an empty cell knocked down", quietWith({{7, "."}}) + "top 15 1\n",
         [](BoardTest&, Board& b) { b.state().topFences[15]->subIt(); },
         [cellOf](Board& b) { return cellOf(b, 7)->occupied; }},
        {"a colour piece's power taken away beside a pair", quietWith({{1, "1o"}}),
         [](BoardTest&, Board& b) { b.getGridByPos(1)->getItem()->setBuff(BUFF_NONE); },
         [&clearedBefore](Board& b) { return b.state().clearedCount > clearedBefore; }},
    };
    for (const StillCase& c : cases) {
        layOut(c.picture);
        ASSERT_TRUE(settle()) << c.name;
        ASSERT_EQ(picture(), c.picture.substr(0, picture().size())) << c.name << ": laid out as drawn";
        clearedBefore = board->state().clearedCount;
        // Still: ticks find nothing to do.
        for (int i = 0; i < 3; ++i) board->loop(0.05f);
        ASSERT_FALSE(c.seen(*board)) << c.name << ": nothing happens on the still board";
        ASSERT_TRUE(isStill()) << c.name;
        c.change(*this, *board);
        board->loop(0.05f);
        EXPECT_TRUE(c.seen(*board)) << c.name << ": the next tick acts on the change";
        EXPECT_TRUE(board->state().piecesMoving) << c.name;
        board->removeFromParent();
    }
}

TEST_F(BoardStillTickTest, ACellAGranaryLeavesIsFilledOnceTheGranaryHasShrunk) {
    // While the granary shrinks its cell waits with nothing in it; ticks meanwhile find nothing
    // to do, and the cell's freeing is the only change that ends the wait.
    layOut(quietWith({{27, "9"}}));
    ASSERT_TRUE(settle());
    for (int hit = 0; hit < 3; ++hit) cell(27)->clear(0);
    ASSERT_TRUE(cell(27)->isReserved());
    ASSERT_TRUE(settle(5.0)) << picture();
    ASSERT_NE(piece(27), nullptr) << "the piece below rose into the cell";
    EXPECT_NE(piece(27)->getItemId(), 9);
    EXPECT_EQ(board->state().granaryCount, 0);
}

}  // namespace
