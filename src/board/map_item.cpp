/*
 * Drives one piece through its life on the board: it is built with a kind and a power, redrawn
 * when these change, moved up into free cells, and cleared with score, shots and a power that can
 * clear further cells. A clear runs from clear to baseClear, which empties the cell, and on to
 * onClearDone, which sets off the power and removes the node. A move runs from fall to fallTo and
 * ends in onFallDone, which tries fall again before the piece settles. Both sequences take an op
 * lock on the board at their start and give it back in their closing step, so the calls must stay
 * paired. The grid pointer links piece and cell, and while a piece moves it already names the
 * destination.
 */
#include "board/map_item.h"

#include <cmath>

#include "foundation/sound_mgr.h"
#include "board/grid_fence.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "data/sys.h"
#include "engine/action.h"
#include "engine/log.h"
#include "player/user_data.h"

namespace {

constexpr float kWindowWidth = 640.f;
constexpr float kColumnBulletStartY = 568.f;
constexpr float kShadowY = 10.f;  // above the cell's bottom edge

void playSound(Sound sound) {
    SoundMgr::getInstance()->playSound(sound);
}

// An id with no catalogue entry gives attack 0 instead of failing.
int catalogueAttack(int id) {
    const SysPiece* piece = Sys::getInstance()->getPieceById(id);
    return piece ? piece->hurts : 0;
}

engine::Vec2 viewCentre() {
    return engine::Vec2(board::kCellSize / 2.f, board::kCellSize / 2.f);
}

}  // namespace

// --- Creation -------------------------------------------------------------------------------------

MapItem* MapItem::create(int id, MapItemBuff buff) {
    return engine::createAutoreleased<MapItem>(id, buff);
}

// Copies kind and power only. Turns of timed buffs, activation and a half-spent countdown are not
// carried over: a copy of a BUFF_COUNTDOWN_9 piece with 4 left starts at 9 again.
MapItem* MapItem::create(MapItem* other) {
    if (!other) return nullptr;
    return create(other->getItemId(), other->getBuff());
}

bool MapItem::init(int id, MapItemBuff b) {
    if (!initWithPicture("")) return false;
    setContentSize(engine::Size(board::kCellSize, board::kCellSize));
    setCascadeOpacityEnabled(true);
    itemId = id;
    // Only the coloured kinds count as alive; gainBuffs and updateBuffs ignore the rest, and their
    // base attack stays 0.
    alive = id >= 1 && id <= 5;
    baseAtk = alive ? catalogueAttack(id) : 0;
    viewNode = BoardSprite::create("");
    viewNode->setPosition(viewCentre());
    viewNode->setCascadeOpacityEnabled(true);
    addChild(viewNode, 1, "view");
    // Must come after itemId and viewNode are set: setBuff redraws through updateSprite, which
    // returns at once without a viewNode and picks its pictures by itemId.
    setBuff(b);
    return true;
}

// A piece that has not been given a cell yet falls back on the shared board instance, so callers
// still have to allow for null where no board may exist.
MapBoard* MapItem::board() const {
    return grid ? grid->board : MapBoard::getInstance();
}

// Reports only through the cell, not through the shared instance: changes made before the piece is
// placed, such as those in init, stay silent.
void MapItem::noteChanged() {
    if (grid && grid->board) grid->board->noteCellChanged();
}

// --- Kind, power and looks ------------------------------------------------------------------------

void MapItem::setItem(int id, MapItemBuff b) {
    itemId = id;
    buff = b;
    noteChanged();
    updateSprite();
}

void MapItem::setBuff(MapItemBuff b) {
    buff = b;
    noteChanged();
    // The countdown has to be set before the redraw below, because the number goes into the
    // picture name: BUFF_COUNTDOWN_9 loads res/buff_dietime_9.png.
    if (b == BUFF_COUNTDOWN_5 || b == BUFF_COUNTDOWN_9) {
        countdown = b == BUFF_COUNTDOWN_5 ? 5 : 9;
        countdownFresh = true;
    }
    updateSprite();
}

