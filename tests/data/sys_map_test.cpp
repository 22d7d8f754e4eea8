// Level records: which file a level reads, how the 286 integers land in SysMap, the decoders of
// cell, fence and enemy codes, and what happens to files that are missing, short or long.

#include <gtest/gtest.h>

#include "data/sys_enemy_grid.h"
#include "data/sys_map.h"
#include "data_test_support.h"
#include "support/log_capture.h"

namespace {

using datafile::LevelWords;

class SysMapTest : public datatest::TempDataTest {
protected:
    // A level file at `path` whose avatar id is `marker`, so a test can tell files apart.
    void writeLevel(const std::string& path, int marker) {
        LevelWords words{};
        words[datafile::kAvatarIndex] = marker;
        writeBytes(path, datafile::bytesFromWords(words));
    }
};

TEST_F(SysMapTest, LevelIdsNameTheirFiles) {
    EXPECT_EQ(SysMap::getLevelFilePath(1), "data/map_1-1.dat");
    EXPECT_EQ(SysMap::getLevelFilePath(14), "data/map_2-4.dat");
    EXPECT_EQ(SysMap::getLevelFilePath(52), "data/map_4-15.dat");
    writeLevel("data/map_1-1.dat", 101);
    writeLevel("data/map_2-4.dat", 114);
    writeLevel("data/map_4-15.dat", 152);
    for (const auto& [level, marker] : {std::pair{1, 101}, {14, 114}, {52, 152}}) {
        SysMap* map = SysMap::create(7, level);
        ASSERT_NE(map, nullptr) << level;
        EXPECT_EQ(map->avatarId, marker);
        EXPECT_EQ(map->levelId, level);
        EXPECT_EQ(map->sourceChapter, 7);
    }
}

TEST_F(SysMapTest, EveryIntegerLandsInItsField) {
    // Each integer holds its own index plus 1000, so a field read from the wrong place shows.
    LevelWords words{};
    for (int i = 0; i < datafile::kLevelWordCount; ++i) words[i] = 1000 + i;
    SysMap* map = SysMap::createWithData(1, 3, datafile::bytesFromWords(words), "fields");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->headerValue, 1000);
    EXPECT_EQ(map->avatarId, 1001);
    EXPECT_EQ(map->targetKinds, (std::array<int, 3>{1002, 1003, 1004}));
    EXPECT_EQ(map->targetValues, (std::array<int, 3>{1005, 1006, 1007}));
    EXPECT_EQ(map->targetValuesCopy, map->targetValues);
    EXPECT_EQ(map->limitKind, 1008);
    EXPECT_EQ(map->limitValue, 1009);
    EXPECT_EQ(map->spareValue, 1010);
    EXPECT_EQ(map->itemWeights, (std::array<int, 5>{1011, 1012, 1013, 1014, 1015}));
    EXPECT_EQ(map->starScores, (std::array<int, 3>{1016, 1017, 1018}));
    EXPECT_EQ(map->buffWeights, (std::array<int, 3>{1019, 1020, 1021}));
    EXPECT_EQ(map->cellCodes.front(), 1022);
    EXPECT_EQ(map->cellCodes.back(), 1085);
    EXPECT_EQ(map->topFenceCodes.front(), 1086);
    EXPECT_EQ(map->topFenceCodes.back(), 1149);
    EXPECT_EQ(map->leftFenceCodes.front(), 1150);
    EXPECT_EQ(map->leftFenceCodes.back(), 1213);
    EXPECT_EQ(map->waveCodes.front(), 1214);
    EXPECT_EQ(map->waveCodes[24], 1238);  // first cell of wave 2
    EXPECT_EQ(map->waveCodes.back(), 1285);
    EXPECT_EQ(map->realItemIds, (std::array<int, 5>{1, 2, 3, 4, 5}));
}

TEST_F(SysMapTest, IntegersAreLittleEndianAndSigned) {
    std::vector<uint8_t> bytes(datafile::kLevelByteSize, 0);
    const uint8_t header[] = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF};  // 0x12345678, -2
    std::copy(std::begin(header), std::end(header), bytes.begin());
    SysMap* map = SysMap::createWithData(1, 1, bytes, "endian");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->headerValue, 0x12345678);
    EXPECT_EQ(map->avatarId, -2);
}

