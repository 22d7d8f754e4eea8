// The levels of all four chapters: every one is shipped and passes the level tool, its count
// targets show what it holds, together they use every target, obstacle and enemy skill family,
// and the guided levels hold what their guides point at.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "foundation/global.h"
#include "shipped_content.h"

namespace {

using contenttest::ShippedLevel;
using contenttest::shippedLevels;
using namespace datafile;

// Enemy kinds as the game loads them, and target kinds as the level file stores them.
constexpr unsigned kHostage = 7, kCage = 8, kStore = 9, kWoodenObstacle = 10, kBoss = 11;
// Numbering runs from 1 (kEnemies) to 9 (kStores), and a 0 in a target slot counts as no target
// below. A name inserted in the middle would shift those after it, and the tests would then read
// the wrong target.
enum Target { kEnemies = 1, kBosses, kHostages, kCages, kCollect, kGranaryPieces, kWood, kFog, kStores };
// Numbers are meaningful only within their own group: 9 is kStore among the enemy kinds, kStores
// among the targets, kGranary among the board pieces and kCountdown5 among the powers. Compare a
// field only with constants of its own group.
constexpr unsigned kGranary = 9, kPoison = 10;              // board pieces
constexpr unsigned kRoadBlock = 1, kRiver = 2, kFerry = 3;  // closed-cell kinds
constexpr unsigned kCountdown5 = 9, kCountdown9 = 10;       // powers

// The kind tests are plain functions so that their addresses fit the isKind pointer in the table
// below. Kind 0 stands for an empty wave cell and is left out here.
bool isOrdinary(unsigned kind) {
    return kind >= 1 && kind <= 4;
}
bool isBoss(unsigned kind) {
    return kind == kBoss;
}
bool isHostage(unsigned kind) {
    return kind == kHostage;
}
bool isCage(unsigned kind) {
    return kind == kCage;
}
bool isStore(unsigned kind) {
    return kind == kStore;
}
bool isWoodenObstacle(unsigned kind) {
    return kind == kWoodenObstacle;
}

// Ids count from 1 and the list from 0, so level 50 is entry 49. The lookup goes through at(), so
// an id past the end throws instead of reading a wrong level; id 0 wraps to a huge index and
// throws as well.
const ShippedLevel& level(int id) {
    return shippedLevels().at(static_cast<std::size_t>(id - 1));
}

TEST(ShippedLevels, EveryLevelOfTheFourChaptersIsShippedAndBuilt) {
    std::set<std::string> labels;
    for (const ShippedLevel& l : shippedLevels()) {
        SCOPED_TRACE(l.label);
        labels.insert(l.label);
        // A missing text ends the test here, since the checks after it would say nothing more
        // about that level. They are non-fatal, so one run reports the unbuilt levels together.
        ASSERT_FALSE(l.text.empty()) << contenttest::levelTextPath(l.label) << " is missing";
        EXPECT_TRUE(l.compiled);
        EXPECT_TRUE(
            std::filesystem::exists(std::string(PELLMOOR_RESOURCES_DIR) + "/data/map_" + l.label + ".dat"))
            << "the build wrote no level file";
    }
    // The set drops duplicates, so two levels sharing a label would leave 51 and fail here even
    // though the list still had 52 entries.
    EXPECT_EQ(labels.size(), 52u);
    // The loop above goes from the level list to the files; this one goes back from the files to
    // the list. A text saved under a misspelt label would otherwise sit in the folder unnoticed.
    // The file name without .txt has to equal a label exactly.
    for (const auto& entry : std::filesystem::directory_iterator(PELLMOOR_LEVEL_TEXTS)) {
        if (entry.path().extension() != ".txt") continue;
        EXPECT_TRUE(labels.count(entry.path().stem().string()))
            << entry.path() << " names no level of the game and is never loaded";
    }
}

TEST(ShippedLevels, TheLevelToolPassesEveryOne) {
    // Single quotes keep a path with spaces in one shell argument. The tool runs once with the
    // whole list of texts, not once per level.
    std::string command = std::string("'") + PELLMOOR_LEVEL_TOOL + "' validate";
    for (const ShippedLevel& l : shippedLevels()) command += " '" + contenttest::levelTextPath(l.label) + "'";
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, before pclose: closing the pipe early could cut the tool off in
    // the middle of its report and change its exit status.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    // An exit code exists only if the process ended normally, so this has to hold before
    // WEXITSTATUS is read. A tool killed by a signal stops the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    // Exit code 0 alone would also pass if the tool had skipped a file, so the report must hold an
    // "ok" line for each path that was passed.
    for (const ShippedLevel& l : shippedLevels()) {
        EXPECT_NE(out.find(contenttest::levelTextPath(l.label) + ": ok\n"), std::string::npos) << l.label;
    }
}

// The number a count target shows is what the player has to beat, free or burn.
TEST(ShippedLevels, CountTargetsShowWhatTheLevelHolds) {
    struct Count {
        int target;
        bool (*isKind)(unsigned);
    };
    // Pairs a target kind with the enemies it counts. Granary pieces and fog lie on the board, not
    // in the waves, so they are counted from the cells further down; kCollect is not compared in
    // this test.
    const Count kCounts[] = {{kEnemies, isOrdinary}, {kBosses, isBoss},         {kHostages, isHostage},
                             {kCages, isCage},       {kWood, isWoodenObstacle}, {kStores, isStore}};
    for (const ShippedLevel& l : shippedLevels()) {
        SCOPED_TRACE(l.label);
        for (const Count& c : kCounts) {
            const int shown = l.targetValue(c.target);
            // A negative value means there is nothing to compare. A shown 0 is still compared, so
            // a target of 0 fails when the level does hold such enemies.
            if (shown >= 0) {
                EXPECT_EQ(shown, l.countEnemies(c.isKind)) << "target kind " << c.target;
            }
        }
        int granaries = 0, fogged = 0;
        for (int pos = 0; pos < kBoardCells; ++pos) {
            const CellFields cell = l.cell(pos);
            // A granary counts when its cell is open and has no counter on it; item number 9 in a
            // closed or counter cell adds nothing. Fog is counted by cell, not by layer: a
            // fogCount of 3 adds 1.
            if (cell.blockKind == 0 && cell.counterValue == 0 && cell.itemId == kGranary) ++granaries;
            if (cell.fogCount > 0) ++fogged;
        }
        if (l.targetValue(kGranaryPieces) >= 0) {
            EXPECT_EQ(l.targetValue(kGranaryPieces), granaries);
        }
        if (l.targetValue(kFog) >= 0) {
            EXPECT_EQ(l.targetValue(kFog), fogged);
        }
    }
}

// What the game has to offer, each thing somewhere in the 52 levels.
TEST(ShippedLevels, TogetherTheyUseEveryTargetObstacleAndSkillFamily) {
    std::set<std::string> seen;
    for (const ShippedLevel& l : shippedLevels()) {
        const auto& w = l.words;
        for (int slot = 0; slot < kTargetCount; ++slot) {
            if (w[kTargetKindsIndex + slot] != 0)
                seen.insert("target " + std::to_string(w[kTargetKindsIndex + slot]));
        }
        // A limit kind other than 1 or 2 is recorded as "odd limit", which the last line of the
        // test refuses. That makes this a check on each level, not just on the whole set.
        seen.insert(w[kLimitKindIndex] == 1 ? "moves" : w[kLimitKindIndex] == 2 ? "seconds" : "odd limit");
        for (int pos = 0; pos < kBoardCells; ++pos) {
            const CellFields c = l.cell(pos);
            if (c.blockKind == kRoadBlock) seen.insert("road block");
            if (c.blockKind == kRiver) seen.insert("river");
            if (c.blockKind == kFerry) seen.insert("ferry");
            // A closed cell contributes its block kind and nothing else, so ice, pieces or fences
            // stored under a road block cannot satisfy the list.
            if (c.blockKind != 0) continue;
            if (c.iceCount > 0) seen.insert("ice");
            if (c.chainCount > 0) seen.insert("chain");
            if (c.fogCount > 0) seen.insert("fog");
            // The counter is looked at first: a cell with a counter is a crate, and its item
            // number is not taken for a piece.
            if (c.counterValue > 0) {
                seen.insert("wooden crate");
            } else if (c.itemId >= 6 && c.itemId <= 10) {
                seen.insert("piece " + std::to_string(c.itemId));
            }
            if (c.itemBuff != 0) seen.insert("power on the board");
            if (fenceStrength(static_cast<uint32_t>(w[kTopFencesIndex + pos])) > 0) seen.insert("top fence");
            if (fenceStrength(static_cast<uint32_t>(w[kLeftFencesIndex + pos])) > 0)
                seen.insert("left fence");
        }
        // Waves from reachableWaves() on are left out, so a skill or enemy placed there does not
        // count as used.
        for (int wave = 0; wave < l.reachableWaves(); ++wave) {
            for (int pos = 0; pos < kWaveCells; ++pos) {
                const WaveFields e = l.enemy(wave, pos);
                const unsigned kind = l.loadedKind(wave, pos);
                if (kind == 0) continue;
                seen.insert("enemy " + std::to_string(kind));
                if (e.size > 1) seen.insert("size " + std::to_string(e.size));
                // The skill families, each drawn by its own banner.
                const unsigned s = e.skillId;
                if (s == 0) continue;
                // The bounds must stay in ascending order, because the first one that fits wins.
                // Skill 11 fails the tests for 3, 6 and 9 and passes the one for 12, so it is
                // "poison water"; 40 and above fall through to "curse".
                seen.insert(s <= 3    ? "heavy strike"
                            : s <= 6  ? "piercing palm"
                            : s <= 9  ? "grass soldiers"
                            : s <= 12 ? "poison water"
                            : s <= 21 ? "freeze"
                            : s <= 30 ? "petrify"
                            : s <= 39 ? "chains"
                                      : "curse");
            }
        }
    }
    // These strings must match the ones built above letter for letter. Things seen but not listed,
    // such as "size 4", are ignored, so a new kind needs an entry here before its absence is
    // noticed.
    const char* const kExpected[] = {
        "target 1",  "target 2",     "target 3",      "target 4",       "target 5",     "target 6",
        "target 7",  "target 8",     "target 9",      "moves",          "seconds",      "road block",
        "river",     "ferry",        "ice",           "chain",          "fog",          "wooden crate",
        "piece 6",   "piece 7",      "piece 8",       "piece 9",        "piece 10",     "power on the board",
        "top fence", "left fence",   "enemy 1",       "enemy 2",        "enemy 3",      "enemy 4",
        "enemy 7",   "enemy 8",      "enemy 9",       "enemy 10",       "enemy 11",     "size 2",
        "size 3",    "heavy strike", "piercing palm", "grass soldiers", "poison water", "freeze",
        "petrify",   "chains",       "curse"};
    for (const char* thing : kExpected) EXPECT_TRUE(seen.count(thing)) << "no level has " << thing;
    EXPECT_FALSE(seen.count("odd limit"));
}

// --- Guided levels: the cells a guide step points at hold what its text talks about ---

// A guided swap: the tip cell trades places with its neighbour.
struct GuidedSwap {
    int level;
    // Cells are numbered row by row. With eight columns, level 11's cells 1, 9, 17 and 25 stand in
    // one column; the swap brings the piece of 25 up to 17, and 1, 9 and 17 line up.
    int tip, other;
    std::vector<int> lit;  // the cells the step shows
};

// The tests pick these entries by position: 0 is level 11, 1 is level 13 and 2 is level 50. A new
// entry belongs at the end.
const GuidedSwap kGuidedSwaps[] = {
    {11, 17, 25, {1, 9, 17, 25}},
    {13, 38, 39, {36, 37, 38, 39}},
    {50, 19, 18, {18, 19, 20, 21}},
};

// The cells of every line of three among `pieces` (cell -> piece), lines lying within them.
std::set<int> linesOfThree(const std::map<int, unsigned>& pieces) {
    std::set<int> matched;
    auto pieceAt = [&](int pos) -> unsigned {
        const auto it = pieces.find(pos);
        return it == pieces.end() ? 0 : it->second;
    };
    for (const auto& [pos, piece] : pieces) {
        const int column = pos % kBoardSide;
        // Looking right and down from each cell is enough, because a line is found from its first
        // cell. The column bound stops a line from wrapping into the next row. Downwards no bound
        // is needed: a cell outside the map reads as 0, which equals no real piece. A run of four
        // gives two overlapping triples and so four cells.
        if (column <= kBoardSide - 3 && pieceAt(pos + 1) == piece && pieceAt(pos + 2) == piece)
            matched.insert({pos, pos + 1, pos + 2});
        if (pieceAt(pos + kBoardSide) == piece && pieceAt(pos + 2 * kBoardSide) == piece)
            matched.insert({pos, pos + kBoardSide, pos + 2 * kBoardSide});
    }
    return matched;
}

// The cells the guided swap clears, checked to be a real first move: the shown cells hold
// pieces the level places, none line up before the swap, and three line up after it.
std::set<int> guidedMatch(const GuidedSwap& g) {
    const ShippedLevel& l = level(g.level);
    std::map<int, unsigned> pieces;
    for (int pos : g.lit) {
        const CellFields c = l.cell(pos);
        // The checks here are EXPECT, not ASSERT, because ASSERT needs a function that returns
        // void. After a failure the function goes on and still returns what it found.
        EXPECT_TRUE(c.blockKind == 0 && c.itemId >= 1 && c.itemId <= 5 && c.iceCount == 0 &&
                    c.chainCount == 0 && c.fogCount == 0)
            << "cell " << pos << " holds no piece the guide can move or match";
        pieces[pos] = c.itemId;
    }
    EXPECT_TRUE(linesOfThree(pieces).empty()) << "the shown cells already line up";
    // Both swapped cells have to be in `lit`; operator[] would otherwise add the absent one as
    // piece 0. The swap happens in this local map and leaves the level as it was.
    std::swap(pieces[g.tip], pieces[g.other]);
    const std::set<int> matched = linesOfThree(pieces);
    EXPECT_EQ(matched.size(), 3u) << "the swap lines up no three";
    return matched;
}

bool touchesAny(const std::set<int>& cells, const std::set<int>& others) {
    for (int a : cells) {
        for (int b : others) {
            // Neighbours share a side: a difference of 1 counts within one row only, so on eight
            // columns 7 and 8 do not touch. Diagonal cells, or a cell found in both sets, do not
            // count either.
            const bool sideBySide = a / kBoardSide == b / kBoardSide && std::abs(a - b) == 1;
            if (sideBySide || std::abs(a - b) == kBoardSide) return true;
        }
    }
    return false;
}

TEST(GuidedLevels, Level11ShowsACursedPieceThatItsSwapClears) {
    const CellFields cursed = level(11).cell(9);
    EXPECT_TRUE(cursed.itemBuff == kCountdown5 || cursed.itemBuff == kCountdown9);
    EXPECT_TRUE(guidedMatch(kGuidedSwaps[0]).count(9));
}

TEST(GuidedLevels, Level13ShowsPoisonItsSwapDestroysAndABossInTheSecondWave) {
    const ShippedLevel& l = level(13);
    // Two columns of three cells: 11, 19, 27 and 12, 20, 28. The guided swap of 38 with 39 lines
    // up 36, 37 and 38, and 36 lies directly below 28, which is the contact checked here.
    const std::set<int> pool = {11, 19, 27, 12, 20, 28};
    for (int pos : pool) EXPECT_EQ(l.cell(pos).itemId, kPoison) << pos;
    EXPECT_TRUE(touchesAny(guidedMatch(kGuidedSwaps[1]), pool)) << "the swap must clear beside the poison";
    // The third step lights enemy rows 1-2 of columns 4-5 once the second wave has entered.
    const WaveFields boss = l.enemy(1, 3);
    // Waves and cells count from 0, so wave 1 is the second wave and cell 3 is the fourth column
    // of the first row. With size 2 the boss fills the lit square.
    EXPECT_EQ(l.loadedKind(1, 3), kBoss);
    EXPECT_EQ(boss.size, 2u);
}

TEST(GuidedLevels, Level15ShowsTwoFencedLanes) {
    const ShippedLevel& l = level(15);
    // Cells 18, 26, 34 and 21, 29, 37 are two vertical lanes. A fence is stored as the left side
    // of a cell, so a lane's right-hand fence is the left fence of the next cell, pos + 1.
    for (int pos : {18, 26, 34, 21, 29, 37}) {
        EXPECT_GT(fenceStrength(static_cast<uint32_t>(l.words[kLeftFencesIndex + pos])), 0u) << pos;
        EXPECT_GT(fenceStrength(static_cast<uint32_t>(l.words[kLeftFencesIndex + pos + 1])), 0u) << pos;
    }
}

TEST(GuidedLevels, Level24ShowsThePoisonOfASecondWaveBoss) {
    const ShippedLevel& l = level(24);
    EXPECT_EQ(l.cell(48).itemId, kPoison);
    // The step waits for a boss attack in the second wave; the boss must spit poison.
    bool poisonBoss = false;
    for (int pos = 0; pos < kWaveCells; ++pos) {
        const unsigned skill = l.enemy(1, pos).skillId;
        // Skills 10 to 12 are the poison water family of the skill list above. The boss may stand
        // in whichever cell of the wave, so the whole wave is searched.
        if (l.loadedKind(1, pos) == kBoss && skill >= 10 && skill <= 12) poisonBoss = true;
    }
    EXPECT_TRUE(poisonBoss);
}

TEST(GuidedLevels, Level50ShowsAFrozenRowThatItsSwapCracks) {
    const ShippedLevel& l = level(50);
    std::set<int> thinIce;
    for (int pos = 24; pos < 32; ++pos) {
        EXPECT_GT(l.cell(pos).iceCount, 0u) << pos;
        // The whole row must be frozen, but contact is required with a cell of exactly one layer.
        // The swap lines up 19, 20 and 21, so one-layer ice at 27, 28 or 29 satisfies the check.
        if (l.cell(pos).iceCount == 1) thinIce.insert(pos);
    }
    EXPECT_TRUE(touchesAny(guidedMatch(kGuidedSwaps[2]), thinIce))
        << "the swap must clear beside one-layer ice";
}

}  // namespace
