// The shipped content: every level text compiles, passes the checks, survives a round trip and
// matches the level file the build wrote; the catalogues and text lists hold what the game
// reads from them.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "foundation/global.h"
#include "data/sys.h"
#include "data/sys_level_info.h"
#include "data/sys_map.h"
#include "data_test_support.h"
#include "data/formats/catalogue_json.h"
#include "leveltool/level_check.h"
#include "leveltool/level_text.h"

namespace {

struct ShippedLevel {
    std::string name;  // "C-P"
    std::string text;
};

// Lists whatever .txt files are in the directory, in no specified order, and reads them again on
// each call. A level without a text is simply not listed; ChapterOneIsComplete is the test that
// demands particular levels.
std::vector<ShippedLevel> shippedLevels() {
    std::vector<ShippedLevel> levels;
    for (const auto& entry : std::filesystem::directory_iterator(PELLMOOR_LEVEL_TEXTS)) {
        if (entry.path().extension() != ".txt") continue;
        levels.push_back({entry.path().stem().string(),
                          engine::FileUtils::getInstance().getStringFromFile(entry.path().string())});
    }
    return levels;
}

// Level id of "C-P".
int levelIdOf(const std::string& name) {
    // For "3-15": chapter 3 and position 15, plus 10 and 12 for the chapters before it, gives 37.
    // stoi throws when either part does not start with a number.
    const int chapter = std::stoi(name.substr(0, name.find('-')));
    const int position = std::stoi(name.substr(name.find('-') + 1));
    int id = position;
    for (int c = 1; c < chapter; ++c) id += Global::getChapterCheckPointNum(c);
    return id;
}

// The level checks take these records as a plain value, parsed straight from JSON without going
// through Sys.
leveltool::Catalogue shippedCatalogue() {
    auto& files = engine::FileUtils::getInstance();
    leveltool::Catalogue c;
    c.skills = datafile::parseSkillInfo(files.getStringFromFile("data/skillInfo.json"), "skillInfo.json");
    c.bosses = datafile::parseBossInfo(files.getStringFromFile("data/bossInfo.json"), "bossInfo.json");
    c.enemies = datafile::parseEnemyInfo(files.getStringFromFile("data/enemyInfo.json"), "enemyInfo.json");
    return c;
}

class ShippedContentTest : public datatest::ShippedDataTest {};

TEST_F(ShippedContentTest, ChapterOneIsComplete) {
    std::set<std::string> names;
    for (const auto& level : shippedLevels()) names.insert(level.name);
    for (int id = 1; id <= 10; ++id) {
        EXPECT_TRUE(names.count(Global::getSpecificChapterAndCheckStr(id))) << "level " << id;
    }
}

TEST_F(ShippedContentTest, EveryLevelCompilesPassesAndMatchesItsBuiltFile) {
    const leveltool::Catalogue catalogue = shippedCatalogue();
    const auto levels = shippedLevels();
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        datafile::LevelWords words{};
        std::vector<leveltool::TextError> errors;
        // The message is built only on failure, so errors[0] is read only then. It relies on a
        // failed compile leaving at least one error.
        ASSERT_TRUE(leveltool::compileLevel(level.text, words, errors))
            << errors[0].line << ": " << errors[0].message;
        // Non-fatal, so one run lists each problem of a level and goes on to the next.
        for (const auto& problem : leveltool::checkLevel(words, catalogue)) ADD_FAILURE() << problem;

        datafile::LevelWords again{};
        ASSERT_TRUE(leveltool::compileLevel(leveltool::decompileLevel(words), again, errors));
        EXPECT_EQ(again, words);

        // The built file must equal the words byte for byte, so changing a level's words without
        // rebuilding fails here.
        const auto built =
            engine::FileUtils::getInstance().getDataFromFile("data/map_" + level.name + ".dat");
        EXPECT_EQ(built, datafile::bytesFromWords(words)) << "the build's level file is stale or missing";

        // Loads the level through SysMap as well. The limit and the first wave code sit at
        // different offsets, so matching both shows that the loader and the compiler agree on
        // those positions.
        SysMap* map = SysMap::create(1, levelIdOf(level.name));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->limitValue, words[datafile::kLimitValueIndex]);
        EXPECT_EQ(map->waveCodes.front(), words[datafile::kWaveCodesIndex]);
    }
}

