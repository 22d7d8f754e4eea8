// What happens between turns: poison spreading, the reward box, the walk-on to the next enemy
// wave, the booster modes and the tutorial's one-swap restriction.
#include "app/sound_mgr.h"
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
    const std::string layout = "export/enemy/DuShuiFenLie_" + std::to_string(targetDir / 2) + ".csb";
    playLayoutOnce(effectLayer, layout, source->getPosition(), 0, [target]() { target->addPitch(); });
}

// --- Reward box -----------------------------------------------------------------------------------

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
    SoundMgr::getInstance()->playSound(57);
    engine::Node* layer = host().battleEffectLayer();
    if (!layer) layer = effectLayer;
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    shade->runAction(engine::FadeTo::create(0.5f, 155));
    layer->addChild(shade, 0, "walkOnShade");
    playLayoutOnce(layer, "export/walkon/TransitionAnimotion.csb", engine::Point(320.f, 568.f), 1,
                   [this, shade]() {
                       host().advanceEnemyWave();
                       waveReady = true;
                       unsetOpLock();
                       shade->removeFromParent();
                   });
}

// --- Booster modes and the tutorial restriction ---------------------------------------------------

void MapBoard::doPropsSwap(MapGrid* grid) {
    if (!selectedGrid) {
        grid->setSelected(true);
        return;
    }
    MapGrid* selected = selectedGrid;
    selected->setSelected(false);
    if (selected == grid) return;
    swapItem(selected->pos, grid->pos, false);
    propsStatus = 0;
    host().afterUseProps();
}

void MapBoard::doPropsShield(MapGrid* grid) {
    MapItem* piece = grid->getItem();
    if (!piece || !piece->getAlive()) return;
    piece->gainBuffs(BUFFS_SHIELD, 2);
    ++shieldsGiven;
    propsStatus = 0;
    host().afterUseProps();
}

bool MapBoard::setOnlyEnableGrid(int cell, MoveDirection dir) {
    for (std::size_t slot = 0; slot < 2; ++slot) {
        if (guideCells[slot] != board::kNoCell) continue;
        guideCells[slot] = cell;
        guideDirs[slot] = dir;
        return true;
    }
    return false;
}
