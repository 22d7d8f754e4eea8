#pragma once
// What the enemy board knows at any moment: its cells, waves and living enemies, the turn under
// way, the current wave and the counters the level targets read. The enemy board keeps it
// privately and alone changes it, through its own operations; everyone else (the display, the
// simulator, the tests) reads it through EnemyBoard::state().

#include <array>
#include <vector>

#include "engine/ref.h"

class EnemyGrid;
class EnemyItem;
class EnemyWave;
class SysSkillInfo;

struct EnemyBoardState {
    static constexpr int kWaveCount = 3;

    std::array<EnemyGrid*, 24> enemyGrids{};
    std::array<EnemyWave*, kWaveCount> waves{};
    std::vector<engine::RefPtr<EnemyItem>> liveEnemies;
    std::vector<engine::RefPtr<SysSkillInfo>> skillInfos;
    std::array<int, kWaveCount> hostagesLeft{-1, -1, -1};
    int opLockCount = 0;
    bool deathPending = false;
    bool enemyTurnDone = true;
    bool hasHostages = false;
    bool enemyTurnPending = false;
    bool nextWaveReady = false;
    bool debutFinished = false;
    int currentWave = 0;
    int attacksInFlight = 0;
    int nonEmptyWaveCount = 0;

    // Remaining counters, and the same as they stood when loading finished.
    int normalLeft = 0, bossLeft = 0, cageLeft = 0, hostageTotal = 0, granaryLeft = 0, woodenLeft = 0;
    int normalInit = 0, bossInit = 0, cageInit = 0, hostageInit = 0, granaryInit = 0, woodenInit = 0;
};