void MapItem::setActive() {
    // A second call would stack another endless fade on the same node.
    if (activated) return;
    activated = true;
    noteChanged();
    // One cycle lasts 0.8 s, down to opacity 128 and back to 255. It runs on viewNode under its
    // own tag, so neither the stopAllActions in fallTo, which acts on the outer node, nor the
    // kTagIdle stop in updateSprite ends it.
    auto* pulse = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.4f, 128), engine::FadeTo::create(0.4f, 255)));
    pulse->setTag(kTagPulse);
    viewNode->runAction(pulse);
}

void MapItem::setActiveBuff(MapItemBuff b) {
    if (b != BUFF_NONE) setBuff(b);
    setActive();
    MapBoard* owner = board();
    if (!owner) return;
    owner->activatePending = true;
    // The hint waits: the board counts its stillness again a second from now.
    owner->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.f), engine::CallFunc::create([owner]() { owner->resetNochangeCnt(); })));
}

// Rebuilds the looks from scratch and can be called repeatedly: the old overlay, shadow and idle
// loop go first, otherwise overlays would pile up and a former frame loop would keep replacing the
// new picture.
void MapItem::updateSprite() {
    if (!viewNode) return;
    removeNamedChild(viewNode, "buff");
    removeNamedChild(this, "shadow");
    viewNode->stopAllActionsByTag(kTagIdle);
    const std::string id = std::to_string(itemId);
    if (itemId >= 1 && itemId <= 5) {
        viewNode->showFirstFrame("res/item_" + id + ".plist", "item_" + id + "_");
        auto* shadow = BoardSprite::create("res/shadow.png");
        shadow->setPosition(board::kCellSize / 2.f, kShadowY);  // at the piece's foot, under it
        // The shadow hangs on the piece, not on viewNode, so it stays put while the picture
        // bounces or slides in; order 0 keeps it below viewNode at 1.
        addChild(shadow, 0, "shadow");
    } else {
        viewNode->setPicture("res/item_" + id + ".png");
    }
    auto* overlay = engine::Node::create();
    viewNode->addChild(overlay, 1, "buff");
    auto addPicture = [overlay](const std::string& picture, engine::Vec2 at) {
        auto* sprite = BoardSprite::create(picture);
        sprite->setPosition(at);
        overlay->addChild(sprite);
    };
    auto addLoop = [overlay](const std::string& layout) { overlay->addChild(loopLayout(layout)); };
    switch (buff) {
        case BUFF_COLOR:
            viewNode->loopFrames("res/item_color.plist", "item_color_", 0.05f, 0.6f, kTagIdle);
            addLoop("export/item/item_0_13.csb");
            break;
        case BUFF_ROW:
            addPicture("res/buffeffect2.png", engine::Vec2(-30.f, 0.f));
            addPicture("res/buffeffect2.png", engine::Vec2(30.f, 0.f));
            addLoop("export/item/item_0_14.csb");
            break;
        case BUFF_COLUMN:
            addPicture("res/buffeffect2.png", engine::Vec2(0.f, 30.f));
            addPicture("res/buffeffect2.png", engine::Vec2(0.f, -30.f));
            addLoop("export/item/item_0_14.csb");
            break;
        case BUFF_RANGE:
            for (const engine::Vec2 corner : {engine::Vec2(-28.f, 28.f), engine::Vec2(28.f, 28.f),
                                              engine::Vec2(-28.f, -28.f), engine::Vec2(28.f, -28.f)})
                addPicture("res/buffeffect1.png", corner);
            addLoop("export/item/item_0_14.csb");
            break;
        case BUFF_ADD_5:
        case BUFF_ADD_10:
            // The file name uses the numeric value of the enum, so renumbering MapItemBuff would
            // point this at another picture.
            addPicture("res/buff_" + std::to_string(static_cast<int>(buff)) + ".png", engine::Vec2::ZERO);
            break;
        case BUFF_COUNTDOWN_5:
        case BUFF_COUNTDOWN_9:
            addPicture("res/buff_dietime_bg.png", engine::Vec2(0.f, 26.f));
            addPicture("res/buff_dietime_" + std::to_string(countdown) + ".png", engine::Vec2(0.f, 26.f));
            break;
        default:
            break;
    }
    // A second pass over the same power, because the glow is shared by powers that have different
    // decorations above or none at all, such as BUFF_CROSS. It needs one of the coloured kinds,
    // since the sheet is chosen by itemId.
    switch (buff) {
        case BUFF_ROW:
        case BUFF_COLUMN:
        case BUFF_CROSS:
        case BUFF_RANGE:
        case BUFF_BIG_RANGE:
        case BUFF_TRIPLE_ROW:
        case BUFF_COUNTDOWN_KEEP:
        case BUFF_TRIPLE_COLUMN:
            if (itemId >= 1 && itemId <= 5) {
                // The glow of a special piece goes round the piece; the piece itself stays seen.
                auto* glow = BoardSprite::create("");
                overlay->addChild(glow, -1, "glow");
                glow->loopFrames("res/itemEffect_" + id + ".plist", "itemEffect_" + id + "_", 0.1f, 0.5f,
                                 kTagIdle);
            }
            break;
        default:
            break;
    }
}

