#pragma once
// The enemy board: 8 columns x 3 rows of enemy cells above the puzzle board. It loads the
// level's three waves, brings a wave's enemies in one after another, runs the enemies' turn
// after each settled player move, notices a beaten wave and changes to the next one, answers
// touches on enemies (information panels, the shield booster on captives) and keeps the
// counters the level targets read. It is the enemy half of the puzzle board's host
// (BoardEnemies): the board asks it directly, and it strikes the board through BoardUnderAttack.
// One lives per battle scene (getInstance).

#include <array>
#include <string>
#include <vector>

#include "battle/battle_links.h"
#include "battle/enemy_board_state.h"
#include "board/board_host.h"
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

// The state is the enemy board's private base: its own code names the fields directly, and
// everyone else reads them through state().
class EnemyBoard final : public engine::Layer, public BoardEnemies, private EnemyBoardState {
public:
    using EnemyBoardState::kWaveCount;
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
    const EnemyBoardState& state() const { return *this; }  // read-only: the display, tools and tests
    void setSys(SysMap* map);

    // --- The scene around it (not owned; must outlive the board or be unset) ---
    void setLinks(BoardUnderAttack* board, BattleStage* stage);  // null: the idle stand-in
    BoardUnderAttack& board() const { return *_boardLink; }
    BattleStage& stage() const { return *_stageLink; }
    engine::Node* battleEffectLayer() const;  // the scene's effect layer, else this board's

    // --- Layers ---
    engine::Node* getGridLayer() const { return _gridLayer; }
    engine::Node* getItemLayer() const { return _itemLayer; }
    engine::Node* getEffectLayer() const override { return _effectLayer; }
    EnemyGrid* getGrid(int pos) const;    // null outside 0..23
    EnemyWave* getWave(int index) const;  // null outside 0..2

    // --- Waves ---
    void debut(int wave);     // brings a wave's enemies in
    void loop(float dt);      // the wave check, every tick of the battle loop
    void checkNextWave();     // is the current wave beaten?
    bool canChangeWave();     // beaten, next wave has enemies, the puzzle board is idle
    WaveChange changeWave();  // clears the beaten wave away and starts the walk-on
    void advanceWave() override;  // the end of the walk-on: the next wave enters

    // --- Enemies' turn ---
    bool isEnemyBoardBusy() const override { return enemyTurnPending; }  // the enemies' turn is pending
    void markEnemyBoardBusy() override { enemyTurnPending = true; }       // the puzzle board settled
    void armEnemyTurn() override { enemyTurnDone = false; }  // the turn cleared cells: enemies may strike
    void releaseEnemyBoardLocks() override;   // watchdog: the op lock and the busy mark go
    // The enemies' turn is over once none of their attacks is on its way and no lock is held.
    void endTurnOnceAttacksLanded();
    void checkEnemyAttack();                  // once per settled player move that cleared cells
    void updateBuffs() override;              // one settled clearing move has passed for every enemy
    void damageAllEnemies(int hitPoints) override;  // one hit on every living enemy (colour sweep)
    void fire(const BoardShot& shot) override;      // the projectile of a cleared piece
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
    std::vector<engine::Point> takeCaptivesOff() override;

    // --- Targets ---
    int enemiesLeftForTarget(int targetKind) const override;     // the counter behind target kinds 1 2 4 7 9
    // That counter when loading finished; for kind 3 the captives loaded.
    int enemiesAtStartForTarget(int targetKind) const override;
    bool isCaptiveLost() const override;                         // a wave with captives has lost its last one
    // Names of the bosses of the current level ("data/bossname.json").
    static engine::ValueVector getBossName();

private:
    // The enemies are part of the board: they keep its counters and its turn as they fall and strike.
    friend class EnemyItem;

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
