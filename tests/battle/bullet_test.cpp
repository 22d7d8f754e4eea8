// Projectiles: which enemy each kind reaches, how often and when it hits, and the locks the
// straight bullets hold while they fly.

#include <gtest/gtest.h>

#include "battle/bullet.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "battle_fixture.h"
#include "support/director_helpers.h"

using battletest::BattleTest;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;
using testsupport::runUntil;

namespace {

// Enemy cells are numbered left to right in rows of eight, with row 0 at the back and row 2
// nearest the puzzle board. Cell 16 therefore stands in front of cell 8, and cell 8 in front of
// cell 0. Enemies are given as wave, cell, kind, skill and size. Tests fire a shot() at that
// layout, let frames run, then compare hit points, sounds and locks.
class BulletTest : public BattleTest {
protected:
    // A shot from the bottom row of the puzzle board, in the column given.
    BoardShot shot(ShotKind kind, int colour, int column, int attack, int repeats = 1) {
        BoardShot s;
        s.kind = kind;
        s.colour = colour;
        // Rows are eight wide, so 56 is the first cell of row 7; column 4 gives cell 60.
        s.cell = 56 + column;
        s.attack = attack;
        s.repeats = repeats;
        // Row blasts begin at one fixed point whatever the column, piercing bullets at the
        // column's x and a fixed height, and the other kinds at the piece itself.
        s.start = kind == ShotKind::Row        ? engine::Point(320.f, 300.f)
                  : kind == ShotKind::Piercing ? engine::Point(puzzle->cellWorldPosition(s.cell).x, 568.f)
                                               : puzzle->cellWorldPosition(s.cell);
        return s;
    }
    // Waits for both the bullet count and the board's lock count to reach zero, so a lock left
    // behind by a vanished bullet fails the test as a timeout.
    bool settle(double seconds = 5.0) {
        return runUntil([this]() { return puzzle->liveBullets == 0 && board->state().opLockCount == 0; }, seconds);
    }
};

// --- Straight bullets -------------------------------------------------------------------------------

TEST_F(BulletTest, PlainBulletFliesThroughAnImmuneEnemyToTheOneBehind) {
    makeBoardInPlay({{0, 16, 8}, {0, 8, 4}});  // a cage in front (immune to colour 3), then an enemy
    EnemyItem* cage = enemyAt(16);
    EnemyItem* enemy = enemyAt(8);
    // Read before the shot, because both expectations are differences from the starting hit
    // points.
    const int cageHp = cage->getHP(), enemyHp = enemy->getHP();
    board->fire(shot(ShotKind::Straight, 3, 0, 40));
    EXPECT_EQ(puzzle->liveBullets, 1);
    EXPECT_TRUE(board->isOpLocked());
    ASSERT_TRUE(settle());
    EXPECT_EQ(cage->getHP(), cageHp);
    // 40 x 1.3 = 52, the full damage: passing through the cage costs the bullet nothing.
    EXPECT_EQ(enemy->getHP(), enemyHp - 52);  // armour 2 against colour 3: x 1.3
    // Sound 22 goes with a hit, so one sound means the cage was passed silently.
    EXPECT_EQ(countSound(22), 1);
}

TEST_F(BulletTest, PlainBulletStopsAtTheFirstEnemyItDamages) {
    // Both enemies can be hurt by colour 1, so the front one in cell 16 must use the bullet up.
    makeBoardInPlay({{0, 16, 1}, {0, 8, 1}});
    const int hp = enemyAt(8)->getHP();
    board->fire(shot(ShotKind::Straight, 1, 0, 30));
    ASSERT_TRUE(settle());
    EXPECT_EQ(enemyAt(16)->getHP(), enemyAt(16)->maxHp - 30);
    EXPECT_EQ(enemyAt(8)->getHP(), hp);
}

TEST_F(BulletTest, PlainBulletOverAnEmptyColumnVanishesWithoutAHit) {
    makeBoardInPlay({{0, 16, 1}});
    // Column 4 is empty; the one enemy stands in column 0 and must not be hit from there.
    board->fire(shot(ShotKind::Straight, 2, 4, 30));
    ASSERT_TRUE(settle());
    EXPECT_EQ(countSound(22), 0);
    EXPECT_EQ(enemyAt(16)->getHP(), enemyAt(16)->maxHp);
    // The bullet must also take its own node off the layer, or spent bullets would pile up there.
    EXPECT_TRUE(stage->layer->getChildren().empty());
}

TEST_F(BulletTest, StraightBulletTakesTheTimeItsFlightNeeds) {
    makeBoardInPlay({{0, 16, 1}});
    const BoardShot s = shot(ShotKind::Straight, 1, 0, 30);
    const float distance = EnemyGrid::cellCentre(16).y - s.start.y;
    board->fire(s);
    // Distance over speed gives seconds, times 60 gives frames, and the cast drops the fraction.
    // The test therefore allows a small window: no damage at frames - 1, damage by frames + 2.
    const int frames = static_cast<int>(distance / Bullet::kSpeed * 60.f);
    advanceFrames(frames - 1);
    EXPECT_EQ(enemyAt(16)->getHP(), enemyAt(16)->maxHp);
    advanceFrames(3);
    EXPECT_EQ(enemyAt(16)->getHP(), enemyAt(16)->maxHp - 30);
}

TEST_F(BulletTest, PiercingBulletHitsATwoByTwoEnemyOncePerRow) {
    makeBoardInPlay({{0, 8, 1, 0, 2}, {0, 0, 1}});  // the 2 x 2 covers rows 1 and 2 of columns 0 and 1
    EnemyItem* big = enemyAt(8);
    // A round 1000 leaves room for both hits and makes the sum independent of the catalogue's hit
    // points.
    big->setHP(1000);
    EnemyItem* top = enemyAt(0);
    board->fire(shot(ShotKind::Piercing, 1, 0, 40));
    ASSERT_TRUE(settle());
    EXPECT_EQ(big->getHP(), 1000 - 80);
    EXPECT_EQ(top->getHP(), top->maxHp - 40);  // and on through the top row
    // Two hits on the large enemy, one for each row it covers, plus one on the enemy in the top
    // row.
    EXPECT_EQ(countSound(22), 3);
}

// --- Row blast --------------------------------------------------------------------------------------

TEST_F(BulletTest, RowBlastHitsTheFrontEnemyOfEveryColumnOnce) {
    // The large enemy is the front one in both column 0 and column 1, so a blast that counted by
    // column would hit it twice and leave 920. Cell 21 is row 2 of column 5 and shields cell 5
    // behind it.
    makeBoardInPlay({{0, 8, 1, 0, 2}, {0, 0, 1}, {0, 5, 1}, {0, 21, 1}});
    enemyAt(8)->setHP(1000);
    board->fire(shot(ShotKind::Row, 1, 0, 40));
    advanceSeconds(3.0);
    EXPECT_EQ(enemyAt(8)->getHP(), 960);                // a large enemy once
    EXPECT_EQ(enemyAt(0)->getHP(), enemyAt(0)->maxHp);  // behind it
    EXPECT_EQ(enemyAt(21)->getHP(), enemyAt(21)->maxHp - 40);
    EXPECT_EQ(enemyAt(5)->getHP(), enemyAt(5)->maxHp);  // behind the one in row 2
}

TEST_F(BulletTest, ThreeLineRowBlastHitsThreeTimesThreeTenthsApart) {
    makeBoardInPlay({{0, 19, 4}});
    EnemyItem* enemy = enemyAt(19);
    enemy->setHP(1000);
    // Three repeats of attack 10 at x 1.1 take 11 each: 1000, 989, 978, 967.
    board->fire(shot(ShotKind::Row, 1, 3, 10, 3));
    ASSERT_TRUE(runUntil([enemy]() { return enemy->getHP() < 1000; }, 5.0));
    const uint64_t first = frame();
    EXPECT_EQ(enemy->getHP(), 989);  // armour 2 against colour 1: x 1.1
    ASSERT_TRUE(runUntil([enemy]() { return enemy->getHP() < 989; }, 1.0));
    EXPECT_EQ(frame() - first, framesOf(0.3));
    ASSERT_TRUE(runUntil([enemy]() { return enemy->getHP() < 978; }, 1.0));
    // Measured from the first hit again, so the third is due after two gaps of 0.3 s.
    EXPECT_EQ(frame() - first, framesOf(0.6));
    // Another second of play shows that no fourth hit follows.
    advanceSeconds(1.0);
    EXPECT_EQ(enemy->getHP(), 967);
}

TEST_F(BulletTest, ColoursThreeAndFivePassOverAWoodenObstacle) {
    struct Case {
        int colour;
        bool woodHit;
    };
    for (const Case c : {Case{1, true}, Case{3, false}, Case{5, false}, Case{4, true}}) {
        // The loop builds a new board for each colour, so the previous one has to leave the scene
        // first.
        if (board) board->removeFromParent();
        makeBoardInPlay({{0, 16, 10}, {0, 8, 1}});
        EnemyItem* wood = enemyAt(16);
        EnemyItem* behind = enemyAt(8);
        board->fire(shot(ShotKind::Row, c.colour, 0, 20));
        advanceSeconds(3.0);
        EXPECT_EQ(wood->getHP() < wood->maxHp, c.woodHit) << "colour " << c.colour;
        // Exactly one of the two is hurt: the wood if it stops the blast, otherwise the enemy
        // behind it.
        EXPECT_EQ(behind->getHP() < behind->maxHp, !c.woodHit) << "colour " << c.colour;
    }
}

// --- 3 x 3 and 5 x 5 --------------------------------------------------------------------------------

TEST_F(BulletTest, RangeBlastFromColumnZeroCoversColumnsZeroAndOne) {
    // Cells 0, 9 and 17 lie in columns 0 and 1 and between them use all three rows; cells 2 and 18
    // are in column 2, just outside.
    makeBoardInPlay({{0, 0, 1}, {0, 9, 1}, {0, 17, 1}, {0, 2, 1}, {0, 18, 1}});
    board->fire(shot(ShotKind::Range, 1, 0, 25));
    // Checked before any frame has run, so the sound must start with the shot itself.
    EXPECT_EQ(countSound(31), 1);
    advanceSeconds(2.0);
    for (int cell : {0, 9, 17}) EXPECT_EQ(enemyAt(cell)->getHP(), enemyAt(cell)->maxHp - 25) << cell;
    for (int cell : {2, 18}) EXPECT_EQ(enemyAt(cell)->getHP(), enemyAt(cell)->maxHp) << cell;
}

TEST_F(BulletTest, RangeBlastHitsALargeEnemyOnceAndRepeatsItsHits) {
    makeBoardInPlay({{0, 10, 1, 0, 2}});  // covers cells 10, 11, 18, 19
    enemyAt(10)->setHP(1000);
    board->fire(shot(ShotKind::Range, 1, 3, 25, 3));
    advanceSeconds(3.0);
    // The four covered cells lie within the blast, yet each of the three repeats counts once: 75
    // lost, not 300.
    EXPECT_EQ(enemyAt(10)->getHP(), 1000 - 3 * 25);
}

TEST_F(BulletTest, BigBlastHurtsACaptiveWithTheRawAttack) {
    makeBoardInPlay({{0, 12, 7}});  // column 4, armour 4: immune to colour 4 otherwise
    EnemyItem* captive = enemyAt(12);
    ASSERT_EQ(captive->getHP(), 300);
    board->fire(shot(ShotKind::BigRange, 4, 3, 100, 2));
    advanceSeconds(3.0);
    // 300 - 2 x 100: the armour factor is left out for captives. Column 4 belongs to the right
    // blast alone, so the left one adds nothing.
    EXPECT_EQ(captive->getHP(), 100);  // two hits at the right blast's one event
}

TEST_F(BulletTest, BigBlastsCoverFiveColumnsAroundThePiece) {
    std::vector<battletest::EnemySpec> enemies;
    for (int column = 0; column < 8; ++column) enemies.push_back({0, column, 1});
    enemies.push_back({0, 16 + 1, 1});
    makeBoardInPlay(enemies);
    for (int column = 0; column < 8; ++column) enemyAt(column)->setHP(1000);
    enemyAt(17)->setHP(1000);
    board->fire(shot(ShotKind::BigRange, 1, 3, 10, 1));
    advanceSeconds(3.0);
    for (int column = 0; column < 8; ++column) {
        // For a piece in column 3 the two blasts reach columns 1 to 6. Each loses 10 once, so the
        // blasts do not overlap.
        const bool covered = column >= 1 && column <= 6;
        EXPECT_EQ(enemyAt(column)->getHP(), covered ? 990 : 1000) << column;
    }
    EXPECT_EQ(enemyAt(17)->getHP(), 990);  // row 2 of the left blast's outer column
}

TEST_F(BulletTest, BigBlastNearTheEdgeHitsEveryCellOfItsColumnsOnTheBoard) {
    makeBoardInPlay({{0, 0, 1}, {0, 16, 1}, {0, 8, 1}, {0, 23, 1}});
    // Column -1 has no cells. The part of the blast still on the board must hit column 0 in all
    // three rows.
    board->fire(shot(ShotKind::BigRange, 1, 1, 10, 1));  // left blast over columns -1 .. 1
    advanceSeconds(3.0);
    for (int cell : {0, 8, 16}) EXPECT_EQ(enemyAt(cell)->getHP(), enemyAt(cell)->maxHp - 10) << cell;
    EXPECT_EQ(enemyAt(23)->getHP(), enemyAt(23)->maxHp);
}

// --- Column-and-front bullets (no clear fires them) ------------------------------------------------

TEST_F(BulletTest, BigCrossHitsFrontEnemiesTwice) {
    makeBoardInPlay({{0, 16, 1}, {0, 0, 1}, {0, 21, 1}, {0, 5, 1}});
    for (int cell : {16, 0, 21, 5}) enemyAt(cell)->setHP(1000);
    // Built by hand, since no ShotKind leads here; attack, cell and item id are set before
    // playAnim() starts the strikes.
    BulletBigCross* cross = BulletBigCross::create();
    cross->setAtk(10);
    cross->setGridPos(56);  // column 0
    cross->setItemId(1);
    cross->setPosition(320.f, 300.f);
    stage->layer->addChild(cross);
    cross->playAnim();
    advanceSeconds(3.0);
    EXPECT_EQ(enemyAt(16)->getHP(), 980);  // column 0 in full, then as front enemy
    EXPECT_EQ(enemyAt(0)->getHP(), 990);   // column 0 in full only
    EXPECT_EQ(enemyAt(21)->getHP(), 980);  // front of column 5, twice
    EXPECT_EQ(enemyAt(5)->getHP(), 1000);
}

// --- Locks ------------------------------------------------------------------------------------------

TEST_F(BulletTest, NoWaveChangeWhileAStraightBulletFlies) {
    makeBoardInPlay({{0, 0, 1}, {1, 0, 1}});
    // Column 6 is empty, so the bullet cannot hurt anyone and merely keeps its lock while it
    // flies.
    board->fire(shot(ShotKind::Straight, 1, 6, 10));  // over an empty column
    enemyAt(0)->clear(0);
    advanceSeconds(0.25);
    ASSERT_EQ(puzzle->liveBullets, 1);
    board->loop(0.05f);
    EXPECT_FALSE(board->state().nextWaveReady);  // the wave check waits for the bullet
    // The death stays pending. If the blocked check used it up, the loop after the landing would
    // have no reason to look again and the wave would never change.
    EXPECT_TRUE(board->state().deathPending);
    ASSERT_TRUE(settle());
    board->loop(0.05f);
    EXPECT_TRUE(board->state().nextWaveReady);
    EXPECT_TRUE(board->canChangeWave());
}

TEST_F(BulletTest, ShotOfNoColourFiresNothing) {
    makeBoardInPlay({{0, 16, 1}});
    board->fire(shot(ShotKind::Straight, 0, 0, 10));
    // Checked straight after fire(): with no bullet to release it, a lock taken here would stay
    // for good.
    EXPECT_EQ(puzzle->liveBullets, 0);
    EXPECT_FALSE(board->isOpLocked());
}

}  // namespace
