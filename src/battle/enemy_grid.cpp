/*
 * Holds one cell of the enemy board: it knows its neighbours, takes in an enemy, and plays the
 * enemy's entrance and clearing effects. An enemy larger than one cell is anchored at its top left
 * cell, and addItem enters it in the other cells it covers too, so any of them leads to the same
 * item. Neighbours are looked up through the board by cell number, counted row by row from the top
 * left. find and clear use this to climb a column to the nearest enemy, and the frame drawing uses
 * it to find open edges.
 */
#include "battle/enemy_grid.h"

#include "foundation/sound_mgr.h"
#include "battle/battle_art.h"
#include "battle/enemy_board.h"
#include "battle/enemy_item.h"
#include "engine/action.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace {

constexpr float kDropHeight = 300.f;  // points an enemy falls on entry
constexpr float kDropTime = 0.15f;
constexpr float kFrameDelay = 0.05f;  // seconds per frame of the dust and sparkle
constexpr float kClearDelay = 0.2f;   // seconds from a death to its onClearDone

void playSound(Sound sound) {
    SoundMgr::getInstance()->playSound(sound);
}

bool onBoard(int pos) {
    return pos >= 0 && pos < EnemyGrid::kCellCount;
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------------

EnemyGrid* EnemyGrid::create(EnemyBoard* board, int pos) {
    return makeAutoreleased<EnemyGrid>(
        [board, pos](EnemyGrid* grid) { return grid->initWithBoard(board, pos); });
}

bool EnemyGrid::initWithBoard(EnemyBoard* board, int pos) {
    if (!Node::init()) return false;
    _board = board;
    _pos = pos;
    // The enemies stand in the open: the cell's frame is kept but not drawn over the sky.
    _tex = engine::Sprite::create("res/grid.png");
    _tex->setOpacity(0);
    addChild(_tex);
    _hasItem = false;
    return true;
}

// Cells are numbered from the top left while y grows upwards, so the row is subtracted: cell 9 is
// row 1, column 1, one cell to the right of and one below cell 0 at (68, 976).
engine::Point EnemyGrid::cellCentre(int pos) {
    const int row = pos / kColumns, column = pos % kColumns;
    return engine::Point(column * kCellSize + 68.f, 976.f - row * kCellSize);
}

// --- Neighbours -------------------------------------------------------------------------------------

EnemyGrid* EnemyGrid::at(int pos) const {
    // Numbers outside the board give null, so the functions below only have to guard against
    // wrapping round at the side edges.
    return _board && onBoard(pos) ? _board->getGrid(pos) : nullptr;
}

EnemyGrid* EnemyGrid::up() const {
    return _pos >= kColumns ? at(_pos - kColumns) : nullptr;
}
EnemyGrid* EnemyGrid::down() const {
    return at(_pos + kColumns);
}
EnemyGrid* EnemyGrid::left() const {
    // Without the column test, cell 8 would take cell 7, the end of the row above, as its left
    // neighbour.
    return _pos % kColumns == 0 ? nullptr : at(_pos - 1);
}
EnemyGrid* EnemyGrid::right() const {
    return (_pos + 1) % kColumns == 0 ? nullptr : at(_pos + 1);
}
EnemyGrid* EnemyGrid::upleft() const {
    // One row up and one column left is 8 + 1 = 9 cells back. In the top row the number turns
    // negative, and at() returns null.
    return _pos % kColumns == 0 ? nullptr : at(_pos - 9);
}
EnemyGrid* EnemyGrid::upright() const {
    // True in the last column: cell 15 gives 8, a multiple of 8. In the top row the other cells
    // reach a negative number and get null from at().
    return (_pos - 7) % kColumns == 0 ? nullptr : at(_pos - 7);
}
EnemyGrid* EnemyGrid::downleft() const {
    return _pos % kColumns == 0 ? nullptr : at(_pos + 7);
}
EnemyGrid* EnemyGrid::downright() const {
    return (_pos + 9) % kColumns == 0 ? nullptr : at(_pos + 9);
}

// Directions run clockwise from the upper left, so odd numbers are the diagonals and even ones the
// sides; the frame drawing relies on this.
EnemyGrid* EnemyGrid::getGridByDir(int dir) const {
    switch (dir) {
        case 1:
            return upleft();
        case 2:
            return up();
        case 3:
            return upright();
        case 4:
            return right();
        case 5:
            return downright();
        case 6:
            return down();
        case 7:
            return downleft();
        case 8:
            return left();
        default:
            return nullptr;
    }
}

// --- Enemies ----------------------------------------------------------------------------------------

EnemyItem* EnemyGrid::find(int kind) const {
    for (const EnemyGrid* cell = this; cell; cell = cell->up())
        if (cell->_hasItem) return cell->_item ? cell->_item->find(kind) : nullptr;
    return nullptr;
}

// Clears this cell only and leaves the enemy itself alone. For a large enemy the caller has to
// free each covered cell.
void EnemyGrid::free() {
    _hasItem = false;
    _item = nullptr;
}

// Places an enemy with this cell as its anchor. If the cell is taken, nothing happens and the
// enemy is not added to the scene.
void EnemyGrid::addItem(EnemyItem* item) {
    if (_hasItem || !item || !_board) return;
    const bool passive = item->passive;
    const float drop = passive ? 0.f : kDropHeight;
    const engine::Point centre = cellCentre(_pos);
    engine::Point stand = centre;
    item->setEnemyGrid(this);
    _hasItem = true;
    _item = item;
    // Unused entries stay at -1, so code that walks the list can tell them from cell 0.
    item->coveredCells.fill(-1);
    item->coveredCells[0] = _pos;
    item->setPosX(_pos % kColumns);
    item->setPosY(_pos / kColumns);

    std::vector<int> extra;
    const int st = item->getEnemyST();
    if (st == ENEMY_ST_4) {
        extra = {_pos + 1, _pos + 8, _pos + 9};
        // The picture is centred on its block: half a cell right and down for two by two, a full
        // cell for three by three.
        stand = centre + engine::Vec2(36.f, -36.f);
    } else if (st == ENEMY_ST_9) {
        extra = {_pos + 1, _pos + 2, _pos + 8, _pos + 9, _pos + 10, _pos + 16, _pos + 17, _pos + 18};
        stand = centre + engine::Vec2(72.f, -72.f);
    }
    std::size_t slot = 1;
    // A two by two enemy anchored at cell 7 would also claim 8, 15 and 16. Cells 8 and 16 lie in
    // column 0, left of column 7, so they are logged and skipped, and only 15 is taken.
    for (int cell : extra) {
        // A block reaching past the right edge or the bottom row would wrap onto other cells.
        if (!onBoard(cell) || cell % kColumns < _pos % kColumns) {
            engine::log("enemy board: enemy %d at cell %d does not fit (cell %d)", item->getEnemyId(), _pos,
                        cell);
            continue;
        }
        EnemyGrid* grid = _board->getGrid(cell);
        grid->setHasItem(true);
        grid->setEnemyItem(item);
        item->coveredCells[slot++] = cell;
    }
    // An enemy that falls starts above its place by exactly the height that playEntrance moves it
    // down again; a passive one starts where it stands.
    item->setPosition(stand + engine::Vec2(0.f, drop));
    _board->getItemLayer()->addChild(item, _pos);
    playEntrance(item, stand, passive);
}

// Expects the enemy to be in the item layer already, at its starting height. Passive enemies only
// get a sparkle that fades in; the others fall, then squash and stretch back to scale 1.
void EnemyGrid::playEntrance(EnemyItem* item, engine::Point landed, bool passive) {
    engine::Node* effects = _board->getEffectLayer();
    if (passive) {
        playSound(Sound::SpecialFall);
        engine::Sprite* sparkle =
            playFramesOnce(effects, "anim/specialItem_fall.plist", "specialItem_fall_", kFrameDelay,
                           item->getPosition() + engine::Vec2(8.f, 23.f), 0);
        sparkle->setAnchorPoint(engine::Vec2(0.5f, 0.29f));
        sparkle->setOpacity(0);
        sparkle->runAction(engine::FadeIn::create(0.9f));
        return;
    }
    const bool boss = item->isBoss;
    // The values are captured by copy because the landing runs after this method has returned.
    auto land = [effects, landed, boss]() {
        playSound(boss ? Sound::BossFall : Sound::EnemyFall);
        if (boss)
            playFramesOnce(effects, "anim/boss_fall.plist", "boss_fall_", kFrameDelay, landed, 0);
        else
            playFramesOnce(effects, "anim/item_fall.plist", "item_fall_", kFrameDelay, landed, 0);
    };
    item->runAction(engine::Sequence::create(
        engine::MoveBy::create(kDropTime, engine::Vec2(0.f, -kDropHeight)), engine::CallFunc::create(land),
        engine::ScaleTo::create(0.1f, 1.1f, 0.85f), engine::ScaleTo::create(0.1f, 0.85f, 1.1f),
        engine::ScaleTo::create(0.1f, 1.0f)));
}

// Plays the effects that suit the enemy's id, then calls done after 0.2 s. The wait does not
// depend on the effects: done is called even without an item or an effect layer.
void EnemyGrid::playClearEffect(EnemyItem* item, std::function<void()> done) {
    engine::Node* effects = _board ? _board->getEffectLayer() : nullptr;
    if (item && effects) {
        const int id = item->getEnemyId();
        if (id == 8) {
            playLayoutOnce(effects, "export/item/XiaoChuEffect_JinShu.csb", getPosition(), 0);
            // An enemy with id 8 also counts as a rescue. The point lies half a cell right and
            // down from the anchor, the middle of a two by two block.
            _board->playEnemyBeRescued(convertToWorldSpace(engine::Point(36.f, -36.f)));
        } else if (id == 10) {
            playLayoutOnce(effects, "export/item/XiaoChuEffect_MuZhi.csb", getPosition(), 0);
        }
        playParticlesOnce(effects, "res/clear.plist", item->getPosition(), 0.3f);
    }
    // The delay runs on the cell and not on the enemy, so it does not depend on the enemy staying
    // in the scene.
    runAction(engine::Sequence::create(engine::DelayTime::create(kClearDelay),
                                       engine::CallFunc::create(std::move(done))));
}

// Like find, it climbs to the first occupied cell and stops there, so at most one enemy is cleared
// per call.
void EnemyGrid::clear(int state) {
    for (EnemyGrid* cell = this; cell; cell = cell->up()) {
        if (!cell->_hasItem) continue;
        if (cell->_item) cell->_item->clear(state);
        return;
    }
}

// --- Frame ------------------------------------------------------------------------------------------

void EnemyGrid::renderBorder(int dir) {
    // A border is drawn only where the board ends; a neighbour in that direction means there is no
    // edge.
    if (getGridByDir(dir)) return;
    if (dir == 2 || dir == 4 || dir == 6 || dir == 8)
        renderBorderLine(dir);
    else
        renderBorderCorner(dir);
}

void EnemyGrid::renderBorderLine(int dir) {
    // Long pictures on the top and bottom, short ones at the sides.
    const bool horizontal = dir == 2 || dir == 6;
    auto* line =
        engine::Sprite::create(horizontal ? "res/map_border_line_l.png" : "res/map_border_line_s.png");
    const float half = kCellSize / 2.f;
    const engine::Point offsets[] = {{0.f, half}, {half, 0.f}, {0.f, -half}, {-half, 0.f}};
    // Directions 2, 4, 6 and 8 become 0 to 3: direction 4 gives index 1, the right side, turned by
    // 90 degrees. An odd direction must not get here.
    line->setPosition(offsets[dir / 2 - 1]);
    line->setRotation(static_cast<float>((dir / 2 - 1) * 90));
    addChild(line, 1);
}

void EnemyGrid::renderBorderCorner(int dir) {
    // Outer corners where both sides are open; inner ones where only the diagonal is.
    const int sides[4][2] = {{8, 2}, {2, 4}, {4, 6}, {6, 8}};  // for dirs 1, 3, 5, 7
    // Halving turns directions 1, 3, 5 and 7 into 0 to 3, the order of both tables. Cell 0 with
    // direction 1 has neither a left nor an upper neighbour, so it gets the outer corner.
    const int index = dir / 2;
    if (index < 0 || index > 3 || dir % 2 == 0) return;
    const bool outer = !getGridByDir(sides[index][0]) && !getGridByDir(sides[index][1]);
    auto* corner =
        engine::Sprite::create(outer ? "res/map_border_corner_out.png" : "res/map_border_corner_in.png");
    const float half = kCellSize / 2.f;
    const engine::Point offsets[] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
    corner->setPosition(offsets[index]);
    corner->setRotation(static_cast<float>(index * 90));
    addChild(corner, 1);
}
