// Gravity: pieces rise into holes (straight, diagonally, across rivers by their ferries), new
// pieces enter at the bottom row, and the timings of both.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "engine/clipping_node.h"
#include "support/board_fixture.h"
#include "support/director_helpers.h"

using boards::quietWith;
using testsupport::advanceFrames;
using testsupport::BoardTest;
using testsupport::runUntil;

namespace {

class BoardGravityTest : public BoardTest {};

TEST_F(BoardGravityTest, PieceUnderFourEmptyCellsRisesInPointFourSecondsAndBouncesOnce) {
    layOut(quietWith({{0, "."}, {8, "."}, {16, "."}, {24, "."}}), {}, false);
    MapItem* riser = piece(32);
    board->start();
    ASSERT_TRUE(runUntil([this]() { return !cell(32)->getItem(); }, 1.0)) << "the first tick starts the rise";
    EXPECT_EQ(riser->grid, cell(0));
    EXPECT_TRUE(cell(0)->isReserved());
    EXPECT_TRUE(board->isOpLocked());
    advanceFrames(23);
    EXPECT_NE(riser->getPosition(), cell(0)->getPosition());
    EXPECT_EQ(cell(0)->getItem(), nullptr);
    advanceFrames(1);  // 24 frames: 0.4 s
    EXPECT_EQ(riser->getPosition(), cell(0)->getPosition());
    EXPECT_EQ(cell(0)->getItem(), riser);
    // The bounce: up 3 in 0.05 s, down 3 in 0.1 s, once.
    advanceFrames(3);
    EXPECT_FLOAT_EQ(riser->viewNode->getPositionY(), 36.f + 3.f);
    advanceFrames(6);
    EXPECT_FLOAT_EQ(riser->viewNode->getPositionY(), 36.f);
    advanceFrames(30);
    EXPECT_FLOAT_EQ(riser->viewNode->getPositionY(), 36.f);
    EXPECT_GE(soundsPlayed(11), 1);
}

// A refill sounds like a rise: a new piece sliding into a bottom cell that nothing rises from.
TEST_F(BoardGravityTest, ARefillAloneStillPlaysTheRiseSound) {
    layOut(boards::onMetal({{63, "."}}), {}, false);
    clearSounds();
    board->start();
    ASSERT_TRUE(runUntil([this]() { return piece(63) != nullptr; }, 1.0));
    EXPECT_EQ(soundsPlayed(11), 1);
}

TEST_F(BoardGravityTest, PiecesAreCutToTheBoardsFrameWhileTheyComeIn) {
    layOut(boards::onMetal({{63, "."}}), {}, false);
    auto* clip = dynamic_cast<engine::ClippingNode*>(board->state().itemLayer);
    ASSERT_NE(clip, nullptr) << "the pieces' layer cuts them to the board";
    float top = 0.f, bottom = 1e9f;
    for (int pos = 0; pos < 64; ++pos) {
        const engine::Vec2 at = board->state().itemLayer->convertToWorldSpace(cell(pos)->getPosition());
        EXPECT_TRUE(clip->showsContentAt(at)) << "cell " << pos << " is inside the frame";
        top = std::max(top, at.y);
        bottom = std::min(bottom, at.y);
    }
    const float x = board->state().itemLayer->convertToWorldSpace(cell(0)->getPosition()).x;
    EXPECT_FALSE(clip->showsContentAt(engine::Vec2(x, top + 80.f))) << "a piece coming in above the board";
    EXPECT_FALSE(clip->showsContentAt(engine::Vec2(x, bottom - 80.f))) << "over the booster bar";
}

TEST_F(BoardGravityTest, TopFenceStopsTheRiseAndDiagonalsOnlyFillCellsNoColumnFeeds) {
    // Column 2: cell 18 is empty. Fenced top of 27; 26 is a wall (ice) in case one, a piece in
    // case two; a granary at 25 never moves. Cell 11 is empty above a fence too: nothing ever
    // reaches it.
    struct Case {
        const char* name;
        const char* left;  // cell 26
        int expectedFrom;  // the cell whose piece ends in 18
    };
    const Case cases[] = {
        {"a wall beside: the fenced piece slides up-left", "3i1", 27},
        {"the column feeds 18: straight from below", "3", 26},
    };
    for (const Case& c : cases) {
        layOut(quietWith({{18, "."}, {26, c.left}, {25, "9"}, {11, "."}}) + "top 27 1\ntop 19 1\n", {},
               false);
        MapItem* fromBelow = piece(c.expectedFrom);
        MapItem* fenced = piece(27);
        board->start();
        ASSERT_TRUE(settle()) << c.name;
        EXPECT_EQ(piece(18), fromBelow) << c.name << "\n" << picture();
        if (c.expectedFrom == 26) {
            EXPECT_EQ(piece(27), fenced) << c.name << ": kept below its fence";
        }
        EXPECT_EQ(piece(11), nullptr) << c.name << ": a cell above a fence with no other way in stays empty";
        board->removeFromParent();
    }
}

TEST_F(BoardGravityTest, FerryCrossingGoesCellByCell) {
    // 35 and 36 are ferries, 27 a river; 28 is the empty cell the crossing leads to. The piece
    // at 43 crosses up to 35, right to 36, up to 28, a tenth of a second each. A granary at 37
    // keeps diagonal risers out.
    layOut(quietWith({{35, "="}, {36, "="}, {27, "~"}, {28, "."}, {37, "9"}}), {}, false);
    MapItem* crosser = piece(43);
    board->start();
    ASSERT_TRUE(runUntil([this]() { return !cell(43)->getItem(); }, 1.0));
    EXPECT_EQ(crosser->grid, cell(28));
    EXPECT_EQ(crosser->path.size(), 3u);
    advanceFrames(6);
    EXPECT_EQ(crosser->getPosition(), cell(35)->getPosition());
    advanceFrames(6);
    EXPECT_EQ(crosser->getPosition(), cell(36)->getPosition());
    advanceFrames(6);
    EXPECT_EQ(crosser->getPosition(), cell(28)->getPosition());
    EXPECT_EQ(piece(28), crosser);
    EXPECT_TRUE(crosser->path.empty());
    ASSERT_TRUE(settle());
    EXPECT_EQ(piece(35), nullptr) << "pieces never stop on a ferry";
    EXPECT_EQ(piece(36), nullptr);
}

TEST_F(BoardGravityTest, FerryPathTriesUpThenLeftThenRightAndNeverTurnsBack) {
    // 42 is a ferry with rivers above and to the left; to its right 43 is a ferry whose only
    // way on is up to 35. From 43 the search may not turn back left.
    layOut(quietWith({{42, "="}, {34, "~"}, {41, "~"}, {43, "="}, {35, "."}, {44, "9"}, {36, "9"}}), {},
           false);
    MapItem* crosser = piece(50);
    MapGrid* target = crosser->findBoat(cell(42), 1);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->pos, 35);
    ASSERT_EQ(crosser->path.size(), 2u);
    EXPECT_EQ(crosser->path[0]->pos, 42);
    EXPECT_EQ(crosser->path[1]->pos, 43);
    crosser->path.clear();
    // Coming leftward into 43 it may not go right, and up is closed: no way.
    cell(35)->addItem(1, BUFF_NONE, 3);
    EXPECT_EQ(crosser->findBoat(cell(43), 2), nullptr);
    EXPECT_TRUE(crosser->path.empty()) << "a failed search leaves no path";
}

