// Touches and swaps: drag and tap-tap, the hit test and the corner rule, the swap's timing and
// sound, charging a move, the swing-back of a fruitless swap, touches refused while a cascade is
// under way, and the tutorial restriction.
#include <gtest/gtest.h>

#include <functional>

#include "base/game_custom_event.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "support/board_fixture.h"
#include "support/director_helpers.h"

using testsupport::advanceFrames;
using testsupport::BoardTest;
using testsupport::runUntil;

namespace {

// Plays touches and direct swaps on an eight-by-eight board: each board test lays out a picture,
// sends input, steps frames, then reads the board's state and the host's call counts. Cells are
// numbered row by row from the top left, so up from 9 is 1 and right of 4 is 5. On the quiet
// picture, 9 swapped with 1 makes a line, while 4 swapped with 5 makes none and swings back. A
// swap locks the board, so a lock count of zero after settling shows that the lock was given back.
class BoardSwapTest : public BoardTest {};

TEST_F(BoardSwapTest, DragUpSwapsAndTheLineClears) {
    layOut(boards::kQuiet);
    MapItem* moved = piece(9);
    dragCell(9, MOVE_UP);
    EXPECT_EQ(board->state().swapCount, 1);
    EXPECT_EQ(soundsPlayed(9), 1);
    EXPECT_TRUE(board->isOpLocked());
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->state().limitValue, 29);
    EXPECT_EQ(board->state().swapCount, 1);
    EXPECT_EQ(host.count("markEnemyBoardBusy"), 1);
    EXPECT_GE(soundsPlayed(10), 1) << "the clear sound";
    EXPECT_NE(piece(1), moved) << "the moved piece was cleared";
    // A line of three at 20 a piece gives 60. Pieces that rise afterwards may clear more, so the
    // test checks the step and the floor rather than an exact total.
    EXPECT_EQ(board->state().score % 20, 0);
    EXPECT_GE(board->state().score, 60);
}

TEST_F(BoardSwapTest, ADragThatLeavesItsCellAfterTheBoardLockedSwapsNothing) {
    layOut(boards::kQuiet);
    MapItem* moved = piece(9);
    const engine::Point from = cellPoint(9);
    testsupport::touchBegan(from);
    advanceFrames(1);
    // The lock must come after touchBegan: a finger put down on a locked board would be refused at
    // once, and the check made while the finger moves would go untested.
    board->setOpLock();  // a wave walks on while the finger is still down
    testsupport::touchMoved(from + engine::Vec2(0.f, 50.f));
    advanceFrames(1);
    testsupport::touchEnded(from + engine::Vec2(0.f, 50.f));
    advanceFrames(1);
    EXPECT_EQ(board->state().swapCount, 0);
    EXPECT_EQ(piece(9), moved);
    EXPECT_EQ(board->state().opLockCount, 1) << "only the walk-on's own lock is held";
    board->unsetOpLock();
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->state().limitValue, 30) << "no move was charged";
}

