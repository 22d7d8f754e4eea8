#pragma once
// A piece standing in a cell of the puzzle board. Pieces 1..5 are the coloured pieces the player
// matches and that attack the enemies; 6..11 are obstacles (metal and flame blocks, crates,
// granaries, poison, wooden crates). Every piece carries one power (MapItemBuff) and two timed
// buffs (attack-up, shield). The piece node stands at its cell's position in the board's item
// layer; its picture is the child viewNode, centred on it.

#include <array>
#include <vector>

#include "board/board_sprite.h"
#include "board/board_types.h"

class EnemyItem;
class MapBoard;
class MapGrid;

class MapItem : public BoardSprite {
public:
    // Tags of the viewNode's animations.
    static constexpr int kTagSelection = 1;
    static constexpr int kTagHint = 2;
    static constexpr int kTagIdle = 3;
    static constexpr int kTagPulse = 4;  // an activated piece waiting to go off

    // --- Creation ---
    static MapItem* create(int id, MapItemBuff buff);  // base behaviour; autoreleased
    static MapItem* create(MapItem* other);            // same kind and power
    using engine::Node::init;                          // the plain node init stays reachable
    virtual bool init(int id, MapItemBuff buff);

    // --- Kind and attack (virtual in this order) ---
    virtual int getItemId() const { return itemId; }
    virtual void setItemId(int id) {
        itemId = id;
        noteChanged();
    }
    virtual bool getAlive() const { return alive; }  // living pieces combine, take buffs, get hit
    virtual void setAlive(bool a) { alive = a; }
    virtual int getBaseAtk() const { return baseAtk; }
    virtual void setBaseAtk(int atk) { baseAtk = atk; }
    // Runs when the piece has left its cell: frees the cell, puts a new special piece there when
    // createBuff is set, sets off this piece's power and removes the piece.
    virtual void onClearDone(MapItemBuff createBuff);
    // Clears the piece (state: 0 power, 1 activated or colour blast, n match group combo).
    // Plays its effect, counts targets, scores, fires, empties the cell. False: not cleared.
    virtual bool clear(int state);
    // Rises as far as it can (straight, ferry, diagonal); true when it started to move.
    virtual bool fall();

    // --- Kind, power and looks ---
    void setItem(int id, MapItemBuff buff);  // change kind and power, redraw
    MapItemBuff getBuff() const { return buff; }
    void setBuff(MapItemBuff b);        // 9 and 10 also start their countdown
    void setActive();                   // pulse and wait to be cleared at a settle (once)
    void setActiveBuff(MapItemBuff b);  // set a power (unless 0), activate, tell the board
    void updateSprite();                // redraw the picture for kind, power and countdown

    // --- Attack (values truncated to integers) ---
    int getAtk() const;                                 // base (+50% with attack-up) + power bonus
    void attack();                                      // pieces 1..5: a straight bullet up the column
    void attackLine(engine::Point cellPos, int lines);  // row blast (1 or 3 lines)
    void attackCol(engine::Point cellPos);              // piercing column bullet
    void attackRange(int hits);                         // 3 x 3 blast (1 or 3 hits)
    void attackBigRange(int hits);                      // two 3-column blasts

    // --- Timed buffs ---
    void gainBuffs(Buffs kind, int turns);  // shield or attack-up for a number of turns
    void updateBuffs();                     // one settled clearing turn has passed
    bool getShield() const { return buffTurns[BUFFS_SHIELD] > 0; }

    // --- Enemy attack ---
    void getKilled(int type, int value);  // see MapGrid::killsItem

    // --- Gravity ---
    void fallTo(MapGrid* target);                // take an op lock and move there (reserving it)
    void onFallDone();                           // arrived: rise on, or settle and bounce
    MapGrid* findBoat(MapGrid* grid, int from);  // ferry crossing target (from 1 up, 2 left, 3 right)
    void onMoveGridDone(std::size_t index);      // one ferry cell reached
    void moveIn(MoveDirection dir, bool flag);   // slide in from outside the cell (0.1 s)
    void onMoveInDone(bool flag);                // the refilled piece has arrived

    // --- Fields ---
    int itemId = 0;
    bool alive = false;
    int baseAtk = 0;
    std::array<int, 2> buffTurns{};  // attack-up, shield
    MapGrid* grid = nullptr;         // the cell it belongs to (while moving: its destination)
    MapItemBuff buff = BUFF_NONE;
    bool activated = false;
    int countdown = 0;
    bool countdownFresh = true;
    std::vector<MapGrid*> path;  // ferry cells still to visit
    BoardSprite* viewNode = nullptr;

protected:
    MapBoard* board() const;
    void noteChanged();  // kind, power or activation changed: the board's loop looks again
    bool baseClear(int state, const char* effect);          // the clear shared by pieces 1..7
    void setOffPower();                                     // this piece's power footprint
    void lineWalk(MapGrid* from, int dir, bool hitFences);  // clears the cells beyond from
};

// Coloured pieces 1..5 (and any id without its own class).
class MapItemBase : public MapItem {};

// Metal block: cleared by one hit.
class MapItem_6 : public MapItem {
public:
    bool init(int id, MapItemBuff buff) override;
};

// Flame block: one hit; a line power stops after it.
class MapItem_7 : public MapItem {
public:
    bool init(int id, MapItemBuff buff) override;
};

// Crate: a number of hits (1..3), picture by hits left.
class MapItem_8 : public MapItem {
public:
    bool init(int id, MapItemBuff buff) override;
    bool clear(int state) override;
    void setCnt(int n);
    int getCnt() const { return cnt; }

private:
    int cnt = 3;
};

// Granary: three hits; counts toward the granary target; never moves.
class MapItem_9 : public MapItem {
public:
    bool init(int id, MapItemBuff buff) override;
    bool clear(int state) override;
    void onClearDone(MapItemBuff createBuff) override;
    bool fall() override { return false; }
    int getHits() const { return hits; }

private:
    int hits = 3;
};

// Poison: one hit; spreads at settles; never moves.
class MapItem_10 : public MapItem {
public:
    bool init(int id, MapItemBuff buff) override;
    bool clear(int state) override;
    void onClearDone(MapItemBuff createBuff) override;
    bool fall() override { return false; }
};

// Wooden crate: layers from the level, one per hit; never moves.
class MapItem_11 : public MapItem {
public:
    bool init(int id, MapItemBuff buff) override;
    bool clear(int state) override;
    void onClearDone(MapItemBuff createBuff) override;
    void setCnt(int n);
    int getCnt() const { return cnt; }

private:
    int cnt = 1;
};

// Makes the piece and enemy classes for their ids (autoreleased).
class ItemFactory {
public:
    static MapItem* createItem(int id, MapItemBuff buff,
                               int count);  // count (hits) reaches only the crate (8)
    // The enemy class for an id 0..11 (any other id: an empty placeholder), initialised with its
    // model; defined with the enemies (battle/enemy_item.cpp).
    static EnemyItem* createEnemyItem(int id, int modelId);
};
