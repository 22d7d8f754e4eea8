#pragma once
// The projectiles of cleared pieces. A plain piece fires a straight bullet up its column, a
// column power a piercing one; a row power a blast over the front enemy of every column; a
// 3 x 3 power a blast around the middle cell of its column; a 5 x 5 power two 3-column blasts.
// The attack kind of a projectile is the colour (piece id 1..5) of the piece that fired it.
// Speeds in design points per second; flying projectiles live on the battle scene's effect
// layer, blasts on the enemy board's.

#include <array>
#include <functional>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"

class EnemyGrid;
class EnemyItem;

using EnemyList = std::vector<engine::RefPtr<EnemyItem>>;

// Straight bullet, kind 1 (stops at the first enemy it damages) or 4 (pierces its column).
// While one exists the enemy board is op-locked and the puzzle board counts a live bullet.
class Bullet : public engine::Node {
public:
    static constexpr float kSpeed = 700.f;

    // Picture, kind, colour, attack and the three cells of the column of puzzle cell `cell`.
    static Bullet* createBullet(int colour, int kind, int cell, int attack);
    Bullet();
    ~Bullet() override;
    bool initBullet(int colour, int kind, int cell, int attack);

    void setAtk(int attack) { _atk = attack; }
    int getAtk() const { return _atk; }
    int getKind() const { return _kind; }
    int getColour() const { return _colour; }
    void setCsbNode();           // the looping picture "export/item/item_<colour>_<kind>.csb"
    void setEgrids(int column);  // enemy cells of the column, rows 0, 1, 2

    void goAndAttack();                                     // fly to the bottom cell, then up the column
    void moveOn(engine::Node* node, float speed, int row);  // the cell of this row, then the next
    static bool checkEnemy(const EnemyItem* enemy);         // present and alive
    bool attackEnemy(EnemyItem* enemy);                     // true when the hit landed (not immune)

private:
    int _kind = 1;
    int _colour = 0;
    int _atk = 0;
    std::array<EnemyGrid*, 3> _egrids{};
    bool _holdsLocks = false;
};

// Row blast: rises to y = 1000, then hits the front enemy of every column `lines` times.
class BulletLine : public engine::Node {
public:
    static constexpr float kSpeed = 716.8f;
    static constexpr float kTopY = 1000.f;

    static BulletLine* create();  // autoreleased
    void setLines(int lines) { _lines = lines; }
    int getLines() const { return _lines; }
    void setAtk(int attack) { _atk = attack; }
    int getAtk() const { return _atk; }
    void setItemId(int colour) { _itemId = colour; }
    int getItemId() const { return _itemId; }

    void playAnim();          // its picture, the rise, then the hits
    void attack(int column);  // keeps the front enemy of a column (once each)

private:
    void onArrive();

    int _lines = 1;
    int _atk = 0;
    int _itemId = 0;
    EnemyList _enemies;
};

// 3 x 3 blast around an enemy cell (the middle row of the piece's column).
class BulletRange : public engine::Node {
public:
    static BulletRange* create();  // autoreleased
    void setPos(int pos) { _pos = pos; }
    int getPos() const { return _pos; }
    void setAtk(int attack) { _atk = attack; }
    int getAtk() const { return _atk; }
    void setItemId(int colour) { _itemId = colour; }
    int getItemId() const { return _itemId; }
    void setHits(int hits) { _hits = hits; }
    int getHits() const { return _hits; }

    void attack();                     // the blast; keeps itself alive until it has ended
    void attackItem(EnemyGrid* grid);  // the enemy on a cell, once per blast

private:
    void onBlastEnd();

    int _pos = 0;
    int _atk = 0;
    int _itemId = 0;
    int _hits = 1;
    EnemyList _hitEnemies;
};

// Two 3-column blasts of the 5 x 5 power: columns c - 2 .. c, then c + 1 .. c + 3, all three
// rows, with the raw attack (no armour table: immunities do not apply, captives are hurt).
class BulletBigRange : public engine::Node {
public:
    static constexpr float kRightDelay = 0.3f;  // seconds from the left blast to the right one

    static BulletBigRange* create();  // autoreleased
    void setAtk(int attack) { _atk = attack; }
    int getAtk() const { return _atk; }
    void setHits(int hits) { _hits = hits; }
    int getHits() const { return _hits; }

    void attackLeft(int cell);                  // starts both blasts for the piece in puzzle cell `cell`
    void attackRight(int cell);                 // the second blast
    void addList(EnemyGrid* grid, bool right);  // collects the enemy of a cell, once per bullet
    const EnemyList& leftList() const { return _left; }
    const EnemyList& rightList() const { return _right; }

private:
    void collect(int firstColumn, bool right);
    void damage(const EnemyList& list);

    int _atk = 0;
    int _hits = 1;
    EnemyList _left;
    EnemyList _right;
};

// Column with front line: every enemy of the piece's column, the front enemy of the others.
class BulletColRow : public engine::Node {
public:
    static BulletColRow* create();  // autoreleased
    void setGridPos(int cell) { _gridPos = cell; }
    int getGridPos() const { return _gridPos; }
    void setAtk(int attack) { _atk = attack; }
    int getAtk() const { return _atk; }
    void setItemId(int colour) { _itemId = colour; }
    int getItemId() const { return _itemId; }

    void playAnim();  // its picture with the beam over the piece's column, the rise, the hits
    // Keeps the enemies of `column` that this bullet hits: all of them on the piece's own
    // column(s), the front one elsewhere.
    void attack(int pieceColumn, int column);

protected:
    virtual const char* pictureLayout() const { return "export/item/item_0_1.csb"; }
    virtual void onArrive();
    virtual bool coversWholeColumn(int pieceColumn, int column) const { return column == pieceColumn; }
    void hitListed(bool delayed);

    int _gridPos = 0;
    int _atk = 0;
    int _itemId = 0;
    EnemyList _enemies;
};

// Three columns with front line: every enemy of columns c - 1 .. c + 1, the front enemy of
// the others, then the front enemies once more.
class BulletBigCross : public BulletColRow {
public:
    static BulletBigCross* create();  // autoreleased

protected:
    const char* pictureLayout() const override { return "export/item/item_0_3.csb"; }
    void onArrive() override;
    bool coversWholeColumn(int pieceColumn, int column) const override {
        return column >= pieceColumn - 1 && column <= pieceColumn + 1;
    }
};

// The hit effect "export/item/item_<colour>_5.csb" at a point of the battle effect layer.
void playHitEffect(int colour, engine::Point world, std::function<void()> atLastFrame = {});
