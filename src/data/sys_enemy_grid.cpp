/*
 * Unpacks an enemy code into the fields of one wave cell and, when the code names a boss, adds
 * that boss's model, name, hit points and armour from its record.
 */
#include "data/sys_enemy_grid.h"

#include "data/data_file.h"
#include "data/formats/level_binary.h"

namespace {
const char* const kBossFile = "data/bossInfo.json";
}

SysEnemyGrid* SysEnemyGrid::create(unsigned code) {
    return engine::createAutoreleased<SysEnemyGrid>(code);
}

SysBossInfo SysEnemyGrid::getBossInfo(int id) {
    return datafile::findBoss(datareader::readRecords(kBossFile, datafile::parseBossInfo), id);
}

bool SysEnemyGrid::init(unsigned code) {
    const datafile::WaveFields f = datafile::decodeWave(code);
    kind = f.kind;
    skillId = f.skillId;
    size = f.size;
    bossId = f.bossId;
    level = f.level;
    // Code 4097 is 4096 + 1: kind 1 with boss 1, since the boss id starts at bit 12. Codes without
    // a boss skip the file read.
    if (bossId != 0) {
        const SysBossInfo boss = getBossInfo(static_cast<int>(bossId));
        modId = boss.modId;
        nameId = boss.nameId;
        baseHp = boss.baseHp;
        armor = boss.armor;
    }
    return true;
}
