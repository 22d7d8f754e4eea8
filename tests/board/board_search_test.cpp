// Move search, hints and the reshuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/board_sprite.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "support/board_fixture.h"
#include "support/director_helpers.h"

#include "engine/action_timeline.h"

using boards::kNoMove;
using testsupport::advanceSeconds;
using testsupport::BoardTest;
using testsupport::runUntil;

namespace {

// Checks how the board finds a move, offers it as a hint and reshuffles when none is left. The
// tests lay out a picture, often boards::kNoMove with a few cells replaced, then call the search
// directly or let simulated time run until the board's state shows the outcome. Cells are numbered
// 0 to 63 in rows of eight, so the cell above 17 is 9. A found move stays in state().hintMove,
// which the hint's borders and piece animations follow. Where a test uses several boards, it
// removes the old one before laying out the next.
class BoardSearchTest : public BoardTest {
protected:
    // Lists the item ids on the board, skipping empty cells. They are sorted, so two snapshots are
    // equal when the same pieces merely lie in other cells: 3, 1, 3 and 1, 3, 3 both give 1, 3, 3.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (int pos = 0; pos < 64; ++pos)
            if (piece(pos)) out.push_back(piece(pos)->getItemId());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(BoardSearchTest, LineMovesAndTheFenceThatHidesOne) {
    layOut(boards::with(kNoMove, {{17, "3"}}), {}, false);
    ASSERT_TRUE(board->findNextMove());
    // The first two entries are the pieces that stay and the last is the one that moves.
    EXPECT_EQ(board->state().hintMove, (std::array<int, 3>{8, 10, 17}))
        << "8 and 10 hold 3; the 3 at 17 moves up between them";
    board->removeFromParent();

    // The extra line fences the top side of cell 17, which is the border with 9 that the piece had
    // to cross, so the same pieces now offer nothing.
    layOut(boards::with(kNoMove, {{17, "3"}}) + "top 17 1\n", {}, false);
    EXPECT_FALSE(board->findNextMove());
    EXPECT_EQ(board->state().hintMove, (std::array<int, 3>{-1, -1, -1}));
}

TEST_F(BoardSearchTest, OnlyMoveIsAColourPieceSwapAndTheBoardDoesNotShuffle) {
    layOut(boards::with(kNoMove, {{0, "5o"}}));
    ASSERT_TRUE(board->findNextMove());
    // A swap that works by itself needs only the two cells, so the third entry stays -1.
    EXPECT_EQ(board->state().hintMove, (std::array<int, 3>{0, 1, -1}));
    // Brings on a settle with its look for a move. A search that missed the colour piece would
    // start the reshuffle here.
    board->resetNochangeCnt();
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->getChildByName("shuffleBanner"), nullptr);
    EXPECT_FALSE(board->state().shuffling);
}

TEST_F(BoardSearchTest, ShuffleLeavesAMoveNoLineAndTheSamePieces) {
    layOut(kNoMove);
    // Taken before the shuffle, which may move pieces but must not replace them.
    const std::vector<int> before = ids();
    board->resetNochangeCnt();  // a settle comes two ticks later and finds no move
    ASSERT_TRUE(runUntil([this]() { return board->state().shuffling; }, 1.0));
    EXPECT_NE(board->getChildByName("shuffleBanner"), nullptr);
    EXPECT_TRUE(board->isOpLocked());
    advanceSeconds(2.9);
    EXPECT_TRUE(board->state().shuffling) << "the banner takes 2.98 s before the pieces change";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(board->findNextMove());
    // A finished line would clear by itself, so the new order must hold a move without already
    // holding a line.
    EXPECT_FALSE(board->haveClearableGrids());
    EXPECT_EQ(ids(), before);
    // Cell and piece must agree in both directions, and the shuffle's animation must leave the
    // pieces at their cells and at full size.
    for (int pos = 0; pos < 64; ++pos) {
        ASSERT_NE(piece(pos), nullptr);
        EXPECT_EQ(piece(pos)->grid, cell(pos));
        EXPECT_EQ(piece(pos)->getPosition(), cell(pos)->getPosition());
        EXPECT_FLOAT_EQ(piece(pos)->getScale(), 1.f);
    }
    EXPECT_EQ(board->state().opLockCount, 0);
}

TEST_F(BoardSearchTest, BoardThatCannotBeArrangedEndsTheLevelAfterAThousandAttempts) {
    std::map<int, std::string> granaries;
    for (int pos = 0; pos < 64; ++pos) granaries[pos] = "9";
    // Two unlike pieces among 62 cells of token 9 can't form a line of three in any order, so the
    // attempts are bound to run out.
    granaries[27] = "1";
    granaries[28] = "2";
    layOut(boards::with(kNoMove, granaries));
    board->checkNextMove();
    ASSERT_TRUE(runUntil([this]() { return host.count("showFailWin") > 0; }, 5.0));
    EXPECT_FALSE(board->isScheduled(&Board::loop));
    EXPECT_EQ(piece(27)->getItemId(), 1) << "the pieces stay where they were";
    EXPECT_EQ(board->state().opLockCount, 0) << "the reshuffle's lock does not outlive the level";
    EXPECT_EQ(board->state().statusLatch, STATUS_ENEMY_FAILED);
}

// Cells can lose their last move outside a settle (the opening fill, an enemy strike landing
// after the settle that found the move); the board then reshuffles once nothing holds it.
TEST_F(BoardSearchTest, BoardLeftWithoutAMoveOutsideASettleReshuffles) {
    // One way to lose the last move; change runs on the laid out board.
    struct Case {
        const char* name;
        std::string picture;
        std::function<void()> change;  // after the board has settled
    };
    const std::string oneMove = boards::with(kNoMove, {{17, "3"}});  // only 9 with 17
    const std::vector<Case> cases = {
        {"the opening board offers no move", kNoMove, [] {}},
        {"a strike turns the piece of the only move into metal", oneMove,
         [this] { cell(17)->killsItem(6, 3); }},
        {"the last attack ends before its strike lands", oneMove,
         [this] {
             board->setOpLock();  // the strike's own lock
             // Asked for while the lock is held, so the look has to wait until unsetOpLock below.
             // By then the strike has taken the only move.
             board->checkNextMove();
             advanceSeconds(0.5);
             EXPECT_FALSE(board->state().shuffling) << "nothing is looked at while the strike is on its way";
             cell(17)->killsItem(6, 3);
             board->unsetOpLock();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(c.picture);
        // The picture without a move is not settled first, because that would run through the very
        // reshuffle the check below waits for.
        if (c.picture != kNoMove) {
            ASSERT_TRUE(settle());
            ASSERT_FALSE(board->state().shuffling);
        }
        c.change();
        EXPECT_TRUE(runUntil([this]() { return board->state().shuffling; }, 1.0));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(board->findNextMove()) << "the reshuffle leaves a move";
        board->removeFromParent();
    }
}

TEST_F(BoardSearchTest, HintAfterSixSecondsAndEverySixSecondsRemovedBySwap) {
    layOut(boards::kQuiet);
    board->resetNochangeCnt();
    // 5.9 s and then 6.1 s lie on either side of the six seconds.
    advanceSeconds(5.9);
    EXPECT_EQ(board->state().hintNodes[0], nullptr);
    advanceSeconds(0.2);
    ASSERT_NE(board->state().hintNodes[0], nullptr);
    EXPECT_EQ(board->state().hintMove, (std::array<int, 3>{0, 2, 9}));
    // The number in a border's name is the slot in hintMove, not the cell: slot 2 belongs to cell
    // 9, the piece that moves up between 0 and 2.
    EXPECT_NE(board->state().effectLayer->getChildByName("grid_board_2"), nullptr);
    EXPECT_NE(piece(9)->viewNode->getActionByTag(MapItem::kTagHint), nullptr);
    board->removeHint();
    EXPECT_EQ(piece(9)->viewNode->getActionByTag(MapItem::kTagHint), nullptr);
    // This makes 11.9 s since the reset and the next step 12.1 s, on either side of the second
    // hint.
    advanceSeconds(5.8);
    EXPECT_EQ(board->state().hintNodes[0], nullptr);
    advanceSeconds(0.2);
    EXPECT_NE(board->state().hintNodes[0], nullptr) << "shown again six seconds later";
    // Cells 4 and 5 have no part in the hinted move, yet swapping them takes the hint away.
    dragCell(4, MOVE_RIGHT);
    EXPECT_EQ(board->state().hintNodes[0], nullptr);
    EXPECT_EQ(board->state().effectLayer->getChildByName("grid_board_0"), nullptr);
    EXPECT_EQ(piece(9)->viewNode->getActionByTag(MapItem::kTagHint), nullptr);
}

TEST_F(BoardSearchTest, AHintShownAgainHasOneBorderPerSlotAtItsCellPlayingFromItsStart) {
    layOut(boards::kQuiet);
    board->resetNochangeCnt();
    advanceSeconds(6.1);
    engine::Node* border = board->state().hintNodes[0];
    ASSERT_NE(border, nullptr);
    advanceSeconds(0.5);  // the border's animation has moved on
    engine::ActionTimeline* timeline = timelineOf(border);
    ASSERT_NE(timeline, nullptr);
    // The animation must have left frame 0, or the later check that it starts over would prove
    // nothing.
    ASSERT_GT(timeline->getCurrentFrame(), 0);

    // Counts the borders by name, since a lookup by name returns a single child and would hide a
    // duplicate left behind.
    auto bordersNamed = [this](const std::string& name) {
        int n = 0;
        for (engine::Node* child : board->state().effectLayer->getChildren()) n += child->getName() == name;
        return n;
    };
    struct Shown {
        int cell;
        const char* what;
    };
    const Shown again[] = {{0, "the same cell"}, {5, "another cell"}};
    for (const Shown& s : again) {
        // The argument is the slot, so both rounds reuse slot 0 while the cell changes from 0 to
        // 5.
        cell(s.cell)->highlight(0);
        engine::Node* now = board->state().hintNodes[0];
        ASSERT_NE(now, nullptr) << s.what;
        EXPECT_EQ(bordersNamed("grid_board_0"), 1) << s.what << ": one border for the slot";
        EXPECT_EQ(board->state().effectLayer->getChildByName("grid_board_0"), now) << s.what;
        EXPECT_EQ(now->getPosition(), cell(s.cell)->getPosition()) << s.what << ": the border stands on its cell";
        ASSERT_NE(timelineOf(now), nullptr) << s.what;
        EXPECT_EQ(timelineOf(now)->getCurrentFrame(), 0) << s.what << ": its animation starts over";
        EXPECT_TRUE(timelineOf(now)->isPlaying()) << s.what;
        EXPECT_NE(piece(s.cell)->viewNode->getActionByTag(MapItem::kTagHint), nullptr) << s.what;
        advanceSeconds(0.5);
        EXPECT_GT(timelineOf(now)->getCurrentFrame(), 0) << s.what << ": and plays on";
    }
}

TEST_F(BoardSearchTest, SelectionAnimationAndHintDoNotMix) {
    layOut(boards::kQuiet);
    tapCell(9);
    EXPECT_NE(piece(9)->viewNode->getActionByTag(MapItem::kTagSelection), nullptr);
    // The hint meets a piece that already plays its selection animation. The selection keeps the
    // piece, while the border, a separate node, still appears.
    cell(9)->highlight(2);
    EXPECT_EQ(piece(9)->viewNode->getActionByTag(MapItem::kTagHint), nullptr)
        << "a selected piece is not hinted";
    EXPECT_NE(board->state().hintNodes[2], nullptr) << "its border is still shown";
    cell(9)->setSelected(false);
    EXPECT_EQ(piece(9)->viewNode->getActionByTag(MapItem::kTagSelection), nullptr);
    EXPECT_EQ(piece(9)->viewNode->getPicture(), "item_1_1.png");
}

}  // namespace
