/*
 * Moves the projectiles, picks the enemies each one hits and passes them the damage. The straight
 * bullet climbs its column cell by cell, while the row and column powers rise first, then gather
 * enemies and strike. The range blasts stay outside the scene and hold themselves with retain
 * until their layouts end. Attack, colour and cell must be set before playAnim or attack is
 * called. Gathered enemies are held by reference, once per list.
 */
#include "battle/bullet.h"

#include <algorithm>

#include "foundation/sound_mgr.h"
#include "battle/battle_art.h"
#include "battle/enemy_board.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "engine/action.h"
#include "engine/director.h"

namespace {

constexpr float kRowStep = EnemyGrid::kCellSize;  // points from one enemy row to the next
constexpr int kBottomRow = EnemyGrid::kRows - 1;
constexpr int kBigBlastFrame = 20;  // the 3-column blast collects its enemies at this event

void playSound(Sound sound) {
    SoundMgr::getInstance()->playSound(sound);
}

EnemyBoard* liveBoard() {
    return EnemyBoard::getInstance();
}

// Cells are numbered row by row, so row 1, column 2 is index kColumns + 2. Positions off the board
// give null, which lets blasts ask for columns beyond the edge.
EnemyGrid* gridAt(int row, int column) {
    EnemyBoard* board = liveBoard();
    if (!board || row < 0 || row >= EnemyGrid::kRows || column < 0 || column >= EnemyGrid::kColumns)
        return nullptr;
    return board->getGrid(row * EnemyGrid::kColumns + column);
}

engine::Point worldOf(const engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

bool listed(const EnemyList& list, const EnemyItem* enemy) {
    return std::any_of(list.begin(), list.end(), [enemy](const auto& e) { return e.get() == enemy; });
}

// The front enemy of a column for an attack of this colour.
EnemyItem* frontEnemy(int column, int colour) {
    EnemyGrid* bottom = gridAt(kBottomRow, column);
    return bottom ? bottom->find(colour) : nullptr;
}

// Skips null, an enemy with id 0 and one already listed, so an enemy found from several columns is
// hit once per list.
void keepOnce(EnemyList& list, EnemyItem* enemy) {
    if (enemy && enemy->getEnemyId() != 0 && !listed(list, enemy)) list.emplace_back(enemy);
}

// Rises from where it stands to y = kTopY of its parent, then runs arrive.
void riseToTop(engine::Node* bullet, float speed, float topY, std::function<void()> arrive) {
    const engine::Point from = bullet->getPosition();
    // From y = 283.2 at 716.8 points per second, the rise to 1000 takes one second; a start above
    // topY gives zero, not a negative time.
    const float seconds = std::max(0.f, (topY - from.y) / speed);
    bullet->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, engine::Point(from.x, topY)),
                                               engine::CallFunc::create(std::move(arrive))));
}

}  // namespace

void playHitEffect(int colour, engine::Point world, std::function<void()> atLastFrame) {
    EnemyBoard* board = liveBoard();
    engine::Node* layer = board ? board->battleEffectLayer() : nullptr;
    playLayoutOnce(layer, "export/item/item_" + std::to_string(colour) + "_5.csb", toNodeSpace(layer, world),
                   0, std::move(atLastFrame));
}

// --- Straight bullet --------------------------------------------------------------------------------

Bullet* Bullet::createBullet(int colour, int kind, int cell, int attack) {
    return makeAutoreleased<Bullet>(
        [=](Bullet* bullet) { return bullet->initBullet(colour, kind, cell, attack); });
}

Bullet::Bullet() = default;

Bullet::~Bullet() {
    // A bullet whose init failed, or that was made without a board, took no locks and must give
    // none back.
    if (!_holdsLocks) return;
    if (EnemyBoard* board = liveBoard()) {
        board->unsetOpLock();
        board->board().removeLiveBullet();
    }
}

bool Bullet::initBullet(int colour, int kind, int cell, int attack) {
    if (!Node::init()) return false;
    _kind = kind;
    _colour = colour;
    _atk = 0;
    setAtk(attack);
    if (EnemyBoard* board = liveBoard()) {
        board->setOpLock();
        board->board().addLiveBullet();
        _holdsLocks = true;
    }
    setCsbNode();
    // The second modulo keeps a negative cell in range: -1 becomes kColumns - 1, the last column.
    setEgrids(((cell % EnemyGrid::kColumns) + EnemyGrid::kColumns) % EnemyGrid::kColumns);
    return true;
}

