// The cell model: neighbours, fences, capabilities, the opening fill and the random sources.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>
#include <vector>

#include "board/grid_fence.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "boards.h"
#include "support/board_fixture.h"

using testsupport::BoardTest;

namespace {

using boards::kQuiet;

class BoardModelTest : public BoardTest {};

TEST_F(BoardModelTest, NeighboursStopAtTheEdges) {
    layOut(kQuiet);
    // Numbers outside 0 to 63 give null instead of an edge cell.
    EXPECT_EQ(board->getGridByPos(64), nullptr);
    EXPECT_EQ(board->getGridByPos(-1), nullptr);
    struct Case {
        int pos;
        int dir;
        int expected;  // -1: none
    };
    // Up and down change the number by 8, left and right by 1, and diagonals combine both:
    // up-right of 16 is 16 - 8 + 1 = 9. Arithmetic alone is not enough at the sides. Left of 8
    // would be 7, which is the far end of the row above, so the column has to be checked too.
    const Case cases[] = {
        {3, MOVE_UP, -1},         {15, MOVE_RIGHT, -1},
        {8, MOVE_LEFT, -1},       {60, MOVE_DOWN, -1},
        {0, MOVE_UP_LEFT, -1},    {7, MOVE_UP_RIGHT, -1},
        {56, MOVE_DOWN_LEFT, -1}, {63, MOVE_DOWN_RIGHT, -1},
        {9, MOVE_UP_LEFT, 0},     {14, MOVE_UP_RIGHT, 7},
        {49, MOVE_DOWN_LEFT, 56}, {54, MOVE_DOWN_RIGHT, 63},
        {27, MOVE_UP, 19},        {27, MOVE_DOWN, 35},
        {27, MOVE_LEFT, 26},      {27, MOVE_RIGHT, 28},
        {16, MOVE_UP_RIGHT, 9},   {23, MOVE_DOWN_LEFT, 30},
        {8, MOVE_UP_LEFT, -1},    {15, MOVE_DOWN_RIGHT, -1},
        {27, MOVE_NONE, -1},      {27, 9, -1},
    };
    for (const Case& c : cases) {
        const MapGrid* n = cell(c.pos)->getGridByDir(c.dir);
        EXPECT_EQ(n ? n->pos : -1, c.expected) << "cell " << c.pos << " direction " << c.dir;
    }
    // Cell 27 is row 3, column 3. With cells 72 wide this gives x = 68 + 216 = 284 and y = 688 -
    // 216 = 472; y shrinks as rows go down.
    EXPECT_EQ(cell(27)->getPosition(), engine::Point(68.f + 72.f * 3, 688.f - 72.f * 3));
}

TEST_F(BoardModelTest, FencesBlockOnlyWhileTheyStand) {
    // Each fence line names the edge, the cell and the number of hits it takes. The one on the
    // left of cell 8 lies on the board's border, where there is no neighbour to block.
    layOut(std::string(kQuiet) + "top 20 2\nleft 21 5\nleft 8 1\n");
    // Top edge of 20 is between 12 and 20; left edge of 21 between 20 and 21; cell 8 is in column 0.
    EXPECT_EQ(cell(20)->getUpFence(), board->state().topFences[20]);
    // A fence is one object shared by the cells on both sides, so the lower edge of 12 and the
    // upper edge of 20 must return the same pointer.
    EXPECT_EQ(cell(12)->getDownFence(), board->state().topFences[20]);
    EXPECT_EQ(cell(20)->getRightFence(), board->state().leftFences[21]);
    EXPECT_EQ(cell(21)->getLeftFence(), board->state().leftFences[21]);
    EXPECT_EQ(cell(21)->getFenceByDir(MOVE_LEFT), board->state().leftFences[21]);
    // Diagonal directions have no fence of their own.
    EXPECT_EQ(cell(21)->getFenceByDir(MOVE_UP_LEFT), nullptr);
    EXPECT_EQ(cell(63)->getDownFence(), nullptr);
    EXPECT_EQ(cell(15)->getRightFence(), nullptr);
    // These cells touch, but the fence between them means they do not count as neighbours, in
    // whichever order they are given.
    EXPECT_FALSE(board->isNearBy(12, 20));
    EXPECT_FALSE(board->isNearBy(21, 20));
    EXPECT_TRUE(board->isNearBy(19, 20));
    EXPECT_FALSE(board->isNearBy(7, 8)) << "7 and 8 are in different rows";

    GridFence* five = board->state().leftFences[21];
    // The first number in the picture name follows the hits left, except that five hits show 999.
    // The second is 0 for a left edge and 1 for a top edge.
    EXPECT_EQ(five->pictureName(), "res/gridfence_999_0.png");
    EXPECT_EQ(board->state().topFences[20]->pictureName(), "res/gridfence_2_1.png");
    EXPECT_EQ(five->getParent(), board->state().coverLayer);
    // The fence is centred on the edge itself, half a cell (36) from the middle of its cell.
    EXPECT_EQ(five->getPosition(), cell(21)->getPosition() - engine::Vec2(36.f, 0.f));
    EXPECT_EQ(board->state().topFences[20]->getPosition(), cell(20)->getPosition() + engine::Vec2(0.f, 36.f));
    // Four of the five hits leave the fence standing, and it blocks until the very last one.
    for (int hit = 1; hit <= 4; ++hit) {
        five->subIt();
        EXPECT_FALSE(board->isNearBy(20, 21)) << "after hit " << hit;
    }
    EXPECT_EQ(five->pictureName(), "res/gridfence_1_0.png");
    // The fifth hit opens the edge: the cells become neighbours, the cell no longer reports a
    // fence and the sprite leaves its layer.
    five->subIt();
    EXPECT_TRUE(board->isNearBy(20, 21));
    EXPECT_EQ(cell(21)->getLeftFence(), nullptr);
    EXPECT_EQ(five->getParent(), nullptr);
    // A hit on a fence already gone leaves the count at 0 instead of going negative.
    five->subIt();
    EXPECT_EQ(five->getCnt(), 0);
}

TEST_F(BoardModelTest, CapabilitiesFollowCoversBlocksAndPieces) {
    // The first row holds one cell for each cover, blocker or fixed obstacle. In the sixth row,
    // cells 41 and 44 to 46 hold a colour piece and the three blocks that can move.
    layOut(
        "1 2i1 3h1 4f2 9 10 11*2 #\n"
        "2 3 4 1 2 3 4 1\n"
        "3 4 1 2 3 4 1 2\n"
        "4 1 2 3 4 1 2 3\n"
        "1 2 3 4 1 2 3 4\n"
        "2 3o 4 1 6 7 8 1\n"
        "3 4 1 2 3 4 1 2\n"
        "4 1 2 3 4 1 2 3\n");
    struct Case {
        int pos;
        bool move, match, wall, pitchCover;
    };
    // The flags are move, match, wall and poison cover, in that order. They vary independently: a
    // chained piece matches but cannot move, while a metal block moves but never matches.
    const Case cases[] = {
        {0, true, true, false, true},     // plain piece
        {1, false, false, true, false},   // ice
        {2, false, true, true, false},    // chain: matched, not moved, a wall
        {3, false, false, true, false},   // fog
        {4, false, false, true, false},   // granary
        {5, false, false, true, false},   // poison
        {6, false, false, true, false},   // wooden crate
        {7, false, false, true, false},   // road block
        {41, true, false, false, true},   // colour piece never in a line
        {44, true, false, false, false},  // metal block moves, never matches
        {45, true, false, false, false},  // flame block
        {46, true, false, false, false},  // crate
    };
    for (const Case& c : cases) {
        const MapGrid* g = cell(c.pos);
        EXPECT_EQ(g->enableMove(), c.move) << "cell " << c.pos;
        // In each of these cases a cell can be shuffled exactly when it can be moved.
        EXPECT_EQ(g->enableShuffle(), c.move) << "cell " << c.pos;
        EXPECT_EQ(g->enableMatchClear(), c.match) << "cell " << c.pos;
        EXPECT_EQ(g->isWall(), c.wall) << "cell " << c.pos;
        EXPECT_EQ(g->enablePitchCover(), c.pitchCover) << "cell " << c.pos;
        EXPECT_FALSE(g->enablePass()) << "cell " << c.pos << " holds something";
    }
    // The free helpers accept null and treat it as a wall that nothing passes, so a neighbour
    // beyond the edge can be handed to them directly.
    EXPECT_TRUE(gridIsWall(nullptr));
    EXPECT_FALSE(enablePassGrid(nullptr));
    // Cell 56 starts the bottom row, and 55 ends the row above it.
    EXPECT_TRUE(cell(56)->willEnterItem());
    EXPECT_FALSE(cell(55)->willEnterItem());
    EXPECT_EQ(cell(3)->getView(), false) << "fog hides the piece";
    // One fogged cell counts once although it carries two layers.
    EXPECT_EQ(board->state().fogCellsLeft, 1);
    EXPECT_EQ(board->state().granaryCount, 1);
    EXPECT_EQ(board->state().granaryTotal, 1);
}

TEST_F(BoardModelTest, EmptyPresetCellIsFilledByGravityAfterStart) {
    layOut(
        "1 2 3 4 1 2 3 4\n"
        "2 3 4 1 2 3 4 1\n"
        "3 4 . 2 3 4 1 2\n"
        "4 1 2 3 4 1 2 3\n"
        "1 2 3 4 1 2 3 4\n"
        "2 3 4 1 2 3 4 1\n"
        "3 4 1 2 3 4 1 2\n"
        "4 1 2 3 4 1 2 3\n",
        {}, false);
    // The dot leaves cell 18 empty; the opening fill does not put a piece there.
    EXPECT_EQ(piece(18), nullptr);
    testsupport::advanceSeconds(1.0);
    EXPECT_EQ(piece(18), nullptr) << "nothing moves before start";
    board->start();
    ASSERT_TRUE(settle()) << picture();
    // All 64 cells are checked, not just 18, so a hole that had merely moved elsewhere would fail
    // too.
    for (int pos = 0; pos < 64; ++pos) EXPECT_NE(piece(pos), nullptr) << "cell " << pos << "\n" << picture();
}

TEST_F(BoardModelTest, OpeningFillMakesNoLineAndAlwaysLeavesAMove) {
    const std::string allRandom =
        testsupport::rows({"? ? ? ? ? ? ? ?", "? ? ? ? ? ? ? ?", "? ? ? ? ? ? ? ?", "? ? ? ? ? ? ? ?",
                           "? ? ? ? ? ? ? ?", "? ? ? ? ? ? ? ?", "? ? ? ? ? ? ? ?", "? ? ? ? ? ? ? ?"});
    testsupport::BoardLevel threeColours;
    // Three colours instead of five make accidental lines far more likely, which is the harder
    // case for a fill that must avoid them.
    threeColours.weights = {10, 10, 10, 0, 0};
    for (uint64_t seed = 1; seed <= 25; ++seed) {
        // The seed has to be set before the layout, because the random cells are drawn while the
        // board is built.
        seedRandom(seed);
        layOut(allRandom, threeColours, false);
        EXPECT_TRUE(board->state().ready);
        EXPECT_FALSE(board->haveClearableGrids()) << "seed " << seed << "\n" << picture();
        EXPECT_TRUE(board->findNextMove()) << "seed " << seed;
        EXPECT_EQ(board->state().opLockCount, 1) << "debut holds the board until start";
        board->removeFromParent();
    }
}

TEST_F(BoardModelTest, SpawnWeightsAndBuffChances) {
    testsupport::BoardLevel level;
    // Only the third weight is above zero, so each piece drawn must have id 3.
    level.weights = {0, 0, 10, 0, 0};
    // These two weights are expected to give a row piece in 5 of 1000 draws and a column piece in
    // 10 of 1000.
    level.buffWeights = {1005, 2010, 0};
    layOut(kQuiet, level);
    int rows = 0, columns = 0, others = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        ASSERT_EQ(board->getItemIdByWeight(), 3);
        const MapItemBuff b = board->getRandBuffByWeight();
        if (b == BUFF_ROW)
            ++rows;
        else if (b == BUFF_COLUMN)
            ++columns;
        else if (b != BUFF_NONE)
            ++others;
    }
    // Of 100000 draws about 500 should be row pieces and 1000 column pieces. The standard
    // deviations are roughly 22 and 31, so both margins are more than five deviations wide and
    // chance alone should practically never fail the test.
    EXPECT_NEAR(rows, kDraws * 5 / 1000, 120);
    EXPECT_NEAR(columns, kDraws * 10 / 1000, 170);
    EXPECT_EQ(others, 0);
    // These ids come back unchanged, including 0 and the block id 7.
    EXPECT_EQ(board->getRealItemId(0), 0);
    EXPECT_EQ(board->getRealItemId(7), 7);
    EXPECT_EQ(board->getRealItemId(4), 4);
}

