// The board loop: gravity, scores, the match scan and its clears, move charging, settling and
// the watchdog; the turn that closes at every settle; the limit and the level status.
#include "base/game_custom_event.h"
#include "foundation/sound_mgr.h"
#include "board/grid_fence.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "data/sys_map.h"
#include "engine/action.h"

namespace {

void playSound(Sound sound) {
    SoundMgr::getInstance()->playSound(sound);
}

constexpr int kSettleTick = 2;      // two still ticks: the board has settled
constexpr int kWatchdogTick = 60;   // 3 s of stillness: stuck locks are cleared
constexpr int kHintInterval = 120;  // 6 s of stillness between hints

}  // namespace

// --- Locks ----------------------------------------------------------------------------------------

void MapBoard::unsetOpLock(float) {
    if (opLockCount > 0) --opLockCount;
}

void MapBoard::resumeLoop(float) {
    if (loopLockCount > 0) --loopLockCount;
}

bool MapBoard::anyCellReserved() const {
    for (const MapGrid* cell : grids)
        if (cell->isReserved()) return true;
    return false;
}

bool MapBoard::checkActiveItem() const {
    for (const MapGrid* cell : grids)
        if (cell->getItem() && cell->getItem()->activated) return true;
    return false;
}

bool MapBoard::couldGotoNextWave() const {
    return !checkActiveBullet() && !checkActiveItem();
}

// --- One tick -------------------------------------------------------------------------------------

void MapBoard::loop(float) {
    if (isLoopLocked()) return;
    // After a tick in which nothing fell, filled or matched, and with no change to the board
    // since, gravity, the scores, the scan and the clears would all find nothing again: the
    // tick goes straight to counting the stillness (or to waiting for pieces on their way).
    const bool unchanged = _cellChanges == _quietAtChange;
    const bool moved = !unchanged && gravityPhase();
    if (rangeSoundPending) {
        rangeSoundPending = false;
        playSound(Sound::RangeBomb);
    }
    bool cleared = false;
    if (!unchanged) {
        showTickScores();
        createClearData();
        cleared = clearMatchGroups();
    }
    if (clearedCount > 0 && moveSpent && limitValue > 0) {
        moveSpent = false;
        subLimitValue();
    }
    if (cleared) playSound(Sound::ClearItem);
    if (!unchanged && !moved && !cleared) {
        _quietAtChange = _cellChanges;
        _reservedWhenQuiet = anyCellReserved();
    }
    piecesMoving = moved || cleared || _reservedWhenQuiet;
    if (piecesMoving) {
        idleTicks = 0;
        return;
    }
    // A reshuffle in progress is not stillness: no settle, no hint, no watchdog meanwhile.
    if (shuffling) return;
    ++idleTicks;
    // Every restart of the stillness count owes one settle. It comes at the second still tick, or
    // later when an animation still held a second lock then: the turn must close all the same.
    if (idleTicks <= kSettleTick) settleDue = true;
    // A swap under way holds the lock the settle would take for the turn's own.
    if (settleDue && idleTicks >= kSettleTick && opLockCount <= 1 && !swapRunning) {
        settleDue = false;
        onAllActionFinished();
    }
    checkMoveWhenUnlocked();
    // A settle of the won level may start the stillness count again (idleTicks 0): no hint then.
    if (idleTicks > 0 && idleTicks % kHintInterval == 0) showHint();
    if (idleTicks == kWatchdogTick) {
        opLockCount = 0;
        swapRunning = false;
        turnLockHeld = false;
        enemies().releaseEnemyBoardLocks();
    }
    if (idleTicks > 999) idleTicks = 100;
}

bool MapBoard::gravityPhase() {
    bool anything = false;
    bool moved = false;  // a piece rose or a new one slid in
    for (;;) {
        bool changed = false;
        for (MapGrid* cell : grids)
            if (cell->enablePass() && cell->willEnterItem()) {
                cell->fill(MOVE_UP);
                changed = true;
                moved = true;
            }
        for (MapGrid* cell : grids)
            if (cell->enableMove() && cell->getItem()->fall()) {
                changed = true;
                moved = true;
            }
        if (!changed) break;
        anything = true;
    }
    if (moved) playSound(Sound::DropItem);
    return anything;
}

void MapBoard::showTickScores() {
    for (int pos = board::kCellCount - 1; pos >= 0; --pos) {
        MapGrid* cell = grids[pos];
        cell->iceHitThisTick = false;
        if (cell->scoreTotal > 0) {
            cell->showScore(cell->scoreTotal);
            cell->scoreTotal = 0;
        }
    }
}

