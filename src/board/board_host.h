#pragma once
// What the puzzle board asks of the battle around it: the enemy board, the projectiles, the
// battle scene's display and the windows. The battle scene implements it, and hands out the
// enemy board as its enemy half; the board never reaches those classes by any other road.
// Positions are in world (design) units.

#include <functional>
#include <vector>

#include "engine/types.h"

namespace engine {
class Node;
}

// The kinds of projectile a cleared piece fires.
enum class ShotKind {
    Straight,  // stops at the first enemy it damages (plain piece)
    Piercing,  // flies through its whole column (column power)
    Row,       // blast over the front enemies of every column (row and triple-row powers)
    Range,     // 3 x 3 blast around the middle enemy cell of the piece's column
    BigRange,  // two 3-column blasts (5 x 5 power)
};

// One projectile as the board launches it.
struct BoardShot {
    ShotKind kind = ShotKind::Straight;
    int colour = 0;       // piece id 1..5 of the piece that fired
    int cell = 0;         // puzzle cell 0..63 it was fired from
    int attack = 0;       // attack value (MapItem::getAtk, raised by combinations)
    int repeats = 1;      // lines of a row blast, hits of a range blast
    engine::Point start;  // where a flying projectile starts
};

// The enemy half of the battle around the board: the enemy board and the projectiles fired at
// it. The enemy board implements it; without one, noEnemies() answers (never busy, counters 0,
// nothing fired).
class BoardEnemies {
public:
    virtual ~BoardEnemies() = default;

    virtual bool isEnemyBoardBusy() const = 0;                   // the enemies' turn is pending: refuse touches
    virtual void markEnemyBoardBusy() = 0;                       // the board settled: the enemies act next
    virtual void armEnemyTurn() = 0;                             // this turn cleared cells: enemies may strike
    virtual void releaseEnemyBoardLocks() = 0;                   // watchdog: clear its op lock and busy flag
    virtual int enemiesLeftForTarget(int targetKind) const = 0;  // counter read by target kinds 1 2 4 7 9
    virtual int enemiesAtStartForTarget(int targetKind) const = 0;  // that counter when loading finished
    virtual bool isCaptiveLost() const = 0;                      // a captive of the current wave has died
    virtual void updateBuffs() = 0;                              // one settled clearing turn has passed
    virtual void damageAllEnemies(int hitPoints) = 0;            // colour + colour sweep lands
    virtual void advanceWave() = 0;                              // after the walk-on: bring the next wave in
    virtual std::vector<engine::Point> takeCaptivesOff() = 0;    // won level: rescued, at these points
    virtual engine::Node* getEffectLayer() const = 0;            // blasts over the enemy board; may be null
    virtual void fire(const BoardShot& shot) = 0;                // launch one projectile at the enemies
};

// Everything the board asks of the battle around it: the enemies (its enemy half) and the battle
// scene's display and windows.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    virtual BoardEnemies& enemies() = 0;

    // --- Battle scene ---
    virtual engine::Node* battleScene() = 0;        // the node the screen shake moves; may be null
    virtual engine::Node* battleEffectLayer() = 0;  // flying effects and flashes; may be null
    virtual void noteBoardChanged() = 0;            // a cell was hit: re-check the targets
    virtual void updateScore(engine::Point worldPos,
                             int totalScore) = 0;                      // new level score, earned at a place
    virtual void updateLimitDisplay() = 0;                             // moves or seconds left changed
    virtual void playComboAction(int combo) = 0;                       // combo banner after a clearing move
    virtual void stopBattleLoop() = 0;                                 // the scene's 0.05 s loop stops
    virtual void startBattleLoop() = 0;                                // the scene's 0.05 s loop runs again
    virtual void playBonusTimeAction(std::function<void()> done) = 0;  // won level banner
    virtual void bonusAction(std::function<void()> arrived, engine::Point worldPos) = 0;  // strike
    virtual void afterUseProps() = 0;  // a booster mode has been used up

    // --- Windows ---
    virtual void showContinuePlayWin() = 0;       // offer more moves or seconds
    virtual void showFailWin() = 0;               // the level is lost
    virtual void showBoxWin() = 0;                // the reward box has dropped
    virtual void showFirstPassWin(int kind) = 0;  // award window: 1 first win, 2 replay
};

// No enemies: never busy, every counter 0, nothing to hit or fire at.
BoardEnemies& noEnemies();

// The host used while no battle scene has installed its own: no enemies, no projectiles, no
// windows. Logs once that the board runs without a battle.
BoardHost& battlelessBoardHost();