TEST_F(BoardSwapTest, ATouchBetweenAClearAndTheRefillSwapsNothingAndLeavesNoLock) {
    // The loop's scan clears the line 0-1-2 and gives the clear's lock back at once; columns 0 to
    // 2 rise at the next tick. A swap of 9 with 8 taken in between would lose both pieces to the
    // rise, and its lock would wait for the watchdog.
    struct Case {
        const char* name;
        std::function<void()> beforeClear;  // the finger goes down
        std::function<void()> afterClear;   // ...and swaps between clear and refill
    };
    const Case cases[] = {
        {"drag", [this]() { testsupport::touchBegan(cellPoint(9)); },
         [this]() {
             // 50 to the left is past the cell's edge, so this drag asks for 9 with 8. No frame is
             // stepped between the clear and these touches, which keeps them inside the gap before
             // the refill.
             const engine::Point to = cellPoint(9) + engine::Vec2(-50.f, 0.f);
             testsupport::touchMoved(to);
             testsupport::touchEnded(to);
         }},
        {"tap-tap", [this]() { tapCell(9); },
         [this]() {
             testsupport::touchBegan(cellPoint(8));
             testsupport::touchEnded(cellPoint(8));
         }},
    };
    for (const Case& c : cases) {
        layOut(boards::kQuiet);
        ASSERT_TRUE(settle()) << c.name;
        c.beforeClear();
        piece(1)->setItemId(1);
        ASSERT_TRUE(runUntil([this]() { return board->state().clearedCount > 0; }, 1.0)) << c.name;
        ASSERT_EQ(piece(0), nullptr) << c.name << ": the line is cleared";
        ASSERT_EQ(board->state().opLockCount, 0) << c.name << ": and its lock given back before the refill";
        c.afterClear();
        EXPECT_EQ(board->state().swapCount, 0) << c.name << ": the cascade refuses the touch";
        advanceFrames(60);  // 1 s: the cascade is over (a reshuffle may follow), the watchdog's 3 s far off
        EXPECT_FALSE(board->state().swapRunning) << c.name << ": no swap waits for pieces the rise took";
        ASSERT_TRUE(settle()) << c.name;
        EXPECT_EQ(board->state().opLockCount, 0) << c.name;
        EXPECT_EQ(host.count("releaseEnemyBoardLocks"), 0) << c.name << ": no lock was left for the watchdog";
        EXPECT_EQ(board->state().limitValue, 30) << c.name << ": no move was charged";
        // Each cell must hold a piece that points back to that same cell. A swap that mixed with
        // the rise could leave a hole, or a piece whose grid is no longer where it lies.
        for (int pos = 0; pos < 64; ++pos) {
            ASSERT_NE(piece(pos), nullptr) << c.name << ": cell " << pos;
            EXPECT_EQ(piece(pos)->grid, cell(pos)) << c.name << ": cell " << pos;
        }
        dragCell(20, MOVE_RIGHT);
        EXPECT_EQ(board->state().swapCount, 1) << c.name << ": the still board takes the next swap";
        ASSERT_TRUE(settle()) << c.name;
        EXPECT_EQ(board->state().opLockCount, 0) << c.name;
        // The next case lays out its own board, and the host's recorded calls are emptied so that
        // its watchdog count starts from zero.
        board->removeFromParent();
        host.calls.clear();
    }
}

TEST_F(BoardSwapTest, ACellNothingRisesIntoDoesNotHoldBackTouches) {
    // Cell 11 is empty above a fenced piece and gravity never fills it: the board is still.
    layOut(boards::quietWith({{11, "."}}) + "top 19 1\n");
    ASSERT_TRUE(settle());
    ASSERT_EQ(piece(11), nullptr);
    // This swap, 41 with 33, is far from the hole at 11. It shows that an empty cell alone is not
    // taken for a cascade; otherwise this board would refuse touches for good.
    dragCell(41, MOVE_UP);
    EXPECT_EQ(board->state().swapCount, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->state().opLockCount, 0);
}

TEST_F(BoardSwapTest, SwapTakesPointTwelveSecondsThenItsBounce) {
    layOut(boards::kQuiet);
    MapItem* a = piece(4);
    MapItem* b = piece(5);
    ASSERT_TRUE(board->swapItem(4, 5, false));
    EXPECT_FLOAT_EQ(a->getScale(), 1.2f);
    // At 60 frames a second, 7 frames are 0.117 s, just short of the 0.12 s slide, and the eighth
    // brings it to 0.133 s.
    advanceFrames(7);
    EXPECT_NE(a->getPosition(), cell(5)->getPosition());
    advanceFrames(1);  // 8 frames >= 0.12 s
    EXPECT_EQ(a->getPosition(), cell(5)->getPosition());
    EXPECT_EQ(b->getPosition(), cell(4)->getPosition());
    EXPECT_FLOAT_EQ(a->getScale(), 1.f);
    EXPECT_EQ(piece(4), a) << "the cells change hands when the bounce is over";
    // 16 frames make 0.267 s, just past the end of the bounce. The checks below must come before
    // the board judges the swap, because a swing-back resets swappedA to kNoCell.
    advanceFrames(8);  // 0.26 s in all
    EXPECT_EQ(piece(4), b);
    EXPECT_EQ(piece(5), a);
    EXPECT_EQ(a->grid, cell(5));
    EXPECT_EQ(board->state().swappedA, 4);
    EXPECT_EQ(board->state().swappedB, 5);
    EXPECT_TRUE(board->state().moveSpent);
}

