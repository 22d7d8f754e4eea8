#pragma once
// What the enemies ask of the two things around them: the puzzle board they strike (its locks,
// its cells, its banners and transition) and the battle scene they are shown in (its effect
// layer and score display). The battle scene installs both on the enemy board
// (EnemyBoard::setLinks); until it does, the enemy board uses stand-ins that accept every call
// and hold nothing. Cells are puzzle cells 0..63 (row * 8 + column, row 0 at the top);
// positions are world (design) points.

#include <functional>

#include "engine/types.h"

namespace engine {
class Node;
}

class BoardUnderAttack {
public:
    virtual ~BoardUnderAttack() = default;

    // --- Operation lock and turn ---
    virtual void setOpLock() = 0;    // one more animation the player must not interrupt
    virtual void unsetOpLock() = 0;  // one less, never below 0
    virtual bool isOpLocked() = 0;
    virtual void addLiveBullet() = 0;     // a straight bullet is flying
    virtual void removeLiveBullet() = 0;  // it is gone
    virtual void checkNextMove() = 0;     // the enemies' attacks are over: a move, or a shuffle

    // --- Wave change ---
    virtual bool couldGotoNextWave() = 0;  // no bullet in flight and no activated piece
    virtual bool checkMapTarget() = 0;     // latches the level's status; true when it is decided now
    virtual bool isLevelOpen() = 0;        // the level is still played: not decided, not lost
    virtual bool isWaveReady() = 0;        // the current wave is in play
    virtual void setWaveReady(bool ready) = 0;
    virtual void walkOn() = 0;              // the wave transition; at its end the enemy board's advanceWave
    virtual void addScore(int points) = 0;  // points won on the enemy side
    virtual void playEnemyBeRescued(engine::Point worldPos) = 0;  // a captive saved: its rescue, 1000 points

    // --- Boosters and the reward box ---
    virtual int getPropsStatus() = 0;  // booster mode: 2 = shield
    virtual void setPropsStatus(int status) = 0;
    virtual int firstTargetKind() = 0;  // kind of the level's first target
    virtual bool checkDropBox() = 0;    // the level offers a reward box that has not dropped yet
    virtual void setDropBoxPending() = 0;

    // --- Skills ---
    virtual void playSkillEffect(int kind, std::function<void()> then) = 0;  // banner, then then
    virtual engine::Node* effectLayer() = 0;                // the board's effect layer; may be null
    virtual engine::Point cellWorldPosition(int cell) = 0;  // centre of a cell
    virtual bool isOccupied(int cell) = 0;                  // a piece stands or is arriving there
    virtual bool isEligible(int cell) = 0;                  // a living coloured piece stands there (occupied)
    virtual engine::Node* pieceNode(int cell) = 0;          // the piece in a cell, or null
    virtual void hitCell(int cell, int type, int value) = 0;  // the board's killsItem(type, value)
};

class BattleStage {
public:
    virtual ~BattleStage() = default;

    virtual engine::Node* effectLayer() = 0;  // flying projectiles, numbers; may be null
    virtual engine::Node* sceneRoot() = 0;    // the battle scene itself; may be null
    virtual void markTargetsChanged() = 0;    // re-check the level targets on the next tick
    virtual void refreshScore() = 0;          // show the puzzle board's score anew
    virtual void afterUseProps() = 0;         // a booster has been used up
};

// Stand-ins used while no battle scene has installed its own.
BoardUnderAttack& idleBoardUnderAttack();
BattleStage& idleBattleStage();
