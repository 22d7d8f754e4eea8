#pragma once
// The enemies' skills against the puzzle board. 42 skill ids are served by 22 classes in six
// families: heavy strikes and piercing palms (metal blocks), grass soldiers (flame blocks),
// poison water, freeze / petrify / chains (ice, crates, chain layers of rank r) and the curse
// (a countdown piece). Strikes aim at the puzzle column c below the attacking enemy (its PosX).
//
// A skill object holds the puzzle board's op lock from creation until it ends; its end lowers
// the enemy board's attacksInFlight. Each strike holds its own op lock from its start until its
// hit (or the end of its effect), except where a class says none, and carries its own cells and
// value, so a skill may end before its strikes land.

#include <functional>
#include <vector>

#include "battle/enemy_item.h"
#include "engine/node.h"

enum class Sound : int;  // foundation/sound_mgr.h

class Skill : public engine::Node {
public:
    Skill();
    ~Skill() override;

    // --- Virtual operations, in this order ---
    virtual void attack() = 0;  // chooses the targets and starts the strikes
    virtual int getCooldown() const { return _cooldown; }
    virtual void setCooldown(int turns) { _cooldown = turns; }
    virtual int getRank() const { return _rank; }
    virtual void setRank(int rank) { _rank = rank; }
    virtual EnemyItem* getItem() const { return _item; }
    virtual void setItem(EnemyItem* item) { _item = item; }  // the attacking enemy (not retained)

    // The skill has done its part: its lock and the enemy board's attacksInFlight go back (at 0
    // the puzzle board looks for its next move) and the enemy lets it go. The object lives on
    // until the end of the frame. Destroying a skill that has not ended ends it.
    void finish();
    bool hasEnded() const { return _ended; }

protected:
    int column() const;                   // the attacking enemy's column
    engine::Point enemyPosition() const;  // the enemy's world position

private:
    void settle();

    int _cooldown = 0;
    int _rank = 0;
    EnemyItem* _item = nullptr;
    bool _ended = false;
    bool _holdsLock = false;
};

// --- Families ---------------------------------------------------------------------------------------

// Heavy strike on cells of column c, rows in order: the cell or a neighbour in its row turns
// into a metal block.
class HeavyStrikeSkill : public Skill {
public:
    void attack() override;
    void attackLine(int cell, std::vector<int> candidates, bool endsSkill);

protected:
    std::vector<int> _rows;
    bool _endsWithStrike = false;  // Skill_1: the skill ends with its strike's effect
};

// Piercing palm down columns c + offset: cells of each turn into metal blocks on arrival.
class PiercingPalmSkill : public Skill {
public:
    void attack() override;
    void attackLine(float x, std::vector<int> cells);

protected:
    std::vector<int> _columnOffsets;
    std::vector<float> _xOffsets;
    int _cellsPerColumn = 1;
};

// Grass soldiers in columns c + offset: cells turn into flame blocks.
class GrassSoldierSkill : public Skill {
public:
    void attack() override;
    void attackLine(int cell);

protected:
    std::vector<int> _columnOffsets;
    int _firstRow = 0;
    int _cellsPerColumn = 1;
    bool _soundPerColumn = true;
};

// Poison water on cells of column c.
class PoisonWaterSkill : public Skill {
public:
    void attack() override;
    void attackLine(int cell, bool strikeLock);

protected:
    void attackDone();  // one of its effects has ended
    int _cells = 1;
    int _effectsLeft = 0;
};

// Freeze, petrify or chains on one random cell X of column c and a footprint around it.
class RankedSkill : public Skill {
public:
    enum class Footprint { Single, Cross, Square, Diagonals, DoubleDiagonals };

    void attack() override;
    void attackLine(int cell);
    static void attackDone(const std::vector<int>& cells, int type, int rank);  // the occupied ones are hit
    static std::vector<int> footprintCells(int cell, Footprint footprint);      // X first, on the board
    void configure(const char* effect, int type, int frame, Sound sound, Footprint footprint);

protected:
    const char* _effect = "";
    int _hitType = 0;   // 3 ice, 8 crate, 4 chain
    int _hitFrame = 0;  // event frame on "Sprite_1"
    Sound _sound{};
    Footprint _footprint = Footprint::Single;
};

// --- The classes ------------------------------------------------------------------------------------

class Skill_1 : public HeavyStrikeSkill {
public:
    static Skill_1* create();
};
class Skill_2 : public HeavyStrikeSkill {
public:
    static Skill_2* create();
};
class Skill_3 : public HeavyStrikeSkill {
public:
    static Skill_3* create();
};
class Skill_4 : public PiercingPalmSkill {
public:
    static Skill_4* create();
};
class Skill_5 : public PiercingPalmSkill {
public:
    static Skill_5* create();
};
class Skill_6 : public PiercingPalmSkill {
public:
    static Skill_6* create();
};
class Skill_7 : public GrassSoldierSkill {
public:
    static Skill_7* create();
};
class Skill_8 : public GrassSoldierSkill {
public:
    static Skill_8* create();
};
class Skill_9 : public GrassSoldierSkill {
public:
    static Skill_9* create();
};
class Skill_10 : public PoisonWaterSkill {
public:
    static Skill_10* create();
};
class Skill_11 : public PoisonWaterSkill {
public:
    static Skill_11* create();
};
class Skill_12 : public PoisonWaterSkill {
public:
    static Skill_12* create();
};
class Skill_13 : public RankedSkill {  // freeze X
public:
    static Skill_13* create();
};
class Skill_14 : public RankedSkill {  // freeze X and its four neighbours
public:
    static Skill_14* create();
};
class Skill_15 : public RankedSkill {  // freeze X and its eight neighbours
public:
    static Skill_15* create();
};
class Skill_16 : public RankedSkill {  // petrify X
public:
    static Skill_16* create();
};
class Skill_17 : public RankedSkill {
public:
    static Skill_17* create();
};
class Skill_18 : public RankedSkill {
public:
    static Skill_18* create();
};
class Skill_19 : public RankedSkill {  // chains on X
public:
    static Skill_19* create();
};
class Skill_20 : public RankedSkill {  // chains on X and its four diagonal neighbours
public:
    static Skill_20* create();
};
class Skill_21 : public RankedSkill {  // ... and the four cells two diagonal steps away
public:
    static Skill_21* create();
};

// Curse: one eligible piece anywhere becomes a countdown piece (rank 6, 9 or 12).
class Skill_22 : public Skill {
public:
    static Skill_22* create();
    void attack() override;
};

class SkillFactory {
public:
    // The skill of an id 1..42 with its rank and the catalogue's cooldown; null for other ids.
    static Skill* createSkill(EnemySkill id);
};