bool MapBoard::clearMatchGroups() {
    bool cleared = false;
    for (int group = 1; group <= matchGroupCount; ++group) {
        std::size_t fenceCount = 0;
        bool hadCell = false;
        for (MapGrid* cell : grids) {
            if (!cell->getItem() || cell->matchGroup != group) continue;
            hadCell = true;
            cell->clear(comboCount);
            for (int dir : {MOVE_UP, MOVE_RIGHT, MOVE_DOWN, MOVE_LEFT}) {
                GridFence* fence = cell->getFenceByDir(dir);
                if (!fence) continue;
                bool known = false;
                for (std::size_t i = 0; i < fenceCount; ++i) known = known || _groupFences[i] == fence;
                if (!known && fenceCount < _groupFences.size()) _groupFences[fenceCount++] = fence;
            }
        }
        for (std::size_t i = 0; i < fenceCount; ++i) _groupFences[i]->subIt();
        if (hadCell) {
            ++comboCount;
            cleared = true;
        }
    }
    return cleared;
}

// --- Settle ---------------------------------------------------------------------------------------

bool MapBoard::clearActivatedPieces() {
    bool any = false;
    for (MapGrid* cell : grids) {
        MapItem* piece = cell->getItem();
        if (!piece || !piece->activated) continue;
        cell->clear(1);
        any = true;
        if (!activatePending) return true;  // one per settle
    }
    activatePending = false;
    return any;
}

void MapBoard::countDownPieces(bool& lost) {
    lost = false;
    for (MapGrid* cell : grids) {
        MapItem* piece = cell->getItem();
        if (!piece) continue;
        const MapItemBuff b = piece->getBuff();
        if (b != BUFF_COUNTDOWN_5 && b != BUFF_COUNTDOWN_9 && b != BUFF_COUNTDOWN_KEEP) continue;
        if (piece->countdownFresh) {
            piece->countdownFresh = false;
            continue;
        }
        --piece->countdown;
        piece->updateSprite();
        if (piece->countdown < 1) lost = true;
    }
}

void MapBoard::onAllActionFinished() {
    // The piece that went off may leave a cell nothing can rise into (above a river, a road block
    // or poison): then nothing moves and the board is still at once. The stillness is counted
    // again so that the next settle comes all the same, for the next piece or the rest.
    if (clearActivatedPieces()) {
        idleTicks = 0;
        return;
    }
    if (swappedA != board::kNoCell && swappedB != board::kNoCell && clearedCount == 0) {
        const int a = swappedA, b = swappedB;
        swappedA = swappedB = board::kNoCell;
        // The fruitless swap's lock goes; the swing-back takes its own until the next settle.
        releaseTurnLock();
        swapItem(a, b, true);
        return;
    }
    enemies().markEnemyBoardBusy();
    swappedA = swappedB = board::kNoCell;
    GameCustomEvent::getInstance()->dispatch("MapBoardAllActionFinished");
    if (checkDropBox() && isFirstTargetHalfDone()) dropBoxPending = true;
    // The box is marked dropped when its fall is scheduled, so that a settle or a fallen enemy
    // in the 1.5 s before it cannot ask for a second one.
    if (dropBoxPending && boxDropped) dropBoxPending = false;
    if (dropBoxPending) {
        dropBoxPending = false;
        boxDropped = true;
        setOpLock();
        host().stopBattleLoop();
        runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                           engine::CallFunc::create([this]() { boxDropAnimation(); })));
        if (gameOverStage != 0) return;
    } else if (gameOverStage != 0) {
        showGameDone(gameOverStage);
        return;
    }
    removeHint();
    moveCheckDue = false;  // this settle looks for the move itself
    // A turn closes once for its clears, whatever settles follow without a new one (a poison
    // landing lets pieces fall), and not at all once the level is decided: the enemies would
    // strike after the result.
    if (clearedCount > clearedAtTurnClose && isLevelOpen()) {
        clearedAtTurnClose = clearedCount;
        host().playComboAction(comboCount);
        bool lost = false;
        countDownPieces(lost);
        if (lost) {
            // The enemies get no turn on a lost board; the failure comes through the status check,
            // once the shots of this turn have landed, so that no lock outlives the level.
            loseLevel();
        } else {
            enemies().armEnemyTurn();
            closeClearingTurn();
        }
    }
    comboCount = 1;
    // The turn's lock goes either way; a reshuffle takes its own.
    releaseTurnLock();
    // A decided level needs no new move: a reshuffle would still hold the board at the result window.
    if (!isLevelOpen()) return;
    if (!findNextMove()) shuffle(true);
}

// Only the lock the swap took for its turn: a settle that comes without one (after a poison
// landing, say) must not take away a lock some animation still holds.
void MapBoard::releaseTurnLock() {
    if (!turnLockHeld) return;
    turnLockHeld = false;
    unsetOpLock();
}

void MapBoard::closeClearingTurn() {
    checkVolcanoAndPitch();
    nextTurn();
    if (attackUpTurns > 0) --attackUpTurns;
    for (MapGrid* cell : grids)
        if (MapItem* piece = cell->getItem()) piece->updateBuffs();
    enemies().updateBuffs();
}

// Strikes, poison and the opening can leave the board without a move outside a settle; the
// look for one waits until nothing holds the board and the enemies' turn is over.
void MapBoard::checkMoveWhenUnlocked() {
    if (opLockCount > 0 || shuffling || enemies().isEnemyBoardBusy()) return;
    if (boardLost) {
        checkMapTarget();
        return;
    }
    if (!moveCheckDue) return;
    moveCheckDue = false;
    if (!isLevelOpen() || gameOverStage != GAMEOVER_NONE) return;
    if (!findNextMove()) shuffle(true);
}

