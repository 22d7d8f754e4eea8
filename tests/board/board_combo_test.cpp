// Swaps of special pieces: the combination banner and each of the nine combinations, the colour
// blast, and the colour + colour sweep.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "support/board_fixture.h"
#include "support/director_helpers.h"

using boards::quietWith;
using testsupport::advanceFrames;
using testsupport::BoardTest;
using testsupport::runUntil;

namespace {

// The shipped catalogue's attacks of pieces 1..5 (data/itemInfo.json): 20, 22, 24, 26, 30.
constexpr int kCatalogueAttack4 = 26;
constexpr int kCatalogueSum = 20 + 22 + 24 + 26 + 30;

// Each swap test drags one special piece onto another, waits while the banner locks the loop, and
// reads the board on the first frame after the lock goes, before refills hide the footprint.
// Settling afterwards checks that the board comes to rest. Attacks are set to 10 after the layout,
// so the multiplier can be read from the recorded shots.
class BoardComboTest : public BoardTest {
protected:
    void setAllAttacks(int atk) {
        // Empty cells are skipped. Pieces that drop in later keep their own attack, so this has to
        // come after layOut and before the swap.
        for (int pos = 0; pos < 64; ++pos)
            if (MapItem* p = piece(pos)) p->setBaseAtk(atk);
    }
    // Counts by kind whatever the power or cover, so a piece hidden under fog is included.
    int countKind(int id) const {
        int n = 0;
        for (int pos = 0; pos < 64; ++pos)
            if (piece(pos) && piece(pos)->getItemId() == id) ++n;
        return n;
    }
    // Waits for the banner's action: the first frame after the swap with the loop running again.
    bool untilLoopRuns(double limit = 10.0) {
        // The lock is awaited first because the swap takes some frames before the banner appears.
        // Waiting just for an unlocked loop would succeed at once, before anything had happened.
        if (!runUntil([this]() { return board->isLoopLocked(); }, 2.0)) return false;
        return runUntil([this]() { return !board->isLoopLocked(); }, limit);
    }
    testsupport::BoardLevel without(int id) {
        testsupport::BoardLevel level;
        // Kinds count from 1 and weights from 0, so kind 4 is weights[3], and an id of 0 would
        // fall outside. With weight 0 the refill brings no new piece of that kind, so those
        // counted after settling are survivors.
        level.weights[static_cast<std::size_t>(id - 1)] = 0;
        return level;
    }
};

TEST_F(BoardComboTest, BannerTimingLocksAndSound) {
    layOut(boards::kQuiet);
    bool ran = false;
    board->playSkillEffect(2, [&ran]() { ran = true; });
    EXPECT_TRUE(board->isOpLocked());
    EXPECT_TRUE(board->isLoopLocked());
    auto* banner = dynamic_cast<BoardSprite*>(board->state().effectLayer->getChildByName("banner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getPicture(), "UItex/board/nameBg.png");
    EXPECT_FLOAT_EQ(banner->getScale(), 0.77f);
    advanceFrames(12);
    EXPECT_FLOAT_EQ(banner->getPositionX(), 624.f - 272.f);
    EXPECT_EQ(soundsPlayed(64), 1) << "banner codes 1..3 and 8..10 sound 64";
    EXPECT_EQ(board->getChildByName("mask"), nullptr);
    advanceFrames(15);
    EXPECT_NE(board->getChildByName("mask"), nullptr) << "the board darkens after the pulse";
    advanceFrames(30);  // 57 frames: 0.95 s
    EXPECT_FALSE(ran);
    advanceFrames(1);  // 0.96 s
    EXPECT_TRUE(ran);
    EXPECT_EQ(board->state().effectLayer->getChildByName("banner"), nullptr);
    EXPECT_EQ(board->getChildByName("mask"), nullptr);
    EXPECT_FALSE(board->isOpLocked());
    EXPECT_FALSE(board->isLoopLocked());
    board->playSkillEffect(5, {});
    board->playSkillEffect(12, {});
    advanceFrames(13);
    EXPECT_EQ(soundsPlayed(63), 1);
    EXPECT_EQ(soundsPlayed(54), 1);
}

TEST_F(BoardComboTest, ColourWithAPlainPieceClearsEveryPieceOfThatKind) {
    // Cell 27 holds a colour piece; 28 a 4. A 4 under ice is hit (its ice breaks), a 4 under fog
    // is hidden and kept.
    layOut(quietWith({{27, "1o"}, {4, "4i1"}, {44, "4f1"}}), without(4));
    setAllAttacks(10);
    const int fours = countKind(4);
    dragCell(27, MOVE_RIGHT);
    ASSERT_TRUE(runUntil([this]() { return board->state().effectLayer->getChildByName("banner") != nullptr; }, 1.0));
    EXPECT_EQ(dynamic_cast<BoardSprite*>(board->state().effectLayer->getChildByName("banner")->getChildren()[0])
                  ->getPicture(),
              "UItex/board/name_4.png");
    const engine::Point sceneAt = host.scene->getPosition();
    ASSERT_TRUE(untilLoopRuns());
    // The blast: the colour piece (now a 4) is gone, the other 4s go when its animation ends.
    EXPECT_TRUE(board->isLoopLocked() || countKind(4) < fours);
    ASSERT_TRUE(settle());
    EXPECT_EQ(host.scene->getPosition(), sceneAt) << "the shake puts the scene back";
    EXPECT_EQ(cell(4)->ice, 0);
    EXPECT_EQ(countKind(4), 1) << "only the fogged 4 is left\n" << picture();
    EXPECT_NE(piece(44), nullptr);
    int raised = 0;
    for (const BoardShot& shot : host.shots)
        if (shot.colour == 4 && shot.kind == ShotKind::Straight && shot.attack == 20) ++raised;
    EXPECT_GE(raised, fours - 3) << "plain pieces hit by the blast attack with twice their base";
}

// The colour blast raises the attack of the pieces it takes from their catalogue values: twice
// for a plain piece, 1.2 times for a line or 3 x 3 piece (which then adds its power's bonus).
TEST_F(BoardComboTest, ColourBlastRaisesTheCatalogueAttacksOfThePiecesItTakes) {
    layOut(quietWith({{27, "1o"}, {0, "4r"}, {63, "4b"}}), without(4));
    ASSERT_EQ(piece(28)->getBaseAtk(), kCatalogueAttack4) << "a 4 starts with its catalogue attack";
    dragCell(27, MOVE_RIGHT);
    ASSERT_TRUE(untilLoopRuns());
    ASSERT_TRUE(settle());
    const int raisedLine = static_cast<int>(kCatalogueAttack4 * 1.2);  // 31
    int plain = 0, row = 0, range = 0, other = 0;
    for (const BoardShot& shot : host.shots) {
        if (shot.colour != 4) continue;
        if (shot.kind == ShotKind::Straight && shot.attack == 2 * kCatalogueAttack4)
            ++plain;
        else if (shot.kind == ShotKind::Row && shot.cell == 0 && shot.attack == raisedLine + raisedLine / 5)
            ++row;
        else if (shot.kind == ShotKind::Range && shot.cell == 63 &&
                 shot.attack == raisedLine + raisedLine / 5)
            ++range;
        else if (shot.kind == ShotKind::Straight)
            ++other;
    }
    EXPECT_GE(plain, 3) << "plain 4s attack with 2 x 26";
    EXPECT_EQ(row, 1) << "the row 4: 26 x 1.2 = 31, plus a fifth for its power";
    EXPECT_EQ(range, 1) << "the 3 x 3 4 likewise";
}

TEST_F(BoardComboTest, ColourWithALineOrThreeByThreeTurnsThatKindIntoSpecialsThatGoOffTogether) {
    struct Case {
        const char* other;
        std::vector<MapItemBuff> powers;
    };
    const Case cases[] = {
        {"4c", {BUFF_ROW, BUFF_COLUMN}},
        {"4b", {BUFF_RANGE}},
    };
    for (const Case& c : cases) {
        layOut(quietWith({{27, "1o"}, {28, c.other}}), without(4));
        const int fours = countKind(4);
        dragCell(28, MOVE_LEFT);
        // Every streak has landed when the loop runs again; the pieces wait for the settle.
        ASSERT_TRUE(runUntil([this]() { return board->state().activatePending && !board->isLoopLocked(); }, 5.0));
        int activated = 0;
        for (int pos = 0; pos < 64; ++pos) {
            MapItem* p = piece(pos);
            if (!p || p->getItemId() != 4) continue;
            EXPECT_TRUE(p->activated) << c.other << " cell " << pos;
            EXPECT_EQ(p->getBaseAtk(), kCatalogueSum * 3 / 5) << "the five catalogue attacks x 3 / 5";
            EXPECT_NE(std::find(c.powers.begin(), c.powers.end(), p->getBuff()), c.powers.end())
                << c.other << " cell " << pos;
            ++activated;
        }
        EXPECT_EQ(activated, fours) << c.other;
        ASSERT_TRUE(settle());
        EXPECT_EQ(countKind(4), 0) << c.other << "\n" << picture();
        EXPECT_FALSE(board->state().activatePending);
        board->removeFromParent();
    }
}

struct LinePairCase {
    const char* a;
    const char* b;
    // Attacks expected from the row shot and the column shot when each piece has a base of 10.
    int rowAttack, columnAttack;
};

TEST_F(BoardComboTest, TwoLinePiecesRaiseTheirAttackAndBothGoOff) {
    // With equal kinds 10 x 3 = 30, and the powers make that 30 x 1.2 = 36 for the row and 30 x 2
    // = 60 for the column. With different kinds 10 + 10 = 20, which becomes 24 and 40.
    const LinePairCase cases[] = {
        {"4r", "4c", 36, 60},  // same kind: base x 3, then the powers' bonus
        {"1r", "4c", 24, 40},  // different kinds: each the sum of both
    };
    for (const LinePairCase& c : cases) {
        // The host outlives each board, so shots of the case before would otherwise satisfy this
        // one.
        host.shots.clear();
        layOut(quietWith({{27, c.a}, {28, c.b}}));
        setAllAttacks(10);
        dragCell(27, MOVE_RIGHT);
        ASSERT_TRUE(untilLoopRuns());
        bool row = false, column = false;
        // Both pieces sit among others that may fire as well, so the expected shots are searched
        // for by kind and attack and not by position in the list.
        for (const BoardShot& shot : host.shots) {
            if (shot.kind == ShotKind::Row && shot.attack == c.rowAttack) row = true;
            if (shot.kind == ShotKind::Piercing && shot.attack == c.columnAttack) column = true;
        }
        EXPECT_TRUE(row) << c.a << " + " << c.b;
        EXPECT_TRUE(column) << c.a << " + " << c.b;
        EXPECT_EQ(rowOf(3).find_first_not_of(". +"), std::string::npos) << "row 3 cleared: " << rowOf(3);
        ASSERT_TRUE(settle());
        board->removeFromParent();
    }
}

TEST_F(BoardComboTest, TwoThreeByThreesMakeAFiveByFiveInTheLowerCell) {
    layOut(quietWith({{27, "1b"}, {28, "4b"}}));
    setAllAttacks(10);
    // Dragging 28 left puts both pieces in play around 27, the lower of the two cell numbers, and
    // that is where the 5 x 5 is centred.
    dragCell(28, MOVE_LEFT);
    ASSERT_TRUE(untilLoopRuns());
    // Cell 27 is row 3, column 3, so two steps each way give rows and columns 1 to 5. Row 6 is
    // checked next as the first one outside.
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
            EXPECT_EQ(piece(row * 8 + column), nullptr) << row << "," << column;
    EXPECT_NE(piece(6 * 8 + 3), nullptr) << "row 6 is outside the 5 x 5 around 27";
    ASSERT_FALSE(host.shots.empty());
    bool bigRange = false;
    // The two bases add up to 20, times 3 is 60, and the bonus of 1.2 makes 72.
    for (const BoardShot& shot : host.shots)
        if (shot.kind == ShotKind::BigRange && shot.cell == 27 && shot.attack == 72) bigRange = true;
    EXPECT_TRUE(bigRange) << "(10 + 10) x 3 with the 5 x 5 bonus";
    ASSERT_TRUE(settle());
}

TEST_F(BoardComboTest, LineWithThreeByThreeClearsThreeRowsAndThreeColumns) {
    // Dragging 27 right: cell 27 ends with the 3 x 3, cell 28 with the line piece. The first cell
    // becomes a triple-column piece for a row piece (a triple row for a column piece), the second
    // the other one; the second goes off and takes the first with it.
    struct Case {
        const char* line;
        // With a row piece the columns centre on 27, column 3, and start at 2. With a column piece
        // they centre on 28, column 4, and start at 3. The rows centre on row 3 in both cases.
        int firstRow, firstColumn;  // the three rows (and three columns) start here
    };
    const Case cases[] = {
        {"1r", 2, 2},  // 27 triple columns 2..4, 28 triple rows 2..4
        {"1c", 2, 3},  // 27 triple rows 2..4, 28 triple columns 3..5
    };
    for (const Case& c : cases) {
        layOut(quietWith({{27, c.line}, {28, "4b"}}));
        dragCell(27, MOVE_RIGHT);
        ASSERT_TRUE(untilLoopRuns());
        for (int pos = 0; pos < 64; ++pos) {
            const int row = pos / 8, column = pos % 8;
            const bool inFootprint = (row >= c.firstRow && row <= c.firstRow + 2) ||
                                     (column >= c.firstColumn && column <= c.firstColumn + 2);
            // Compares emptiness with membership for all 64 cells, so a cell cleared outside the
            // footprint fails just like one left standing inside it.
            EXPECT_EQ(piece(pos) == nullptr, inFootprint) << c.line << " cell " << pos << "\n" << picture();
        }
        ASSERT_TRUE(settle());
        board->removeFromParent();
    }
}

TEST_F(BoardComboTest, ColourWithColourSweepsTheWholeBoard) {
    EXPECT_EQ(Board::sweepPath(27),
              (std::vector<int>{27, 31, 7, 0, 56, 63, 15, 9, 49, 54, 22, 18, 42, 45, 29, 27, 35, 36}));
    EXPECT_EQ(Board::sweepPath(0),
              (std::vector<int>{0, 56, 63, 7, 1, 49, 54, 14, 10, 42, 45, 21, 19, 35, 36, 28}));
    EXPECT_EQ(Board::sweepPath(3).front(), 3);
    EXPECT_EQ(Board::sweepPath(3)[1], 0);
    EXPECT_EQ(Board::sweepPath(23)[1], 7);
    EXPECT_EQ(Board::sweepPath(24)[1], 56);
    EXPECT_EQ(Board::sweepPath(60)[1], 63);
    EXPECT_EQ(Board::sweepPath(63).front(), 63);

    layOut(quietWith({{27, "1o"}, {28, "4o"}}));
    dragCell(27, MOVE_RIGHT);
    ASSERT_TRUE(untilLoopRuns(15.0));
    for (int pos = 0; pos < 64; ++pos) EXPECT_EQ(piece(pos), nullptr) << "cell " << pos;
    EXPECT_EQ(soundsPlayed(40), 1);
    EXPECT_EQ(host.count("damageAllEnemies"), 1);
    EXPECT_EQ(host.damageDealt, 6 * kCatalogueSum) << "six times the five catalogue attacks";
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->state().opLockCount, 0);
}

TEST(BoardAngleTest, AngleBetweenTwoPoints) {
    struct Case {
        engine::Point a, b;
        float expected;
    };
    const Case cases[] = {
        {{0, 10}, {0, 0}, 0.f},    {{0, 0}, {0, 10}, 180.f}, {{0, 0}, {10, 10}, 225.f},
        {{10, 0}, {0, 10}, 135.f}, {{0, 0}, {10, 0}, -90.f}, {{10, 0}, {0, 0}, 90.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Board::getAngle(c.a, c.b), c.expected, 1e-3)
            << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
}

}  // namespace
