// Boosters on the board: the three that act at once on random pieces, the two board modes in
// which the next taps choose the target, the arrow that carries a booster to its piece, and the
// tutorial's one-swap restriction.
#include <algorithm>

#include "foundation/sound_mgr.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "engine/action.h"

namespace {

constexpr int kMaxPropDraws = 1000;  // random cells drawn by the line booster
constexpr int kPropTurns = 2;        // turns of attack-up and shield a booster gives
constexpr float kArrowSeconds = 0.2f;
constexpr float kArrowHitFrameSeconds = 0.05f;

enum PropsMode : int {
    PROPS_NONE = 0,
    PROPS_SWAP = 1,
    PROPS_SHIELD = 2,
};

// A piece a booster may give a power to: movable, alive, without a power.
bool holdsPlainPiece(const MapGrid* cell) {
    if (!cell->enableMove()) return false;
    const MapItem* piece = cell->getItem();
    return piece->getAlive() && piece->getBuff() == BUFF_NONE;
}

}  // namespace

// --- Boosters that act at once --------------------------------------------------------------------

bool MapBoard::initUseProps() {
    if (isOpLocked() || propsStatus != PROPS_NONE) return false;
    if (selectedGrid) selectedGrid->setSelected(false);
    return true;
}

std::vector<MapGrid*> MapBoard::cellsWithPlainPieces() const {
    std::vector<MapGrid*> cells;
    for (MapGrid* cell : grids)
        if (holdsPlainPiece(cell)) cells.push_back(cell);
    return cells;
}

void MapBoard::givePowerByArrow(MapGrid* cell, MapItemBuff power) {
    // The board holds still until the arrow has landed; the piece is kept alive for the arrow.
    engine::RefPtr<MapItem> piece(cell->getItem());
    setOpLock();
    showEffectArrow(propsPos, cell->getPosition(), [this, piece, power]() {
        const bool stillThere = piece->grid && piece->grid->getItem() == piece.get();
        if (stillThere && piece->getAlive()) piece->setBuff(power);
        unsetOpLock();
    });
}

bool MapBoard::usePropsBuffLine() {
    if (!initUseProps()) return false;
    const std::size_t plain = cellsWithPlainPieces().size();
    if (plain == 0) return false;
    // Two picks: a column piece, then a row piece; one pick: a row piece.
    int n = static_cast<int>(std::min<std::size_t>(plain, 2));
    int previous = -1;
    for (int draw = 0; draw < kMaxPropDraws; ++draw) {
        const int pos = random(0, board::kCellCount - 1);
        if (pos == previous || !holdsPlainPiece(grids[static_cast<std::size_t>(pos)])) continue;
        previous = pos;
        givePowerByArrow(grids[static_cast<std::size_t>(pos)], static_cast<MapItemBuff>(2 - n % 2));
        if (n == 1) break;
        --n;
    }
    return true;
}

bool MapBoard::usePropsBuffColor() {
    if (!initUseProps()) return false;
    const std::vector<MapGrid*> plain = cellsWithPlainPieces();
    if (plain.empty()) return false;
    MapGrid* chosen = nullptr;
    for (int draw = 0; draw < kMaxPropDraws && !chosen; ++draw) {
        MapGrid* cell = grids[static_cast<std::size_t>(random(0, board::kCellCount - 1))];
        if (holdsPlainPiece(cell)) chosen = cell;
    }
    // A board with a single plain piece could in theory miss it a thousand times.
    if (!chosen) chosen = plain.front();
    givePowerByArrow(chosen, BUFF_COLOR);
    return true;
}

bool MapBoard::usePropsBuffAttackUp() {
    if (!initUseProps()) return false;
    SoundMgr::getInstance()->playSound(Sound::UseEncourage);
    for (MapGrid* cell : grids)
        if (MapItem* piece = cell->getItem(); piece && piece->getAlive())
            piece->gainBuffs(BUFFS_ATTACK_UP, kPropTurns);
    attackUpTurns = kPropTurns;
    return true;
}

void MapBoard::setUsePropsPos(engine::Point worldPos) {
    propsPos = convertToNodeSpace(worldPos);
}

void MapBoard::showEffectArrow(engine::Point from, engine::Point to, std::function<void()> action) {
    auto* arrow = BoardSprite::create("res/arrow.png");
    arrow->setName("arrow");
    arrow->setPosition(from);
    arrow->setRotation(getAngle(from, to));
    effectLayer->addChild(arrow, 5);
    auto* land = engine::CallFunc::create([this, to, action]() {
        SoundMgr::getInstance()->playSound(Sound::UseOtherProps);
        playFramesOnce(effectLayer, "res/arrow_hit.plist", "arrow_hit_", kArrowHitFrameSeconds, to);
        if (action) action();
    });
    arrow->runAction(engine::Sequence::create(engine::MoveTo::create(kArrowSeconds, to), land,
                                              engine::RemoveSelf::create()));
}

// --- Board modes ----------------------------------------------------------------------------------

bool MapBoard::usePropsBuffShield() {
    if (!initUseProps()) return false;
    propsStatus = PROPS_SHIELD;
    return true;
}

bool MapBoard::usePropsSwap() {
    if (!initUseProps()) return false;
    propsStatus = PROPS_SWAP;
    return true;
}

void MapBoard::doPropsSwap(MapGrid* grid) {
    if (!selectedGrid) {
        grid->setSelected(true);
        return;
    }
    MapGrid* selected = selectedGrid;
    selected->setSelected(false);
    if (selected == grid) return;
    swapItem(selected->pos, grid->pos, false);
    propsStatus = PROPS_NONE;
    host().afterUseProps();
}

void MapBoard::doPropsShield(MapGrid* grid) {
    MapItem* piece = grid->getItem();
    if (!piece || !piece->getAlive()) return;
    piece->gainBuffs(BUFFS_SHIELD, kPropTurns);
    ++shieldsGiven;
    propsStatus = PROPS_NONE;
    host().afterUseProps();
}

// --- Tutorial restriction -------------------------------------------------------------------------

bool MapBoard::setOnlyEnableGrid(int cell, MoveDirection dir) {
    for (std::size_t slot = 0; slot < 2; ++slot) {
        if (guideCells[slot] != board::kNoCell) continue;
        guideCells[slot] = cell;
        guideDirs[slot] = dir;
        return true;
    }
    return false;
}
