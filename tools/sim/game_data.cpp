/*
 * Checks the data files before games are played and stops at the first one that fails. The
 * catalogues are read and run through their parsers, and one without records counts as a failure;
 * level files are checked for presence and size only, not for content. The catalogues come first,
 * so a fault in one of them hides any fault in a level file.
 */
#include "game_data.h"

#include <filesystem>
#include <functional>

#include "foundation/global.h"
#include "data/formats/catalogue_json.h"
#include "data/formats/level_binary.h"
#include "data/formats/outside_input.h"

namespace {

constexpr std::size_t kCatalogueMaxBytes = 16u << 20;  // the largest is a few tens of kilobytes

// The parsers return different types; `records` hides that by keeping only the number of records,
// so one array can hold them all.
struct Catalogue {
    const char* path;  // under the Resources folder
    std::function<std::size_t(const std::string&, const std::string&)> records;
};

template <class Parse>
Catalogue catalogue(const char* path, Parse parse) {
    // The parser is captured by value, since the function is called after this helper has
    // returned.
    return {path, [parse](const std::string& text, const std::string& name) { return parse(text, name).size(); }};
}

bool checkCatalogue(const std::string& resources, const Catalogue& c, std::string& error) {
    const std::string path = resources + "/" + c.path;
    std::string text;
    if (!datafile::readFileAtMost(path, kCatalogueMaxBytes, text, error)) return false;
    // The full path is passed along with the text as its name. The parsed records are dropped;
    // only their count matters here.
    if (c.records(text, path) > 0) return true;
    error = path + ": no records (not a JSON array of objects)";
    return false;
}

bool checkLevelFile(const std::string& resources, const std::string& levelDir, int level, std::string& error) {
    // The name already begins with "data/", so both folders need that subfolder. `levelDir` is
    // joined without a separator and has to end in one.
    const std::string name = "data/map_" + Global::getSpecificChapterAndCheckStr(level) + ".dat";
    std::error_code ec;
    // Whatever exists under this name in `levelDir` is chosen, and if it turns out unfit the check
    // fails without trying the Resources folder.
    const bool inLevelDir = !levelDir.empty() && std::filesystem::exists(levelDir + name, ec);
    const std::string path = inLevelDir ? levelDir + name : resources + "/" + name;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such file (the level file of level " + std::to_string(level) + ")";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // On failure file_size returns no usable size, so `ec` is looked at first and also decides
    // which message is given.
    if (ec || size != datafile::kLevelByteSize) {
        error = path + ": " + (ec ? std::string("cannot be read") : std::to_string(size) + " bytes") +
                ", a level file has 1144";
        return false;
    }
    return true;
}

}  // namespace

bool checkGameData(const std::string& resources, const std::string& levelDir, const std::vector<int>& levels,
                   std::string& error) {
    const Catalogue catalogues[] = {
        catalogue("data/itemInfo.json", datafile::parseItemInfo),
        catalogue("data/enemyInfo.json", datafile::parseEnemyInfo),
        catalogue("data/skillInfo.json", datafile::parseSkillInfo),
        catalogue("data/bossInfo.json", datafile::parseBossInfo),
        catalogue("data/bossname.json", datafile::parseBossNames),
        catalogue("data/checkpointInfo.json", datafile::parseRewards),
        catalogue("data/target_name.json", datafile::parseLevelTitles),
        catalogue("dialogue/dialogueInfo.json", datafile::parseDialogues),
    };
    for (const Catalogue& c : catalogues)
        if (!checkCatalogue(resources, c, error)) return false;
    // An empty list of levels passes once the catalogues have.
    for (int level : levels)
        if (!checkLevelFile(resources, levelDir, level, error)) return false;
    return true;
}
