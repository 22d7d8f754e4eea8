// The enemy board: loading the waves, the entrance, the enemies' turn, the wave check and the
// wave change, touches on enemies and the boss names.

#include <map>

#include <gtest/gtest.h>

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "battle/battle_art.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "battle/enemy_wave.h"
#include "battle_fixture.h"
#include "engine/director.h"
#include "engine/text.h"
#include "support/director_helpers.h"
#include "support/log_capture.h"

using battletest::BattleTest;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;
using testsupport::runUntil;

namespace {

// --- Hit points -------------------------------------------------------------------------------------

TEST(EnemyHitPoints, GrowWithTheLevel) {
    // The arguments are base, level and whether it is a boss. The fraction is dropped, not
    // rounded: 2261.91 gives 2261. Level 0 returns the base unchanged, and bosses grow faster than
    // ordinary enemies.
    EXPECT_EQ(EnemyBoard::hitPointsFor(100, 10, false), 191);  // 191.12...
    EXPECT_EQ(EnemyBoard::hitPointsFor(100, 0, false), 100);
    EXPECT_EQ(EnemyBoard::hitPointsFor(1000, 10, true), 2261);  // 2261.91...
    EXPECT_EQ(EnemyBoard::hitPointsFor(1000, 0, true), 1000);
}

// --- Loading ----------------------------------------------------------------------------------------

class EnemyBoardTest : public BattleTest {};

// Kinds are rewritten while loading and the counters follow the rewritten kind: 5 counts as an
// ordinary enemy, 6 as a captive. The items are read through getWave(), because the entrance has
// not yet put them into the grid.
TEST_F(EnemyBoardTest, LoadingNormalisesKindsAndCountsThem) {
    makeBoard({{0, 0, 5},   // loaded as an ordinary enemy
               {0, 1, 6},   // loaded as a captive
               {0, 2, 12},  // makes no enemy and is not counted
               {0, 3, 15},  // empty
               {1, 0, 8},
               {1, 1, 9},
               {1, 2, 10},
               {2, 0, 11, 0, 1, 0}});  // a boss without a record: model 1
    EnemyWave* first = board->getWave(0);
    EXPECT_EQ(first->getEnemyItem(0)->getEnemyId(), 1);
    EXPECT_EQ(first->getEnemyItem(1)->getEnemyId(), 7);
    EXPECT_EQ(first->getEnemyItem(2)->getEnemyId(), 0);
    // An empty cell still has an item, with id 0 and not alive, so callers can ask it without a
    // null check.
    EXPECT_FALSE(first->getEnemyItem(2)->getAlive());
    EXPECT_EQ(first->getEnemyItem(3)->getEnemyId(), 0);
    EXPECT_EQ(board->getWave(2)->getEnemyItem(0)->bossModelId, 1);
    EXPECT_EQ(board->state().normalLeft, 1);
    EXPECT_EQ(board->state().normalInit, 1);
    EXPECT_TRUE(board->state().hasHostages);
    EXPECT_EQ(board->state().hostageTotal, 1);
    // The unused entries hold -1, which keeps them apart from a count that has fallen to 0.
    EXPECT_EQ(board->state().hostagesLeft, (std::array<int, 3>{1, -1, -1}));
    EXPECT_EQ(board->state().cageLeft, 1);
    EXPECT_EQ(board->state().granaryLeft, 1);
    EXPECT_EQ(board->state().woodenLeft, 1);
    EXPECT_EQ(board->state().bossLeft, 1);
    EXPECT_EQ(board->state().nonEmptyWaveCount, 3);
}

// Kinds 12 to 14 make an empty cell: a "defeat the enemies" target must not wait for them.
TEST_F(EnemyBoardTest, AnEmptyCodeOfKindsTwelveToFourteenMakesItsWaveCountButIsNoEnemyToDefeat) {
    for (const unsigned kind : {12u, 13u, 14u}) {
        // A fresh capture for each kind, so the count of one belongs to this pass alone.
        testsupport::LogCapture logs;
        makeBoard({{1, 5, kind}});
        // The wave counts as non-empty because a code was given, although hasEnemies() is false
        // for it; the two answers must not be mixed up.
        EXPECT_EQ(board->state().nonEmptyWaveCount, 1) << kind;
        EXPECT_EQ(board->state().normalLeft, 0) << kind;
        EXPECT_EQ(board->enemiesLeftForTarget(1), 0) << kind << ": the target can be met";
        EXPECT_FALSE(board->getWave(1)->hasEnemies()) << kind;
        EXPECT_EQ(logs.count("enemy kind " + std::to_string(kind)), 1) << kind;
    }
}

TEST_F(EnemyBoardTest, HitPointsSkillsAndArmourComeFromTheCatalogues) {
    makeBoard({{0, 0, 1, 13, 1, 0, 10},    // base 120 at level 10
               {0, 1, 11, 0, 1, 3, 10}});  // boss record 3: base 1200, armour 2
    EnemyItem* raider = board->getWave(0)->getEnemyItem(0);
    // Base 120 grows by about 1.911 at level 10, as in the hit point test: 229.3, cut to 229.
    EXPECT_EQ(raider->getHP(), 229);
    EXPECT_EQ(raider->maxHp, 229);
    EXPECT_EQ(raider->getSkill(), 13);
    EXPECT_EQ(raider->getSkillCDTime(), 4);
    EnemyItem* boss = board->getWave(0)->getEnemyItem(1);
    // Compared with the formula rather than a number, since the formula has its own test above.
    EXPECT_EQ(boss->getHP(), EnemyBoard::hitPointsFor(1200, 10, true));
    EXPECT_EQ(boss->bossModelId, 3);
    EXPECT_EQ(boss->bossNameId, 3);
    EXPECT_EQ(boss->armourClass, 2);
}

// No living enemies is not the same as a beaten wave: with nothing loaded, the check must not
// report the wave as ready.
TEST_F(EnemyBoardTest, ABoardWithoutEnemiesNeverChangesWave) {
    makeBoardInPlay({});
    EXPECT_EQ(board->state().nonEmptyWaveCount, 0);
    EXPECT_TRUE(board->state().liveEnemies.empty());
    board->loop(0.05f);
    EXPECT_FALSE(board->state().nextWaveReady);
    EXPECT_FALSE(board->canChangeWave());
}

// --- Entrance ---------------------------------------------------------------------------------------

TEST_F(EnemyBoardTest, EntranceStaggersOrdinaryEnemiesThenBossThenCaptives) {
    // The cells are listed out of order on purpose of the check: ordinary enemies in 0, 5 and 7,
    // the boss in 2, captives in 4 and 6. The entrance must sort them by group and then by cell,
    // not follow this list.
    makeBoard({{0, 4, 7}, {0, 0, 2}, {0, 2, 11, 0, 1, 1}, {0, 5, 1}, {0, 6, 7}, {0, 7, 3}});
    std::vector<std::pair<std::string, uint64_t>> events;
    GameCustomEvent* bus = GameCustomEvent::getInstance();
    for (const char* name : {"MapBoardAllActionFinished", "EnemyDebut"})
        bus->addEventListener(this, name, [&events](const GameEvent& e) {
            // Name, parameter and frame are kept together, so one comparison covers what was sent,
            // in which order and when.
            events.emplace_back(e.name + ":" + std::to_string(e.param),
                                engine::Director::getInstance()->getTotalFrames());
        });
    board->debut(0);
    std::map<int, uint64_t> placed;
    while (frame() < framesOf(2.0)) {
        advanceFrames(1);
        // Notes the first frame in which each cell is filled. A cell that never fills reads as 0
        // below and fails its check.
        for (int cell : {0, 2, 4, 5, 6, 7})
            if (!placed.count(cell) && board->getGrid(cell)->getHasItem()) placed[cell] = frame();
    }
    // Ordinary enemies in cell order, then the boss, then both captives together.
    EXPECT_EQ(placed[0], framesOf(0.15));
    EXPECT_EQ(placed[5], framesOf(0.30));
    EXPECT_EQ(placed[7], framesOf(0.45));
    EXPECT_EQ(placed[2], framesOf(0.60));
    EXPECT_EQ(placed[4], framesOf(0.75));
    EXPECT_EQ(placed[6], framesOf(0.75));
    ASSERT_EQ(events.size(), 2u);
    // The end comes one second after the last placement, and both events fall in the same frame,
    // in this order.
    EXPECT_EQ(events[0], std::make_pair(std::string("MapBoardAllActionFinished:0"), framesOf(1.75)));
    EXPECT_EQ(events[1], std::make_pair(std::string("EnemyDebut:1"), framesOf(1.75)));
    EXPECT_TRUE(board->state().debutFinished);
    EXPECT_EQ(board->state().liveEnemies.size(), 6u);
    // The listeners write into the local events list, so they must be gone before it is destroyed.
    bus->removeEventListener(this, "MapBoardAllActionFinished");
    bus->removeEventListener(this, "EnemyDebut");
}

TEST_F(EnemyBoardTest, OrdinaryEnemiesDropIntoTheirCellsCaptivesDoNot) {
    makeBoard({{0, 1, 1}, {0, 3, 7}});
    board->debut(0);
    advanceFrames(static_cast<int>(framesOf(0.15)));
    EnemyItem* raider = enemyAt(1);
    const engine::Point cell = EnemyGrid::cellCentre(1);
    // On the frame of its placement the enemy is still 300 above its cell; 0.2 s later it must
    // have landed.
    EXPECT_FLOAT_EQ(raider->getPositionY(), cell.y + 300.f);
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(raider->getPositionY(), cell.y);
    EXPECT_EQ(countSound(56), 1);
    advanceSeconds(0.1);
    EnemyItem* captive = enemyAt(3);
    // The captive came in at 0.30 s, one step after the raider, and stands at its cell's height
    // with a sound of its own.
    EXPECT_FLOAT_EQ(captive->getPositionY(), EnemyGrid::cellCentre(3).y);
    EXPECT_EQ(countSound(58), 1);
}

TEST_F(EnemyBoardTest, LargeEnemiesStandAtTheCentreOfTheirBlock) {
    makeBoardInPlay({{0, 0, 1, 0, 3}, {0, 4, 2, 0, 2}});
    const engine::Point anchor = EnemyGrid::cellCentre(0);
    // The middle of a 3 x 3 block is one cell right and one down from its anchor, which makes a
    // cell 72 wide and high.
    EXPECT_EQ(enemyAt(0)->getPosition(), anchor + engine::Vec2(72.f, -72.f));
    for (int cell : {0, 1, 2, 8, 9, 10, 16, 17, 18}) EXPECT_EQ(enemyAt(cell), enemyAt(0)) << cell;
    // Four covered cells for a 2 x 2, with the rest of the fixed array filled with -1.
    EXPECT_EQ(enemyAt(4)->coveredCells, (std::array<int, 9>{4, 5, 12, 13, -1, -1, -1, -1, -1}));
    // Asking through any covered cell gives the same item, whose position is that of its anchor,
    // cell 4, not of cell 13.
    EXPECT_EQ(enemyAt(13)->getPosX(), 4);
    EXPECT_EQ(enemyAt(13)->getPosY(), 0);
}

// --- Enemies' turn ----------------------------------------------------------------------------------

TEST_F(EnemyBoardTest, ReadyEnemiesAttackHalfASecondApartInCellOrder) {
    makeBoardInPlay({{0, 5, 1, 1}, {0, 2, 1, 4}, {0, 6, 1, 7}});
    // The turn takes one off each cooldown and an enemy strikes on reaching 0, so 1 means ready
    // now, while 3 only drops to 2.
    enemyAt(5)->setSkillCDTime(1);
    enemyAt(2)->setSkillCDTime(1);
    enemyAt(6)->setSkillCDTime(3);  // not ready
    board->armEnemyTurn();
    const uint64_t start = frame();
    board->checkEnemyAttack();
    EXPECT_TRUE(board->state().enemyTurnDone);
    // The count covers attacks still waiting to start, so it is 2 before the second has shown
    // anything.
    EXPECT_EQ(board->state().attacksInFlight, 2);
    EXPECT_EQ(puzzle->opLocks, 2);  // the first attack's skill, the second attack's wait
    advanceSeconds(1.0);
    ASSERT_EQ(puzzle->skillBanners.size(), 2u);
    // Skill 4 of cell 2 shows banner 12 and skill 1 of cell 5 banner 11; the second member of the
    // pair is the frame.
    EXPECT_EQ(puzzle->skillBanners[0].first, 12);  // cell 2 first
    EXPECT_EQ(puzzle->skillBanners[1].first, 11);
    EXPECT_EQ(puzzle->skillBanners[1].second - puzzle->skillBanners[0].second, framesOf(0.5));
    EXPECT_EQ(puzzle->skillBanners[0].second, start);  // the first at once
    EXPECT_EQ(enemyAt(6)->getSkillCDTime(), 2);
}

TEST_F(EnemyBoardTest, TheTurnRunsOncePerArmedMove) {
    makeBoardInPlay({{0, 2, 1, 4}});
    enemyAt(2)->setSkillCDTime(5);
    board->checkEnemyAttack();  // not armed: nothing
    EXPECT_EQ(enemyAt(2)->getSkillCDTime(), 5);
    board->armEnemyTurn();
    board->checkEnemyAttack();
    // The first call used up the arming, so this one must change nothing; a second countdown would
    // leave 3.
    board->checkEnemyAttack();
    EXPECT_EQ(enemyAt(2)->getSkillCDTime(), 4);
}

TEST_F(EnemyBoardTest, AttacksLeaveLocksAndCountersAtRest) {
    makeBoardInPlay({{0, 1, 1, 13}, {0, 4, 1, 7}, {0, 6, 1, 40}});
    for (int cell : {1, 4, 6}) enemyAt(cell)->setSkillCDTime(1);
    board->armEnemyTurn();
    board->checkEnemyAttack();
    // Two waits: first for the three strikes to land, then for the counter and the locks to return
    // to zero.
    EXPECT_TRUE(runUntil([this]() { return puzzle->hits.size() >= 3; }, 10.0));
    EXPECT_TRUE(runUntil([this]() { return board->state().attacksInFlight == 0 && puzzle->opLocks == 0; }, 5.0));
    // Three attacks end, but the next move may be checked just once, by the one that brings the
    // counter to zero.
    EXPECT_EQ(puzzle->checkNextMoveCalls, 1);  // once, when the last attack had ended
}

TEST_F(EnemyBoardTest, AnEnemyThatDiesBeforeItsStrikeStillEndsItsAttack) {
    makeBoardInPlay({{0, 1, 1, 4}, {0, 3, 1, 4}});
    enemyAt(1)->setSkillCDTime(1);
    enemyAt(3)->setSkillCDTime(1);
    board->armEnemyTurn();
    board->checkEnemyAttack();
    EnemyItem* second = enemyAt(3);
    // The waiting attack already holds a lock and a place in the counter. Its enemy's death must
    // give both back, or the enemies' turn would never end.
    second->clear(0);  // dies during its 0.5 s wait
    EXPECT_TRUE(runUntil([this]() { return board->state().attacksInFlight == 0 && puzzle->opLocks == 0; }, 5.0));
    EXPECT_EQ(puzzle->hits.size(), 1u);  // only the living enemy struck
}

TEST_F(EnemyBoardTest, AnEnemyWithAnUnknownSkillPlaysItsClipAndNothingElse) {
    // Skill 50 has no effect to run, so the attack has to close itself: no hit, but the counter
    // and the lock still return to zero.
    makeBoardInPlay({{0, 1, 1, 50}});
    enemyAt(1)->setSkillCDTime(1);
    board->armEnemyTurn();
    board->checkEnemyAttack();
    advanceSeconds(2.0);
    EXPECT_TRUE(puzzle->hits.empty());
    EXPECT_EQ(board->state().attacksInFlight, 0);
    EXPECT_EQ(puzzle->opLocks, 0);
}

// --- Wave check and change --------------------------------------------------------------------------

TEST_F(EnemyBoardTest, APassiveWaveIsBeatenAtTheFirstCheckAfterADeath) {
    // A captive, a cage and a granary do not hold a wave. The enemy in wave 1 is needed, as a last
    // wave never becomes ready.
    makeBoardInPlay({{0, 0, 7}, {0, 1, 8}, {0, 2, 9}, {1, 0, 1}});
    board->loop(0.05f);
    EXPECT_FALSE(board->state().nextWaveReady);  // no death yet: no check
    enemyAt(1)->clear(0);
    board->loop(0.05f);
    EXPECT_FALSE(board->state().nextWaveReady);  // the death has not finished
    // A death takes up to 0.2 s to finish, and the check waits for that.
    advanceFrames(static_cast<int>(framesOf(0.2)));
    board->loop(0.05f);
    EXPECT_TRUE(board->state().nextWaveReady);
    EXPECT_FALSE(board->state().deathPending);
}

TEST_F(EnemyBoardTest, ALivingOrdinaryEnemyHoldsTheWave) {
    makeBoardInPlay({{0, 0, 1}, {0, 1, 2}, {1, 0, 1}});
    enemyAt(0)->clear(0);
    advanceSeconds(0.25);
    board->loop(0.05f);
    EXPECT_FALSE(board->state().nextWaveReady);
    // The check ran and used up the death although the wave goes on; the next check needs another
    // death.
    EXPECT_FALSE(board->state().deathPending);
}

TEST_F(EnemyBoardTest, NoWaveChangeAfterTheLastWave) {
    makeBoardInPlay({{0, 0, 1}, {1, 0, 1}});
    enemyAt(0)->clear(0);
    advanceSeconds(0.25);
    board->loop(0.05f);
    ASSERT_TRUE(board->canChangeWave());
    ASSERT_EQ(board->changeWave(), WaveChange::Started);
    advanceSeconds(0.1);
    // The fixture's puzzle board counts walk-on calls without playing them, so the test itself
    // reports the end, which starts the next wave's entrance.
    board->advanceWave();  // the walk-on has ended
    // The cell is empty until the entrance fills it, hence the test for null before getAlive().
    ASSERT_TRUE(runUntil([this]() { return enemyAt(0) && enemyAt(0)->getAlive(); }, 5.0));
    ASSERT_EQ(board->state().currentWave, 1);
    enemyAt(0)->clear(0);
    advanceSeconds(0.25);
    board->loop(0.05f);
    EXPECT_FALSE(board->state().nextWaveReady);
}

TEST_F(EnemyBoardTest, WaveChangeRescuesCaptivesAndBringsTheNextWaveIn) {
    // The 2 x 2 captive covers cells 9, 10, 17 and 18, and the next wave needs cell 9 again. This
    // shows whether the rescue clears the whole block.
    makeBoardInPlay({{0, 0, 1}, {0, 9, 7, 0, 2}, {1, 9, 2}});
    EnemyItem* captive = enemyAt(9);
    enemyAt(0)->clear(0);
    advanceSeconds(0.25);
    board->loop(0.05f);
    ASSERT_TRUE(board->canChangeWave());
    puzzle->opLocks = 1;
    EXPECT_FALSE(board->canChangeWave());  // the puzzle board is busy
    puzzle->opLocks = 0;
    // Read before the change, while the captive still occupies the cell; the rescue must be
    // reported at this world position.
    const engine::Point captiveCell = board->getGrid(9)->convertToWorldSpace(engine::Point());
    EXPECT_EQ(board->changeWave(), WaveChange::Started);
    ASSERT_EQ(puzzle->rescues.size(), 1u) << "the puzzle board plays the rescue and counts its points";
    EXPECT_EQ(puzzle->rescues[0], captiveCell);
    EXPECT_FALSE(puzzle->waveReady);
    EXPECT_TRUE(board->state().liveEnemies.empty());
    EXPECT_EQ(captive->getParent(), nullptr);
    for (int cell : {9, 10, 17, 18}) EXPECT_FALSE(board->getGrid(cell)->getHasItem()) << cell;
    // One frame short of the second, so that the next single frame pins the exact moment of the
    // walk-on.
    advanceFrames(static_cast<int>(framesOf(1.0)) - 1);
    EXPECT_EQ(puzzle->walkOnCalls, 0);  // a rescue holds the walk-on back by a second
    advanceFrames(1);
    EXPECT_EQ(puzzle->walkOnCalls, 1);

    board->advanceWave();  // the walk-on has ended
    EXPECT_EQ(board->state().currentWave, 1);
    EXPECT_TRUE(puzzle->waveReady);
    EXPECT_FALSE(board->state().nextWaveReady);
    EXPECT_TRUE(board->state().enemyTurnDone);
    // 0.15 s is the first step of an entrance, when the new wave's first ordinary enemy takes its
    // cell.
    advanceFrames(static_cast<int>(framesOf(0.15)));
    EXPECT_EQ(enemyAt(9)->getEnemyId(), 2);  // the captive's old cell is free for the new wave
}

TEST_F(EnemyBoardTest, DecidedLevelStopsTheWaveChange) {
    makeBoardInPlay({{0, 0, 1}, {1, 0, 1}});
    enemyAt(0)->clear(0);
    advanceSeconds(0.25);
    board->loop(0.05f);
    ASSERT_TRUE(board->canChangeWave());
    // Two separate stops: a level no longer open bars the change beforehand, while a level decided
    // during changeWave() itself is told by its return value.
    puzzle->levelOpen = false;  // decided at an earlier check, its result still to come
    EXPECT_FALSE(board->canChangeWave()) << "the walk-on would hold the board under the result window";
    puzzle->levelOpen = true;
    puzzle->levelDecided = true;
    EXPECT_EQ(board->changeWave(), WaveChange::LevelDecided);
    EXPECT_TRUE(puzzle->waveReady);
    // Longer than the one second a rescue may hold the walk-on back, so a delayed call would show
    // up as well.
    advanceSeconds(1.5);
    EXPECT_EQ(puzzle->walkOnCalls, 0);
}

// --- Touches ----------------------------------------------------------------------------------------

engine::Node* panelOn(engine::Node* layer, const std::string& path) {
    return layer->getChildByName(path);
}

TEST_F(EnemyBoardTest, TouchingAnEnemyOpensItsPanelAndTheNextTouchClosesIt) {
    makeBoardInPlay({{0, 3, 2}});
    // 30 off the centre both ways is inside the cell, whose half width is 36; the test below taps
    // at 40 and misses.
    testsupport::tap(EnemyGrid::cellCentre(3) + engine::Vec2(30.f, -30.f));
    engine::Node* panel = panelOn(board->getEffectLayer(), "pellmoorUI/enemyInfo.csb");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->seekByName("enemynode_2"), nullptr);
    EXPECT_TRUE(panel->seekByName("enemynode_2")->isVisible());
    // The other kinds' nodes must be gone from the panel, not merely hidden.
    for (int n : {1, 3, 10}) EXPECT_EQ(panel->seekByName("enemynode_" + std::to_string(n)), nullptr) << n;
    testsupport::tap(engine::Point(320.f, 200.f));
    // One frame passes between the closing tap and the look for the panel.
    advanceFrames(1);
    EXPECT_EQ(panelOn(board->getEffectLayer(), "pellmoorUI/enemyInfo.csb"), nullptr);
}

