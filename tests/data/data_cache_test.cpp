// Data files are read once while the engine's file lookups stand, and read again once they are
// forgotten (other search paths, a file written through FileUtils, purgeCachedEntries): a table
// changed behind FileUtils' back keeps its first reading until then.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/sys_level_info.h"
#include "data/sys_map.h"
#include "data_test_support.h"
#include "engine/file_utils.h"

namespace {

std::string rewardTable(int gold) {
    return R"([{"gold": 1, "exp": 1}, {"gold": 2, "exp": 2}, {"gold": )" + std::to_string(gold) +
           R"(, "exp": 50}])";
}

std::string levelWithAvatar(int avatar) {
    datafile::LevelWords words{};
    words[datafile::kAvatarIndex] = avatar;
    const std::vector<uint8_t> bytes = datafile::bytesFromWords(words);
    return std::string(bytes.begin(), bytes.end());
}

struct CachedFileCase {
    const char* name;
    const char* path;
    std::function<std::string(int)> text;  // the file's text carrying a marker
    std::function<int()> marker;            // what the game reads of it now
};

void PrintTo(const CachedFileCase& c, std::ostream* os) {
    *os << c.name;
}

class DataCacheTest : public datatest::TempDataTest, public ::testing::WithParamInterface<CachedFileCase> {};

TEST_P(DataCacheTest, AFileIsReadOnceUntilFileUtilsForgetsItsLookups) {
    const CachedFileCase& c = GetParam();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    dir.write(c.path, c.text(100));
    EXPECT_EQ(c.marker(), 100);

    dir.write(c.path, c.text(200));  // behind FileUtils' back
    EXPECT_EQ(c.marker(), 100) << "read once: the first reading stands";

    files.purgeCachedEntries();
    EXPECT_EQ(c.marker(), 200);

    ASSERT_TRUE(files.writeStringToFile(c.text(300), dir.file(c.path)));
    EXPECT_EQ(c.marker(), 300) << "a file written through FileUtils is read again";

    files.setSearchPaths({"elsewhere/"});  // nothing there: the root's file is found again
    dir.write(c.path, c.text(400));
    EXPECT_EQ(c.marker(), 400) << "other search paths may find other bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataCacheTest,
    ::testing::Values(CachedFileCase{"rewards", "data/checkpointInfo.json", rewardTable,
                                     [] { return SysLevelInfo::getGoldAward(1); }},
                      CachedFileCase{"level", "data/map_1-3.dat", levelWithAvatar,
                                     [] {
                                         const SysMap* map = SysMap::create(1, 3);
                                         return map ? map->avatarId : -1;
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
