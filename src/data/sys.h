#pragma once
// The catalogue registry Sys: props (boosters) with their gold prices, pieces with their attack,
// enemy kinds with their base hit points, enemy skills, and the five upgradable hero pieces.
// Built once on first use from "data/itemInfo.json", "data/enemyInfo.json" and
// "data/skillInfo.json"; a missing or unparsable file leaves its list empty.

#include <string>
#include <vector>

#include "engine/ref.h"

// Next step of a on a ten-step scale: for b in 2..8 with d = a % 10, a - d + 10 when d >= b,
// else a - d + b (for b = 5: the next multiple of 5 strictly above a); 0 for any other b.
int myCeil(int a, int b);

// One prop (booster), priced in gold.
class SysProps : public engine::Ref {
public:
    static SysProps* create(int id, int price, int bundleCount, int bundlePrice);  // auto-released
    bool init(int id, int price, int bundleCount, int bundlePrice);

    int id = 0;           // prop id 1..6
    int price = 0;        // gold price of one
    int bundleCount = 0;  // props in the bundle offer
    int bundlePrice = 0;  // gold price of the bundle
};

// One piece of "data/itemInfo.json".
class SysItem : public engine::Ref {
public:
    static SysItem* create(int id, int atk);  // auto-released
    bool init(int id, int atk);

    int id = 0;   // piece id
    int atk = 0;  // base attack
};

// One enemy kind of "data/enemyInfo.json": kind k is the k-th record.
class SysEnemyItem : public engine::Ref {
public:
    static SysEnemyItem* create(int baseBlood);  // auto-released
    bool init(int baseBlood);

    int baseBlood = 0;  // base hit points
};

// One enemy skill of "data/skillInfo.json".
class SysSkillInfo : public engine::Ref {
public:
    static SysSkillInfo* create(int id, std::string name, std::string info, int skillpicId, int cd);
    bool init(int id, std::string name, std::string info, int skillpicId, int cd);

    int id = 0;
    std::string name;     // shown in the boss panel
    std::string info;     // one-line description
    int skillpic_id = 0;  // picture "enemyInfo/skill_<n>.png"
    int cd = 0;           // cooldown, in player moves
};

// A hero piece 1..5 with its upgrade level (rank 1..10).
class SysPiece : public engine::Ref {
public:
    // A new piece at rank 1; its base attack is the "atk" of item id in "data/itemInfo.json"
    // (read again for each call; 0 when absent).
    static SysPiece* create(int id);
    static SysPiece* create(int id, int baseAtk);  // the same with the base attack given
    bool init(int id, int baseAtk);

    // Attack of a piece of this base attack at rank (0 for rank <= 0):
    // baseAtk + myCeil(ceil(baseAtk x (rank - 1)^2.8 / 150 + 2 x (rank - 1)), 5) + 4 x (rank - 1).
    static int getHurts(int baseAtk, int rank);

    void upGrade();                // one rank up with its attack and next costs; nothing at rank 10
    void upGradeToRank(int rank);  // upGrade until the rank reaches rank (at most 10)
    int getUpGradedHurts() const;  // attack at the next rank (ranks 1..9), else the current attack

    static constexpr int kMaxRank = 10;

    int id = 0;          // piece id 1..5
    int rank = 1;        // level 1..10
    int hurts = 0;       // attack at the current rank
    int goldCost = 200;  // gold needed for the next upgrade
    int starLevel = 1;   // equals rank
    int expCost = 50;    // experience needed for the next upgrade
    int baseAtk = 0;     // the piece's base attack
};

class Sys : public engine::Ref {
public:
    static Sys* getInstance();      // built on first use
    static void destroyInstance();  // teardown

    // --- Props (boosters) 1..6 ---
    int getMaxPropsId() const { return static_cast<int>(props.size()); }  // 6
    SysProps* getPropsById(int id) const;                                 // null outside 1..6

    // --- Hero pieces 1..5 ---
    int getMaxPieceId() const { return static_cast<int>(pieces.size()); }  // 5
    SysPiece* getPieceById(int id) const;                                  // null outside 1..5

    // --- Lookups in the lists ---
    SysItem* getItemById(int id) const;            // null when no item has this id
    SysEnemyItem* getEnemyItem(int kind) const;    // record of enemy kind (position kind - 1), or null
    SysSkillInfo* getSkillInfoById(int id) const;  // null when no skill has this id

    // --- The lists, in file order (read directly by the board and the battle) ---
    std::vector<engine::RefPtr<SysEnemyItem>> enemyItems;
    std::vector<engine::RefPtr<SysItem>> items;
    std::vector<engine::RefPtr<SysSkillInfo>> skillInfos;
    std::vector<engine::RefPtr<SysProps>> props;
    std::vector<engine::RefPtr<SysPiece>> pieces;

private:
    Sys();
    ~Sys() override = default;

    void createProps();
    void readEnemyItems();
    void readItems();
    void readSkillInfos();
    void createPieces();
};
