// Enemy skills: the factory, every family's targets and hit frames, and the locks and counters a
// skill holds while its strikes run.

#include <set>

#include <gtest/gtest.h>

#include "battle/battle_art.h"
#include "battle/enemy_item.h"
#include "battle/skill.h"
#include "battle_fixture.h"
#include "board/random.h"
#include "support/director_helpers.h"

using battletest::BattleTest;
using battletest::CellHit;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;
using testsupport::runUntil;

namespace {

// --- Factory ----------------------------------------------------------------------------------------

class SkillFactoryTest : public BattleTest {};

TEST_F(SkillFactoryTest, IdsMapToClassesRanksAndCatalogueCooldowns) {
    struct Case {
        int id;
        int rank;
        int cooldown;
    };
    // A cooldown of -1 means that the case leaves the cooldown unchecked. The ranks of ids 39 to
    // 42 rise in steps of three: 3, 6, 9, 12.
    for (const Case c :
         {Case{1, 0, 4}, Case{12, 0, 6}, Case{13, 1, 4}, Case{14, 2, 4}, Case{15, 3, 5}, Case{21, 3, 7},
          Case{39, 3, -1}, Case{40, 6, -1}, Case{41, 9, -1}, Case{42, 12, -1}}) {
        engine::RefPtr<Skill> skill = SkillFactory::createSkill(c.id);
        ASSERT_TRUE(skill) << c.id;
        EXPECT_EQ(skill->getRank(), c.rank) << c.id;
        if (c.cooldown >= 0) {
            EXPECT_EQ(skill->getCooldown(), c.cooldown) << c.id;
        }
        // A new skill holds the operation lock until it ends, so each one is finished before the
        // next is made.
        skill->finish();
    }
    // Several ids share a class: 17 is a Skill_14 and 39 a Skill_21, and only the rank sets them
    // apart from the others in their family.
    EXPECT_NE(dynamic_cast<Skill_14*>(engine::RefPtr<Skill>(SkillFactory::createSkill(17)).get()), nullptr);
    EXPECT_NE(dynamic_cast<Skill_21*>(engine::RefPtr<Skill>(SkillFactory::createSkill(39)).get()), nullptr);
    EXPECT_NE(dynamic_cast<Skill_12*>(engine::RefPtr<Skill>(SkillFactory::createSkill(12)).get()), nullptr);
}

TEST_F(SkillFactoryTest, IdsOutsideTheCatalogueRangeMakeNoSkill) {
    // 43 is the first id above the range and 0 the first below it; both give null rather than an
    // object that does nothing.
    for (int id : {0, -1, 43, 64, 1000}) EXPECT_EQ(SkillFactory::createSkill(id), nullptr) << id;
}

TEST_F(SkillFactoryTest, ASkillHoldsTheOpLockUntilItEnds) {
    makeBoard({});
    // Creating the skill is enough to take the lock, before it has an enemy or attacks.
    engine::RefPtr<Skill> skill = SkillFactory::createSkill(13);
    EXPECT_EQ(puzzle->opLocks, 1);
    skill->finish();
    EXPECT_EQ(puzzle->opLocks, 0);
    // A second finish must not release again, or it would take away a lock that someone else
    // holds.
    skill->finish();  // once only
    EXPECT_EQ(puzzle->opLocks, 0);
}

// --- Families ---------------------------------------------------------------------------------------

class SkillTest : public BattleTest {
protected:
    // An enemy in enemy cell `cell` with the skill, then its skill's attack (without the banner
    // and the attack clip of the enemies' turn). The test's reference keeps the object readable.
    engine::RefPtr<Skill> strike(int id, int cell, int size = 1) {
        // A test that needs its own cells or several strikes builds the board first, and then the
        // size given here has no effect. Otherwise one enemy of id 1 is placed with the skill.
        if (!board) makeBoardInPlay({{0, cell, 1, static_cast<unsigned>(id), static_cast<unsigned>(size)}});
        enemy = enemyAt(cell);
        // This is a fresh skill from the factory, not the one the enemy carries. setItem has to
        // come before attack, since the strike starts from the enemy's column.
        engine::RefPtr<Skill> skill = SkillFactory::createSkill(id);
        skill->setItem(enemy);
        skill->attack();
        return skill;
    }
    bool settle(double seconds = 5.0) {
        // Waits for the lock count to reach 0. That covers the skill and any lock held by its
        // strikes, which may outlast it.
        return runUntil([this]() { return puzzle->opLocks == 0; }, seconds);
    }
    std::set<int> hitColumns() const {
        std::set<int> columns;
        for (const CellHit& h : puzzle->hits) columns.insert(h.cell % 8);
        return columns;
    }
    EnemyItem* enemy = nullptr;
};

TEST_F(SkillTest, HeavyStrikeFromColumnZeroPicksOnlyColumnsZeroAndOne) {
    makeBoardInPlay({{0, 0, 1, 1}});
    std::set<int> cells;
    // Each strike hits a single cell, so many seeds are needed to see the whole choice. Column 0
    // has no left neighbour, which leaves cells 0 and 1, and both must turn up within the 24
    // seeds.
    for (int seed = 1; seed <= 24; ++seed) {
        seedRandom(static_cast<uint64_t>(seed));
        // The board is kept between rounds, so the old hits are dropped to let the count of one
        // hold each time.
        puzzle->hits.clear();
        strike(1, 0);
        ASSERT_TRUE(settle());
        ASSERT_EQ(puzzle->hits.size(), 1u);
        EXPECT_EQ(puzzle->hits[0].type, 6);
        EXPECT_EQ(puzzle->hits[0].value, 3);
        cells.insert(puzzle->hits[0].cell);
    }
    EXPECT_EQ(cells, (std::set<int>{0, 1}));
}

TEST_F(SkillTest, HeavyStrikeSkipsIneligibleCandidates) {
    makeBoardInPlay({{0, 4, 1, 3}});
    // In row 1 cells 12 and 11 are ruled out, which leaves 13. Row 2 loses 19, 20 and 21, so it
    // gets no strike, while row 0 still has 3, 4 and 5 to choose from. That makes two hits in all.
    puzzle->cells[12].eligible = false;  // row 1: X itself; its neighbours remain
    puzzle->cells[11].eligible = false;
    puzzle->cells[20].eligible = false;  // row 2: nothing at all
    puzzle->cells[19].eligible = false;
    puzzle->cells[21].eligible = false;
    strike(3, 4);
    ASSERT_TRUE(settle());
    std::set<int> cells;
    for (const CellHit& h : puzzle->hits) cells.insert(h.cell);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells.count(13));
    EXPECT_TRUE(cells.count(3) || cells.count(4) || cells.count(5));
}