// --- Limit ----------------------------------------------------------------------------------------

void MapBoard::countdown(float) {
    if (isLoopLocked() || clockHeld || limitValue <= 0) return;
    subLimitValue();
    if (limitValue == 0) idleTicks = 0;
}

void MapBoard::subLimitValue() {
    if (limitValue <= 0) return;
    --limitValue;
    host().updateLimitDisplay();
}

void MapBoard::addLimitValueAndUpdate(int n) {
    if (ended) return;
    limitValue += n;
    host().updateLimitDisplay();
}

void MapBoard::addLimitValue(int n) {
    limitValue += n;
    gameOverStage = 0;
    statusLatch = 0;
    ++continueCount;
    ended = false;
    requestMoveCheck();  // no reshuffle ran while the level stood decided
    // The targets may have been met since the limit ran out (a shot landing while the window was
    // open): the battle looks at them again, or the level would wait for a move to notice.
    host().noteBoardChanged();
    host().updateLimitDisplay();
    host().startBattleLoop();
}

// --- Level status ---------------------------------------------------------------------------------

bool MapBoard::isTargetDone(int slot) {
    if (slot < 0 || slot > 2) return true;
    const TargetKind kind = targetKindOf(targetKinds[static_cast<std::size_t>(slot)]);
    const TargetKindInfo& info = targetKindInfo(kind);
    if (kind == TargetKind::None || !info.doneAtZero) return true;
    return targetCounter(info.amount, kind, slot) <= 0;
}

TargetFigures MapBoard::targetFigures(int slot) {
    TargetFigures figures;
    if (slot < 0 || slot > 2) return figures;
    figures.kind = targetKindOf(targetKinds[static_cast<std::size_t>(slot)]);
    if (figures.kind == TargetKind::None) return figures;
    const TargetKindInfo& info = targetKindInfo(figures.kind);
    figures.amount = targetCounter(info.amount, figures.kind, slot);
    figures.start = targetCounter(info.start, figures.kind, slot);
    return figures;
}

int MapBoard::targetCounter(TargetCounter counter, TargetKind kind, int slot) {
    const std::size_t i = static_cast<std::size_t>(slot);
    switch (counter) {
        case TargetCounter::EnemiesLeft:
            return enemies().enemiesLeftForTarget(static_cast<int>(kind));
        case TargetCounter::EnemiesAtStart:
            return enemies().enemiesAtStartForTarget(static_cast<int>(kind));
        case TargetCounter::Stored:
            return rawTargets[i];
        case TargetCounter::PiecesLeft:
            return targetCounts[i];
        case TargetCounter::PiecesStored:
            return sysMap ? sysMap->targetItemCounts[i] : rawTargets[i];
        case TargetCounter::GranariesLeft:
            return granaryCount;
        case TargetCounter::GranariesTotal:
            return granaryTotal;
        case TargetCounter::FogLeft:
            return fogCellsLeft;
        case TargetCounter::FogTotal:
            return fogCellsTotal;
    }
    return 0;
}

bool MapBoard::isTargetFailed() {
    return enemies().isCaptiveLost();
}

int MapBoard::getGameStatus() {
    if (isTargetFailed() || boardLost) return STATUS_ENEMY_FAILED;
    if (isTargetDone(0) && isTargetDone(1) && isTargetDone(2)) return STATUS_TARGETS_MET;
    if (limitValue <= 0) return STATUS_LIMIT_USED;
    return STATUS_PLAYING;
}

bool MapBoard::checkMapTarget() {
    if (statusLatch != STATUS_PLAYING) return false;
    statusLatch = getGameStatus();
    if (statusLatch == STATUS_PLAYING) return false;
    const int status = statusLatch;
    runAction(engine::Sequence::create(engine::DelayTime::create(1.f),
                                       engine::CallFunc::create([this, status]() { showGameOver(status); })));
    return true;
}

void MapBoard::loseLevel() {
    if (boardLost) return;
    boardLost = true;
    host().noteBoardChanged();
}

void MapBoard::showGameOver(int status) {
    // The limit may run out while the last shots are still on their way: when they met the last
    // target in the second since, the level is won, not lost.
    if (status == STATUS_LIMIT_USED && statusLatch == STATUS_LIMIT_USED &&
        getGameStatus() == STATUS_TARGETS_MET)
        status = statusLatch = STATUS_TARGETS_MET;
    ended = true;
    if (status != STATUS_TARGETS_MET) {
        showGameFailed();
        return;
    }
    if (gameOverStage == GAMEOVER_NONE) startWonLevel();
}

void MapBoard::showGameFailed() {
    if (statusLatch == STATUS_LIMIT_USED && continueCount <= 2) {
        host().showContinuePlayWin();
        return;
    }
    unschedule(&MapBoard::loop);
    host().showFailWin();
}

void MapBoard::checkGameOver() {
    host().startBattleLoop();
    if (gameOverStage != GAMEOVER_NONE) showGameDone(gameOverStage);
}
