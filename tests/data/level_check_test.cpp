// The level checks: each problem a player could not get past, or that the game would misread,
// is found on a small level made to have it, and a sound level passes.

#include <gtest/gtest.h>

#include <functional>

#include "leveltool/level_check.h"
#include "leveltool/level_text.h"

namespace {

// A sound level in parts, so each case changes only what it is about.
struct Sketch {
    // The five weights belong to pieces 1 to 5 in order, which is why a case that writes "10 10 0
    // 10 10" stops piece 3 from spawning. Cases replace the whole header, so their text has to
    // carry all four lines.
    std::string header = "avatar 1\nlimit moves 20\nweights 10 10 10 10 10\nstars 100 200 300\n";
    // Matches the default wave, which holds exactly two enemies, 1 and 2s4. A case that removes
    // one of them should lower this count, or it brings in a second problem.
    std::string targets = "target enemies 2\n";
    // Rows are indexed from 0 here but reported from 1, so board[7] is the bottom row and a change
    // to board[2] shows up as "board row 3".
    std::vector<std::string> board = std::vector<std::string>(8, ". . . . . . . .");
    // Three rows of eight cells per wave. An empty vector means the wave has no section in the
    // text at all, so by default only wave 1 has enemies.
    std::vector<std::string> waves[3] = {{". . . . . . . .", ". . . . . . . .", ". . 1 . . 2s4 . ."}, {}, {}};