void Bullet::setCsbNode() {
    if (engine::Node* picture =
            loopLayout("export/item/item_" + std::to_string(_colour) + "_" + std::to_string(_kind) + ".csb"))
        addChild(picture);
}

// The cells are looked up once, here, and not again in flight. _egrids has three entries, so kRows
// must not exceed 3.
void Bullet::setEgrids(int column) {
    for (int row = 0; row < EnemyGrid::kRows; ++row)
        _egrids[static_cast<std::size_t>(row)] = gridAt(row, column);
}

void Bullet::goAndAttack() {
    EnemyGrid* bottom = _egrids[kBottomRow];
    if (!bottom) {
        runAction(engine::RemoveSelf::create());
        return;
    }
    // The parent must be set by now, since the target is in its space. Only the height is used:
    // 350 points to climb take 350 / 700 = 0.5 seconds.
    const engine::Point target = toNodeSpace(getParent(), bottom->convertToWorldSpace(engine::Point()));
    const float seconds = std::max(0.f, (target.y - getPositionY()) / kSpeed);
    runAction(
        engine::Sequence::create(engine::MoveTo::create(seconds, engine::Point(getPositionX(), target.y)),
                                 engine::CallFunc::create([this]() { moveOn(this, kSpeed, kBottomRow); })));
}

// Strikes at one cell, then climbs a step and calls itself for the row above: 2, 1, 0, then -1,
// where a last step carries the bullet past the top before it is removed. The bullet must already
// stand at the row it is called for.
void Bullet::moveOn(engine::Node* node, float speed, int row) {
    const float step = kRowStep / speed;
    if (row < 0) {
        node->runAction(engine::Sequence::create(engine::MoveBy::create(step, engine::Vec2(0.f, kRowStep)),
                                                 engine::RemoveSelf::create()));
        return;
    }
    EnemyGrid* grid = _egrids[static_cast<std::size_t>(row)];
    EnemyItem* enemy = grid && grid->getHasItem() ? grid->getEnemyItem() : nullptr;
    const bool landed = checkEnemy(enemy) && attackEnemy(enemy);
    // Kind 1 ends only on a hit that landed; an immune or dead enemy lets it fly on. Removal may
    // free the bullet, so only the return may follow.
    if (_kind == 1 && landed) {
        node->stopAllActions();
        node->removeFromParent();
        return;
    }
    node->runAction(engine::Sequence::create(
        engine::MoveBy::create(step, engine::Vec2(0.f, kRowStep)),
        engine::CallFunc::create([this, node, speed, row]() { moveOn(node, speed, row - 1); })));
}

bool Bullet::checkEnemy(const EnemyItem* enemy) {
    return enemy && enemy->getAlive();
}

bool Bullet::attackEnemy(EnemyItem* enemy) {
    const int damage = enemy->getRealAtk(_atk, _colour);
    if (damage == EnemyItem::kImmune) return false;
    playHitEffect(_colour, worldOf(enemy));
    playSound(Sound::ItemPtmz);
    enemy->subHp(damage, 1);
    return true;
}

// --- Row blast --------------------------------------------------------------------------------------

BulletLine* BulletLine::create() {
    return engine::createAutoreleased<BulletLine>();
}

void BulletLine::playAnim() {
    if (engine::Node* picture = loopLayout("export/item/item_" + std::to_string(_itemId) + "_7.csb"))
        addChild(picture);
    riseToTop(this, kSpeed, kTopY, [this]() { onArrive(); });
}

void BulletLine::attack(int column) {
    keepOnce(_enemies, frontEnemy(column, _itemId));
}

// Gathers from all columns before the first hit, so a hit cannot change which enemies are picked
// in later columns.
void BulletLine::onArrive() {
    for (int column = 0; column < EnemyGrid::kColumns; ++column) attack(column);
    for (const auto& enemy : _enemies) {
        if (!enemy->getAlive()) continue;
        const int damage = enemy->getRealAtk(_atk, _itemId);
        if (damage == EnemyItem::kImmune) continue;
        // The damage lands at the effect's last frame, after this bullet has asked for its own
        // removal, so the callback holds the enemy and copies of the numbers instead of this.
        // Alive is asked again because another hit may come first.
        engine::RefPtr<EnemyItem> target = enemy;
        const int lines = _lines;
        EnemyGrid* anchor = enemy->getEnemyGrid();
        const engine::Point at = anchor ? anchor->convertToWorldSpace(engine::Point()) : worldOf(enemy);
        playHitEffect(_itemId, at, [target, damage, lines]() {
            if (target->getAlive()) target->subHp(damage, lines);
        });
    }
    _enemies.clear();
    runAction(engine::RemoveSelf::create());
}