// --- Attack ---------------------------------------------------------------------------------------

int MapItem::getAtk() const {
    int atk = baseAtk;
    if (buffTurns[BUFFS_ATTACK_UP] > 0) atk = static_cast<int>(baseAtk + 0.5 * baseAtk);
    switch (buff) {
        case BUFF_ROW:
        case BUFF_RANGE:
        case BUFF_BIG_RANGE:
        case BUFF_TRIPLE_ROW:
        case BUFF_TRIPLE_COLUMN:
            atk += static_cast<int>(0.2 * baseAtk);
            break;
        case BUFF_COLUMN:
            atk += baseAtk;
            break;
        case BUFF_CROSS:
            atk += 2 * baseAtk;
            break;
        default:
            break;
    }
    return atk;
}

namespace {

// A launch flash on the battle scene's effect layer, or on the board's when there is none.
void playFlash(MapBoard* owner, const std::string& layout, engine::Point boardPos, float rotation) {
    engine::Node* layer = owner->host().battleEffectLayer();
    // boardPos is in the board's space. The battle layer has its own space, so the point goes
    // through world coordinates; the board's effect layer takes it unchanged.
    engine::Point at = owner->convertToWorldSpace(boardPos);
    if (!layer) {
        layer = owner->state().effectLayer;
        at = boardPos;
    } else {
        at = layer->convertToNodeSpace(at);
    }
    engine::Node* flash = playLayoutOnce(layer, layout, at, 0, {});
    flash->setRotation(rotation);
}

}  // namespace

// The launch point comes from the cell, so a piece without one fires nothing, and neither does an
// obstacle.
void MapItem::attack() {
    if (itemId < 1 || itemId > 5 || !grid) return;
    MapBoard* owner = board();
    BoardShot shot;
    shot.kind = ShotKind::Straight;
    shot.colour = itemId;
    shot.cell = grid->pos;
    shot.attack = getAtk();
    shot.start = owner->convertToWorldSpace(grid->getPosition());
    owner->enemies().fire(shot);
    playSound(itemId == 5 ? Sound::ItemXzfx : Sound::ItemPtfx);
}

