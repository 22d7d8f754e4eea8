// The bots' view of the board: which swaps the board keeps, what a preview leaves behind, and
// what each bot picks, on a board whose every piece the level fixes.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <utility>

#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "robot/bots.h"
#include "robot/move.h"
#include "sim/sim_fixture.h"

namespace {

// No line anywhere and three swaps that make one: 50<->58 lines up five Footmen in the bottom
// row, 57<->58 and 58<->59 three.
const std::vector<int> kThreeMoves = {5, 4, 4, 5, 1, 3, 5, 3, 3, 5, 3, 5, 2, 3, 4, 2, 4, 2, 4, 1, 1, 2,
                                      5, 4, 4, 2, 5, 3, 4, 5, 1, 1, 1, 3, 5, 1, 4, 3, 4, 3, 2, 4, 3, 2,
                                      2, 5, 1, 3, 4, 2, 1, 5, 3, 3, 5, 4, 1, 1, 5, 1, 1, 2, 2, 5};

// Puts the smaller cell first and collects into a set, so a swap compares equal whichever end it
// starts from: 58 to 50 and 50 to 58 both become {50, 58}. Duplicates merge, so the size of the
// set says nothing about how many swaps came in.
std::set<std::pair<int, int>> pairsOf(const std::vector<robot::Move>& swaps) {
    std::set<std::pair<int, int>> pairs;
    for (const robot::Move& s : swaps) pairs.insert({std::min(s.from, s.to), std::max(s.from, s.to)});
    return pairs;
}

// Everything of the board that a preview touches.
struct BoardState {
    // Pointers, not piece ids: a preview that put an equal but different piece into a cell would
    // still count as a change.
    std::array<MapItem*, 64> pieces{};
    std::array<int, 64> groups{}, kinds{}, createBuffs{};
    int groupCount = 0, swappedA = 0, swappedB = 0;
    std::array<int, 3> hint{};