    // Puts the parts together as level text. Targets come before the board heading, so a case can
    // append further single-line entries, such as spawn-buff, to the targets string without
    // breaking into the rows of a grid.
    std::string text() const {
        std::string t = header + targets + "board\n";
        for (const auto& row : board) t += row + "\n";
        for (int w = 0; w < 3; ++w) {
            // A "wave" heading must be followed by its rows, so an empty wave is left out
            // altogether and compiles to zero codes.
            if (waves[w].empty()) continue;
            t += "wave " + std::to_string(w + 1) + "\n";
            for (const auto& row : waves[w]) t += row + "\n";
        }
        return t;
    }
};

// Stands in for the shipped records, with gaps put there on purpose: skill 50 and boss 9 do not
// exist, while boss 2 and enemy kind 4 exist without hit points. Adding any of these would make
// the case that relies on the gap fail.
leveltool::Catalogue catalogue() {
    leveltool::Catalogue c;
    // Skill 4 is used by the default wave, 13 by the metal case and 1 by the boss whose strikes
    // make metal. They must be known here, or those sketches would also report a missing skill.
    for (int id : {1, 4, 7, 13}) c.skills.push_back({id, "skill", "", 1, 3});
    c.bosses.push_back({1, "boss_head_1", 1, 1, 1, 500, 2});
    c.bosses.push_back({2, "boss_head_2", 2, 2, 2, 0, 2});  // a record without hit points
    // Kind 4 alone gets 0 hit points, so a sketch meant to pass must not place an enemy of kind 4.
    for (int kind = 1; kind <= 10; ++kind) c.enemies.push_back({kind, kind == 4 ? 0 : 100});
    return c;
}

// Runs a sketch through the real compiler and then the checks, so the cases are written as a
// designer would write them. EXPECT is used because gtest's ASSERT macros need a function
// returning void; after a failed compile the checks still run, with the failure already recorded.
std::vector<std::string> problemsOf(const Sketch& sketch) {
    datafile::LevelWords words{};
    std::vector<leveltool::TextError> errors;
    EXPECT_TRUE(leveltool::compileLevel(sketch.text(), words, errors))
        << (errors.empty() ? "" : errors[0].message) << "\n"
        << sketch.text();
    return leveltool::checkLevel(words, catalogue());
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// The ground for the other cases: if the untouched sketch had a problem of its own, a case looking
// for that same message would pass without its change doing anything.
TEST(LevelCheck, SoundSketchPasses) {
    EXPECT_TRUE(problemsOf(Sketch{}).empty()) << joined(problemsOf(Sketch{}));
}

// The change is applied to a fresh sketch, and the reported text is only a part of the expected
// line, so it can leave out the position or the ending.
struct Problem {
    const char* name;
    std::function<void(Sketch&)> change;
    const char* reported;
};

// A case may cause further problems besides the one it names, since the test only looks for its
// own text among all the lines. The exact number of reports is checked in ReportsEveryProblemOnce.
const Problem kProblems[] = {
    {"noSpawnWeight",
     [](Sketch& s) { s.header = "avatar 1\nlimit moves 20\nweights 0 0 0 0 0\nstars 1 2 3\n"; },
     "no positive spawn weight"},
    {"negativeWeight",
     [](Sketch& s) { s.header = "avatar 1\nlimit moves 20\nweights 10 -1 0 0 0\nstars 1 2 3\n"; },
     "spawn weight of piece 2 is negative"},
    {"twoSpawnKinds",  // refills of two kinds keep matching and the board never settles
     [](Sketch& s) { s.header = "avatar 1\nlimit moves 20\nweights 0 10 0 0 10\nstars 1 2 3\n"; },
     "only 2 piece kinds can appear"},
    {"oneSpawnKind",
     [](Sketch& s) { s.header = "avatar 1\nlimit moves 20\nweights 0 0 7 0 0\nstars 1 2 3\n"; },
     "only 1 piece kinds can appear"},
    {"starsDown",
     [](Sketch& s) { s.header = "avatar 1\nlimit moves 20\nweights 1 1 1 1 1\nstars 300 200 400\n"; },
     "star scores 300 200 400 are not strictly increasing"},
    {"starsEqual",
     [](Sketch& s) { s.header = "avatar 1\nlimit moves 20\nweights 1 1 1 1 1\nstars 100 200 200\n"; },
     "not strictly increasing"},
    {"noLimit", [](Sketch& s) { s.header = "avatar 1\nlimit moves 0\nweights 1 1 1 1 1\nstars 1 2 3\n"; },
     "limit 0 is not positive"},
    {"limitKind", [](Sketch& s) { s.header = "avatar 1\nlimit 3 20\nweights 1 1 1 1 1\nstars 1 2 3\n"; },
     "limit kind 3 is neither moves (1) nor seconds (2)"},
    {"collectNeverSpawns",
     [](Sketch& s) {
         // With a weight of 0 for piece 3 and none on the default board, there is no source for
         // the twelve pieces asked.
         s.header = "avatar 1\nlimit moves 20\nweights 10 10 0 10 10\nstars 1 2 3\n";
         s.targets = "target collect 3*12\n";
     },
     "target 1 (collect): piece 3 can never appear"},
    {"collectTooFewPresets",
     [](Sketch& s) {
         s.header = "avatar 1\nlimit moves 20\nweights 10 10 0 10 10\nstars 1 2 3\n";
         s.targets = "target collect 3*3\n";
         // Two preset pieces against three asked: the piece does exist on the level, so the report
         // has to come from comparing the counts, not from the piece being absent.
         s.board[7] = "3 3 . . . . . .";
     },
     "often enough (2 on the board, 3 asked)"},
    {"collectNamesNoPiece", [](Sketch& s) { s.targets = "target collect 9000\n"; },
     "value 9000 names no piece"},
    {"collectNothing", [](Sketch& s) { s.targets = "target collect 2*0\n"; }, "asks for 0 pieces"},
    {"collectMetalWithoutStrikes",
     [](Sketch& s) {
         s.targets = "target collect 6*5\n";
         s.waves[0][2] = ". . 1 . . 2s13 . .";  // frost, no strike that makes metal
     },
     "piece 6 can never appear"},
    {"collectObstacle", [](Sketch& s) { s.targets = "target collect 9*1\n"; }, "piece 9 can never appear"},
    {"granaryTargetWithoutGranary", [](Sketch& s) { s.targets = "target granary-pieces 1\n"; },
     "no granary on the board"},
    {"granaryUnderRoadBlock",
     [](Sketch& s) {
         s.targets = "target granary-pieces 2\n";
         // Both granaries are in the text, but XG puts the second one in a blocked cell. Index 2
         // and the fourth token give the reported row 3, column 4.
         s.board[2] = ". G . XG . . . .";
     },
     "the granary on board row 3 column 4 is never placed"},
    {"bossTargetWithoutBoss", [](Sketch& s) { s.targets = "target bosses 1\n"; }, "no boss in any wave"},
    {"hostageTargetWithoutHostage", [](Sketch& s) { s.targets = "target hostages 2\n"; },
     "no hostage in any wave"},
    {"cageTargetWithoutCage", [](Sketch& s) { s.targets = "target cages 1\n"; }, "no cage in any wave"},
    {"woodTargetWithoutWood", [](Sketch& s) { s.targets = "target wood-enemies 1\n"; },
     "no wooden obstacle in any wave"},
    {"storeTargetWithoutStore", [](Sketch& s) { s.targets = "target granary-enemies 1\n"; },
     "no granary enemy in any wave"},
    {"enemyTargetWithOnlyCaptives",
     [](Sketch& s) {
         // A hostage and a cage make two occupants, the same number as the target asks, so the
         // case fails if the check merely counts occupied cells.
         s.waves[0] = {". . . . . . . .", ". . . . . . . .", ". H . . . C . ."};
     },
     "no enemy of kinds 1-5 in any wave"},
    {"fogTargetWithoutFog", [](Sketch& s) { s.targets = "target fog 4\n"; }, "no fog on the board"},
    {"unknownTargetKind", [](Sketch& s) { s.targets = "target 12 1\n"; },
     "target 1 (12): unknown target kind"},
    {"noTargets", [](Sketch& s) { s.targets = ""; }, "no target: the level is won at the first clear"},
    {"skillOutsideCatalogue",
     [](Sketch& s) {
         s.waves[0][2] = ". . 1s50 . . . . .";
         // The new row drops the 2s4 enemy, leaving one, so the target goes down to 1 and the
         // unknown skill stays the only thing wrong.
         s.targets = "target enemies 1\n";
     },
     "wave 1 row 3 column 3: skill 50 is not in the skill catalogue"},
    {"bossMissing", [](Sketch& s) { s.waves[0][0] = ". Bb9 . . . . . ."; },
     "boss 9 is missing from the boss records"},
    {"bossWithoutId", [](Sketch& s) { s.waves[0][0] = ". B . . . . . ."; }, "a boss without a boss id"},
    {"bossWithoutHitPoints", [](Sketch& s) { s.waves[0][0] = ". Bb2 . . . . . ."; },
     "boss 2 has no hit points"},
    {"enemyWithoutHitPoints", [](Sketch& s) { s.waves[0][0] = ". 4 . . . . . ."; },
     "enemy kind 4 has no hit points"},
    {"largeEnemyBelowTheBoard", [](Sketch& s) { s.waves[0][2] = ". . 1z2 . . 2s4 . ."; },
     "wave 1 row 3 column 3: a 2 x 2 enemy does not fit the 8 x 3 enemy board"},
    {"largeEnemyRightOfTheBoard", [](Sketch& s) { s.waves[0][0] = ". . . . . . 3z3 ."; },
     "a 3 x 3 enemy does not fit"},
    {"enemiesOverlap",
     [](Sketch& s) {
         // The 2 x 2 enemy at row 2 column 1 covers rows 2 and 3, columns 1 and 2. The enemy 3 put
         // at row 3 column 2 lies inside that square, while the 1 in column 3 just clears it.
         s.waves[0][1] = "1z2 . . . . . . .";
         s.waves[0][2] = ". 3 1 . . 2s4 . .";
     },
     "wave 1 row 3 column 2: overlaps the enemy at wave 1 row 2 column 1"},
    {"sizeZero", [](Sketch& s) { s.waves[0][0] = "1z0 . . . . . . ."; }, "size 0 is not an enemy size"},
    {"notAnEnemyKind", [](Sketch& s) { s.waves[0][0] = "k13 . . . . . . ."; }, "kind 13 is no enemy"},
    {"waveAfterAnEmptyWave",
     [](Sketch& s) {
         s.waves[2] = {". . . . . . . .", ". . . . . . . .", ". . . 2 . . . ."};
     },
     "wave 3 has enemies but wave 2 is empty: the game never brings wave 3"},
    {"enemiesOnlyBeyondAnEmptyWave",
     [](Sketch& s) {
         s.targets = "target bosses 1\n";
         // Boss 1 has a full record, so nothing is wrong with the boss itself. It does not count
         // for the target because wave 2 is empty and wave 3 is never brought.
         s.waves[2] = {". . . Bb1 . . . .", ". . . . . . . .", ". . . . . . . ."};
     },
     "no boss in any wave"},
    {"noOpenCell", [](Sketch& s) { s.board.assign(8, "X X ~ ~ = = X X"); },
     "the board has no open cell: no piece can reach any cell"},
    {"closedBottomRow", [](Sketch& s) { s.board[7] = "X X X ~ ~ X X X"; },
     "no open cell in the bottom row: new pieces can never enter the board"},
    {"unknownPiece", [](Sketch& s) { s.board[0] = ". p12 . . . . . ."; },
     "board row 1 column 2: piece 12 is not a piece the board knows"},
    {"unknownPower", [](Sketch& s) { s.board[1] = ". . 1b14 . . . . ."; }, "power 14 is unknown"},
    {"unknownSpawnPower", [](Sketch& s) { s.targets += "spawn-buff 20 5\n"; },
     "spawn buff 1 names no known power (20)"},
    {"spawnWithoutChance", [](Sketch& s) { s.targets += "spawn-buff row 0\n"; }, "has no chance"},
    {"unusedBits", [](Sketch& s) { s.board[4] = ". . . . @1048576 . . ."; }, "bits the game does not use"},
};

TEST(LevelCheck, FindsEachProblem) {
    for (const Problem& p : kProblems) {
        SCOPED_TRACE(p.name);
        // Built anew for each case, so that one change cannot leak into the next.
        Sketch sketch;
        p.change(sketch);
        const auto problems = problemsOf(sketch);
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& line) {
            // A substring search, so a reported text must be distinctive enough not to match a
            // different problem's line.
            return line.find(p.reported) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected \"" << p.reported << "\" in:\n" << joined(problems);
    }
}

TEST(LevelCheck, TargetsThatCanBeMetPass) {
    Sketch sketch;
    // Spawn weights cover pieces 1 to 5 only, so the four pieces of kind 6 must come from strikes.
    // Boss 1 with skill 1 supplies them, and the cells f1 and f2 supply the fog.
    sketch.targets = "target collect 6*4\ntarget bosses 1\ntarget fog 2\n";
    sketch.board[0] = "f1 . . . . . . f2";
    sketch.waves[0] = {". . . Bb1s1 . . . .", ". . . . . . . .",
                       ". . 1 . . 2s4 . ."};  // the boss's strikes make metal
    EXPECT_TRUE(problemsOf(sketch).empty()) << joined(problemsOf(sketch));

    Sketch presets;  // twelve Archers on the board, none ever spawned
    presets.header = "avatar 1\nlimit seconds 60\nweights 10 10 0 10 10\nstars 1 2 3\n";
    // Rows 6 and 7 hold six 3s each, exactly the twelve asked, which pins the limit: having as
    // many as asked is enough.
    presets.targets = "target collect 3*12\ntarget granary-pieces 1\ntarget hostages 1\n";
    presets.board[5] = "3 3 . 3 3 . 3 3";
    presets.board[6] = "3 3 . 3 3 . 3 3";
    presets.board[7] = ". . G . . . . .";
    // Wave 1 keeps its default enemies, so wave 2 is reached and its hostage counts for the
    // target.
    presets.waves[1] = {"H . . . . . . .", ". . . . . . . .", ". . 2 . . . . ."};
    EXPECT_TRUE(problemsOf(presets).empty()) << joined(problemsOf(presets));
}

// The lower limit of what may spawn: pieces 1, 3 and 5 pass here, while the cases with one or two
// kinds are reported. The zeros in between show that the kinds need not be neighbours.
TEST(LevelCheck, ThreeSpawnKindsAreEnough) {
    Sketch sketch;
    sketch.header = "avatar 1\nlimit moves 20\nweights 5 0 5 0 5\nstars 1 2 3\n";
    EXPECT_TRUE(problemsOf(sketch).empty()) << joined(problemsOf(sketch));
}

TEST(LevelCheck, ReportsEveryProblemOnce) {
    Sketch sketch;
    // Four faults in all: a negative limit, no positive weight, falling star scores and, from the
    // next line, a fog target without fog.
    sketch.header = "avatar 1\nlimit moves -5\nweights 0 0 0 0 0\nstars 3 2 1\n";
    sketch.targets = "target fog 1\n";
    const auto problems = problemsOf(sketch);
    // The exact count catches both a repeated line and a follow-on one. All-zero weights, for
    // instance, must give one report, not a second one about too few piece kinds.
    EXPECT_EQ(problems.size(), 4u) << joined(problems);
}

}  // namespace