TEST_F(BoardSwapTest, FruitlessSwapSwingsBackUnchargedButTheNextClearChargesIt) {
    layOut(boards::kQuiet);
    const std::string before = picture();
    dragCell(4, MOVE_RIGHT);
    EXPECT_EQ(board->state().swapCount, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(picture(), before) << "swung back";
    EXPECT_EQ(board->state().limitValue, 30);
    EXPECT_EQ(board->state().swapCount, 1) << "the swing-back is not a player swap";
    // One sound for the way out and one for the way back, although swapCount counts only the
    // player's swap.
    EXPECT_EQ(soundsPlayed(9), 2);
    EXPECT_TRUE(board->state().moveSpent);
    EXPECT_EQ(board->state().opLockCount, 0) << "the board takes touches again at once";
    EXPECT_EQ(board->state().swappedA, board::kNoCell);
    // A clear from elsewhere (an enemy skill) charges the pending move.
    cell(40)->clear(0);
    // moveSpent stayed set after the swing-back, so the first clear from any source takes the
    // unit, 30 to 29, and resets the flag. Later clears of the same cascade therefore charge
    // nothing more.
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->state().limitValue, 29);
    EXPECT_FALSE(board->state().moveSpent);
}

TEST_F(BoardSwapTest, TapTapSwapsNeighboursAndMovesTheSelectionOtherwise) {
    layOut(boards::kQuiet);
    tapCell(20);
    EXPECT_EQ(board->state().selectedGrid, cell(20));
    EXPECT_EQ(soundsPlayed(8), 1);
    EXPECT_NE(cell(20)->selectionNode, nullptr);
    tapCell(30);  // not a neighbour: the selection moves
    EXPECT_EQ(board->state().selectedGrid, cell(30));
    EXPECT_EQ(cell(20)->selectionNode, nullptr);
    EXPECT_EQ(board->state().swapCount, 0);
    // Cell 1 is no neighbour of the selected 30, so this tap only moves the selection. The next
    // one, 9 = 1 + 8, lies directly below it and swaps.
    tapCell(1);
    tapCell(9);  // neighbour: swap, no selection left
    EXPECT_EQ(board->state().swapCount, 1);
    EXPECT_EQ(board->state().selectedGrid, nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->state().limitValue, 29);
}

TEST_F(BoardSwapTest, HitTestCornerRuleAndRefusals) {
    layOut(boards::kQuiet);
    // 36.5 to the right of cell 27's centre is cell 28's.
    testsupport::tap(cellPoint(27) + engine::Vec2(36.5f, 0.f));
    EXPECT_EQ(board->state().selectedGrid, cell(28));
    EXPECT_EQ(board->state().lastTouched, 28);
    cell(28)->setSelected(false);
    // Out through a corner: the horizontal side wins.
    testsupport::drag(cellPoint(4), cellPoint(4) + engine::Vec2(50.f, 50.f), 3);
    EXPECT_EQ(board->state().swapCount, 1);
    // swappedA is set only when the bounce is over and is reset by the swing-back, so the pair has
    // to be read in between, not after settle().
    ASSERT_TRUE(testsupport::runUntil([this]() { return board->state().swappedA != board::kNoCell; }, 1.0));
    EXPECT_EQ(board->state().swappedA, 4);
    EXPECT_EQ(board->state().swappedB, 5);
    ASSERT_TRUE(settle());

    const int swaps = board->state().swapCount;
    // Each refusal is lifted before the next is set up, so every drag meets one obstacle alone.
    // The same drag would otherwise clear a line. The lost level comes last because nothing here
    // takes it back.
    host.enemyBusy = true;
    dragCell(9, MOVE_UP);
    host.enemyBusy = false;
    board->setOpLock();
    dragCell(9, MOVE_UP);
    board->unsetOpLock();
    board->loseLevel();
    dragCell(9, MOVE_UP);
    EXPECT_EQ(board->state().swapCount, swaps) << "busy enemies, a held lock and a decided level refuse touches";
    EXPECT_FALSE(board->swapItem(9, 3, false)) << "not neighbours";
    EXPECT_FALSE(board->swapItem(-1, 0, false));
    // The numbers differ by one, but 7 ends the first row and 8 starts the second, so a test on
    // the difference alone would wrongly accept them.
    EXPECT_FALSE(board->swapItem(7, 8, false)) << "7 and 8 are on different rows";
    // Both sounds belong to the swap of 4 and 5 above, out and back.
    EXPECT_EQ(soundsPlayed(9), 2) << "refused swaps make no sound";
    EXPECT_EQ(board->state().opLockCount, 0);
}

