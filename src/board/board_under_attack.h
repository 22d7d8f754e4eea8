#pragma once
// What the enemies may ask of the puzzle board they strike: its locks, its turn, the wave
// change, the score, the booster mode, the reward box, and its cells for their skills. The
// board implements it with its own operations; the enemy board holds it (EnemyBoard::setLinks)
// and, until a board is linked, a stand-in that accepts every call and holds nothing. Cells are
// puzzle cells 0..63 (row * 8 + column, row 0 at the top); positions are world (design) points.

#include <functional>

#include "engine/types.h"

namespace engine {
class Node;
}

class BoardUnderAttack {
public:
    virtual ~BoardUnderAttack() = default;

    // --- Operation lock and turn ---
    virtual void setOpLock(float dt = 0.f) = 0;    // one more animation the player must not interrupt
    virtual void unsetOpLock(float dt = 0.f) = 0;  // one less, never below 0
    virtual bool isOpLocked() const = 0;
    virtual void addLiveBullet() = 0;     // a straight bullet is flying
    virtual void removeLiveBullet() = 0;  // it is gone (never below 0)
    virtual bool checkNextMove() = 0;     // the enemies' attacks are over: a move, or a shuffle

    // --- Wave change ---
    virtual bool couldGotoNextWave() const = 0;  // no bullet in flight and no activated piece
    virtual bool checkMapTarget() = 0;           // latches the level's status; true when it is decided now
    virtual bool isLevelOpen() const = 0;        // the level is still played: not decided, not lost
    virtual bool isWaveReady() const = 0;        // the current wave is in play
    virtual void setWaveReady(bool ready) = 0;
    virtual void walkOn(float dt = 0.f) = 0;  // the wave transition; at its end the enemies' advanceWave
    virtual void addScore(int points) = 0;    // points won on the enemy side; the display follows
    virtual void playEnemyBeRescued(engine::Point worldPos) = 0;  // a captive saved: its rescue, 1000 points

    // --- Boosters and the reward box ---
    virtual int getPropsStatus() const = 0;  // booster mode: 2 = shield
    virtual void setPropsStatus(int status) = 0;
    virtual int firstTargetKind() const = 0;  // kind of the level's first target
    virtual bool checkDropBox() const = 0;    // the level offers a reward box that has not dropped yet
    virtual void setDropBoxPending() = 0;     // an enemy fell: the box drops at the next settle

    // --- Skills ---
    virtual void playSkillEffect(int kind, std::function<void()> then) = 0;  // banner, then then
    virtual engine::Node* boardEffectLayer() const = 0;           // the board's effect layer; may be null
    virtual engine::Point cellWorldPosition(int cell) const = 0;  // centre of a cell
    virtual bool isOccupied(int cell) const = 0;                  // a piece stands or is arriving there
    virtual bool isEligible(int cell) const = 0;      // a living coloured piece stands there (occupied)
    virtual engine::Node* pieceNode(int cell) const = 0;        // the piece in a cell, or null
    virtual void hitCell(int cell, int type, int value) = 0;  // the board's killsItem(type, value)
};

// The stand-in used while no puzzle board is linked: no cells, no locks; banners go straight to
// what follows.
BoardUnderAttack& idleBoardUnderAttack();