    explicit BoardState(const Board& board) {
        for (std::size_t i = 0; i < 64; ++i) {
            pieces[i] = board.state().grids[i]->getItem();
            groups[i] = board.state().grids[i]->matchGroup;
            kinds[i] = board.state().grids[i]->matchKind;
            createBuffs[i] = board.state().grids[i]->createBuff;
        }
        groupCount = board.state().matchGroupCount;
        swappedA = board.state().swappedA;
        swappedB = board.state().swappedB;
        hint = board.state().hintMove;
    }
    bool operator==(const BoardState& o) const {
        return pieces == o.pieces && groups == o.groups && kinds == o.kinds && createBuffs == o.createBuffs &&
               groupCount == o.groupCount && swappedA == o.swappedA && swappedB == o.swappedB &&
               hint == o.hint;
    }
};

class BotsTest : public simtest::SimTest {
protected:
    // The level is installed before the stage is entered, because installing drops any stage made
    // earlier. A failed ASSERT here makes gtest skip the test body, so the tests can use board
    // without a check of their own.
    void SetUp() override {
        installLevel(simtest::kPlainLevelName, simtest::levelWithPieces(kThreeMoves));
        ASSERT_TRUE(enterLevel(simtest::kPlainLevel, 5));
        board = Board::getInstance();
        ASSERT_NE(board, nullptr);
        for (int cell = 0; cell < 64; ++cell)  // the premise: the board is exactly the level's
            ASSERT_EQ(board->state().grids[static_cast<std::size_t>(cell)]->getItem()->getItemId(),
                      kThreeMoves[static_cast<std::size_t>(cell)])
                << cell;
    }
    void TearDown() override { stage().endGame(); }
    Board* board = nullptr;
};

TEST_F(BotsTest, LegalSwapsAreTheThreeThatLineUpAndPreviewsLeaveTheBoardAsItWas) {
    const BoardState before(*board);
    const std::vector<robot::Move> swaps = legalSwaps(*board);
    EXPECT_EQ(pairsOf(swaps), (std::set<std::pair<int, int>>{{50, 58}, {57, 58}, {58, 59}}));
    // Pairing each cell with its right and lower neighbour visits every adjacent pair once: 56
    // across and 56 down.
    for (int a = 0; a < 64; ++a)
        for (int b : {a + 1, a + 8}) {
            // Drops the lower neighbour of the bottom row and the right neighbour that would wrap
            // into the next row: 7 and 8 are consecutive numbers but lie at opposite edges.
            if (b > 63 || (b == a + 1 && a % 8 == 7)) continue;
            previewSwap(*board, robot::Move{a, b});
        }
    robot::Move hinted;
    EXPECT_TRUE(hintedSwap(*board, hinted));
    const std::optional<robot::Move> hintedMove = robot::hintedMove(*board);
    // Compared only after both hint readers have run, so they are held to the same rule as the
    // previews.
    EXPECT_TRUE(BoardState(*board) == before);
    // The board's hint, read by the bot and by the robot's finger, is one of the swaps it keeps.
    EXPECT_EQ(pairsOf({hinted}).size(), 1u);
    EXPECT_TRUE(pairsOf(swaps).count(*pairsOf({hinted}).begin())) << hinted.from << "-" << hinted.to;
    ASSERT_TRUE(hintedMove.has_value());
    EXPECT_TRUE(pairsOf(swaps).count(*pairsOf({*hintedMove}).begin()))
        << hintedMove->from << "-" << hintedMove->to;
}

TEST_F(BotsTest, PreviewReadsTheLinesASwapMakes) {
    // Cell 50 holds a 1 above the 5 in cell 58, and the bottom row starts 1 1 5 1 1. The swap
    // turns that into 1 1 1 1 1, while the 5 that moves up lines up with nothing, hence exactly
    // five cleared.
    const SwapOutcome five = previewSwap(*board, robot::Move{50, 58});
    EXPECT_TRUE(five.kept);
    EXPECT_EQ(five.cleared, 5);
    EXPECT_GT(five.specialsMade, 0);  // five in a row make a colour piece
    // The row becomes 1 5 1 1 1: only cells 58 to 60 line up, and a plain three makes no special
    // piece.
    const SwapOutcome three = previewSwap(*board, robot::Move{57, 58});
    EXPECT_TRUE(three.kept);
    EXPECT_EQ(three.cleared, 3);
    EXPECT_EQ(three.specialsMade, 0);
    // Neighbours, but no line: the 5 moved to cell 1 meets the 5 in cell 9, and cell 17 below them
    // is a 2.
    EXPECT_FALSE(previewSwap(*board, robot::Move{0, 1}).kept);
    EXPECT_FALSE(previewSwap(*board, robot::Move{0, 9}).kept);  // not neighbours
}

// The bots read each legal swap's outcome from the one scan that found it legal.
TEST_F(BotsTest, EachLegalSwapComesWithTheOutcomeOfItsOwnPreview) {
    const BoardState before(*board);
    const std::vector<PreviewedSwap> previewed = previewLegalSwaps(*board);
    ASSERT_EQ(previewed.size(), 3u);
    for (const PreviewedSwap& p : previewed) {
        // Previewed again one at a time, so an outcome that leaked from one swap into the next
        // during the scan would show as a difference.
        const SwapOutcome alone = previewSwap(*board, p.swap);
        EXPECT_TRUE(p.outcome.kept);
        EXPECT_EQ(p.outcome.cleared, alone.cleared) << p.swap.from << "-" << p.swap.to;
        EXPECT_EQ(p.outcome.specialsMade, alone.specialsMade) << p.swap.from << "-" << p.swap.to;
        EXPECT_DOUBLE_EQ(p.outcome.value(), alone.value()) << p.swap.from << "-" << p.swap.to;
    }
    EXPECT_TRUE(BoardState(*board) == before);
}

TEST_F(BotsTest, GreedyTakesTheFiveWhateverItsSeed) {
    // A new bot for each seed: the five clears more than either three and makes a special piece,
    // so no draw may change the choice.
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        robot::Move swap;
        ASSERT_TRUE(makeBot(BotKind::Greedy, seed)->chooseSwap(*board, swap));
        EXPECT_EQ(pairsOf({swap}), (std::set<std::pair<int, int>>{{50, 58}})) << seed;
    }
}

TEST_F(BotsTest, RandomTakesEachLegalSwapAndNothingElse) {
    std::set<std::pair<int, int>> taken;
    // One bot makes all the draws, so its random sequence moves on; a new bot with the same seed
    // each time would repeat its first choice. With three equally likely swaps, 60 draws miss one
    // of them less than once in a billion runs, and the fixed seed makes the result repeatable.
    std::unique_ptr<Bot> bot = makeBot(BotKind::Random, 9);
    for (int draw = 0; draw < 60; ++draw) {
        robot::Move swap;
        ASSERT_TRUE(bot->chooseSwap(*board, swap));
        taken.insert(*pairsOf({swap}).begin());
    }
    EXPECT_EQ(taken, (std::set<std::pair<int, int>>{{50, 58}, {57, 58}, {58, 59}}));
}

TEST(BotRandomTest, BelowStaysInRangeAndReachesEveryValue) {
    BotRandom random(3);
    std::array<int, 7> seen{};
    for (int i = 0; i < 700; ++i) {
        const int v = random.below(7);
        // Asserted rather than expected, because v is the index into seen two lines further down.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        ++seen[static_cast<std::size_t>(v)];
    }
    // An even spread gives each value about 100 of the 700 draws; half of that leaves wide room
    // for chance.
    for (int count : seen) EXPECT_GT(count, 50);
    // An empty range has no value to draw, and the answer is then 0.
    EXPECT_EQ(random.below(0), 0);
}

}  // namespace
