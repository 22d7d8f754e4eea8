#pragma once
// What the enemies ask of the two things around them: the puzzle board they strike
// (BoardUnderAttack, which the board implements) and the battle scene they are shown in (its
// effect layer and score display). The battle scene links both to the enemy board
// (EnemyBoard::setLinks); until it does, the enemy board uses stand-ins that accept every call
// and hold nothing.

#include "board/board_under_attack.h"

namespace engine {
class Node;
}

class BattleStage {
public:
    virtual ~BattleStage() = default;

    virtual engine::Node* effectLayer() = 0;  // flying projectiles, numbers; may be null
    virtual engine::Node* sceneRoot() = 0;    // the battle scene itself; may be null
    virtual void markTargetsChanged() = 0;    // re-check the level targets on the next tick
    virtual void refreshScore() = 0;          // show the puzzle board's score anew
    virtual void afterUseProps() = 0;         // a booster has been used up
};

// The stand-in used while no battle scene is linked.
BattleStage& idleBattleStage();