TEST_F(ShippedContentTest, CataloguesHoldEveryRecordTheGameLooksUp) {
    Sys* sys = Sys::getInstance();
    // Sizes are exact: adding a record means changing the count and the loop limit beside it.
    ASSERT_EQ(sys->items.size(), 5u);
    for (int id = 1; id <= 5; ++id) {
        ASSERT_NE(sys->getItemById(id), nullptr) << id;
        EXPECT_GT(sys->getPieceById(id)->baseAtk, 0) << id;
    }
    ASSERT_EQ(sys->enemyItems.size(), 10u);
    // Ends at 10 because kind 11 is the boss, whose records come from bossInfo.json.
    for (int kind = 1; kind <= 10; ++kind) EXPECT_GT(sys->getEnemyItem(kind)->baseBlood, 0) << kind;
    ASSERT_EQ(sys->skillInfos.size(), 42u);
    for (int id = 1; id <= 42; ++id) {
        const SysSkillInfo* skill = sys->getSkillInfoById(id);
        ASSERT_NE(skill, nullptr) << id;
        EXPECT_FALSE(skill->name.empty()) << id;
        EXPECT_FALSE(skill->info.empty()) << id;
        EXPECT_GT(skill->cd, 0) << id;
        EXPECT_GT(skill->skillpic_id, 0) << id;
    }
}

TEST_F(ShippedContentTest, EveryLevelHasTitleRewardsAndRecommendedLevels) {
    for (int id = 1; id <= 52; ++id) {
        SCOPED_TRACE(id);
        // The lookup reports a missing title through this text, so the result must differ from it.
        EXPECT_NE(SysLevelInfo::getCheckName(id), "checkName not found!");
        EXPECT_GT(SysLevelInfo::getGoldAward(id), 0);
        EXPECT_GT(SysLevelInfo::getExpAward(id), 0);
        std::array<int, 5> levels{};
        ASSERT_TRUE(SysLevelInfo::getRecommendedLevels(id, levels));
        for (int level : levels) EXPECT_TRUE(level >= 1 && level <= 9) << level;
    }
    // One past the last level, where the award is expected to be 0. Below, 10 ends chapter 1 and 9
    // is its neighbour.
    EXPECT_EQ(SysLevelInfo::getGoldAward(53), 0);
    EXPECT_GT(SysLevelInfo::getGoldAward(10), SysLevelInfo::getGoldAward(9))
        << "a chapter's last level pays more";
}

TEST_F(ShippedContentTest, BossesOfTheLevelsHaveNames) {
    const auto bosses = datafile::parseBossInfo(
        engine::FileUtils::getInstance().getStringFromFile("data/bossInfo.json"), "bossInfo.json");
    EXPECT_GE(bosses.size(), 4u) << "a boss per chapter at least";
    for (const auto& level : shippedLevels()) {
        SysMap* map = SysMap::create(1, levelIdOf(level.name));
        ASSERT_NE(map, nullptr);
        const int chapter = Global::getCurrChapter(map->levelId);
        const int position = Global::getCheckIdInChapter(map->levelId);
        // Looks at the raw codes of the whole level, with no stop at an empty wave.
        const bool hasBoss = std::any_of(map->waveCodes.begin(), map->waveCodes.end(), [](int code) {
            return datafile::decodeWave(static_cast<uint32_t>(code)).kind == 11;
        });
        // Comparing two booleans catches both a boss without a name and a name without a boss. The
        // number of names is not compared here.
        EXPECT_EQ(!SysLevelInfo::getBossNames(chapter, position).empty(), hasBoss) << level.name;
    }
}

TEST_F(ShippedContentTest, TargetAndTextListsHaveTheirKeys) {
    auto& files = engine::FileUtils::getInstance();
    const engine::ValueMap targets = files.getValueMapFromFile("target/targets.plist");
    for (int kind = 1; kind <= 9; ++kind) {
        EXPECT_FALSE(targets.at("target" + std::to_string(kind)).asString().empty()) << kind;
    }
    EXPECT_GE(targets.at("race").asValueVector().size(), 5u);

    const engine::ValueMap texts = files.getValueMapFromFile("Plist/text.plist");
    // Grows to 21 keys: 5 fixed, 4 chapters, and a name and a description for each of 6 props.
    std::vector<std::string> keys = {"gameSymbol", "gameName", "companyName", "gameVersion", "phone"};
    for (int chapter = 1; chapter <= 4; ++chapter) keys.push_back("chapter" + std::to_string(chapter));
    for (int prop = 1; prop <= 6; ++prop) {
        keys.push_back("propName" + std::to_string(prop));
        keys.push_back("propDesc" + std::to_string(prop));
    }
    for (const auto& key : keys) EXPECT_FALSE(texts.at(key).asString().empty()) << key;
}

}  // namespace
