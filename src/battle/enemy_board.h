#pragma once
// The enemy board: 8 columns x 3 rows of enemy cells above the puzzle board. It loads the
// level's three waves, brings a wave's enemies in one after another, runs the enemies' turn
// after each settled player move, notices a beaten wave and changes to the next one, answers
// touches on enemies (information panels, the shield booster on captives) and keeps the
// counters the level targets read. One lives per battle scene (getInstance).

#include <array>
#include <string>
#include <vector>

#include "battle/battle_links.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/value.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class EnemyGrid;
class EnemyItem;
class EnemyWave;
class SysMap;
class SysSkillInfo;

// What a tick's wave-change attempt did.
enum class WaveChange {
    None,          // not now: the wave is not beaten, or something is still busy
    LevelDecided,  // the level is over; the battle loop stops
    Started,       // the old wave is cleared away and the walk-on is on its way
};

class EnemyBoard : public engine::Layer {
public:
    static constexpr int kWaveCount = 3;
    static constexpr float kDebutStep = 0.15f;     // seconds between two entrances
    static constexpr float kAttackStagger = 0.5f;  // seconds between two attacks of one turn

    // --- Creation and life ---
    static EnemyBoard* create(SysMap* map);  // null without a map; becomes the live board
    static EnemyBoard* getInstance();        // the live board, or null
    EnemyBoard();
    ~EnemyBoard() override;
    bool initWithMap(SysMap* map);
    void loadData();  // creates every enemy of the three waves; once, right after create
    // Hit points of an enemy of this base at this level, truncated: base + base * level^1.7 / 55,
    // for a boss base + base * level^1.8 / 50.
    static int hitPointsFor(int base, int level, bool boss);
    SysMap* getSys() const { return _sys; }
    void setSys(SysMap* map);

    // --- The scene around it (not owned; must outlive the board or be unset) ---
    void setLinks(BoardUnderAttack* board, BattleStage* stage);
    BoardUnderAttack& board() const { return *_boardLink; }
    BattleStage& stage() const { return *_stageLink; }
    engine::Node* battleEffectLayer() const;  // the scene's effect layer, else this board's

    // --- Layers ---
    engine::Node* getGridLayer() const { return _gridLayer; }
    engine::Node* getItemLayer() const { return _itemLayer; }
    engine::Node* getEffectLayer() const { return _effectLayer; }
    EnemyGrid* getGrid(int pos) const;    // null outside 0..23
    EnemyWave* getWave(int index) const;  // null outside 0..2

    // --- Waves ---
    void debut(int wave);     // brings a wave's enemies in
    void loop(float dt);      // the wave check, every tick of the battle loop
    void checkNextWave();     // is the current wave beaten?
    bool canChangeWave();     // beaten, next wave has enemies, the puzzle board is idle
    WaveChange changeWave();  // clears the beaten wave away and starts the walk-on
    void advanceWave();       // the end of the walk-on: the next wave enters

    // --- Enemies' turn ---
    void checkEnemyAttack();               // once per settled player move that cleared cells
    void updateBuffs();                    // one settled clearing move has passed for every enemy
    void damageAllEnemies(int hitPoints);  // one hit on every living enemy (colour sweep)
    // An attack has ended (its skill, or an attack that made none): attacksInFlight - 1, and at
    // 0 the puzzle board looks for its next move.
    void attackEnded();

    // --- Operation lock ---
    void setOpLock(float /*dt*/ = 0.f) { ++opLockCount; }
    void unsetOpLock(float dt = 0.f);  // never below 0
    bool isOpLocked() const { return opLockCount != 0; }

    // --- Touches and panels ---
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    void onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    void loadEnemyInfoPanel(int enemyId);
    void loadBossInfoPanel(EnemyItem* enemy);
    void doPropsShieldEffect(EnemyItem* enemy);  // a 2-turn shield

    // --- Captives ---
    // A captive saved at a world point: the puzzle board plays its rescue (1000 points).
    void playEnemyBeRescued(engine::Point worldPos);
    // Won level: captives and dead enemies leave their cells; world points of the living captives.
    std::vector<engine::Point> takeCaptivesOff();

    // --- Targets ---
    int enemiesLeftForTarget(int targetKind) const;     // the counter behind target kinds 1 2 4 7 9
    int enemiesAtStartForTarget(int targetKind) const;  // that counter when loading finished
    bool isCaptiveLost() const;                         // a wave with captives has lost its last one
    // Names of the bosses of the current level ("data/bossname.json").
    static engine::ValueVector getBossName();

    // --- State ---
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

private:
    void createLayers();
    void createGrids();
    EnemyItem* loadEnemy(int wave, int slot, bool& holdsEnemy);
    void countLoaded(int kind, int wave);
    void listenToTouches(EnemyItem* enemy);
    bool isWaveBeaten() const;
    void addPanel(engine::Node* panel);
    void freeCells(EnemyItem* enemy);

    SysMap* _sys = nullptr;  // retained
    engine::Node* _gridLayer = nullptr;
    engine::Node* _itemLayer = nullptr;
    engine::Node* _effectLayer = nullptr;
    BoardUnderAttack* _boardLink = nullptr;
    BattleStage* _stageLink = nullptr;
};
