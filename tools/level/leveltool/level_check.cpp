/*
 * Tests a level against the rules of play and against the skill, boss and enemy catalogues, and
 * turns each problem into one line of text. checkLevel decodes the words once into a Level and
 * hands that to the check functions in a fixed order; they only append to the shared list, so one
 * run gathers the problems of all of them. Level also works out how many waves are reached, and
 * the target checks count enemies in those waves alone. loadCatalogue fills the Catalogue that the
 * enemy checks need, so it has to run before checkLevel.
 */
#include "leveltool/level_check.h"

#include <algorithm>
#include <array>

#include "data/formats/outside_input.h"
#include "leveltool/level_text.h"

namespace leveltool {

using namespace datafile;

namespace {

// Target kinds as stored in the file.
enum TargetKind {
    // These numbers are also the positions in the name table behind targetKindName, so a new kind
    // needs an entry in both places, at the same position.
    kNoTarget = 0,
    kEnemiesTarget = 1,
    kBossesTarget = 2,
    kHostagesTarget = 3,
    kCagesTarget = 4,
    kCollectTarget = 5,
    kGranaryPiecesTarget = 6,
    kWoodEnemiesTarget = 7,
    kFogTarget = 8,
    kGranaryEnemiesTarget = 9,
};

// A catalogue is a few kilobytes of JSON; anything near this is no catalogue.
constexpr std::size_t kCatalogueMaxBytes = 16u << 20;

constexpr unsigned kGranaryPiece = 9;
constexpr unsigned kLastPiece = 11;  // wooden crate; 12..14 are no pieces
constexpr unsigned kLastPower = 13;  // three columns, the last special power
constexpr unsigned kBossKind = 11;

// Messages count rows and columns from 1: on a board 8 cells wide, index 10 is row 2 (10 / 8 + 1),
// column 3 (10 % 8 + 1).
std::string cellName(int index) {
    return "board row " + std::to_string(index / kBoardSide + 1) + " column " +
           std::to_string(index % kBoardSide + 1);
}

std::string waveCellName(int wave, int index) {
    return "wave " + std::to_string(wave + 1) + " row " + std::to_string(index / kWaveColumns + 1) +
           " column " + std::to_string(index % kWaveColumns + 1);
}

// Kinds 0 and 15 both mean no enemy, so a wave filled with kind 15 is as empty as one filled with
// zeros.
bool isEmptyEnemy(unsigned kind) {
    return kind == 0 || kind == 15;
}

// The enemy board loads code 5 as 1 and code 6 as 7.
unsigned loadedKind(unsigned kind) {
    // Other kinds keep their number. A test on loaded kinds therefore never sees 5 or 6 and has to
    // ask for 1 or 7 instead.
    return kind == 5 ? 1 : kind == 6 ? 7 : kind;
}

// Everything the checks need, decoded once.
struct Level {
    // A reference, not a copy: the words passed to the constructor have to outlive the Level.
    const LevelWords& w;
    std::array<CellFields, kBoardCells> cells{};
    std::array<std::array<WaveFields, kWaveCells>, kWaveCount> waves{};
    int reachableWaves = 0;  // waves the game brings on: up to the first empty one

    explicit Level(const LevelWords& words) : w(words) {
        for (int i = 0; i < kBoardCells; ++i)
            cells[i] = decodeCell(static_cast<uint32_t>(w[kCellCodesIndex + i]));
        // The waves have to be decoded before the reachable ones are counted below, because
        // waveIsEmpty reads the decoded kinds. With enemies in waves 1 and 3 only, that count
        // stops at 1.
        for (int wave = 0; wave < kWaveCount; ++wave) {
            for (int i = 0; i < kWaveCells; ++i) {
                waves[wave][i] =
                    decodeWave(static_cast<uint32_t>(w[kWaveCodesIndex + wave * kWaveCells + i]));
            }
        }
        while (reachableWaves < kWaveCount && !waveIsEmpty(reachableWaves)) ++reachableWaves;
    }

    // A wave without any enemy: the game never moves on to it.
    bool waveIsEmpty(int wave) const {
        // Looks at kinds only, so a cell of kind 0 that still carries a skill, level or size does
        // not make the wave count as filled.
        return std::all_of(waves[wave].begin(), waves[wave].end(),
                           [](const WaveFields& e) { return isEmptyEnemy(e.kind); });
    }

