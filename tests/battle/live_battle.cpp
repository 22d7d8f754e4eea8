/*
 * Runs the puzzle board and the enemy board of one level against each other under a test's
 * control. startLevel builds and links both, waits for the first wave to enter and schedules
 * battleLoop, which then changes waves and takes the enemies' turns. The enemies reach the puzzle
 * board through StrikeCountingBoard, and the puzzle board reaches them through LiveHost. A test
 * picks a move, drags it, waits for rest and compares the enemy counters and cells with the living
 * enemies. TearDown cuts these links before the scene is taken down.
 */
#include "live_battle.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "battle/enemy_board.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "battle/enemy_wave.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "data/sys_map.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "robot/move.h"
#include "support/board_setup.h"
#include "support/director_helpers.h"

namespace battletest {

// --- StrikeCountingBoard ---------------------------------------------------------------------------

void StrikeCountingBoard::setOpLock(float dt) {
    // The board pointer is null until startLevel sets it. Neither this forward nor the ones after
    // it test for that, so nothing may call through the link earlier.
    board->setOpLock(dt);
}
void StrikeCountingBoard::unsetOpLock(float dt) {
    board->unsetOpLock(dt);
}
bool StrikeCountingBoard::isOpLocked() const {
    return board->isOpLocked();
}
void StrikeCountingBoard::addLiveBullet() {
    board->addLiveBullet();
}
void StrikeCountingBoard::removeLiveBullet() {
    board->removeLiveBullet();
}
bool StrikeCountingBoard::checkNextMove() {
    return board->checkNextMove();
}
bool StrikeCountingBoard::couldGotoNextWave() const {
    return board->couldGotoNextWave();
}
bool StrikeCountingBoard::checkMapTarget() {
    return board->checkMapTarget();
}
bool StrikeCountingBoard::isLevelOpen() const {
    return board->isLevelOpen();
}
bool StrikeCountingBoard::isWaveReady() const {
    return board->isWaveReady();
}
void StrikeCountingBoard::setWaveReady(bool ready) {
    board->setWaveReady(ready);
}
void StrikeCountingBoard::walkOn(float dt) {
    board->walkOn(dt);
}
void StrikeCountingBoard::addScore(int points) {
    board->addScore(points);
}
void StrikeCountingBoard::playEnemyBeRescued(engine::Point worldPos) {
    board->playEnemyBeRescued(worldPos);
}
int StrikeCountingBoard::getPropsStatus() const {
    return board->getPropsStatus();
}
void StrikeCountingBoard::setPropsStatus(int status) {
    board->setPropsStatus(status);
}
int StrikeCountingBoard::firstTargetKind() const {
    return board->firstTargetKind();
}
bool StrikeCountingBoard::checkDropBox() const {
    return board->checkDropBox();
}
void StrikeCountingBoard::setDropBoxPending() {
    board->setDropBoxPending();
}
void StrikeCountingBoard::playSkillEffect(int kind, std::function<void()> then) {
    board->playSkillEffect(kind, std::move(then));
}
engine::Node* StrikeCountingBoard::boardEffectLayer() const {
    return board->boardEffectLayer();
}
engine::Point StrikeCountingBoard::cellWorldPosition(int cell) const {
    return board->cellWorldPosition(cell);
}
bool StrikeCountingBoard::isOccupied(int cell) const {
    return board->isOccupied(cell);
}
bool StrikeCountingBoard::isEligible(int cell) const {
    return board->isEligible(cell);
}
engine::Node* StrikeCountingBoard::pieceNode(int cell) const {
    return board->pieceNode(cell);
}
void StrikeCountingBoard::hitCell(int cell, int type, int value) {
    // Counted before it is passed on, so a strike counts even if it changes nothing on the board.
    ++strikes;
    board->hitCell(cell, type, value);
}

// --- LiveHost ---------------------------------------------------------------------------------------

BoardEnemies& LiveHost::enemies() {
    // There is no enemy board before startLevel, but the caller needs a reference, so it gets the
    // shared empty one until then.
    if (enemyBoard) return *enemyBoard;
    return noEnemies();
}
void LiveHost::playBonusTimeAction(std::function<void()> done) {
    // No animation plays here, so the callback runs at once; without it, whatever waits for the
    // bonus time to finish would never go on.
    if (done) done();
}
void LiveHost::bonusAction(std::function<void()> arrived, engine::Point) {
    // The flight to the given position is skipped and counts as arrived immediately.
    if (arrived) arrived();
}

// --- LiveBattleTest ---------------------------------------------------------------------------------

void LiveBattleTest::SetUp() {
    EngineTest::SetUp();
    engine::FileUtils::getInstance().setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
    host.scene = scene();
    host.effects = engine::Node::create();
    // Order 10 puts the effects above the puzzle board at 1 and the enemy board at 2.
    scene()->addChild(host.effects, 10);
    // Host and stage share one effect node, so effects from either side end up on the same layer.
    stage.layer = host.effects;
    stage.root = scene();
}

void LiveBattleTest::TearDown() {
    // The boards may be null if a test never started a level or its start failed early. Both are
    // unlinked and the pointers cleared before the base class ends the scene, so that neither
    // board calls the other while it goes away.
    if (enemies) enemies->setLinks(nullptr, nullptr);
    if (board) board->setHost(nullptr);
    board = nullptr;
    enemies = nullptr;
    host.enemyBoard = nullptr;
    EngineTest::TearDown();
    engine::FileUtils::getInstance().setDefaultResourceRootPath("");
}

void LiveBattleTest::startLevel(int levelId, uint64_t seed) {
    // Seeding comes before either board is built, so that random numbers drawn during setup also
    // follow the seed.
    seedRandom(seed);
    SysMap* map = SysMap::create(1, levelId);
    // A failed assertion leaves only this function; the calling test carries on and finds no
    // boards.
    ASSERT_NE(map, nullptr);
    enemies = EnemyBoard::create(map);
    // Set before the puzzle board gets its host, so that the board's first call to enemies()
    // already finds the live ones.
    host.enemyBoard = enemies;
    enemies->setLinks(&link, &stage);
    enemies->loadData();
    scene()->addChild(enemies, 2);
    board = Board::create(map);
    board->setHost(&host);
    link.board = board;
    scene()->addChild(board, 1);
    testsupport::setLimitTo(*board, 1000);  // the test plays until a wave change, not against the limit
    // Both entries run together. The puzzle board is started only after the enemies report theirs
    // finished, and the loop is scheduled last, so no enemy turn can fall into the entry.
    board->debut();
    enemies->debut(0);
    ASSERT_TRUE(testsupport::runUntil([this]() { return enemies->state().debutFinished; }, 10.0));
    board->start();
    scene()->schedule([this](float) { battleLoop(); }, 0.05f, "battle loop");
}

// The battle scene's loop, the enemy steps only.
void LiveBattleTest::battleLoop() {
    // The timer keeps running after a stop and each tick simply returns here, so startBattleLoop
    // only has to clear the flag for the battle to go on.
    if (!enemies || !board || host.loopStopped) return;
    enemies->loop(0.05f);
    // changeWave is tried only when the enemies allow a change. A wave that merely starts lets the
    // tick continue; only a decided level stops the loop.
    if (enemies->canChangeWave() && enemies->changeWave() == WaveChange::LevelDecided) {
        host.loopStopped = true;
        return;
    }
    // The enemies get their turn only when neither board is locked. A skill started by the check
    // holds a lock of its own, so the count stays above zero after the unlock below and later
    // ticks wait for the skill to end.
    if (!board->isOpLocked() && !enemies->isOpLocked()) {
        board->setOpLock();
        enemies->checkEnemyAttack();
        board->unsetOpLock();
        enemies->endTurnOnceAttacksLanded();
    }
}

bool LiveBattleTest::atRest() const {
    // Zero locks alone are not enough: the enemies' turn must also have been taken and not be
    // pending again, and the board must have been idle for at least two ticks.
    return board->state().opLockCount == 0 && !board->isLoopLocked() && !board->anyCellReserved() &&
           board->state().idleTicks >= 2 && !board->state().shuffling && board->state().liveBullets == 0 &&
           enemies->state().opLockCount == 0 && enemies->state().attacksInFlight == 0 && !enemies->state().enemyTurnPending &&
           enemies->state().enemyTurnDone;
}

bool LiveBattleTest::waitForRest(double limitSeconds) {
    int still = 0;
    return testsupport::runUntil(
        [this, &still]() {
            // Rest has to hold for ten checks in a row, and one busy check sets the count back to
            // 0. This bridges short gaps between two steps of the same move, when nothing happens
            // to be locked.
            still = atRest() ? still + 1 : 0;
            return still > 9;
        },
        limitSeconds);
}

bool LiveBattleTest::pickMove(int& from, MoveDirection& dir, bool preferHint) {
    if (preferHint) {
        if (const std::optional<robot::Move> move = robot::hintedMove(*board)) {
            from = move->from;
            dir = Board::getMoveDirection(move->from, move->to);
            // A hint whose two cells give no direction ends the search with false; the random
            // pairs are tried only when there is no hint.
            return dir != MOVE_NONE;
        }
    }
    // The search is random and bounded, so false means that 500 draws found no pair, not that none
    // exists.
    for (int tries = 0; tries < 500; ++tries) {
        const int a = shuffleRandom() % 64;
        // Right and down are enough, because each neighbouring pair can be reached from its left
        // or upper cell.
        const MoveDirection d = shuffleRandom() % 2 ? MOVE_RIGHT : MOVE_DOWN;
        MapGrid* n = board->getGridByPos(a)->getGridByDir(d);
        if (!n || !board->getGridByPos(a)->enableMove() || !n->enableMove() || !board->isNearBy(a, n->pos))
            continue;
        from = a;
        dir = d;
        return true;
    }
    return false;
}

void LiveBattleTest::drag(int from, MoveDirection dir) {
    const engine::Point start = board->convertToWorldSpace(Board::cellPosition(from));
    // World coordinates grow upwards, so a move up is +50 and a move down is -50. The default case
    // serves the move to the right, and would also take any other value.
    engine::Vec2 step;
    switch (dir) {
        case MOVE_UP:
            step = engine::Vec2(0.f, 50.f);
            break;
        case MOVE_DOWN:
            step = engine::Vec2(0.f, -50.f);
            break;
        case MOVE_LEFT:
            step = engine::Vec2(-50.f, 0.f);
            break;
        default:
            step = engine::Vec2(50.f, 0.f);
            break;
    }
    testsupport::drag(start, start + step, 4);
}

void LiveBattleTest::expectEnemiesConsistent(const std::string& where) {
    int normal = 0, bosses = 0, cages = 0, granaries = 0, wooden = 0;
    // Waves before the current one are left out, so the counters are expected to cover the current
    // and the coming waves.
    for (int w = enemies->state().currentWave; w < EnemyBoard::kWaveCount; ++w) {
        EnemyWave* wave = enemies->getWave(w);
        for (int slot = 0; slot < wave->getSlotCount(); ++slot) {
            EnemyItem* e = wave->getEnemyItem(slot);
            // Slots keep their enemies after death, so the dead have to be skipped here.
            if (!e->getAlive()) continue;
            switch (e->getEnemyId()) {
                case 8:
                    ++cages;
                    break;
                case 9:
                    ++granaries;
                    break;
                case 10:
                    ++wooden;
                    break;
                case 11:
                    ++bosses;
                    break;
                // Ids 6 and 7 belong to none of the five counters compared below. Without this
                // case they would be added to the normal ones.
                case 6:
                case 7:
                    break;
                default:
                    ++normal;
                    break;
            }
        }
    }
    EXPECT_EQ(enemies->state().normalLeft, normal) << where;
    EXPECT_EQ(enemies->state().bossLeft, bosses) << where;
    EXPECT_EQ(enemies->state().cageLeft, cages) << where;
    EXPECT_EQ(enemies->state().granaryLeft, granaries) << where;
    EXPECT_EQ(enemies->state().woodenLeft, wooden) << where;
    for (int cell = 0; cell < EnemyGrid::kCellCount; ++cell) {
        EnemyGrid* grid = enemies->getGrid(cell);
        if (!grid->getHasItem()) {
            EXPECT_EQ(grid->getEnemyItem(), nullptr) << where << " enemy cell " << cell;
            continue;
        }
        EnemyItem* e = grid->getEnemyItem();
        // Fatal, because the checks that follow read through the pointer.
        ASSERT_NE(e, nullptr) << where << " enemy cell " << cell;
        EXPECT_TRUE(e->getAlive()) << where << " enemy cell " << cell;
        // The link must hold both ways: an enemy found through a cell has to list that cell among
        // those it covers. A 2 x 2 enemy entered in cells 9, 10, 17 and 18 needs all four in its
        // list.
        EXPECT_NE(std::find(e->coveredCells.begin(), e->coveredCells.end(), cell), e->coveredCells.end())
            << where << " enemy cell " << cell;
    }
}

std::string LiveBattleTest::state() const {
    // Shows the values atRest looks at, apart from the shuffling flag, and adds the wave, so a
    // wait that ran out can be traced to what was still busy.
    std::ostringstream out;
    out << "board op " << board->state().opLockCount << " loop " << board->state().loopLockCount << " idle "
        << board->state().idleTicks << " bullets " << board->state().liveBullets << " reserved " << board->anyCellReserved()
        << " | enemies op " << enemies->state().opLockCount << " attacks " << enemies->state().attacksInFlight << " pending "
        << enemies->state().enemyTurnPending << " done " << enemies->state().enemyTurnDone << " wave "
        << enemies->state().currentWave;
    return out.str();
}

}  // namespace battletest
