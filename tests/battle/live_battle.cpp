#include "live_battle.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "battle/enemy_board.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "battle/enemy_side.h"
#include "battle/enemy_wave.h"
#include "board/map_board.h"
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

// --- MapBoardLink -----------------------------------------------------------------------------------

void MapBoardLink::setOpLock() {
    board->setOpLock();
}
void MapBoardLink::unsetOpLock() {
    board->unsetOpLock();
}
bool MapBoardLink::isOpLocked() {
    return board->isOpLocked();
}
void MapBoardLink::addLiveBullet() {
    board->addLiveBullet();
}
void MapBoardLink::removeLiveBullet() {
    board->removeLiveBullet();
}
void MapBoardLink::checkNextMove() {
    board->checkNextMove();
}
bool MapBoardLink::isLevelOpen() {
    return board->isLevelOpen();
}
void MapBoardLink::playEnemyBeRescued(engine::Point worldPos) {
    board->playEnemyBeRescued(worldPos);
}
bool MapBoardLink::couldGotoNextWave() {
    return board->couldGotoNextWave();
}
bool MapBoardLink::checkMapTarget() {
    return board->checkMapTarget();
}
bool MapBoardLink::isWaveReady() {
    return board->isWaveReady();
}
void MapBoardLink::setWaveReady(bool ready) {
    board->setWaveReady(ready);
}
void MapBoardLink::walkOn() {
    board->walkOn();
}
void MapBoardLink::addScore(int points) {
    board->addScore(points);
}
int MapBoardLink::getPropsStatus() {
    return board->getPropsStatus();
}
void MapBoardLink::setPropsStatus(int status) {
    board->setPropsStatus(status);
}
int MapBoardLink::firstTargetKind() {
    return board->state().targetKinds[0];
}
bool MapBoardLink::checkDropBox() {
    return board->checkDropBox();
}
void MapBoardLink::setDropBoxPending() {
    board->setDropBoxPending();
}
void MapBoardLink::playSkillEffect(int kind, std::function<void()> then) {
    board->playSkillEffect(kind, std::move(then));
}
engine::Node* MapBoardLink::effectLayer() {
    return board->state().effectLayer;
}
engine::Point MapBoardLink::cellWorldPosition(int cell) {
    return board->convertToWorldSpace(MapBoard::cellPosition(cell));
}
bool MapBoardLink::isOccupied(int cell) {
    MapGrid* grid = board->getGridByPos(cell);
    return grid && grid->occupied;
}
bool MapBoardLink::isEligible(int cell) {
    MapGrid* grid = board->getGridByPos(cell);
    MapItem* piece = grid ? grid->getItem() : nullptr;
    return piece && grid->occupied && piece->getAlive();
}
engine::Node* MapBoardLink::pieceNode(int cell) {
    MapGrid* grid = board->getGridByPos(cell);
    return grid ? grid->getItem() : nullptr;
}
void MapBoardLink::hitCell(int cell, int type, int value) {
    ++strikes;
    if (MapGrid* grid = board->getGridByPos(cell)) grid->killsItem(type, value);
}

// --- LiveHost ---------------------------------------------------------------------------------------

bool LiveHost::isEnemyBoardBusy() {
    return EnemySide::isEnemyBoardBusy();
}
void LiveHost::markEnemyBoardBusy() {
    EnemySide::markEnemyBoardBusy();
}
void LiveHost::armEnemyTurn() {
    EnemySide::armEnemyTurn();
}
void LiveHost::releaseEnemyBoardLocks() {
    EnemySide::releaseEnemyBoardLocks();
}
int LiveHost::enemiesLeftForTarget(int targetKind) {
    return EnemySide::enemiesLeftForTarget(targetKind);
}
int LiveHost::enemiesAtStartForTarget(int targetKind) {
    return EnemySide::enemiesAtStartForTarget(targetKind);
}
bool LiveHost::isCaptiveLost() {
    return EnemySide::isCaptiveLost();
}
void LiveHost::updateEnemyBuffs() {
    EnemySide::updateEnemyBuffs();
}
void LiveHost::damageAllEnemies(int hitPoints) {
    EnemySide::damageAllEnemies(hitPoints);
}
void LiveHost::advanceEnemyWave() {
    EnemySide::advanceEnemyWave();
}
std::vector<engine::Point> LiveHost::takeCaptivesOffEnemyBoard() {
    return EnemySide::takeCaptivesOffEnemyBoard();
}
engine::Node* LiveHost::enemyEffectLayer() {
    return EnemySide::enemyEffectLayer();
}
void LiveHost::fire(const BoardShot& shot) {
    EnemySide::fire(shot);
}
void LiveHost::playBonusTimeAction(std::function<void()> done) {
    if (done) done();
}
void LiveHost::bonusAction(std::function<void()> arrived, engine::Point) {
    if (arrived) arrived();
}

// --- LiveBattleTest ---------------------------------------------------------------------------------

void LiveBattleTest::SetUp() {
    EngineTest::SetUp();
    engine::FileUtils::getInstance().setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
    host.scene = scene();
    host.effects = engine::Node::create();
    scene()->addChild(host.effects, 10);
    stage.layer = host.effects;
    stage.root = scene();
    link.scene = scene();
}