TEST_F(SkillTest, PiercingPalmsFromTheLastColumnStrikeOnlyThatColumn) {
    strike(5, 7);
    ASSERT_TRUE(settle());
    // There is no column to the right of 7, and the strike must not wrap round to column 0 of the
    // next row.
    EXPECT_EQ(hitColumns(), (std::set<int>{7}));
    EXPECT_EQ(puzzle->hits.size(), 1u);
    EXPECT_EQ(countSound(42), 1);
}

TEST_F(SkillTest, PalmStormTakesUpToTwoCellsInEachOfThreeColumns) {
    makeBoardInPlay({{0, 2, 1, 6}});
    // Rows 0 to 6 of column 4 are ruled out, which leaves cell 7 * 8 + 4 = 60. The hits are then 2
    // + 2 + 1 = 5.
    for (int row = 0; row < 7; ++row) puzzle->cells[static_cast<std::size_t>(row * 8 + 4)].eligible = false;
    strike(6, 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(hitColumns(), (std::set<int>{2, 3, 4}));
    EXPECT_EQ(puzzle->hits.size(), 5u);  // column 4 has one eligible cell left
}

TEST_F(SkillTest, GrassSoldiersFromColumnZeroCoverColumnsZeroAndOne) {
    strike(9, 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(hitColumns(), (std::set<int>{0, 1}));
    // Two cells in each of the two columns.
    EXPECT_EQ(puzzle->hits.size(), 4u);
    for (const CellHit& h : puzzle->hits) EXPECT_EQ(h.type, 7);
    EXPECT_EQ(countSound(43), 2);  // one per column with a target
}

TEST_F(SkillTest, TheSameSeedPicksTheSameCells) {
    makeBoardInPlay({{0, 3, 1, 6}});
    std::vector<int> runs[2];
    for (auto& cells : runs) {
        // Seeded again right before each strike, so both runs start from the same point in the
        // random sequence.
        seedRandom(99);
        puzzle->hits.clear();
        strike(6, 3);
        ASSERT_TRUE(settle());
        for (const CellHit& h : puzzle->hits) cells.push_back(h.cell);
    }
    // Six hits are two cells in each of three columns. The lists are compared in order, so the
    // sequence of the hits has to repeat as well as the cells.
    EXPECT_EQ(runs[0].size(), 6u);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SkillTest, KindlingNeverTouchesTheTopRow) {
    makeBoardInPlay({{0, 5, 1, 7}});
    // Only cells 5 and 13 stay eligible in column 5. Cell 5 lies in row 0, so a skill that allowed
    // the top row could pick it.
    for (int row = 2; row < 8; ++row) puzzle->cells[static_cast<std::size_t>(row * 8 + 5)].eligible = false;
    strike(7, 5);
    ASSERT_TRUE(settle());
    ASSERT_EQ(puzzle->hits.size(), 1u);
    EXPECT_EQ(puzzle->hits[0].cell, 13);  // row 1, the only candidate from row 1 down
}

TEST_F(SkillTest, FreezeCrossOnATopRowCellHitsItsThreeNeighbours) {
    makeBoardInPlay({{0, 3, 1, 17}});
    // Only cell 3 can be chosen as the centre. Cell 11 is ruled out here too and is still among
    // the expected hits: eligibility decides the centre, not which neighbours are struck.
    for (int row = 1; row < 8; ++row) puzzle->cells[static_cast<std::size_t>(row * 8 + 3)].eligible = false;
    strike(17, 3);  // Skill_14 with rank 2
    ASSERT_TRUE(settle());
    std::set<int> cells;
    for (const CellHit& h : puzzle->hits) {
        cells.insert(h.cell);
        EXPECT_EQ(h.type, 3);
        // The value of the strike is the skill's rank.
        EXPECT_EQ(h.value, 2);
    }
    EXPECT_EQ(cells, (std::set<int>{3, 2, 4, 11}));
}

TEST_F(SkillTest, RankedFootprints) {
    using FP = RankedSkill::Footprint;
    // Turns the cells into a set, because the order in which a footprint lists them does not
    // matter.
    auto sorted = [](std::vector<int> v) { return std::set<int>(v.begin(), v.end()); };
    // Cell 27 is row 3, column 3, far enough from the edges for even the two-step diagonals to fit
    // whole.
    EXPECT_EQ(sorted(RankedSkill::footprintCells(27, FP::Single)), (std::set<int>{27}));
    EXPECT_EQ(sorted(RankedSkill::footprintCells(27, FP::Square)),
              (std::set<int>{18, 19, 20, 26, 27, 28, 34, 35, 36}));
    EXPECT_EQ(sorted(RankedSkill::footprintCells(27, FP::Diagonals)), (std::set<int>{18, 20, 27, 34, 36}));
    EXPECT_EQ(sorted(RankedSkill::footprintCells(27, FP::DoubleDiagonals)),
              (std::set<int>{9, 13, 18, 20, 27, 34, 36, 41, 45}));
    // At the left edge nothing wraps into the row above or below.
    EXPECT_EQ(sorted(RankedSkill::footprintCells(8, FP::Square)), (std::set<int>{0, 1, 8, 9, 16, 17}));
    // From the corner only the diagonal down to the right stays on the board: 9 is one step away
    // and 18 is two.
    EXPECT_EQ(sorted(RankedSkill::footprintCells(0, FP::DoubleDiagonals)), (std::set<int>{0, 9, 18}));
}

TEST_F(SkillTest, RankedStrikesSkipNeighboursThatHoldNothing) {
    makeBoardInPlay({{0, 3, 1, 28}});  // Skill_18: petrify the square, rank 1
    // The only eligible cell of column 3 is 4 * 8 + 3 = 35, which fixes the centre of the square.
    for (int row = 0; row < 8; ++row)
        if (row != 4) puzzle->cells[static_cast<std::size_t>(row * 8 + 3)].eligible = false;
    // Cell 26 is the upper left corner of the square and holds nothing, so it gets no hit. Cells
    // 27 and 43 are ineligible but occupied, and they are struck.
    puzzle->cells[26].occupied = false;
    puzzle->cells[26].eligible = false;
    strike(28, 3);
    ASSERT_TRUE(settle());
    std::set<int> cells;
    for (const CellHit& h : puzzle->hits) cells.insert(h.cell);
    EXPECT_EQ(cells, (std::set<int>{27, 28, 34, 35, 36, 42, 43, 44}));
    EXPECT_FALSE(cells.count(26));
}

TEST_F(SkillTest, CurseOnTheOnlyEligiblePiecePutsACountdownOfNine) {
    makeBoardInPlay({{0, 0, 1, 41}});
    for (auto& cell : puzzle->cells) cell.eligible = false;
    puzzle->cells[61].eligible = true;
    strike(41, 0);
    // No frame has passed since the attack, so the hit must come from the attack call itself.
    ASSERT_EQ(puzzle->hits.size(), 1u);  // at once
    EXPECT_EQ(puzzle->hits[0].cell, 61);
    EXPECT_EQ(puzzle->hits[0].type, 11);
    // The countdown of 9 equals the rank of skill 41.
    EXPECT_EQ(puzzle->hits[0].value, 9);
    EXPECT_EQ(puzzle->opLocks, 0);  // no strike lock
    bool marked = false;
    // The mark hangs on the cursed piece's own node, so it is looked for there and not on the
    // effect layer.
    for (engine::Node* child : puzzle->cells[61].piece->getChildren())
        marked |= child->getName() == "export/enemy/ZuZhouEffect.csb";
    EXPECT_TRUE(marked);
    EXPECT_EQ(countSound(48), 1);
}

TEST_F(SkillTest, AColumnWithoutEligiblePiecesGetsNoStrike) {
    makeBoardInPlay({{0, 2, 1, 10}});
    for (auto& cell : puzzle->cells) cell.eligible = false;
    engine::RefPtr<Skill> skill = strike(10, 2);
    // With no target the skill ends inside the attack and gives its lock back, so the turn cannot
    // hang on a strike that never comes.
    EXPECT_TRUE(skill->hasEnded());
    EXPECT_EQ(puzzle->opLocks, 0);
    advanceSeconds(1.0);
    EXPECT_TRUE(puzzle->hits.empty());
    EXPECT_EQ(countSound(44), 0);
}

// When each family's strike lands, counted from the skill's attack: the Parts' event frames.
struct HitTiming {
    int id;
    int type;
    // Frames from the attack call to the moment the first hit reaches the puzzle board.
    int frames;
};

// Joins the board fixture and its strike helper with the parameter interface, as the fixture
// itself takes no parameters.
class SkillHitTiming : public SkillTest, public ::testing::WithParamInterface<HitTiming> {};

TEST_P(SkillHitTiming, StrikeLandsAtItsFrame) {
    const HitTiming& t = GetParam();
    makeBoardInPlay({{0, 3, 1, static_cast<unsigned>(t.id)}});
    // Read after the board is ready and right before the strike, so the time spent on setup does
    // not count.
    const uint64_t start = frame();
    strike(t.id, 3);
    ASSERT_TRUE(runUntil([this]() { return !puzzle->hits.empty(); }, 5.0));
    EXPECT_EQ(puzzle->hits.front().type, t.type);
    EXPECT_EQ(puzzle->hits.front().frame - start, static_cast<uint64_t>(t.frames));
}

// The counts assume 60 frames a second: 0.7 s are 42 frames. A changed event frame in one of the
// animations has to be followed here.
INSTANTIATE_TEST_SUITE_P(Families, SkillHitTiming,
                         ::testing::Values(HitTiming{1, 6,
                                                     30 + 5},    // strike effect, then the impact's frame 5
                                           HitTiming{4, 6, 42},  // 0.7 s down the board
                                           HitTiming{7, 7, 27}, HitTiming{10, 10, 20}, HitTiming{13, 3, 26},
                                           HitTiming{22, 8, 5}, HitTiming{31, 4, 14}));

// --- Locks and lifetime -----------------------------------------------------------------------------

TEST_F(SkillTest, SingleStreamOfPoisonLocksTwiceUntilItsHitThenUntilItsEnd) {
    makeBoardInPlay({{0, 3, 1, 10}});
    engine::RefPtr<Skill> skill = strike(10, 3);
    EXPECT_EQ(puzzle->opLocks, 2);  // the skill and its strike
    // Frame 20 is when the poison lands, as in the timing table. The hit releases the strike's
    // lock, while the skill keeps its own for 15 more frames.
    advanceFrames(20);
    EXPECT_EQ(puzzle->hits.size(), 1u);
    EXPECT_EQ(puzzle->opLocks, 1);
    EXPECT_FALSE(skill->hasEnded());
    advanceFrames(15);
    EXPECT_TRUE(skill->hasEnded());
    EXPECT_EQ(puzzle->opLocks, 0);
}

TEST_F(SkillTest, PoisonRainHoldsOnlyItsOwnLockUntilAllEffectsEnd) {
    makeBoardInPlay({{0, 3, 1, 11}});
    engine::RefPtr<Skill> skill = strike(11, 3);
    EXPECT_EQ(puzzle->opLocks, 1);
    // Both strikes have landed by frame 34, but the skill waits for its effects and ends on frame
    // 35. With no lock per strike, only the skill's own lock covers this whole time.
    advanceFrames(34);
    EXPECT_EQ(puzzle->hits.size(), 2u);
    EXPECT_FALSE(skill->hasEnded());
    advanceFrames(1);
    EXPECT_TRUE(skill->hasEnded());
    EXPECT_EQ(puzzle->opLocks, 0);
}

TEST_F(SkillTest, ASkillMayEndBeforeItsStrikesLand) {
    makeBoardInPlay({{0, 3, 1, 13}});
    engine::RefPtr<Skill> skill = strike(13, 3);
    // This skill is over as soon as its attack returns, so from here on the strike in flight is
    // what keeps the board locked.
    EXPECT_TRUE(skill->hasEnded());
    EXPECT_EQ(puzzle->opLocks, 1);  // the strike's own lock
    // Drops the test's reference while the strike is still flying. The strike must not need the
    // skill object, and must still deliver its hit and release its lock.
    skill = nullptr;
    advanceFrames(2);  // the skill object is gone by now
    ASSERT_TRUE(settle());
    EXPECT_EQ(puzzle->hits.size(), 1u);
}

TEST_F(SkillTest, EndingTheLastAttackLooksForTheNextMove) {
    makeBoardInPlay({{0, 3, 1, 13}, {0, 5, 1, 13}});
    for (int cell : {3, 5}) {
        // The long delay keeps either attack from starting its own skill during the test. Both are
        // still counted as under way as soon as attacking is called.
        enemyAt(cell)->attackDelay = 100.f;  // the attack waits; the test ends it with its skill
        enemyAt(cell)->attacking();
    }
    ASSERT_EQ(board->state().attacksInFlight, 2);
    // Skill 13 ends within its attack call, so the enemy's attack is taken off the count without
    // any frame passing.
    strike(13, 3);
    EXPECT_EQ(board->state().attacksInFlight, 1);
    EXPECT_EQ(puzzle->checkNextMoveCalls, 0);
    strike(13, 5);
    EXPECT_EQ(board->state().attacksInFlight, 0);
    // The search for the next move runs once, when the count reaches 0, and not for the first of
    // the two attacks.
    EXPECT_EQ(puzzle->checkNextMoveCalls, 1);
}

}  // namespace