// The shot starts at the middle of the window, x = 320, at the height of the cleared cell,
// whichever column the piece stood in. The number of lines travels as repeats, with the attack
// value per shot unchanged.
void MapItem::attackLine(engine::Point cellPos, int lines) {
    MapBoard* owner = board();
    playFlash(owner, "export/item/item_0_7.csb", cellPos, 0.f);
    playSound(Sound::ItemLineClear);
    BoardShot shot;
    shot.kind = ShotKind::Row;
    shot.colour = itemId;
    shot.cell = grid ? grid->pos : 0;
    shot.attack = getAtk();
    shot.repeats = lines;
    shot.start = engine::Point(kWindowWidth / 2.f, owner->convertToWorldSpace(cellPos).y);
    owner->enemies().fire(shot);
}

// The mirror case of attackLine: x follows the cell and the height is fixed at
// kColumnBulletStartY. The flash is the row layout turned by -90 degrees.
void MapItem::attackCol(engine::Point cellPos) {
    MapBoard* owner = board();
    playFlash(owner, "export/item/item_0_7.csb", cellPos, -90.f);
    playSound(Sound::ItemLineClear);
    playSound(Sound::ItemZdfx);
    BoardShot shot;
    shot.kind = ShotKind::Piercing;
    shot.colour = itemId;
    shot.cell = grid ? grid->pos : 0;
    shot.attack = getAtk();
    shot.start = engine::Point(owner->convertToWorldSpace(cellPos).x, kColumnBulletStartY);
    owner->enemies().fire(shot);
}

// Sets no start point on the shot. baseClear calls it with 1 hit for BUFF_RANGE and with 3 for
// BUFF_TRIPLE_COLUMN.
void MapItem::attackRange(int hits) {
    MapBoard* owner = board();
    if (grid) playLayoutOnce(owner->state().effectLayer, "export/item/item_0_8.csb", grid->getPosition(), 0, {});
    playSound(Sound::ItemRangeClear);
    BoardShot shot;
    shot.kind = ShotKind::Range;
    shot.colour = itemId;
    shot.cell = grid ? grid->pos : 0;
    shot.attack = getAtk();
    shot.repeats = hits;
    owner->enemies().fire(shot);
}

void MapItem::attackBigRange(int hits) {
    MapBoard* owner = board();
    if (grid) playLayoutOnce(owner->state().effectLayer, "export/item/item_0_8.csb", grid->getPosition(), 0, {});
    playSound(Sound::ItemRangeClear);
    BoardShot shot;
    shot.kind = ShotKind::BigRange;
    shot.colour = itemId;
    shot.cell = grid ? grid->pos : 0;
    shot.attack = getAtk();
    shot.repeats = hits;
    owner->enemies().fire(shot);
}

// --- Clearing -------------------------------------------------------------------------------------

bool MapItem::clear(int state) {
    const char* effect = itemId == 6   ? "export/item/XiaoChuEffect_JinShu.csb"
                         : itemId == 7 ? "export/enemy/XiaoChuEffect_HuoYan.csb"
                                       : "export/item/item_0_9.csb";
    return baseClear(state, effect);
}

// The order matters: target count, score and shot need the piece's kind, power and cell, so they
// come before the cell is emptied and the power goes off. Returns false, with no lock taken, when
// there is no board or cell.
bool MapItem::baseClear(int state, const char* effect) {
    MapBoard* owner = board();
    if (!owner || !grid) return false;
    // Released in onClearDone, so an override reached from here has to release it too.
    owner->setOpLock();
    playLayoutOnce(owner->state().effectLayer, effect, getPosition(), 0, {});
    for (int slot = 0; slot < 3; ++slot) {
        // The first slot with this kind takes the count and ends the search, even when it already
        // stands at 0; counts do not go negative.
        if (owner->targetItemIds[slot] != itemId) continue;
        if (owner->targetCounts[slot] > 0) --owner->targetCounts[slot];
        break;
    }
    // Powers (state 0) score a flat 60, otherwise the score grows by 20 per step: state 1 gives
    // 20, state 3 gives 60, state 5 gives 100.
    grid->addScore(state < 1 ? 60u : static_cast<unsigned>(20 * state));
    const engine::Point cellPos = grid->getPosition();
    switch (buff) {
        case BUFF_ROW:
            attackLine(cellPos, 1);
            break;
        case BUFF_COLUMN:
            attackCol(cellPos);
            break;
        case BUFF_RANGE:
            attackRange(1);
            break;
        case BUFF_BIG_RANGE:
            attackBigRange(2);
            break;
        case BUFF_TRIPLE_ROW:
            attackLine(cellPos, 3);
            break;
        case BUFF_TRIPLE_COLUMN:
            attackRange(3);
            break;
        case BUFF_CROSS:
        case BUFF_COLOR:
            break;
        default:
            // Pieces without a firing power send their plain bullet only when matched, activated
            // or colour blasted. One swept away by another piece's power (state 0) does not fire.
            if (state > 0) attack();
            break;
    }
    // Emptied before the power goes off, so a neighbour set off in the chain no longer finds this
    // piece here when its own power reaches back.
    grid->setItem(nullptr);
    // Nothing after this call may touch a member: the piece has left its parent and may already be
    // destroyed.
    onClearDone(grid->createBuff);
    return true;
}