TEST_F(SysMapTest, TargetValuesAndSpawnBuffsAreSplit) {
    LevelWords words{};
    words[datafile::kTargetValuesIndex + 0] = 3 * 10000 + 12;
    words[datafile::kTargetValuesIndex + 1] = 9000;
    words[datafile::kTargetValuesIndex + 2] = 10000;  // not above 10000: no piece
    words[datafile::kBuffWeightsIndex + 0] = 1005;
    words[datafile::kBuffWeightsIndex + 1] = 2010;
    words[datafile::kBuffWeightsIndex + 2] = 13999;
    SysMap* map = SysMap::createWithData(1, 1, datafile::bytesFromWords(words), "targets");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->targetItemIds, (std::array<int, 3>{3, 0, 0}));
    EXPECT_EQ(map->targetItemCounts, (std::array<int, 3>{12, 0, 0}));
    EXPECT_EQ(map->buffIds, (std::array<int, 3>{1, 2, 13}));
    EXPECT_EQ(map->buffWeightsPerMille, (std::array<int, 3>{5, 10, 999}));
}

TEST_F(SysMapTest, RealItemIdMapsColourSlots) {
    SysMap* map = SysMap::createWithData(1, 1, std::vector<uint8_t>(datafile::kLevelByteSize), "ids");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getRealItemId(-1), 0);
    EXPECT_EQ(map->getRealItemId(0), 0);
    EXPECT_EQ(map->getRealItemId(1), 1);
    EXPECT_EQ(map->getRealItemId(5), 5);
    EXPECT_EQ(map->getRealItemId(6), 6);
    EXPECT_EQ(map->getRealItemId(11), 11);
}

// --- Files that cannot be used ---

struct BadSize {
    const char* name;
    std::size_t size;
    const char* logged;  // fragment of the one log line
};

class SysMapBadFileTest : public SysMapTest, public ::testing::WithParamInterface<BadSize> {};

TEST_P(SysMapBadFileTest, IsRefusedWithOneLogLine) {
    const BadSize& bad = GetParam();
    writeBytes("data/map_1-3.dat", std::vector<uint8_t>(bad.size, 0x11));
    testsupport::LogCapture log;
    EXPECT_EQ(SysMap::create(1, 3), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("data/map_1-3.dat")) << log.lines()[0];
    EXPECT_TRUE(log.contains(bad.logged)) << log.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(ShortFiles, SysMapBadFileTest,
                         ::testing::Values(BadSize{"empty", 0, "0 bytes"},
                                           BadSize{"oneInteger", 4, "4 bytes"},
                                           BadSize{"oneByteShort", 1143, "1143 bytes"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SysMapTest, MissingFileIsRefusedWithOneLogLine) {
    testsupport::LogCapture log;
    EXPECT_EQ(SysMap::create(1, 5), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("data/map_1-5.dat"));
    EXPECT_TRUE(log.contains("0 bytes"));
}

TEST_F(SysMapTest, LongerFileReadsTheFirst286Integers) {
    LevelWords words{};
    words[datafile::kAvatarIndex] = 8;
    words[datafile::kWaveCodesIndex + 71] = 77;
    auto bytes = datafile::bytesFromWords(words);
    bytes.resize(1200, 0xFF);
    writeBytes("data/map_1-2.dat", bytes);
    testsupport::LogCapture log;
    SysMap* map = SysMap::create(1, 2);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->avatarId, 8);
    EXPECT_EQ(map->waveCodes.back(), 77);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("1200 bytes"));
}

TEST_F(SysMapTest, ExactFileLogsNothing) {
    writeLevel("data/map_1-1.dat", 1);
    testsupport::LogCapture log;
    EXPECT_NE(SysMap::create(1, 1), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

// --- Cell codes ---

struct CellCase {
    uint32_t code;
    unsigned block, chain, fog, ice, counter, item, buff;
};

// Bits 0-1 block, 2-3 chain, 4-6 fog, 7-8 ice, 9-11 counter, 12-15 piece, 16-19 power.
const CellCase kCells[] = {
    {0x00000000, 0, 0, 0, 0, 0, 0, 0},    // open cell, random piece
    {0x00000001, 1, 0, 0, 0, 0, 0, 0},    // road block
    {0x00000003, 3, 0, 0, 0, 0, 0, 0},    // river with a ferry
    {0x0000000C, 0, 3, 0, 0, 0, 0, 0},    // three chains
    {0x00000070, 0, 0, 7, 0, 0, 0, 0},    // seven fog layers
    {0x00000180, 0, 0, 0, 3, 0, 0, 0},    // three ice layers
    {0x00000600, 0, 0, 0, 0, 3, 0, 0},    // wooden crate of three layers
    {0x0000F000, 0, 0, 0, 0, 0, 15, 0},   // left empty at the start
    {0x00093000, 0, 0, 0, 0, 0, 3, 9},    // piece 3 with a countdown power
    {0x000D9000, 0, 0, 0, 0, 0, 9, 13},   // granary with power 13
    {0x00052A96, 2, 1, 1, 1, 5, 2, 5},    // a bit of everything
    {0xFFF00000, 0, 0, 0, 0, 0, 0, 0},    // unused high bits are ignored
    {0xFFFFFFFF, 3, 3, 7, 3, 7, 15, 15},  // every field at its maximum
};

TEST_F(SysMapTest, CellCodesDecodeIntoEveryField) {
    for (const CellCase& c : kCells) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        SysMapGrid* grid = SysMapGrid::create(c.code);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->blockKind, c.block);
        EXPECT_EQ(grid->chainCount, c.chain);
        EXPECT_EQ(grid->fogCount, c.fog);
        EXPECT_EQ(grid->iceCount, c.ice);
        EXPECT_EQ(grid->counterValue, c.counter);
        EXPECT_EQ(grid->itemId, c.item);
        EXPECT_EQ(grid->itemBuff, c.buff);
    }
}

TEST_F(SysMapTest, FenceStrengthIsTheLowThreeBits) {
    const std::pair<uint32_t, unsigned> fences[] = {{0, 0}, {1, 1}, {3, 3},  {5, 5},
                                                    {7, 7}, {8, 0}, {15, 7}, {0xFFFFFFF9u, 1}};
    for (const auto& [code, strength] : fences) {
        SysMapGridFence* fence = SysMapGridFence::create(code);
        ASSERT_NE(fence, nullptr);
        EXPECT_EQ(fence->strength, strength) << code;
    }
}

// --- Enemy codes ---

struct WaveCase {
    uint32_t code;
    unsigned kind, skill, size, boss, level;
};

// Bits 0-3 kind, 4-9 skill, 10-11 size, 12-17 boss, 18-23 level.
const WaveCase kWaves[] = {
    {0x00000000, 0, 0, 0, 0, 0},   // empty cell
    {0x0000000F, 15, 0, 0, 0, 0},  // the other empty kind
    {0x00000401, 1, 0, 1, 0, 0},   // a plain 1 x 1 enemy
    {0x000C0442, 2, 4, 1, 0, 3},   // kind 2, skill 4, level 3
    {0x00000FF7, 7, 63, 3, 0, 0},  // hostage with the widest skill and size fields
    {0x00FC0003, 3, 0, 0, 0, 63},  // highest level
    {0xFF000005, 5, 0, 0, 0, 0},   // unused high bits are ignored
};

TEST_F(SysMapTest, WaveCodesDecodeIntoEveryField) {
    for (const WaveCase& c : kWaves) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        SysEnemyGrid* grid = SysEnemyGrid::create(c.code);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->kind, c.kind);
        EXPECT_EQ(grid->skillId, c.skill);
        EXPECT_EQ(grid->size, c.size);
        EXPECT_EQ(grid->bossId, c.boss);
        EXPECT_EQ(grid->level, c.level);
        EXPECT_EQ(grid->baseHp, 0);  // no boss id, no boss record
    }
}

