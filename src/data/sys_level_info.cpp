/*
 * Answers questions about a level: its boss names, rewards, title and recommended piece levels.
 * Each call reads the JSON file it needs again and keeps nothing between calls. Boss names are
 * matched by chapter and position, titles by level id, and rewards by place in the file.
 */
#include "data/sys_level_info.h"

#include "data/data_file.h"
#include "data/formats/catalogue_json.h"

namespace {

const char* const kBossNameFile = "data/bossname.json";
const char* const kRewardFile = "data/checkpointInfo.json";
const char* const kTitleFile = "data/target_name.json";

datafile::RewardRecord rewardOf(int levelId) {
    if (levelId <= 0) return {};
    const auto rewards = datareader::readRecords(kRewardFile, datafile::parseRewards);
    // Level 1 takes the record at index 2, so a file of 10 records serves levels 1 to 8 and later
    // levels get the default record. Widening before the addition keeps the largest int from
    // overflowing.
    const auto position = static_cast<std::size_t>(levelId) + 1;
    return position < rewards.size() ? rewards[position] : datafile::RewardRecord{};
}

// The first title record of the level, or null.
const datafile::LevelTitleRecord* findTitle(const std::vector<datafile::LevelTitleRecord>& titles, int id) {
    // The result points into the caller's list, so the caller must keep that list alive while
    // using it.
    for (const auto& title : titles) {
        if (title.id == id) return &title;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> SysLevelInfo::getBossNames(int chapter, int position) {
    std::vector<std::string> names;
    for (const auto& r : datareader::readRecords(kBossNameFile, datafile::parseBossNames)) {
        if (r.sceneId == chapter && r.mapId == position) names.push_back(r.name);
    }
    return names;
}

int SysLevelInfo::getGoldAward(int levelId) {
    return rewardOf(levelId).gold;
}

int SysLevelInfo::getExpAward(int levelId) {
    return rewardOf(levelId).exp;
}

std::string SysLevelInfo::getCheckName(int levelId) {
    const auto titles = datareader::readRecords(kTitleFile, datafile::parseLevelTitles);
    const auto* title = findTitle(titles, levelId);
    return title ? title->checkName : "checkName not found!";
}

bool SysLevelInfo::getRecommendedLevels(int levelId, std::array<int, 5>& levels) {
    const auto titles = datareader::readRecords(kTitleFile, datafile::parseLevelTitles);
    const auto* title = findTitle(titles, levelId);
    if (!title) return false;
    const int packed = title->level;
    // Splits the number into decimal digits, highest first: 12345 gives 1, 2, 3, 4, 5 and 3045
    // gives 0, 3, 0, 4, 5. The first entry is not cut to one digit, so 100000 would give 10 there.
    levels = {packed / 10000, packed / 1000 % 10, packed / 100 % 10, packed / 10 % 10, packed % 10};
    return true;
}
