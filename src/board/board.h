#pragma once
// The puzzle board as the scene, the guide, the robots, the tools and the tests see it: the
// operations they may call and a read-only view of its state. The board itself (MapBoard, in
// map_board.h) is the one implementation; only the board's own sources see its insides, so that
// changing them recompiles the board and nothing else. Cells are 0..63 (row * 8 + column, row 0
// at the top); positions are board units unless a name says world.

#include <array>
#include <functional>
#include <vector>

#include "board/board_state.h"
#include "board/board_types.h"
#include "board/board_under_attack.h"
#include "board/target_kind.h"
#include "engine/layer.h"

class BoardEnemies;
class BoardHost;
class MapGrid;
class SysMap;

// The operations the enemies call (locks, wave change, score, skills) come from
// BoardUnderAttack.
class Board : public engine::Layer, public BoardUnderAttack {
public:
    // --- Creation and life ---
    static Board* create(SysMap* map);                   // builds cells and fences; null without a map
    static Board* getInstance();                         // the live board, or null
    virtual void debut() = 0;                            // opening fill (op-locked until start)
    virtual void start() = 0;                            // releases the lock; the loop (and countdown) run
    virtual void setHost(BoardHost* host) = 0;           // the battle around the board; null: no battle
    virtual BoardEnemies& enemies() const = 0;           // the enemy half of the host
    const BoardState& state() const { return *_state; }  // read-only: the display, tools and tests

    // --- Geometry ---
    virtual MapGrid* getGridByPos(int pos) const = 0;  // null outside 0..63
    static engine::Point cellPosition(int pos);        // centre of a cell in board units
    virtual bool isNearBy(int a, int b) const = 0;     // orthogonal neighbours without a fence between
    static MoveDirection getMoveDirection(int from, int to);
    static float getAngle(engine::Point a, engine::Point b);  // degrees, for turning effects

    // --- Random pieces ---
    virtual int getRealItemId(int slot) const = 0;  // piece id of colour slot 1..5
    virtual int getItemIdByWeight() = 0;            // a colour by the level's spawn weights
    virtual MapItemBuff getRandBuffByWeight() = 0;  // a spawn power by the level's chances (per mille)

    // --- Swaps and combinations ---
    virtual bool swapItem(int a, int b, bool back) = 0;    // false: refused, nothing changed
    static int getBuffPair(MapItemBuff a, MapItemBuff b);  // combination kind 0, 2..9
    static int pairBannerCode(int kind);                   // banner of a combination kind

    // --- Match scan ---
    virtual void createClearData() = 0;  // match groups, kinds and specials of every cell
    // The scan as the settle after the player's swap of a and b runs it, the pieces already in
    // their new cells; the swap is remembered for the swing-back as after a real one.
    virtual void scanAfterSwap(int a, int b) = 0;

    // --- Clearing effects ---
    virtual void colourBlast(MapGrid* at, int itemId) = 0;  // colour piece of itemId cleared at a cell
    virtual void showPairEffectAll(std::vector<int> path) = 0;
    virtual void showEffectAllOnEnemyBoard() = 0;
    static std::vector<int> sweepPath(int cell);  // the cells where the sweep from cell turns

    // --- Loop and locks (the operation lock comes from BoardUnderAttack) ---
    virtual void loop(float dt) = 0;         // one tick, every 0.05 s
    virtual void countdown(float dt) = 0;    // timed levels, every second
    virtual bool isLoopRunning() const = 0;  // the tick is scheduled: started and not ended
    // A guide step on screen holds a timed level's clock: the player is reading, not playing.
    virtual void holdClock(bool held) = 0;
    virtual void pauseLoop(float dt = 0.f) = 0;
    virtual void resumeLoop(float dt = 0.f) = 0;
    virtual bool isLoopLocked() const = 0;
    virtual void resetNochangeCnt(float dt = 0.f) = 0;
    virtual void onAllActionFinished() = 0;  // the board has settled
    virtual bool anyCellReserved() const = 0;

    // --- Limit ---
    virtual void subLimitValue() = 0;
    virtual void addLimitValueAndUpdate(int n) = 0;  // +5 / +10 pieces; nothing once the level ended
    virtual void addLimitValue(int n) = 0;           // continue after running out

    // --- Level status ---
    virtual int getGameStatus() = 0;  // GameStatus
    virtual bool isTargetDone(int slot) = 0;
    bool isTarget1Done() { return isTargetDone(0); }
    bool isTarget2Done() { return isTargetDone(1); }
    bool isTarget3Done() { return isTargetDone(2); }
    virtual TargetFigures targetFigures(int slot) = 0;  // slot 0..2; kind None for an unused slot
    virtual void loseLevel() = 0;  // a countdown ran out or no arrangement has a move: lost once still
    virtual void showGameOver(int status) = 0;

    // --- Won level ---
    virtual void showBonusAction() = 0;     // one unit of limit becomes a line piece
    virtual void showGameDoneEffect() = 0;  // the win overlay; a tap opens the award window
    virtual int getStar() const = 0;        // 0..3 by the score

    // --- Move search and hints ---
    virtual bool findNextMove() = 0;
    virtual bool haveClearableGrids() = 0;
    virtual void removeHint() = 0;

    // --- Looking ahead (robots and tools): the board is left exactly as it was ---
    virtual bool previewNextMove(std::array<int, 3>& hint) = 0;  // the move findNextMove would hint, if any
    // Swaps the pieces of a and b, scans as if the player had swapped them, lets look read the
    // cells' match data, then puts the pieces and the scan back.
    virtual void previewSwapScan(int a, int b, const std::function<void()>& look) = 0;

    // --- Obstacles ---
    virtual void checkVolcanoAndPitch() = 0;  // at a clearing settle: poison takes one neighbour
    virtual void nextTurn() = 0;              // a clearing turn has closed; poison spreads from the second
    virtual void onPitchRemoved() = 0;        // a poison destroyed: it spreads no further this turn

    // --- Boosters (false: refused, nothing changed) ---
    virtual bool initUseProps() = 0;          // no lock held and no mode armed; deselects
    virtual bool usePropsBuffLine() = 0;      // up to two plain pieces become line pieces
    virtual bool usePropsBuffColor() = 0;     // one plain piece becomes a colour piece
    virtual bool usePropsBuffShield() = 0;    // arms shield mode: the next tap shields a piece
    virtual bool usePropsSwap() = 0;          // arms swap mode: the next two taps swap any two pieces
    virtual bool usePropsBuffAttackUp() = 0;  // every living piece, and those entering for 2 turns, attack up
    virtual void setUsePropsPos(
        engine::Point worldPos) = 0;  // the pressed button's centre; arrows start there

    // --- Tutorial restriction ---
    virtual bool setOnlyEnableGrid(int cell, MoveDirection dir) = 0;  // false when both slots are taken

protected:
    explicit Board(const BoardState* state) : _state(state) {}

private:
    const BoardState* _state;
};