TEST_F(SysMapTest, BossCodeFillsTheBossRecord) {
    dir.write("data/bossInfo.json", R"([
        {"id": 3, "ModId": 1, "nameId": 1, "base_hp": 1, "Armor": 1},
        {"id": 4, "ModId": 9, "nameId": 9, "base_hp": 9, "Armor": 9},
        {"id": 3, "headName": "head_3", "ModId": 7, "nameId": 8, "figureId": 6, "base_hp": 1500, "Armor": 3}
    ])");
    // Kind 11, skill 42, size 2, boss 3, level 17.
    const uint32_t code = 11u | 42u << 4 | 2u << 10 | 3u << 12 | 17u << 18;
    SysEnemyGrid* boss = SysEnemyGrid::create(code);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->kind, 11u);
    EXPECT_EQ(boss->skillId, 42u);
    EXPECT_EQ(boss->size, 2u);
    EXPECT_EQ(boss->bossId, 3u);
    EXPECT_EQ(boss->level, 17u);
    // The last of the two records with id 3 wins.
    EXPECT_EQ(boss->modId, 7);
    EXPECT_EQ(boss->nameId, 8);
    EXPECT_EQ(boss->baseHp, 1500);
    EXPECT_EQ(boss->armor, 3);
    const SysBossInfo info = SysEnemyGrid::getBossInfo(3);
    EXPECT_EQ(info.headName, "head_3");
    EXPECT_EQ(info.figureId, 6);
}

TEST_F(SysMapTest, UnknownBossGivesTheDefaults) {
    dir.write("data/bossInfo.json", R"([{"id": 1, "ModId": 2, "base_hp": 900}])");
    const SysBossInfo info = SysEnemyGrid::getBossInfo(5);
    EXPECT_EQ(info.id, 0);
    EXPECT_EQ(info.headName, "headName init");
    EXPECT_EQ(info.modId, 0);
    EXPECT_EQ(info.nameId, 0);
    EXPECT_EQ(info.figureId, 0);
    EXPECT_EQ(info.baseHp, 0);
    EXPECT_EQ(info.armor, 0);
}

}  // namespace
