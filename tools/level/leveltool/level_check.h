#pragma once
// Checks a level for problems a player could not get past or that the game would misread:
// no piece can spawn, star scores out of order, no limit, a target that cannot be met, enemies
// with unknown skills or bosses, enemies that do not fit the enemy board, a board that pieces
// cannot enter. Each problem is one line of text.

#include <string>
#include <vector>

#include "data/formats/catalogue_json.h"
#include "data/formats/level_binary.h"

namespace leveltool {

// The catalogue facts a level is checked against.
struct Catalogue {
    std::vector<datafile::SkillRecord> skills;   // "data/skillInfo.json"
    std::vector<datafile::BossRecord> bosses;    // "data/bossInfo.json"
    std::vector<datafile::EnemyRecord> enemies;  // "data/enemyInfo.json", kind k at position k - 1
};

// The catalogues read from dir + "/data/": false with one line per file missing, too large or
// unreadable (each naming the file).
bool loadCatalogue(const std::string& dir, Catalogue& catalogue, std::vector<std::string>& problems);

// One line per problem, in a stable order; empty for a level that is fine.
std::vector<std::string> checkLevel(const datafile::LevelWords& words, const Catalogue& catalogue);

}  // namespace leveltool