TEST_F(EnemyBoardTest, TheTouchSquareCoversALargeEnemysWholeBlock) {
    makeBoardInPlay({{0, 9, 1, 0, 2}});
    // A 2 x 2 reaches 72 from its centre, so 60 is inside; a square of one cell would end at 36.
    testsupport::tap(enemyAt(9)->getPosition() + engine::Vec2(60.f, -60.f));
    EXPECT_NE(panelOn(board->getEffectLayer(), "pellmoorUI/enemyInfo.csb"), nullptr);
}

TEST_F(EnemyBoardTest, ATouchBesideTheEnemyOpensNothing) {
    makeBoardInPlay({{0, 3, 2}});
    testsupport::tap(EnemyGrid::cellCentre(3) + engine::Vec2(40.f, 0.f));
    EXPECT_EQ(panelOn(board->getEffectLayer(), "pellmoorUI/enemyInfo.csb"), nullptr);
}

TEST_F(EnemyBoardTest, BossPanelShowsItsSkill) {
    // Bosses use a panel of their own, and the name shown belongs to skill 13 given here.
    makeBoardInPlay({{0, 3, 11, 13, 1, 2}});
    testsupport::tap(enemyAt(3)->getPosition());
    engine::Node* panel = panelOn(board->getEffectLayer(), "pellmoorUI/bossInfo.csb");
    ASSERT_NE(panel, nullptr);
    auto* name = dynamic_cast<engine::Text*>(panel->seekByName("skillname"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Frost Touch");
}

TEST_F(EnemyBoardTest, ShieldModeShieldsACaptiveInsteadOfOpeningItsPanel) {
    makeBoardInPlay({{0, 3, 7}, {0, 5, 1}});
    puzzle->propsStatus = 2;
    testsupport::tap(enemyAt(5)->getPosition());
    EXPECT_NE(panelOn(board->getEffectLayer(), "pellmoorUI/enemyInfo.csb"), nullptr);
    EXPECT_EQ(puzzle->propsStatus, 2);              // an ordinary enemy leaves shield mode on
    // Needed because a touch while a panel is open just closes it, so the captive would not
    // receive the next one.
    testsupport::tap(engine::Point(320.f, 200.f));  // closes the panel
    testsupport::tap(enemyAt(3)->getPosition());
    ASSERT_NE(enemyAt(3)->getBuff(), nullptr);
    EXPECT_EQ(enemyAt(3)->getBuff()->name, "shield");
    EXPECT_EQ(enemyAt(3)->getBuff()->turns, 2);
    // Using the shield ends the mode and is reported to the stage once, so one prop protects one
    // captive.
    EXPECT_EQ(puzzle->propsStatus, 0);
    EXPECT_EQ(stage->propsUsed, 1);
}

// --- Boss names -------------------------------------------------------------------------------------

TEST_F(EnemyBoardTest, BossNamesOfTheCurrentLevel) {
    // The map id is global and outlives the test, so it is put back at the end for the tests that
    // follow.
    const int saved = Global::currMapId;
    Global::currMapId = 10;  // chapter 1, level 10
    engine::ValueVector names = EnemyBoard::getBossName();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].asString(), "Captain Vosk");
    Global::currMapId = 4;
    // A level without a boss gives an empty list, not a blank name.
    EXPECT_TRUE(EnemyBoard::getBossName().empty());
    Global::currMapId = saved;
}

}  // namespace
