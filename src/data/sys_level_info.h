#pragma once
// Per-level texts and numbers of three data files, read on every call:
// boss names ("data/bossname.json"), rewards ("data/checkpointInfo.json") and level titles with
// recommended hero levels ("data/target_name.json"). Missing data gives the defaults below.

#include <array>
#include <string>
#include <vector>

class SysLevelInfo {
public:
    // --- Boss names ---
    // Names of the bosses of the level at `position` in `chapter`, in file order.
    static std::vector<std::string> getBossNames(int chapter, int position);

    // --- Rewards of a won level (level n is the element at position n + 1) ---
    static int getGoldAward(int levelId);  // full gold award; 0 for level 0 or no such element
    static int getExpAward(int levelId);   // full experience award; 0 likewise

    // --- Titles and recommended hero levels ---
    static std::string getCheckName(int levelId);  // the title, or "checkName not found!"
    // Recommended levels of hero pieces 1..5 (digits of "level", piece 1 first); false when
    // no record has this level id.
    static bool getRecommendedLevels(int levelId, std::array<int, 5>& levels);
};