void LiveBattleTest::TearDown() {
    if (enemies) enemies->setLinks(nullptr, nullptr);
    if (board) board->setHost(nullptr);
    board = nullptr;
    enemies = nullptr;
    EngineTest::TearDown();
    engine::FileUtils::getInstance().setDefaultResourceRootPath("");
}

void LiveBattleTest::startLevel(int levelId, uint64_t seed) {
    seedRandom(seed);
    SysMap* map = SysMap::create(1, levelId);
    ASSERT_NE(map, nullptr);
    enemies = EnemyBoard::create(map);
    enemies->setLinks(&link, &stage);
    enemies->loadData();
    scene()->addChild(enemies, 2);
    board = MapBoard::create(map);
    board->setHost(&host);
    link.board = board;
    scene()->addChild(board, 1);
    testsupport::setLimitTo(*board, 1000);  // the test plays until a wave change, not against the limit
    board->debut();
    enemies->debut(0);
    ASSERT_TRUE(testsupport::runUntil([this]() { return enemies->debutFinished; }, 10.0));
    board->start();
    scene()->schedule([this](float) { battleLoop(); }, 0.05f, "battle loop");
}

// The battle scene's loop, the enemy steps only.
void LiveBattleTest::battleLoop() {
    if (!enemies || !board || host.loopStopped) return;
    enemies->loop(0.05f);
    if (enemies->canChangeWave() && enemies->changeWave() == WaveChange::LevelDecided) {
        host.loopStopped = true;
        return;
    }
    if (!board->isOpLocked() && !enemies->isOpLocked()) {
        board->setOpLock();
        enemies->checkEnemyAttack();
        board->unsetOpLock();
        enemies->enemyTurnPending = false;
    }
}

bool LiveBattleTest::atRest() const {
    return board->state().opLockCount == 0 && !board->isLoopLocked() && !board->anyCellReserved() &&
           board->state().idleTicks >= 2 && !board->state().shuffling && board->state().liveBullets == 0 &&
           enemies->opLockCount == 0 && enemies->attacksInFlight == 0 && !enemies->enemyTurnPending &&
           enemies->enemyTurnDone;
}

bool LiveBattleTest::waitForRest(double limitSeconds) {
    int still = 0;
    return testsupport::runUntil(
        [this, &still]() {
            still = atRest() ? still + 1 : 0;
            return still > 9;
        },
        limitSeconds);
}

bool LiveBattleTest::pickMove(int& from, MoveDirection& dir, bool preferHint) {
    if (preferHint) {
        if (const std::optional<robot::Move> move = robot::hintedMove(*board)) {
            from = move->from;
            dir = MapBoard::getMoveDirection(move->from, move->to);
            return dir != MOVE_NONE;
        }
    }
    for (int tries = 0; tries < 500; ++tries) {
        const int a = shuffleRandom() % 64;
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
    const engine::Point start = board->convertToWorldSpace(MapBoard::cellPosition(from));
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
    for (int w = enemies->currentWave; w < EnemyBoard::kWaveCount; ++w) {
        EnemyWave* wave = enemies->getWave(w);
        for (int slot = 0; slot < wave->getSlotCount(); ++slot) {
            EnemyItem* e = wave->getEnemyItem(slot);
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
                case 6:
                case 7:
                    break;
                default:
                    ++normal;
                    break;
            }
        }
    }
    EXPECT_EQ(enemies->normalLeft, normal) << where;
    EXPECT_EQ(enemies->bossLeft, bosses) << where;
    EXPECT_EQ(enemies->cageLeft, cages) << where;
    EXPECT_EQ(enemies->granaryLeft, granaries) << where;
    EXPECT_EQ(enemies->woodenLeft, wooden) << where;
    for (int cell = 0; cell < EnemyGrid::kCellCount; ++cell) {
        EnemyGrid* grid = enemies->getGrid(cell);
        if (!grid->getHasItem()) {
            EXPECT_EQ(grid->getEnemyItem(), nullptr) << where << " enemy cell " << cell;
            continue;
        }
        EnemyItem* e = grid->getEnemyItem();
        ASSERT_NE(e, nullptr) << where << " enemy cell " << cell;
        EXPECT_TRUE(e->getAlive()) << where << " enemy cell " << cell;
        EXPECT_NE(std::find(e->coveredCells.begin(), e->coveredCells.end(), cell), e->coveredCells.end())
            << where << " enemy cell " << cell;
    }
}

std::string LiveBattleTest::state() const {
    std::ostringstream out;
    out << "board op " << board->state().opLockCount << " loop " << board->state().loopLockCount << " idle "
        << board->state().idleTicks << " bullets " << board->state().liveBullets << " reserved " << board->anyCellReserved()
        << " | enemies op " << enemies->opLockCount << " attacks " << enemies->attacksInFlight << " pending "
        << enemies->enemyTurnPending << " done " << enemies->enemyTurnDone << " wave "
        << enemies->currentWave;
    return out.str();
}

}  // namespace battletest
