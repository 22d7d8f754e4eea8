#pragma once
// The enemy and projectile half of the puzzle board's BoardHost, answered by the live enemy
// board: the battle scene's host forwards these calls here one for one. Without a live enemy
// board every answer is neutral (not busy, counters 0, nothing fired).

#include <vector>

#include "board/board_host.h"
#include "engine/types.h"

namespace engine {
class Node;
}

class EnemySide {
public:
    // --- Enemy board ---
    static bool isEnemyBoardBusy();        // the enemies' turn is pending
    static void markEnemyBoardBusy();      // the puzzle board settled: the enemies act next
    static void armEnemyTurn();            // this turn cleared cells: enemies may strike
    static void releaseEnemyBoardLocks();  // watchdog: its op lock and busy flag are cleared
    static int enemiesLeftForTarget(int targetKind);
    static int enemiesAtStartForTarget(int targetKind);  // what the HUD's fractions count down from
    static bool isCaptiveLost();
    static void updateEnemyBuffs();
    static void damageAllEnemies(int hitPoints);
    static void advanceEnemyWave();  // the walk-on has ended
    static std::vector<engine::Point> takeCaptivesOffEnemyBoard();
    static engine::Node* enemyEffectLayer();

    // --- Projectiles ---
    static void fire(const BoardShot& shot);  // the projectile of a cleared piece
};