// --- 3 x 3 blast ------------------------------------------------------------------------------------

BulletRange* BulletRange::create() {
    return engine::createAutoreleased<BulletRange>();
}

void BulletRange::attack() {
    EnemyBoard* board = liveBoard();
    EnemyGrid* target = board ? board->getGrid(_pos) : nullptr;
    if (!target) return;
    retain();  // not in the scene: alive until the blast has ended
    playSound(pieceRangeSound(_itemId));
    playLayoutOnce(board->getEffectLayer(), "export/item/item_" + std::to_string(_itemId) + "_6.csb",
                   target->getPosition(), 0, [this]() { onBlastEnd(); });
}

// Gives back the retain made in attack, also when the board or cell is gone and nothing is hit.
// The release comes last, since it may free this object.
void BulletRange::onBlastEnd() {
    if (EnemyBoard* board = liveBoard())
        if (EnemyGrid* target = board->getGrid(_pos)) {
            attackItem(target);
            attackItem(target->up());
            attackItem(target->left());
            attackItem(target->down());
            attackItem(target->right());
            attackItem(target->upleft());
            attackItem(target->upright());
            attackItem(target->downleft());
            attackItem(target->downright());
        }
    _hitEnemies.clear();
    release();
}

// An enemy covering several of the nine cells is hit at the first one reached, and the list stops
// the others. An immune enemy is neither hit nor listed.
void BulletRange::attackItem(EnemyGrid* grid) {
    if (!grid || !grid->getHasItem()) return;
    EnemyItem* enemy = grid->getEnemyItem();
    if (!enemy || listed(_hitEnemies, enemy)) return;
    const int damage = enemy->getRealAtk(_atk, _itemId);
    if (damage == EnemyItem::kImmune) return;
    _hitEnemies.emplace_back(enemy);
    enemy->subHp(damage, _hits);
}

// --- Two 3-column blasts ----------------------------------------------------------------------------

BulletBigRange* BulletBigRange::create() {
    return engine::createAutoreleased<BulletBigRange>();
}

// With c = 3 the left blast covers columns 1 to 3 and the right one 4 to 6. The retain made here
// is given back by attackRight, at once if the board or cell is gone, otherwise when its blast
// ends.
void BulletBigRange::attackLeft(int cell) {
    EnemyBoard* board = liveBoard();
    const int c = cell % EnemyGrid::kColumns;
    EnemyGrid* top = gridAt(0, c);
    if (!board || !top) return;
    retain();  // not in the scene: alive until the right blast has ended
    engine::RefPtr<BulletBigRange> self(this);
    playLayoutOnce(board->getEffectLayer(), "export/item/item_0_2.csb",
                   top->getPosition() - engine::Vec2(72.f, 72.f), 0, {},
                   [self, c](const engine::EventFrame& event) {
                       // damage runs on each event of the layout: until the enemies are collected
                       // the list is empty, and any later event hits them again.
                       if (isEventAt(event, "Sprite_1", kBigBlastFrame)) self->collect(c - 2, false);
                       self->damage(self->_left);
                   });
    board->getEffectLayer()->runAction(
        engine::Sequence::create(engine::DelayTime::create(kRightDelay),
                                 engine::CallFunc::create([self, cell]() { self->attackRight(cell); })));
}

void BulletBigRange::attackRight(int cell) {
    EnemyBoard* board = liveBoard();
    const int c = cell % EnemyGrid::kColumns;
    EnemyGrid* top = gridAt(0, c);
    if (!board || !top) {
        release();
        return;
    }
    engine::RefPtr<BulletBigRange> self(this);
    playLayoutOnce(
        board->getEffectLayer(), "export/item/item_0_2.csb", top->getPosition() + engine::Vec2(144.f, -72.f),
        0,
        [this]() {
            // _left is kept until now because addList checks it for the right blast too.
            _left.clear();
            _right.clear();
            release();
        },
        [self, c](const engine::EventFrame& event) {
            if (isEventAt(event, "Sprite_1", kBigBlastFrame)) self->collect(c + 1, true);
            self->damage(self->_right);
        });
}