TEST_F(BoardGravityTest, BottomRowRefillSlidesInFromBelow) {
    layOut(boards::kQuiet);
    cell(60)->removeItem();
    ASSERT_TRUE(runUntil([this]() { return cell(60)->occupied; }, 1.0));
    EXPECT_TRUE(cell(60)->isReserved());
    MapItem* fresh = nullptr;
    for (engine::Node* child : board->state().itemLayer->getChildren()) {
        auto* p = dynamic_cast<MapItem*>(child);
        if (p && p->grid == cell(60)) fresh = p;
    }
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPosition(), cell(60)->getPosition());
    EXPECT_FLOAT_EQ(fresh->viewNode->getPositionY(), 36.f - 72.f);
    advanceFrames(6);
    EXPECT_FLOAT_EQ(fresh->viewNode->getPositionY(), 36.f);
    EXPECT_EQ(piece(60), fresh);
    EXPECT_EQ(cell(60)->lastItemId, fresh->getItemId());
}

TEST_F(BoardGravityTest, AfterThreeStarsABottomCellNeverGetsTheSamePieceTwice) {
    struct Case {
        int threeStars;
        bool repeats;
    };
    for (const Case c : {Case{0, false}, Case{1000000, true}}) {
        testsupport::BoardLevel level;
        level.weights = {10, 10, 0, 0, 0};
        level.starScores = {0, 0, c.threeStars};
        layOut(boards::kQuiet, level, false);
        int repeats = 0;
        int last = cell(59)->lastItemId;
        for (int i = 0; i < 60; ++i) {
            cell(59)->removeItem();
            cell(59)->fill(MOVE_NONE);
            ASSERT_NE(piece(59), nullptr);
            if (piece(59)->getItemId() == last) ++repeats;
            last = piece(59)->getItemId();
        }
        EXPECT_EQ(repeats > 0, c.repeats) << "three-star score " << c.threeStars;
        board->removeFromParent();
    }
}

}  // namespace
