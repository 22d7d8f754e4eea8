#pragma once
// One enemy-board cell of a wave, decoded from its enemy code, and the boss records.

#include "data/formats/catalogue_json.h"
#include "engine/ref.h"

// A boss record of "data/bossInfo.json"; the defaults (id 0, "headName init", zeros) when absent.
using SysBossInfo = datafile::BossRecord;

class SysEnemyGrid : public engine::Ref {
public:
    // Decodes an enemy code (auto-released). A code naming a boss fills the boss fields from
    // its boss record, reading "data/bossInfo.json" again for each such code.
    static SysEnemyGrid* create(unsigned code);
    // The boss record with this id (the last one when several match), read from
    // "data/bossInfo.json" on every call; the defaults when the file or the record is missing.
    static SysBossInfo getBossInfo(int id);

    bool init(unsigned code);

    // --- Decoded from the code ---
    unsigned kind = 0;     // enemy kind 1..11; 0 and 15 = empty cell (the enemy board maps 5 to 1, 6 to 7)
    unsigned skillId = 0;  // enemy skill, 0 none
    unsigned size = 0;     // the enemy covers size x size cells (its EnemyST is size x size)
    unsigned bossId = 0;   // boss record, 0 none
    unsigned level = 0;    // enemy level in the hit-point formula

    // --- From the boss record (0 without a boss id) ---
    int modId = 0;   // boss model number ("ModId")
    int nameId = 0;  // boss name picture number ("nameId")
    int baseHp = 0;  // boss base hit points ("base_hp")
    int armor = 0;   // boss armour class ("Armor")
};
