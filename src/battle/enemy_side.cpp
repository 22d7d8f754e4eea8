/*
 * Passes calls from the puzzle board's side to the enemy board alive at that moment, and turns a
 * cleared piece's shot into the matching projectile. The class keeps no state of its own: flags
 * and counters live on the enemy board, which is looked up again on each call. With no board,
 * queries answer false, 0, null or an empty list, and commands do nothing. A shot goes through one
 * switch that creates the projectile, sets it up and then starts it.
 */
#include "battle/enemy_side.h"

#include "battle/bullet.h"
#include "battle/enemy_board.h"
#include "battle/enemy_grid.h"
#include "engine/log.h"

namespace {

EnemyBoard* liveBoard() {
    return EnemyBoard::getInstance();
}

}  // namespace

bool EnemySide::isEnemyBoardBusy() {
    return liveBoard() && liveBoard()->enemyTurnPending;
}

void EnemySide::markEnemyBoardBusy() {
    if (EnemyBoard* board = liveBoard()) board->enemyTurnPending = true;
}

void EnemySide::armEnemyTurn() {
    // Clears the done flag only. The pending flag is separate and is set by markEnemyBoardBusy, so
    // neither call stands in for the other.
    if (EnemyBoard* board = liveBoard()) board->enemyTurnDone = false;
}

void EnemySide::releaseEnemyBoardLocks() {
    if (EnemyBoard* board = liveBoard()) {
        // The count is zeroed, not lowered by one, so locks held by several owners go in one step.
        board->opLockCount = 0;
        board->enemyTurnPending = false;
    }
}

int EnemySide::enemiesLeftForTarget(int targetKind) {
    return liveBoard() ? liveBoard()->enemiesLeftForTarget(targetKind) : 0;
}

int EnemySide::enemiesAtStartForTarget(int targetKind) {
    return liveBoard() ? liveBoard()->enemiesAtStartForTarget(targetKind) : 0;
}

bool EnemySide::isCaptiveLost() {
    return liveBoard() && liveBoard()->isCaptiveLost();
}

void EnemySide::updateEnemyBuffs() {
    if (EnemyBoard* board = liveBoard()) board->updateBuffs();
}

void EnemySide::damageAllEnemies(int hitPoints) {
    if (EnemyBoard* board = liveBoard()) board->damageAllEnemies(hitPoints);
}

void EnemySide::advanceEnemyWave() {
    if (EnemyBoard* board = liveBoard()) board->advanceWave();
}

std::vector<engine::Point> EnemySide::takeCaptivesOffEnemyBoard() {
    return liveBoard() ? liveBoard()->takeCaptivesOff() : std::vector<engine::Point>{};
}

engine::Node* EnemySide::enemyEffectLayer() {
    return liveBoard() ? liveBoard()->getEffectLayer() : nullptr;
}

void EnemySide::fire(const BoardShot& shot) {
    EnemyBoard* board = liveBoard();
    if (!board) return;
    if (shot.colour < 1 || shot.colour > 5) {
        engine::log("fire: colour %d is not a piece colour", shot.colour);
        return;
    }
    engine::Node* layer = board->battleEffectLayer();
    // The extra + 8 and % 8 keep the column in 0..7 for a negative cell, because % keeps the sign
    // in C++: cell 19 gives 3, and cell -1 gives -1 + 8 = 7.
    const int column = ((shot.cell % 8) + 8) % 8;
    switch (shot.kind) {
        case ShotKind::Straight:
        case ShotKind::Piercing: {
            const bool piercing = shot.kind == ShotKind::Piercing;
            Bullet* bullet = Bullet::createBullet(shot.colour, piercing ? 4 : 1, shot.cell, shot.attack);
            bullet->setPosition(layer->convertToNodeSpace(shot.start));
            layer->addChild(bullet);
            bullet->goAndAttack();
            break;
        }
        case ShotKind::Row: {
            BulletLine* line = BulletLine::create();
            line->setLines(shot.repeats);
            line->setAtk(shot.attack);
            line->setItemId(shot.colour);
            line->setPosition(layer->convertToNodeSpace(shot.start));
            layer->addChild(line);
            line->playAnim();
            break;
        }
        case ShotKind::Range: {
            BulletRange* range = BulletRange::create();
            range->setHits(shot.repeats);
            range->setItemId(shot.colour);
            // Unlike the bullet and the line, the range shots are not placed on the layer here;
            // they are told a column or a cell instead.
            range->setPos(column + EnemyGrid::kColumns);
            range->setAtk(shot.attack);
            range->attack();
            break;
        }
        case ShotKind::BigRange: {
            BulletBigRange* blast = BulletBigRange::create();
            blast->setHits(shot.repeats);
            blast->setAtk(shot.attack);
            blast->attackLeft(shot.cell);
            break;
        }
    }
}
