#pragma once
// One cell of the 8 x 3 enemy board: its background, whether an enemy covers it, and which.
// Cell index pos = row * 8 + column, row 0 at the top; a large enemy covers a 2 x 2 or 3 x 3
// block whose top-left cell is its anchor.

#include <functional>

#include "engine/node.h"

class EnemyBoard;
class EnemyItem;

namespace engine {
class Sprite;
}

class EnemyGrid : public engine::Node {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 3;
    static constexpr int kCellCount = 24;
    static constexpr float kCellSize = 72.f;

    // --- Creation ---
    static EnemyGrid* create(EnemyBoard* board, int pos);  // autoreleased
    bool initWithBoard(EnemyBoard* board, int pos);        // background "res/grid.png", free
    static engine::Point cellCentre(int pos);              // x = column * 72 + 68, y = 976 - row * 72

    // --- Accessors ---
    EnemyBoard* getEnemyBoard() const { return _board; }
    int getPos() const { return _pos; }
    bool getHasItem() const { return _hasItem; }
    void setHasItem(bool has) { _hasItem = has; }
    EnemyItem* getEnemyItem() const { return _item; }  // also for the extra cells of a large enemy
    void setEnemyItem(EnemyItem* item) { _item = item; }
    engine::Sprite* getTex() const { return _tex; }
    void setTex(engine::Sprite* tex) { _tex = tex; }

    // --- Neighbours (null off the board) ---
    EnemyGrid* up() const;
    EnemyGrid* down() const;
    EnemyGrid* left() const;
    EnemyGrid* right() const;
    EnemyGrid* upleft() const;
    EnemyGrid* upright() const;
    EnemyGrid* downleft() const;
    EnemyGrid* downright() const;
    EnemyGrid* getGridByDir(int dir) const;  // MoveDirection 1..8, else null

    // --- Enemies ---
    // The enemy an attack of this colour reaches from here: the first covered cell upward
    // (this one first), then that enemy's own find. Null when the column above is empty.
    EnemyItem* find(int kind) const;
    void addItem(EnemyItem* item);  // places an enemy with its entrance; nothing if occupied
    void free();                    // no enemy covers this cell any more
    // The cell's part of an enemy's death: the break effects now, done after 0.2 s.
    void playClearEffect(EnemyItem* item, std::function<void()> done);
    void clear(int state);  // kills the first enemy found upward from here

    // --- Frame (drawn by nothing; the enemy board shows no frame) ---
    void renderBorder(int dir);
    void renderBorderLine(int dir);
    void renderBorderCorner(int dir);

private:
    EnemyGrid* at(int pos) const;
    void playEntrance(EnemyItem* item, engine::Point landed, bool passive);

    EnemyBoard* _board = nullptr;
    int _pos = 0;
    bool _hasItem = false;
    EnemyItem* _item = nullptr;
    engine::Sprite* _tex = nullptr;
};
