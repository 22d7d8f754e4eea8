#pragma once
// An enemy on the enemy board: hit points, an armour class that decides what each piece colour
// does to it, an optional skill with a cooldown counted in settled player moves, the shield
// buff, and a death in two stages that updates the level's counters and pays its rewards.
// Ordinary enemies (ids 1..5) and bosses (11) strike the puzzle board; captives (6, 7), cages
// (8), granaries (9) and wooden obstacles (10) are passive.

#include <array>
#include <memory>
#include <string>

#include "engine/action_timeline.h"
#include "engine/node.h"
#include "engine/ref.h"

class EnemyGrid;
class Skill;

// Cells an enemy covers: 1 (1 x 1), 4 (2 x 2) or 9 (3 x 3).
enum EnemyST : int {
    ENEMY_ST_1 = 1,
    ENEMY_ST_4 = 4,
    ENEMY_ST_9 = 9,
};

// A skill id of the skill catalogue, 0 = none.
using EnemySkill = int;

// The enemy's timed buff; the only one is "shield".
struct _EnemyBuff {
    std::string name;
    int turns = 0;  // settled clearing moves left
};

class EnemyItem : public engine::Node {
public:
    static constexpr int kImmune = -99999;  // getRealAtk: the hit does not land at all

    // --- Creation (autoreleased; ItemFactory picks the class by id) ---
    static EnemyItem* create(int id);
    static EnemyItem* create(int id, int modelId);
    EnemyItem();
    ~EnemyItem() override;
    virtual bool initItem(int id, int modelId);  // picture and timeline; id 0: an empty placeholder

    // --- Properties (virtual, in this order) ---
    virtual int getHP() const { return _hp; }
    virtual void setHP(int hp);  // the first value is also the maximum and builds the bar (id >= 1)
    virtual int getEnemyId() const { return _enemyId; }
    virtual void setEnemyId(int id) { _enemyId = id; }
    virtual EnemyGrid* getEnemyGrid() const { return _grid; }  // anchor cell (top left of its block)
    virtual void setEnemyGrid(EnemyGrid* grid) { _grid = grid; }
    virtual EnemyST getEnemyST() const { return _st; }
    virtual void setEnemyST(EnemyST st) { _st = st; }
    virtual EnemySkill getSkill() const { return _skill; }
    virtual void setSkill(EnemySkill skill) { _skill = skill; }
    virtual bool getAlive() const { return _alive; }
    virtual void setAlive(bool alive) { _alive = alive; }
    virtual int getPosX() const { return _posX; }  // column of the anchor cell
    virtual void setPosX(int x) { _posX = x; }
    virtual int getPosY() const { return _posY; }  // row of the anchor cell
    virtual void setPosY(int y) { _posY = y; }
    virtual int getSkillCDTime() const { return _skillCdTime; }  // settled moves until the skill fires
    virtual void setSkillCDTime(int turns) { _skillCdTime = turns; }
    virtual const _EnemyBuff* getBuff() const { return _buff.get(); }  // null: none
    virtual void setBuff(const _EnemyBuff& buff);                      // replaces any buff; shows the shield
    // The enemy an attack of this colour aimed at this enemy hits (this one, or null).
    virtual EnemyItem* find(int kind);
    virtual bool checkAttack();  // one turn of the cooldown; true: attack now

    // --- Looks ---
    void setItemSprite(EnemyST st);  // boss picture scale for its size: 0.35, 0.7, 1.0
    void fitPictureToCells();        // any enemy's figure to the cells it covers
    void showSkillCountdown();       // the badge of moves until the skill fires (none without one)
    void setBossName();              // the boss's name plate

    // --- Damage ---
    // Damage of a raw attack of a piece colour 1..5 after the armour table (truncated); kImmune
    // when it does not land; a negative value heals.
    int getRealAtk(int attack, int kind) const;
    static int realAtkFor(int armourClass, int attack, int kind);
    void blow(int attack, int kind);  // getRealAtk, then one hit unless immune
    void subHp(int value, int hits);  // hits of value, 0.3 s apart, the first at once
    void _subhp(int value);           // one hit now (negative heals)

    // --- Death ---
    void clear(int state);  // dies at once: cells freed, counters, not alive; the rest in 0.2 s
    void onClearDone();     // the end of its death: rewards, wave check flag, node removed

    // --- Buffs ---
    void updateBuffs();  // one settled clearing move has passed

    // --- Attack cycle ---
    void checkAttackTip();                     // bosses: the warning during the turn before the attack
    void attacking();                          // starts the attack after attackDelay
    void releaseDelaySkill();                  // the skill banner, then playAttackEffect
    void playAttackEffect();                   // the attack clip, then the skill
    void skillEnded(Skill* skill);             // a skill of this enemy has ended: drop it
    static int getTypeBySkill(EnemySkill id);  // banner kind 11..18 of a skill id; 0 above 42

    // --- Fields ---
    int maxHp = 0;
    int armourClass = 2;  // 1..4
    bool isBoss = false;
    int bossModelId = 0;
    int bossNameId = 0;
    bool passive = false;         // never attacks, no drop on entry, enters last
    bool skipsWaveCheck = false;  // does not hold up the end of a wave
    bool isHostage = false;
    float attackDelay = 0.f;  // seconds, set by the enemies' turn
    int cellIndex = -1;       // the cell its wave gives it, once the wave has entered
    std::array<int, 9> coveredCells{-1, -1, -1, -1, -1, -1, -1, -1, -1};  // anchor first
    engine::Node* picture = nullptr;                                      // child "enemyItemSprite"
    engine::ActionTimeline* timeline = nullptr;  // the picture's timeline, when it has a layout
    engine::RefPtr<Skill> skill;                 // the skill of the attack under way

protected:
    int sizeStep() const;  // 1, 2, 3 for 1 x 1, 2 x 2, 3 x 3
    void buildHpBar();
    void showHitPoints();  // the bar's fill and its number
    void showFloatingNumber(int value);
    void showFire();
    void checkSingleTargetBox();
    void checkManyTargetsBox();
    void countDeath();
    void playHostageDeath();
    void wobble();
    void endAttackWithoutSkill();

    int _hp = 0;
    bool _hpSet = false;
    int _enemyId = 0;
    EnemyGrid* _grid = nullptr;
    EnemyST _st = ENEMY_ST_1;
    EnemySkill _skill = 0;
    bool _alive = true;
    int _posX = 0, _posY = 0;
    int _skillCdTime = 0;
    std::unique_ptr<_EnemyBuff> _buff;
};

// Captive (ids 6 and 7): must survive; a heal never exceeds its maximum.
class EnemyItem_7 : public EnemyItem {
public:
    EnemyItem_7();
};

// Cage (8): breaking it frees a captive.
class EnemyItem_8 : public EnemyItem {
public:
    EnemyItem_8();
};

// Granary (9): pays gold when destroyed.
class EnemyItem_9 : public EnemyItem {
public:
    EnemyItem_9();
    ~EnemyItem_9() override;
};

// Wooden obstacle (10): attacks of colours 3 and 5 pass over it.
class EnemyItem_10 : public EnemyItem {
public:
    EnemyItem_10();
    EnemyItem* find(int kind) override;
};

// Boss (11): name plate, attack warning, its own landing dust.
class EnemyItem_11 : public EnemyItem {
public:
    EnemyItem_11();
};

// The enemy class for an id (0..11; any other id makes an empty placeholder), initialised:
// the same as ItemFactory::createEnemyItem, which the enemy board uses.
EnemyItem* createEnemyItem(int id, int modelId);