void MapItem::onClearDone(MapItemBuff createBuff) {
    // Holds the piece alive to the end of the method: the chain started by setOffPower runs
    // through other cells, and removeFromParent may drop the last other reference.
    engine::RefPtr<MapItem> keep(this);
    MapBoard* owner = board();
    MapGrid* cell = grid;
    // Freed before addItem below puts a new piece into the same cell.
    cell->occupied = false;
    noteChanged();
    owner->unsetOpLock();
    if (createBuff != BUFF_NONE) {
        cell->addItem(itemId, createBuff, 3);
        // Reset so that the next clear of this cell does not make another special piece.
        cell->setCreateBuff(BUFF_NONE);
        // The new special piece is no longer part of the group being cleared this tick.
        cell->matchGroup = 0;
        playSound(Sound::CreateBomb);
    }
    // Reads the power of the piece being removed, not that of the one just created, which stays in
    // the cell unspent.
    setOffPower();
    removeFromParent();
}

// Starts with the neighbour of from and leaves from itself alone, running to the edge or to a
// flame block. With from in column 2, going right, and a flame in column 5, columns 3, 4 and 5 are
// cleared while 6 and 7 stay.
void MapItem::lineWalk(MapGrid* from, int dir, bool hitFences) {
    for (MapGrid* cell = from->getGridByDir(dir); cell; cell = cell->getGridByDir(dir)) {
        // Has to be read before the clear, which may take the piece out of the cell.
        const bool heldFlame = cell->getItem() && cell->getItem()->getItemId() == 7;
        cell->clear(0);
        if (hitFences)
            if (GridFence* fence = cell->getFenceByDir(dir)) fence->subIt();
        if (heldFlame) break;
    }
}

