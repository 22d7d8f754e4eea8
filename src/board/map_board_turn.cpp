// What happens between turns: poison spreading, the reward box, the walk-on to the next enemy
// wave, and what the enemy side asks of the board.
#include "foundation/sound_mgr.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "engine/action.h"
#include "engine/layer.h"

// --- Poison ---------------------------------------------------------------------------------------

void MapBoard::checkVolcanoAndPitch() {
    if (pitchRemoved > 0 || turnCount <= 1) return;
    std::vector<MapGrid*> poison;
    for (MapGrid* cell : grids)
        if (cell->getItem() && cell->getItem()->getItemId() == 10) poison.push_back(cell);
    if (poison.empty()) return;
    shuffleList(poison);
    MapGrid* target = nullptr;
    MapGrid* source = nullptr;
    int targetDir = 0;
    MapGrid* fallback = nullptr;
    int fallbackDir = 0;
    for (MapGrid* cell : poison) {
        std::vector<int> dirs{MOVE_UP, MOVE_RIGHT, MOVE_DOWN, MOVE_LEFT};
        shuffleList(dirs);
        for (int dir : dirs) {
            MapGrid* n = cell->getGridByDir(dir);
            if (!n || !n->enablePitchCover()) continue;
            const MapItem* piece = n->getItem();
            if (piece && piece->getBuff() >= BUFF_ROW && piece->getBuff() <= BUFF_BIG_RANGE) {
                // A special piece is taken only when no plain neighbour is free anywhere.
                fallback = n;
                fallbackDir = dir;
                continue;
            }
            target = n;
            targetDir = dir;
            source = cell;
            break;
        }
        if (target) break;
    }
    if (!target) {
        if (!fallback) return;
        target = fallback;
        targetDir = fallbackDir;
        source = poison.back();
    }
    // The spread holds the board until the poison has landed: a swap meanwhile could move the
    // piece it replaces half-way. The poison may take the board's last move.
    setOpLock();
    const std::string layout = "export/enemy/DuShuiFenLie_" + std::to_string(targetDir / 2) + ".csb";
    playLayoutOnce(effectLayer, layout, source->getPosition(), 0, [this, target]() {
        target->addPitch();
        unsetOpLock();
        requestMoveCheck();
    });
}

// --- Reward box -----------------------------------------------------------------------------------

bool MapBoard::isFirstTargetHalfDone() {
    const TargetFigures first = targetFigures(0);
    if (!targetKindInfo(first.kind).halfWayBox) return false;
    if (first.kind == TargetKind::Pieces && first.amount < 0) return false;  // no colour to collect
    return first.start / 2 >= first.amount;
}

void MapBoard::setDropBoxPending() {
    if (checkDropBox()) dropBoxPending = true;
}

void MapBoard::boxDropAnimation(float) {
    engine::Node* scene = host().battleScene();
    if (!scene) scene = this;
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    shade->runAction(engine::Sequence::create(engine::DelayTime::create(0.95f), engine::FadeOut::create(0.5f),
                                              engine::RemoveSelf::create()));
    scene->addChild(shade, -1);
    boxDropped = true;
    dropBoxPending = false;
    playLayoutOnce(scene, "pellmoorUI/TianJianBox.csb", engine::Point(320.f, 600.f), 2, [this]() {
        host().showBoxWin();
        unsetOpLock();
    });
}

// --- Walk-on to the next wave ---------------------------------------------------------------------

void MapBoard::walkOn(float) {
    setOpLock();
    // The walk-on is activity: a stillness count left near the watchdog's (the wave fell late in
    // a still spell, a window was open) would otherwise clear its lock half-way.
    idleTicks = 0;
    SoundMgr::getInstance()->playSound(Sound::Forward);
    engine::Node* layer = host().battleEffectLayer();
    if (!layer) layer = effectLayer;
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    shade->runAction(engine::FadeTo::create(0.5f, 155));
    layer->addChild(shade, 0, "walkOnShade");
    playLayoutOnce(layer, "export/walkon/TransitionAnimotion.csb", engine::Point(320.f, 568.f), 1,
                   [this, shade]() {
                       enemies().advanceWave();
                       waveReady = true;
                       unsetOpLock();
                       shade->removeFromParent();
                   });
}

// --- What the enemy side asks of the board --------------------------------------------------------

void MapBoard::removeLiveBullet() {
    if (liveBullets > 0) --liveBullets;
}

void MapBoard::addScore(int points) {
    score += points;
    host().updateScore(engine::Point::ZERO, score);
}

engine::Point MapBoard::cellWorldPosition(int cell) const {
    return convertToWorldSpace(cellPosition(cell));
}

bool MapBoard::isOccupied(int cell) const {
    const MapGrid* grid = getGridByPos(cell);
    return grid && (grid->getItem() || grid->isReserved());
}

bool MapBoard::isEligible(int cell) const {
    const MapGrid* grid = getGridByPos(cell);
    const MapItem* piece = grid ? grid->getItem() : nullptr;
    return piece && piece->getAlive() && piece->getItemId() >= 1 && piece->getItemId() <= 5;
}

engine::Node* MapBoard::pieceNode(int cell) const {
    const MapGrid* grid = getGridByPos(cell);
    return grid ? grid->getItem() : nullptr;
}

void MapBoard::hitCell(int cell, int type, int value) {
    if (MapGrid* grid = getGridByPos(cell)) grid->killsItem(type, value);
}