// Every existing cell of the blast's three columns, all three rows: a blast hurts everything
// standing under it, also where its outer column lies off the board.
void BulletBigRange::collect(int firstColumn, bool right) {
    // For c = 0 the left blast asks for columns -2, -1 and 0; gridAt gives null for the first two
    // and addList skips them.
    for (int column = firstColumn; column < firstColumn + 3; ++column)
        for (int row = 0; row < EnemyGrid::kRows; ++row) addList(gridAt(row, column), right);
}

void BulletBigRange::addList(EnemyGrid* grid, bool right) {
    if (!grid || !grid->getHasItem() || !grid->getEnemyItem()) return;
    EnemyItem* enemy = grid->getEnemyItem();
    // The right blast also skips what the left one collected, so an enemy standing in both c and c
    // + 1 is hurt by the left blast alone.
    if (listed(_left, enemy) || (right && listed(_right, enemy))) return;
    (right ? _right : _left).emplace_back(enemy);
}

void BulletBigRange::damage(const EnemyList& list) {
    const EnemyList enemies = list;  // a death inside may not change the walk
    for (const auto& enemy : enemies) enemy->subHp(_atk, _hits);
}

// --- Column with front line, three columns with front line ------------------------------------------

BulletColRow* BulletColRow::create() {
    return engine::createAutoreleased<BulletColRow>();
}

BulletBigCross* BulletBigCross::create() {
    return engine::createAutoreleased<BulletBigCross>();
}

void BulletColRow::playAnim() {
    if (engine::Node* picture = loopLayout(pictureLayout())) {
        addChild(picture);
        if (engine::Node* beam = picture->seekByName("Sprite_Col")) {
            // The beam is shifted by the piece's distance from the middle of the window: at a
            // width of 640, a piece at x = 100 moves it by 100 - 320 = -220.
            const float pieceX = liveBoard() ? liveBoard()->board().cellWorldPosition(_gridPos).x : 0.f;
            const float half = engine::Director::getInstance()->getWinSize().width / 2.f;
            beam->setPositionX(beam->getPositionX() + pieceX - half);
        }
    }
    riseToTop(this, BulletLine::kSpeed, BulletLine::kTopY, [this]() { onArrive(); });
}

void BulletColRow::attack(int pieceColumn, int column) {
    if (!coversWholeColumn(pieceColumn, column)) {
        keepOnce(_enemies, frontEnemy(column, _itemId));
        return;
    }
    for (int row = 0; row < EnemyGrid::kRows; ++row) {
        EnemyGrid* grid = gridAt(row, column);
        if (grid && grid->getHasItem()) keepOnce(_enemies, grid->getEnemyItem());
    }
}

// With delayed set, each blow falls at the last frame of its effect, if the enemy still lives;
// otherwise all blows fall before this returns, which BulletBigCross relies on.
void BulletColRow::hitListed(bool delayed) {
    for (const auto& enemy : _enemies) {
        if (!enemy->getAlive()) continue;
        engine::RefPtr<EnemyItem> target = enemy;
        const int atk = _atk, colour = _itemId;
        EnemyGrid* anchor = enemy->getEnemyGrid();
        const engine::Point at = anchor ? anchor->convertToWorldSpace(engine::Point()) : worldOf(enemy);
        if (delayed) {
            playHitEffect(colour, at, [target, atk, colour]() {
                if (target->getAlive()) target->blow(atk, colour);
            });
        } else {
            playHitEffect(colour, at);
            target->blow(atk, colour);
        }
    }
}

void BulletColRow::onArrive() {
    // Cell 19 gives column 19 % 8 = 3.
    const int pieceColumn = _gridPos % 8;
    for (int column = 0; column < EnemyGrid::kColumns; ++column) attack(pieceColumn, column);
    hitListed(true);
    _enemies.clear();
    runAction(engine::RemoveSelf::create());
}

// The first pass strikes at once so that the second search for front enemies sees the board after
// those hits. Clearing the list in between lets keepOnce take the same enemy again, so one that is
// still in front is struck twice.
void BulletBigCross::onArrive() {
    const int pieceColumn = _gridPos % 8;
    for (int column = 0; column < EnemyGrid::kColumns; ++column) attack(pieceColumn, column);
    hitListed(false);
    _enemies.clear();
    for (int column = 0; column < EnemyGrid::kColumns; ++column)
        keepOnce(_enemies, frontEnemy(column, _itemId));
    hitListed(false);
    _enemies.clear();
    runAction(engine::RemoveSelf::create());
}