// Runs after the cell has been emptied. Cells are cleared with state 0, so special pieces in the
// footprint go off in turn, recursively, before this call returns.
void MapItem::setOffPower() {
    MapBoard* owner = board();
    MapGrid* cell = grid;
    auto hitOwnFences = [cell]() {
        for (int dir : {MOVE_UP, MOVE_RIGHT, MOVE_DOWN, MOVE_LEFT})
            if (GridFence* fence = cell->getFenceByDir(dir)) fence->subIt();
    };
    switch (buff) {
        case BUFF_ROW:
            lineWalk(cell, MOVE_LEFT, true);
            lineWalk(cell, MOVE_RIGHT, true);
            break;
        case BUFF_COLUMN:
            lineWalk(cell, MOVE_UP, true);
            lineWalk(cell, MOVE_DOWN, true);
            break;
        case BUFF_CROSS:
            lineWalk(cell, MOVE_LEFT, true);
            lineWalk(cell, MOVE_RIGHT, true);
            lineWalk(cell, MOVE_UP, true);
            lineWalk(cell, MOVE_DOWN, true);
            break;
        case BUFF_RANGE:
            hitOwnFences();
            for (int dir : {MOVE_UP_LEFT, MOVE_UP, MOVE_UP_RIGHT, MOVE_LEFT, MOVE_RIGHT, MOVE_DOWN_LEFT,
                            MOVE_DOWN, MOVE_DOWN_RIGHT})
                if (MapGrid* n = cell->getGridByDir(dir)) n->clear(0);
            // Only raises a flag on the board, so several blasts in one chain leave a single
            // request.
            owner->rangeSoundPending = true;
            break;
        case BUFF_COLOR:
            owner->colourBlast(cell, itemId);
            break;
        case BUFF_BIG_RANGE: {
            hitOwnFences();
            for (int dir : {MOVE_UP_LEFT, MOVE_UP, MOVE_UP_RIGHT, MOVE_LEFT, MOVE_RIGHT, MOVE_DOWN_LEFT,
                            MOVE_DOWN, MOVE_DOWN_RIGHT}) {
                MapGrid* n = cell->getGridByDir(dir);
                // A neighbour with the same power is passed over here, so two adjacent big blasts
                // do not set each other off through the inner ring.
                if (n && !(n->getItem() && n->getItem()->getBuff() == BUFF_BIG_RANGE)) n->clear(0);
            }
            const int row = board::rowOf(cell->pos), column = board::columnOf(cell->pos);
            for (int r = row - 2; r <= row + 2; ++r)
                for (int c = column - 2; c <= column + 2; ++c) {
                    const bool ring = std::abs(r - row) == 2 || std::abs(c - column) == 2;
                    // Keeps the outer ring of the 5 x 5 square, the inner cells having been
                    // handled above. The bounds are checked on row and column before they are
                    // joined, as column -1 would otherwise index the last cell of the previous
                    // row. From row 1, column 1, seven of the sixteen ring cells remain.
                    if (!ring || r < 0 || r > 7 || c < 0 || c > 7) continue;
                    if (MapGrid* n = owner->getGridByPos(r * board::kColumns + c)) n->clear(0);
                }
            owner->rangeSoundPending = true;
            break;
        }
        case BUFF_ADD_5:
            owner->addLimitValueAndUpdate(5);
            break;
        case BUFF_ADD_10:
            owner->addLimitValueAndUpdate(10);
            break;
        case BUFF_TRIPLE_ROW:
            // The piece's own cell is already cleared: clearing it again would set off the
            // special piece just made there.
            for (MapGrid* line : {cell->up(), cell, cell->down()}) {
                if (!line) continue;
                if (line != cell) line->clear(0);
                lineWalk(line, MOVE_LEFT, false);
                lineWalk(line, MOVE_RIGHT, false);
            }
            break;
        case BUFF_TRIPLE_COLUMN:
            for (MapGrid* line : {cell->left(), cell, cell->right()}) {
                if (!line) continue;
                if (line != cell) line->clear(0);
                lineWalk(line, MOVE_UP, false);
                lineWalk(line, MOVE_DOWN, false);
            }
            break;
        default:
            break;
    }
}

// --- Timed buffs ----------------------------------------------------------------------------------

void MapItem::gainBuffs(Buffs kind, int turns) {
    if (!alive) return;
    if (kind == BUFFS_SHIELD) {
        if (grid && (grid->ice > 0 || grid->chain > 0)) {
            // The shield is spent on the covers instead.
            grid->ice = 0;
            grid->chain = 0;
            grid->setView(grid->fog == 0);
            grid->renderGrid();
            return;
        }
        if (buff == BUFF_COUNTDOWN_5 || buff == BUFF_COUNTDOWN_9) {
            setBuff(BUFF_NONE);
            return;
        }
        buffTurns[BUFFS_SHIELD] = turns;
        // Removing the old effect first keeps a renewed shield from showing twice.
        removeNamedChild(this, "shield");
        addChild(loopLayout("export/prop/toolEffect_hudun.csb"), 2, "shield");
        playSound(Sound::UseShield);
        return;
    }
    buffTurns[BUFFS_ATTACK_UP] = turns;
    removeNamedChild(this, "up");
    addChild(loopLayout("export/prop/toolEffect_jili.csb"), 1, "up");
}

