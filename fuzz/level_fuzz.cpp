// Fuzzes the game's level reader: any bytes as a level file image, then every packed code of
// an accepted level through its decoder. Nothing may crash or leak, whatever the file holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/sys_enemy_grid.h"
#include "data/sys_map.h"
#include "engine/log.h"
#include "engine/ref.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Rejected files log, and boss lookups of enemy codes find no boss file here and fall back
    // to the defaults (each logging a line); keep the run quiet.
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    if (SysMap* map = SysMap::createWithData(1, 1, bytes, "fuzz input")) {
        for (int code : map->cellCodes) SysMapGrid::create(static_cast<unsigned>(code));
        for (int code : map->topFenceCodes) SysMapGridFence::create(static_cast<unsigned>(code));
        for (int code : map->leftFenceCodes) SysMapGridFence::create(static_cast<unsigned>(code));
        for (int code : map->waveCodes) SysEnemyGrid::create(static_cast<unsigned>(code));
        for (int i = -1; i <= 12; ++i) map->getRealItemId(i);
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