TEST_F(BoardSwapTest, FenceBetweenTwoCellsRefusesTheDrag) {
    // The fence on the top side of 9 stands between 9 and 1. Without it this drag is the one that
    // clears a line.
    layOut(boards::kQuiet + std::string("top 9 1\n"));
    dragCell(9, MOVE_UP);
    EXPECT_EQ(board->state().swapCount, 0);
}

TEST_F(BoardSwapTest, TutorialRestrictionAllowsOnlyItsSwap) {
    // Cell 42 up to 34 is the allowed swap.
    layOut(boards::kQuiet);
    ASSERT_TRUE(board->setOnlyEnableGrid(42, MOVE_UP));
    EXPECT_TRUE(board->setOnlyEnableGrid(10, MOVE_LEFT));
    EXPECT_FALSE(board->setOnlyEnableGrid(11, MOVE_LEFT)) << "two slots only";
    // A fresh board drops the second slot taken above, so that 42 upwards is the only swap allowed
    // in what follows.
    board->removeFromParent();
    layOut(boards::kQuiet);
    ASSERT_TRUE(board->setOnlyEnableGrid(42, MOVE_UP));
    dragCell(9, MOVE_UP);
    tapCell(41);
    EXPECT_EQ(board->state().selectedGrid, nullptr) << "other cells do not react";
    dragCell(42, MOVE_DOWN);
    EXPECT_EQ(board->state().swapCount, 0) << "wrong direction";
    int moved = 0;
    GameCustomEvent::getInstance()->addEventListener(this, "MapBoardItemMoved",
                                                     [&moved](const GameEvent&) { ++moved; });
    advanceFrames(5);
    dragCell(42, MOVE_UP);
    EXPECT_EQ(board->state().swapCount, 1);
    EXPECT_EQ(board->state().guideCells[0], board::kNoCell) << "an accepted swap frees the restriction";
    // 20 frames are 0.33 s, enough for the 0.26 s of slide and bounce, after which the event has
    // been sent once.
    advanceFrames(20);
    EXPECT_EQ(moved, 1);
    // The listener holds a reference to the local counter, so it must be removed before the test
    // returns; a later event would write to a dead variable.
    GameCustomEvent::getInstance()->removeEventListener(this, "MapBoardItemMoved");
}

TEST_F(BoardSwapTest, CombinationKindsAndBanners) {
    struct Case {
        MapItemBuff a, b;
        int kind, banner;
    };
    // A colour piece gives the same kind on either side. A +5 or countdown-9 piece beside it
    // counts as a plain one, kind 2. Row with range is 7 and range with column is 8, yet both show
    // banner 3. Kind 0 means no combination and has no banner.
    const Case cases[] = {
        {BUFF_COLOR, BUFF_NONE, 2, 4},
        {BUFF_NONE, BUFF_COLOR, 2, 4},
        {BUFF_ROW, BUFF_COLOR, 3, 7},
        {BUFF_COLOR, BUFF_COLUMN, 3, 7},
        {BUFF_RANGE, BUFF_COLOR, 4, 6},
        {BUFF_ROW, BUFF_ROW, 5, 1},
        {BUFF_ROW, BUFF_COLUMN, 5, 1},
        {BUFF_COLUMN, BUFF_COLUMN, 5, 1},
        {BUFF_RANGE, BUFF_RANGE, 6, 2},
        {BUFF_ROW, BUFF_RANGE, 7, 3},
        {BUFF_RANGE, BUFF_COLUMN, 8, 3},
        {BUFF_COLOR, BUFF_COLOR, 9, 5},
        {BUFF_ADD_5, BUFF_COLOR, 2, 4},
        {BUFF_COLOR, BUFF_COUNTDOWN_9, 2, 4},
        {BUFF_NONE, BUFF_NONE, 0, 0},
        {BUFF_CROSS, BUFF_ROW, 0, 0},
        {BUFF_BIG_RANGE, BUFF_COLOR, 0, 0},
        {BUFF_TRIPLE_ROW, BUFF_RANGE, 0, 0},
        {BUFF_COUNTDOWN_KEEP, BUFF_COLOR, 0, 0},
        {BUFF_ROW, BUFF_NONE, 0, 0},
    };
    for (const Case& c : cases) {
        const int kind = Board::getBuffPair(c.a, c.b);
        EXPECT_EQ(kind, c.kind) << c.a << " + " << c.b;
        EXPECT_EQ(Board::pairBannerCode(kind), c.banner) << c.a << " + " << c.b;
    }
}

}  // namespace