// One seed draws the same numbers whatever C++ library the game is built with (the browser's maps
// a generator's output to a range differently from the desktop's): the first draws of seed 1 for
// a table of ranges, as the recorded games and the balance tables were made with them.
TEST(BoardRandomTest, DrawsForOneSeedAreTheSameOnEveryLibrary) {
    struct Draws {
        int low, high;
        std::vector<int> first;
    };
    // Each row shows the same generator sequence scaled to another range. After seed 1 the first
    // value is 16807, or 16806 counted from zero, which the fifth row shows unscaled. For 0 to 63
    // each result covers 2147483646 / 64 = 33554431 values, so 16806 gives 0 and the second value,
    // 282475248, gives 8.
    const Draws table[] = {
        {0, 63, {0, 8, 48, 29, 34, 14, 3, 43}},
        {1, 6, {1, 1, 5, 3, 4, 2, 1, 5}},
        {0, 999, {0, 131, 755, 458, 532, 218, 47, 678}},
        {-3, 3, {-3, -3, 2, 0, 0, -2, -3, 1}},
        {0,
         2147483645,
         {16806, 282475248, 1622650072, 984943657, 1144108929, 470211271, 101027543, 1457850877}},
        // one more than a draw spans: two draws make each number
        {0,
         2147483646,
         {282475248, 1457850877, 1115438164, 1137522502, 143542611, 1474833168, 1404280277, 1505795334}},
    };
    for (const Draws& d : table) {
        // Reseeding for each range starts every row from the first value again; otherwise the
        // expected draws would depend on the order of the table.
        seedRandom(1);
        std::vector<int> drawn;
        for (std::size_t i = 0; i < d.first.size(); ++i) drawn.push_back(random(d.low, d.high));
        EXPECT_EQ(drawn, d.first) << "random(" << d.low << ", " << d.high << ") after seed 1";
    }
#if defined(__GLIBCXX__)
    // The library the draws were defined with gives the same over many ranges and seeds.
    const std::pair<int, int> ranges[] = {{0, 1},
                                          {0, 7},
                                          {3, 11},
                                          {0, 99},
                                          {-50, 50},
                                          {0, 65535},
                                          {0, 1 << 30},
                                          {-2000000000, 2000000000},
                                          {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    // The widest ranges have a high minus low that does not fit in an int, so the arithmetic in
    // random must not be done in plain int.
    for (int seed = 1; seed <= 5; ++seed) {
        for (const auto& [low, high] : ranges) {
            seedRandom(static_cast<uint64_t>(seed));
            // Both generators start from the same seed and advance side by side for 40 draws. If
            // random used up more or fewer generator values than the library does, the later draws
            // would drift apart even where the first one agreed.
            std::minstd_rand0 reference(static_cast<std::minstd_rand0::result_type>(seed));
            std::uniform_int_distribution<int> distribution(low, high);
            for (int i = 0; i < 40; ++i)
                ASSERT_EQ(random(low, high), distribution(reference))
                    << "seed " << seed << ", [" << low << ", " << high << "], draw " << i;
        }
    }
#endif
}

TEST(BoardRandomTest, SameSeedSameDrawsAndBoundsHold) {
    seedRandom(77);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(random(0, 63));
    // Taken after 50 draws and compared at the same point below, so the shuffle source must also
    // restart with the seed.
    const int shuffleFirst = shuffleRandom();
    seedRandom(77);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(random(0, 63), first[static_cast<std::size_t>(i)]);
    EXPECT_EQ(shuffleRandom(), shuffleFirst);
    // Collecting the values shows that both ends of the range are reached. With 2000 draws over
    // six values, missing one by chance is practically impossible.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = random(1, 6);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 6);
        seen.insert(r);
        ASSERT_GE(shuffleRandom(), 0);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(random(5, 5), 5);
    EXPECT_EQ(random(9, 2), 9) << "an empty range gives its low end";
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    // The resulting order is left open. Sorting a copy shows that the shuffle neither loses nor
    // duplicates an element.
    shuffleList(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(BoardModelTest, AttackValueOfPowersAndAttackUp) {
    layOut(kQuiet);
    struct Case {
        MapItemBuff buff;
        bool attackUp;
        int expected;
    };
    // With a base attack of 10, a row piece gives 12, a column piece 20 and a cross 30. Attack-up
    // adds half the base after the power has been applied: a row piece gets 12 + 5 = 17, not 12 *
    // 1.5 = 18.
    const Case cases[] = {
        {BUFF_NONE, false, 10},  {BUFF_ROW, false, 12},        {BUFF_COLUMN, false, 20},
        {BUFF_CROSS, false, 30}, {BUFF_RANGE, false, 12},      {BUFF_BIG_RANGE, false, 12},
        {BUFF_COLOR, false, 10}, {BUFF_TRIPLE_ROW, false, 12}, {BUFF_TRIPLE_COLUMN, false, 12},
        {BUFF_ROW, true, 17},    {BUFF_NONE, true, 15},        {BUFF_COLUMN, true, 25},
    };
    for (const Case& c : cases) {
        // The pieces are created on their own and never placed on the board, so no cell affects
        // the value.
        MapItem* p = MapItem::create(2, c.buff);
        p->setBaseAtk(10);
        if (c.attackUp) p->gainBuffs(BUFFS_ATTACK_UP, 2);
        EXPECT_EQ(p->getAtk(), c.expected) << "buff " << c.buff << " attack-up " << c.attackUp;
    }
}

}  // namespace