    // Enemies of the waves the player meets whose loaded kind passes the test.
    template <class Test>
    int countEnemies(Test test) const {
        // The test receives the kind after loadedKind, so an enemy stored as 5 is offered to it as
        // 1. Waves from the first empty one on are not visited.
        int count = 0;
        for (int wave = 0; wave < reachableWaves; ++wave) {
            for (const WaveFields& e : waves[wave]) {
                if (!isEmptyEnemy(e.kind) && test(loadedKind(e.kind))) ++count;
            }
        }
        return count;
    }

    // A cell where the opening fill places the level's piece: open, no wooden crate.
    bool placesPreset(int i) const { return cells[i].blockKind == 0 && cells[i].counterValue == 0; }

    int presetCount(unsigned piece) const {
        int count = 0;
        for (int i = 0; i < kBoardCells; ++i) {
            if (placesPreset(i) && cells[i].itemId == piece) ++count;
        }
        return count;
    }

    // Whether an enemy the player meets has a skill with an id in first..last.
    bool anySkill(unsigned first, unsigned last) const {
        // Both ends of the range are included. A skill stored in a wave that is not reached does
        // not count, so it cannot satisfy a collect target.
        for (int wave = 0; wave < reachableWaves; ++wave) {
            for (const WaveFields& e : waves[wave]) {
                if (!isEmptyEnemy(e.kind) && e.skillId >= first && e.skillId <= last) return true;
            }
        }
        return false;
    }
};

using Problems = std::vector<std::string>;

void checkLimit(const Level& level, Problems& out) {
    const int kind = level.w[kLimitKindIndex];
    if (kind != 1 && kind != 2) {
        out.push_back("limit kind " + std::to_string(kind) + " is neither moves (1) nor seconds (2)");
    }
    if (level.w[kLimitValueIndex] <= 0) {
        out.push_back("limit " + std::to_string(level.w[kLimitValueIndex]) + " is not positive");
    }
}

// Fewer kinds than this and refilled pieces keep making matches of their own: the board falls
// into a cascade that never settles and stacks its locks.
constexpr int kFewestSpawnKinds = 3;

// A weight of 0 is no problem in itself; it only leaves its piece out of the kinds that can spawn.
// Weights of 10, 0 and -5 with the rest 0 give two lines: piece 3 is negative, and only 1 kind can
// appear where 3 are needed.
void checkWeights(const Level& level, Problems& out) {
    int positive = 0;
    for (int i = 0; i < kPieceColours; ++i) {
        const int weight = level.w[kItemWeightsIndex + i];
        if (weight > 0) ++positive;
        if (weight < 0) {
            out.push_back("spawn weight of piece " + std::to_string(i + 1) + " is negative (" +
                          std::to_string(weight) + ")");
        }
    }
    if (positive == 0) {
        out.push_back("no positive spawn weight: no piece can ever appear");
    } else if (positive < kFewestSpawnKinds) {
        out.push_back("only " + std::to_string(positive) + " piece kinds can appear, at least " +
                      std::to_string(kFewestSpawnKinds) + " are needed: with fewer the board never stops matching");
    }
}

void checkStars(const Level& level, Problems& out) {
    const int* s = &level.w[kStarScoresIndex];
    // Equal neighbours fail as well: 100 200 200 is reported because 200 < 200 is false.
    if (!(s[0] < s[1] && s[1] < s[2])) {
        out.push_back("star scores " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " +
                      std::to_string(s[2]) + " are not strictly increasing");
    }
}

void checkSpawnBuffs(const Level& level, Problems& out) {
    for (int i = 0; i < kSpawnBuffCount; ++i) {
        const int entry = level.w[kBuffWeightsIndex + i];
        if (entry == 0) continue;
        // An entry packs power * kSpawnBuffFactor + chance. Both parts are cut towards zero, so a
        // negative entry gives a power and a chance of zero or below and is reported for both.
        const int buff = entry / kSpawnBuffFactor, chance = entry % kSpawnBuffFactor;
        if (buff < 1 || buff > static_cast<int>(kLastPower)) {
            out.push_back("spawn buff " + std::to_string(i + 1) + " names no known power (" +
                          std::to_string(buff) + ")");
        }
        if (chance <= 0) {
            out.push_back("spawn buff " + std::to_string(i + 1) + " has no chance (" +
                          std::to_string(chance) + " in 1000)");
        }
    }
}

void checkBoard(const Level& level, Problems& out) {
    bool anyOpen = false, bottomOpen = false;
    for (int i = 0; i < kBoardCells; ++i) {
        const CellFields& c = level.cells[i];
        if (c.blockKind == 0) {
            anyOpen = true;
            // The bottom row is the last kBoardSide cells, which on an 8 x 8 board are the indices
            // 56 to 63.
            if (i >= kBoardCells - kBoardSide) bottomOpen = true;
        }
        if (c.highBits != 0) out.push_back(cellName(i) + ": the code has bits the game does not use");
        // A piece id matters only where the opening fill places it, so ids in closed cells and
        // under crates are left alone. Id 15 passes because it means the cell starts empty.
        if (level.placesPreset(i) && c.itemId > kLastPiece && c.itemId != 15) {
            out.push_back(cellName(i) + ": piece " + std::to_string(c.itemId) +
                          " is not a piece the board knows");
        }
        if (c.itemBuff > kLastPower) {
            out.push_back(cellName(i) + ": power " + std::to_string(c.itemBuff) + " is unknown");
        }
    }
    if (!anyOpen) {
        out.push_back("the board has no open cell: no piece can reach any cell");
    } else if (!bottomOpen) {
        out.push_back("no open cell in the bottom row: new pieces can never enter the board");
    }
}

// Checks one enemy, whose cell is the top left corner of the square it covers. The caller passes
// only cells that hold an enemy and shares cover among all enemies of the wave; each entry there
// is the index of the enemy that took the cell first, or -1 while it is free.
void checkEnemy(const Level& level, int wave, int index, const Catalogue& catalogue,
                std::array<int, kWaveCells>& cover, Problems& out) {
    const WaveFields& e = level.waves[wave][index];
    const std::string where = waveCellName(wave, index);
    if (e.highBits != 0) out.push_back(where + ": the code has bits the game does not use");
    if (e.kind >= 12 && e.kind <= 14) {
        out.push_back(where + ": kind " + std::to_string(e.kind) +
                      " is no enemy, yet the game counts it as one that can never be beaten");
        return;
    }
    if (e.size == 0) {
        out.push_back(where + ": size 0 is not an enemy size (1, 2 or 3)");
    } else {
        const int row = index / kWaveColumns, column = index % kWaveColumns, d = static_cast<int>(e.size);
        // A size 2 enemy in the last of 8 columns has column 7, and 7 + 2 is more than 8. Only an
        // enemy that fits is marked in cover, which keeps the index used below inside the array.
        if (row + d > kWaveRows || column + d > kWaveColumns) {
            out.push_back(where + ": a " + std::to_string(d) + " x " + std::to_string(d) +
                          " enemy does not fit the 8 x 3 enemy board");
        } else {
            for (int r = row; r < row + d; ++r) {
                for (int c = column; c < column + d; ++c) {
                    int& owner = cover[r * kWaveColumns + c];
                    // A taken cell keeps its first owner, and each shared cell adds a line: two
                    // enemies that overlap in two cells are reported twice.
                    if (owner >= 0) {
                        out.push_back(where + ": overlaps the enemy at " + waveCellName(wave, owner));
                    } else {
                        owner = index;
                    }
                }
            }
        }
    }
    if (e.skillId != 0 &&
        std::none_of(catalogue.skills.begin(), catalogue.skills.end(),
                     [&](const SkillRecord& s) { return s.id == static_cast<int>(e.skillId); })) {
        out.push_back(where + ": skill " + std::to_string(e.skillId) + " is not in the skill catalogue");
    }
    // Applies to every kind that gets here, not just bosses. The early return keeps findBoss below
    // from being asked for an id that has no record.
    if (e.bossId != 0 &&
        std::none_of(catalogue.bosses.begin(), catalogue.bosses.end(),
                     [&](const BossRecord& b) { return b.id == static_cast<int>(e.bossId); })) {
        out.push_back(where + ": boss " + std::to_string(e.bossId) + " is missing from the boss records");
        return;
    }
    const unsigned kind = loadedKind(e.kind);
    if (kind == kBossKind) {
        const int hp = e.bossId != 0 ? findBoss(catalogue.bosses, static_cast<int>(e.bossId)).baseHp : 0;
        if (e.bossId == 0) {
            out.push_back(where + ": a boss without a boss id has no hit points and can never be beaten");
        } else if (hp <= 0) {
            out.push_back(where + ": boss " + std::to_string(e.bossId) + " has no hit points (base_hp " +
                          std::to_string(hp) + ")");
        }
    } else {
        // Kind 5, loaded as 1, is judged by the first record. kind is at least 1 here because
        // checkWaves leaves empty cells out, so the subtraction cannot wrap round. A catalogue too
        // short for the kind counts as 0 hit points.
        const std::size_t position = kind - 1;
        const int hp = position < catalogue.enemies.size() ? catalogue.enemies[position].baseBlood : 0;
        if (hp <= 0) {
            out.push_back(where + ": enemy kind " + std::to_string(kind) +
                          " has no hit points in the enemy catalogue and can never be beaten");
        }
    }
}

void checkWaves(const Level& level, const Catalogue& catalogue, Problems& out) {
    for (int wave = 0; wave < kWaveCount; ++wave) {
        // Starts afresh for each wave, so only enemies of the same wave can overlap. Enemies in
        // waves that are not reached are still checked one by one.
        std::array<int, kWaveCells> cover;
        cover.fill(-1);
        for (int i = 0; i < kWaveCells; ++i) {
            if (!isEmptyEnemy(level.waves[wave][i].kind)) checkEnemy(level, wave, i, catalogue, cover, out);
        }
        // reachableWaves is the position of the first empty wave. With waves 1 and 3 filled it is
        // 1, so position 2 passes this test and the line says that wave 3 never comes because wave
        // 2 is empty.
        if (wave > level.reachableWaves && !level.waveIsEmpty(wave)) {
            out.push_back("wave " + std::to_string(wave + 1) + " has enemies but wave " +
                          std::to_string(level.reachableWaves + 1) +
                          " is empty: the game never brings wave " + std::to_string(wave + 1));
        }
    }
}

// Whether the pieces a collect target asks for can appear often enough.
void checkCollect(const Level& level, int slot, Problems& out) {
    const int value = level.w[kTargetValuesIndex + slot];
    const std::string name = "target " + std::to_string(slot + 1) + " (collect)";
    if (value <= kCollectPieceFactor) {
        out.push_back(name + ": value " + std::to_string(value) + " names no piece (write piece*count)");
        return;
    }
    // The test above has made sure that value is larger than the factor, so piece is at least 1
    // here.
    const int piece = value / kCollectPieceFactor, count = value % kCollectPieceFactor;
    if (count == 0) {
        out.push_back(name + ": asks for 0 pieces");
        return;
    }
    // True when the game can keep supplying the piece: a colour with a positive spawn weight, or a
    // block made by a skill of a reachable enemy. The number asked for then does not matter.
    bool canAppear = false;
    if (piece >= 1 && piece <= kPieceColours) {
        canAppear = level.w[kItemWeightsIndex + piece - 1] > 0;
    } else if (piece == 6) {
        canAppear = level.anySkill(1, 6);  // metal blocks come from heavy strikes and piercing palms
    } else if (piece == 7) {
        canAppear = level.anySkill(7, 9);  // flame blocks come from grass soldiers
    }
    // Only ids up to 7 are counted on the board. A higher id has no supply either, so it is always
    // reported, because count is at least 1.
    const int preset = piece <= 7 ? level.presetCount(static_cast<unsigned>(piece)) : 0;
    if (!canAppear && preset < count) {
        out.push_back(name + ": piece " + std::to_string(piece) + " can never appear " +
                      (preset > 0 ? "often enough (" + std::to_string(preset) + " on the board, " +
                                        std::to_string(count) + " asked)"
                                  : std::string("on the board")));
    }
}

void checkTargets(const Level& level, Problems& out) {
    // Any kind but 0 sets this, even an unknown one, so the closing line appears only when all
    // slots are unused.
    bool any = false;
    for (int slot = 0; slot < kTargetCount; ++slot) {
        const int kind = level.w[kTargetKindsIndex + slot];
        if (kind == kNoTarget) continue;
        any = true;
        const std::string name = "target " + std::to_string(slot + 1) + " (" +
                                 (targetKindName(kind) ? targetKindName(kind) : std::to_string(kind)) + ")";
        // One enemy that passes the test in a reachable wave is enough, whatever number the target
        // asks for.
        auto needEnemies = [&](auto test, const char* what) {
            if (level.countEnemies(test) == 0)
                out.push_back(name + ": no " + std::string(what) + " in any wave");
        };
        switch (kind) {
            case kEnemiesTarget:
                // Stored kind 5 is loaded as 1, so 1 to 4 covers the kinds 1-5 named in the
                // message.
                needEnemies([](unsigned k) { return k >= 1 && k <= 4; }, "enemy of kinds 1-5");
                break;
            case kBossesTarget:
                needEnemies([](unsigned k) { return k == 11; }, "boss");
                break;
            case kHostagesTarget:
                needEnemies([](unsigned k) { return k == 7; }, "hostage");
                break;
            case kCagesTarget:
                needEnemies([](unsigned k) { return k == 8; }, "cage");
                break;
            case kWoodEnemiesTarget:
                needEnemies([](unsigned k) { return k == 10; }, "wooden obstacle");
                break;
            case kGranaryEnemiesTarget:
                needEnemies([](unsigned k) { return k == 9; }, "granary enemy");
                break;
            case kCollectTarget:
                checkCollect(level, slot, out);
                break;
            case kGranaryPiecesTarget: {
                if (level.presetCount(kGranaryPiece) == 0) out.push_back(name + ": no granary on the board");
                // These lines come on top of the one above: a board whose single granary sits
                // under a crate gets both.
                for (int i = 0; i < kBoardCells; ++i) {
                    if (level.cells[i].itemId == kGranaryPiece && !level.placesPreset(i)) {
                        out.push_back(name + ": the granary on " + cellName(i) +
                                      " is never placed (closed cell or crate) but still counts");
                    }
                }
                break;
            }
            case kFogTarget: {
                const bool fog = std::any_of(level.cells.begin(), level.cells.end(),
                                             [](const CellFields& c) { return c.fogCount > 0; });
                if (!fog) out.push_back(name + ": no fog on the board");
                break;
            }
            default:
                out.push_back(name + ": unknown target kind");
                break;
        }
    }
    if (!any) out.push_back("no target: the level is won at the first clear");
}

}  // namespace

// The order of the calls fixes the order of the lines in the result. checkWaves is the only check
// that reads the catalogue.
std::vector<std::string> checkLevel(const LevelWords& words, const Catalogue& catalogue) {
    const Level level(words);
    Problems problems;
    checkLimit(level, problems);
    checkWeights(level, problems);
    checkStars(level, problems);
    checkSpawnBuffs(level, problems);
    checkTargets(level, problems);
    checkBoard(level, problems);
    checkWaves(level, catalogue, problems);
    return problems;
}

namespace {

bool readCatalogueFile(const std::string& dir, const char* name, std::string& text,
                       std::vector<std::string>& problems) {
    std::string error;
    if (datafile::readFileAtMost(dir + "/data/" + name, kCatalogueMaxBytes, text, error)) return true;
    problems.push_back(error + ": the catalogue levels are checked against");
    return false;
}

}  // namespace

bool loadCatalogue(const std::string& dir, Catalogue& catalogue, std::vector<std::string>& problems) {
    std::string skills, bosses, enemies;
    // All three files are read before the test, so one run names each file that could not be read.
    // Parsing starts only when all three texts are there; on false, catalogue is left as it was.
    const bool haveSkills = readCatalogueFile(dir, "skillInfo.json", skills, problems);
    const bool haveBosses = readCatalogueFile(dir, "bossInfo.json", bosses, problems);
    const bool haveEnemies = readCatalogueFile(dir, "enemyInfo.json", enemies, problems);
    if (!haveSkills || !haveBosses || !haveEnemies) return false;
    catalogue.skills = datafile::parseSkillInfo(skills, "skillInfo.json");
    catalogue.bosses = datafile::parseBossInfo(bosses, "bossInfo.json");
    catalogue.enemies = datafile::parseEnemyInfo(enemies, "enemyInfo.json");
    return true;
}

}  // namespace leveltool