void MapItem::updateBuffs() {
    if (!alive) return;
    // The test for more than 0 comes first, so an idle counter stays at 0 and the effect is
    // removed once, on the step from 1 to 0.
    if (buffTurns[BUFFS_ATTACK_UP] > 0 && --buffTurns[BUFFS_ATTACK_UP] == 0) removeNamedChild(this, "up");
    if (buffTurns[BUFFS_SHIELD] > 0 && --buffTurns[BUFFS_SHIELD] == 0) removeNamedChild(this, "shield");
}

// --- Enemy attack ---------------------------------------------------------------------------------

void MapItem::getKilled(int type, int value) {
    if (!grid) return;
    MapGrid* cell = grid;
    switch (type) {
        case 3:
            cell->addIceCnt(value);
            break;
        case 4:
            cell->addChain(value);
            break;
        case 5:
            cell->addPitch();
            break;
        case 6:
        case 7:
        case 10:
            cell->onKilled(type, 0);
            break;
        case 8:
            cell->onKilled(type, value);
            break;
        case 11:
            // The value is a code, not the length: 6 starts the countdown at 5, 9 starts it at 9
            // and 12 sets BUFF_COUNTDOWN_KEEP. Other values leave the piece as it is.
            if (value == 6)
                setBuff(BUFF_COUNTDOWN_5);
            else if (value == 9)
                setBuff(BUFF_COUNTDOWN_9);
            else if (value == 12)
                setBuff(BUFF_COUNTDOWN_KEEP);
            break;
        default:
            break;
    }
}

// --- Gravity --------------------------------------------------------------------------------------

bool MapItem::fall() {
    MapGrid* cell = grid;
    if (!cell) return false;
    if (!cell->getUpFence()) {
        MapGrid* target = nullptr;
        // Keeps the last free cell before an obstacle, so one move covers the whole gap: with
        // three free cells above, the target is the third.
        for (MapGrid* up = cell->up(); up && up->enablePass() && !up->willEnterItem() && !up->getDownFence();
             up = up->up())
            target = up;
        if (target) {
            fallTo(target);
            return true;
        }
        // findBoat appends to path, and fallTo chooses the ferry walk whenever path is not empty,
        // so it must be empty before the search and again before a diagonal move.
        path.clear();
        if (MapGrid* across = findBoat(cell->up(), 1)) {
            fallTo(across);
            return true;
        }
        path.clear();
    }
    auto diagonal = [cell](MapGrid* to, MapGrid* side, GridFence* sideFence) {
        if (sideFence || !to) return false;
        if (!to->enablePass() || to->willEnterItem() || to->getDownFence()) return false;
        // A piece slips sideways only past a wall, or when both its own cell and the target pass
        // checkUpForFall.
        return gridIsWall(side) || (cell->checkUpForFall() && to->checkUpForFall());
    };
    if (diagonal(cell->upleft(), cell->left(), cell->getLeftFence())) {
        fallTo(cell->upleft());
        return true;
    }
    if (diagonal(cell->upright(), cell->right(), cell->getRightFence())) {
        fallTo(cell->upright());
        return true;
    }
    return false;
}

// Searches depth first through cells of blockKind 3, trying up, then left, then right, and stops
// at the first free cell of another kind. On success path holds the crossed cells in order without
// the target. If A lies above, B is left of A and C is free above B, path becomes A, B and C is
// returned.
MapGrid* MapItem::findBoat(MapGrid* cell, int from) {
    if (!cell) return nullptr;
    if (cell->blockKind != 3) return cell->enablePass() && !cell->willEnterItem() ? cell : nullptr;
    const std::size_t mark = path.size();
    path.push_back(cell);
    MapGrid* target = findBoat(cell->up(), 1);
    // Not going left after arriving by a step right, nor the reverse below, keeps the search from
    // running back and forth between two cells for ever.
    if (!target && from != 3) target = findBoat(cell->left(), 2);
    if (!target && from != 2) target = findBoat(cell->right(), 3);
    // Drops the cells of a failed branch, so the caller's next direction continues from a clean
    // route.
    if (!target) path.resize(mark);
    return target;
}

// Switches cells at once, before the animation: the old one is free for followers and the target
// is reserved through occupied, while its item is set only on arrival.
void MapItem::fallTo(MapGrid* target) {
    MapBoard* owner = board();
    owner->setOpLock();
    MapGrid* old = grid;
    // In a chained rise the piece was never stored in the cell it is leaving, since onFallDone
    // tries fall before setItem; the check avoids wiping another piece.
    if (old->getItem() == this) old->setItem(nullptr);
    old->occupied = false;
    grid = target;
    target->occupied = true;
    noteChanged();
    stopAllActions();
    if (path.empty()) {
        const engine::Vec2 offset = target->getPosition() - getPosition();
        // Time follows the height alone at 0.1 s per row: three rows take 0.3 s, and a diagonal
        // step of one row takes 0.1 s.
        const float duration = std::fabs(offset.y) / board::kCellSize * 0.1f;
        runAction(engine::Sequence::create(engine::MoveBy::create(duration, offset),
                                           engine::CallFunc::create([this]() { onFallDone(); })));
        return;
    }
    path.push_back(target);
    onMoveGridDone(0);
}

// Walks path one entry at a time, 0.1 s each. With three entries it is called with 0, 1, 2 and
// finally 3, which is past the end and finishes the move.
void MapItem::onMoveGridDone(std::size_t index) {
    if (index >= path.size()) {
        onFallDone();
        return;
    }
    runAction(
        engine::Sequence::create(engine::MoveTo::create(0.1f, path[index]->getPosition()),
                                 engine::CallFunc::create([this, index]() { onMoveGridDone(index + 1); })));
}

// The lock of the finished move is released first, because a further fall takes a new one. path is
// cleared before that call, so the old route cannot turn a straight rise into a ferry walk.
void MapItem::onFallDone() {
    board()->unsetOpLock();
    path.clear();
    if (fall()) return;
    grid->setItem(this);
    // The two moves cancel out, leaving the picture exactly where it was.
    viewNode->runAction(engine::Sequence::create(engine::MoveBy::create(0.05f, engine::Vec2(0.f, 3.f)),
                                                 engine::MoveBy::create(0.1f, engine::Vec2(0.f, -3.f))));
}

// dir is the direction of travel, so MOVE_UP starts one cell below. Only viewNode is displaced;
// the piece itself does not move, and no op lock is taken here.
void MapItem::moveIn(MoveDirection dir, bool flag) {
    engine::Vec2 from;
    switch (dir) {
        case MOVE_UP:
            from = engine::Vec2(0.f, -board::kCellSize);
            break;
        case MOVE_RIGHT:
            from = engine::Vec2(-board::kCellSize, 0.f);
            break;
        case MOVE_DOWN:
            from = engine::Vec2(0.f, board::kCellSize);
            break;
        case MOVE_LEFT:
            from = engine::Vec2(board::kCellSize, 0.f);
            break;
        default:
            break;
    }
    viewNode->setPosition(viewCentre() + from);
    viewNode->runAction(
        engine::Sequence::create(engine::MoveBy::create(0.1f, -from),
                                 engine::CallFunc::create([this, flag]() { onMoveInDone(flag); })));
}

void MapItem::onMoveInDone(bool) {
    // The piece enters the cell only if it is still empty, so an item put there during the slide
    // is not overwritten.
    if (grid && !grid->getItem()) grid->setItem(this);
}
