// The level text format: cell and enemy tokens, compile errors with their lines, and the round
// trip text -> file -> text -> file that must give back the same bytes for any level file.

#include <gtest/gtest.h>

#include <random>

#include "data/formats/level_binary.h"
#include "leveltool/level_text.h"

namespace {

using datafile::LevelWords;
using leveltool::TextError;

// --- Tokens ---

struct CellToken {
    // The spelling the writer produces, not just one the parser accepts, because cellToken is
    // compared with it for equality.
    const char* token;
    datafile::CellFields fields;  // block, chain, fog, ice, counter, item, buff
};

// Where a piece has a letter the writer uses it, such as G for 9 or M for 6, and p with the number
// otherwise, as for 13. Modifiers come out in the order i, c, f, w, b. The last row sets all seven
// fields at once, so a field that spilled into its neighbour would show.
const CellToken kCellTokens[] = {
    {".", {}},
    {"3", {0, 0, 0, 0, 0, 3, 0}},
    {"X", {1, 0, 0, 0, 0, 0, 0}},
    {"~", {2, 0, 0, 0, 0, 0, 0}},
    {"=", {3, 0, 0, 0, 0, 0, 0}},
    {"G", {0, 0, 0, 0, 0, 9, 0}},
    {"_", {0, 0, 0, 0, 0, 15, 0}},
    {"p13", {0, 0, 0, 0, 0, 13, 0}},
    {"i2", {0, 0, 0, 2, 0, 0, 0}},
    {"w3", {0, 0, 0, 0, 3, 0, 0}},
    {"1b4", {0, 0, 0, 0, 0, 1, 4}},
    {"Mc2f1", {0, 2, 1, 0, 0, 6, 0}},
    {"XWi3c3f7w7b15", {1, 3, 7, 3, 7, 11, 15}},
};

TEST(LevelTextTokens, CellTokensBothWays) {
    for (const CellToken& c : kCellTokens) {
        SCOPED_TRACE(c.token);
        // The code is built from the fields by the binary format's own encoder, so writer and
        // parser are each held to a third party and cannot pass by sharing the same mistake.
        const uint32_t code = datafile::encodeCell(c.fields);
        EXPECT_EQ(leveltool::cellToken(code), c.token);
        uint32_t parsed = 0;
        std::string error;
        // ASSERT ends the test on a refused token, so the comparison below only sees a code that
        // was really parsed.
        ASSERT_TRUE(leveltool::parseCellToken(c.token, parsed, error)) << error;
        EXPECT_EQ(parsed, code);
    }
}

// The parser is more lenient than the writer: modifiers may stand in any order, and a piece may be
// given as p and its number even where a shorter spelling exists.
TEST(LevelTextTokens, CellTokensInAnyModifierOrder) {
    uint32_t a = 0, b = 0;
    std::string error;
    ASSERT_TRUE(leveltool::parseCellToken("2b1i2c1", a, error));
    ASSERT_TRUE(leveltool::parseCellToken("2c1i2b1", b, error));
    EXPECT_EQ(a, b);
    ASSERT_TRUE(leveltool::parseCellToken("p2", b, error));  // a piece by number
    EXPECT_EQ(b, datafile::encodeCell({0, 0, 0, 0, 0, 2, 0}));
}

// A code with bits outside the known fields cannot be drawn as a token without losing them, so it
// is written as @ and the whole number.
TEST(LevelTextTokens, OddCodesBecomeRawNumbers) {
    const uint32_t code = 0x80000123u;  // an unused high bit is set
    // The number is the code read as a signed 32-bit integer: 0x123 is 291, and 291 - 2147483648
    // gives -2147483357.
    EXPECT_EQ(leveltool::cellToken(code), "@-2147483357");
    uint32_t parsed = 0;
    std::string error;
    ASSERT_TRUE(leveltool::parseCellToken("@-2147483357", parsed, error));
    EXPECT_EQ(parsed, code);
}

TEST(LevelTextTokens, BadCellTokensSayWhatIsWrong) {
    // Several entries sit just past a limit: ice 4 after 3, fog 8 after 7, piece 16 after 15, and
    // 4294967296, which is 2 to the power 32. In "X~" the second block symbol is refused because a
    // cell has only one block.
    const std::pair<const char*, const char*> bad[] = {
        {"Q", "unexpected 'Q'"},
        {"i4", "ice needs a number from 0 to 3"},
        {"1i1i1", "ice given twice"},
        {"f8", "fog needs a number from 0 to 7"},
        {"p16", "piece number"},
        {"@abc", "not a 32-bit integer"},
        {"@4294967296", "not a 32-bit integer"},
        {"1b", "power needs a number"},
        {"X~", "unexpected '~'"},
    };
    for (const auto& [token, message] : bad) {
        uint32_t code = 0;
        std::string error;
        EXPECT_FALSE(leveltool::parseCellToken(token, code, error)) << token;
        // Only part of the message is compared, so its wording may grow around that part.
        EXPECT_NE(error.find(message), std::string::npos) << token << ": " << error;
    }
}

// Works like CellToken, but for the enemy grid, where the letters have their own meaning: W is
// kind 10 here and piece 11 on the board.
struct EnemyToken {
    const char* token;
    datafile::WaveFields fields;  // kind, skill, size, boss, level
};

// Size 1 is the default and is left out, which is why size 0 has to be written as z0. Kinds
// without a digit or letter use k. "k0" is not the empty cell: its size of 1 makes the code differ
// from 0.
const EnemyToken kEnemyTokens[] = {
    {"1", {1, 0, 1, 0, 0}},
    {"2s4l3", {2, 4, 1, 0, 3}},
    {"Bs13l5z2b1", {11, 13, 2, 1, 5}},
    {"H", {7, 0, 1, 0, 0}},
    {"h", {6, 0, 1, 0, 0}},
    {"C", {8, 0, 1, 0, 0}},
    {"G", {9, 0, 1, 0, 0}},
    {"W", {10, 0, 1, 0, 0}},
    {"k12l2", {12, 0, 1, 0, 2}},
    {"k0", {0, 0, 1, 0, 0}},
    {"k15z0", {15, 0, 0, 0, 0}},
    {"3z0", {3, 0, 0, 0, 0}},
    {"4s63l63z3b63", {4, 63, 3, 63, 63}},
};

TEST(LevelTextTokens, EnemyTokensBothWays) {
    for (const EnemyToken& e : kEnemyTokens) {
        SCOPED_TRACE(e.token);
        // Encoded from the fields independently of the text code, as for the cells.
        const uint32_t code = datafile::encodeWave(e.fields);
        EXPECT_EQ(leveltool::enemyToken(code), e.token);
        uint32_t parsed = 0;
        std::string error;
        ASSERT_TRUE(leveltool::parseEnemyToken(e.token, parsed, error)) << error;
        EXPECT_EQ(parsed, code);
    }
}

// Code 0 is written as a dot, but a star is also read as 0, since the writer puts stars under the
// other cells of a large enemy.
TEST(LevelTextTokens, EmptyEnemyCells) {
    EXPECT_EQ(leveltool::enemyToken(0), ".");
    for (const char* token : {".", "*"}) {
        // Starts at 99 so the check fails if the parser reports success without storing the 0.
        uint32_t code = 99;
        std::string error;
        ASSERT_TRUE(leveltool::parseEnemyToken(token, code, error));
        EXPECT_EQ(code, 0u);
    }
    uint32_t code = 0;
    std::string error;
    EXPECT_FALSE(leveltool::parseEnemyToken("x1", code, error));
    // Skill 63 and size 3 are accepted in the table above, so 64 and 4 are the first values that
    // must be refused.
    EXPECT_FALSE(leveltool::parseEnemyToken("1s64", code, error));
    EXPECT_FALSE(leveltool::parseEnemyToken("1z4", code, error));
}

// --- Whole levels ---

const char* const kExample = R"(# A small level
avatar 3
limit seconds 90
weights 10 0 5 5 1
stars 100 200 300
target collect 3*12     # twelve Archers
target bosses 1
spawn-buff row 5
spawn-buff 2 10
board
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  X  X  .  .  .  .  X  X
left-fences
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  2  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
  .  .  .  .  .  .  .  .
wave 2
  .  .  .  Bz2b1 *  .  .  .
  .  .  .  *  *  .  .  .
  .  .  .  .  .  .  .  .
)";

// Spot checks the array position and value of each kind of line in the example, including slots
// the text leaves unset, which must be 0.
TEST(LevelTextCompile, WritesEachLineIntoItsIntegers) {
    LevelWords w{};
    std::vector<TextError> errors;
    ASSERT_TRUE(leveltool::compileLevel(kExample, w, errors)) << errors.front().message;
    EXPECT_EQ(w[datafile::kHeaderIndex], 0);
    EXPECT_EQ(w[datafile::kAvatarIndex], 3);
    // The word "seconds" is stored as limit kind 2.
    EXPECT_EQ(w[datafile::kLimitKindIndex], 2);
    EXPECT_EQ(w[datafile::kLimitValueIndex], 90);
    EXPECT_EQ(w[datafile::kItemWeightsIndex + 1], 0);
    EXPECT_EQ(w[datafile::kItemWeightsIndex + 4], 1);
    EXPECT_EQ(w[datafile::kStarScoresIndex + 2], 300);
    EXPECT_EQ(w[datafile::kTargetKindsIndex], 5);
    // A collect value packs piece and count as piece * 10000 + count, so 3*12 becomes 30012.
    EXPECT_EQ(w[datafile::kTargetValuesIndex], 30012);
    EXPECT_EQ(w[datafile::kTargetKindsIndex + 1], 2);
    EXPECT_EQ(w[datafile::kTargetKindsIndex + 2], 0);
    // Spawn buffs pack power and chance as power * 1000 + chance: "row 5" becomes 1005, with row
    // as power 1, and "2 10" becomes 2010.
    EXPECT_EQ(w[datafile::kBuffWeightsIndex], 1005);
    EXPECT_EQ(w[datafile::kBuffWeightsIndex + 1], 2010);
    // Grids are stored row by row, eight cells to a row, so row 8 column 1 is 7 * 8 + 0 = 56.
    EXPECT_EQ(w[datafile::kCellCodesIndex + 56], 1);  // row 8, column 1 closed
    EXPECT_EQ(w[datafile::kCellCodesIndex + 58], 0);
    EXPECT_EQ(w[datafile::kLeftFencesIndex + 4 * 8 + 3], 2);
    EXPECT_EQ(w[datafile::kWaveCodesIndex], 0);  // wave 1 empty
    // Each wave takes 3 * 8 = 24 codes, so wave 2 starts at 24 and its row 1 column 4 is 24 + 3.
    // The star next to it must compile to 0, not to a second boss.
    EXPECT_EQ(w[datafile::kWaveCodesIndex + 24 + 3],
              static_cast<int32_t>(datafile::encodeWave({11, 0, 2, 1, 0})));
    EXPECT_EQ(w[datafile::kWaveCodesIndex + 24 + 4], 0);
}

struct BadText {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

// Each row is exactly 18 characters with its line break. The cases below cut at multiples of that:
// 18 drops one row, 36 keeps two and 54 skips three, so changing the indent or spacing breaks
// them.
const std::string kEightRows =
    "  . . . . . . . .\n  . . . . . . . .\n  . . . . . . . .\n  . . . . . . . .\n"
    "  . . . . . . . .\n  . . . . . . . .\n  . . . . . . . .\n  . . . . . . . .\n";

// Missing rows are reported on the section's heading, not where the rows stop. "collectOverflow"
// goes past 32 bits only after packing: 300000 * 10000 + 1 is 3000000001, although 300000 itself
// would fit.
const BadText kBadTexts[] = {
    {"unknownLine", "avatar 1\nmoves 30\n", 2, "unknown line 'moves'"},
    {"twice", "avatar 1\n\n# note\navatar 2\n", 4, "'avatar' given twice (first on line 1)"},
    {"arity", "weights 1 2 3\n", 1, "'weights' takes 5 values"},
    {"notNumber", "stars 1 two 3\n", 1, "'two' is not a 32-bit integer"},
    {"tooBig", "avatar 2147483648\n", 1, "not a 32-bit integer"},
    {"limitKind", "limit turns 30\n", 1, "limit kind 'turns'"},
    {"fourTargets", "target fog 1\ntarget fog 1\ntarget fog 1\ntarget fog 1\n", 4, "at most 3 targets"},
    {"targetKind", "target dragons 1\n", 1, "unknown target kind 'dragons'"},
    {"collectOverflow", "target collect 300000*1\n", 1, "not piece*count within 32 bits"},
    {"spawnPower", "spawn-buff sparkle 5\n", 1, "unknown spawn-buff kind 'sparkle'"},
    {"shortRow", "board\n  . . . . . . .\n" + kEightRows.substr(18), 2, "has 8 tokens, found 7"},
    {"fewRows", "board\n  . . . . . . . .\nwave 1\n", 1, "'board' needs 8 rows, found 1"},
    {"badCell", "board\n" + kEightRows.substr(0, 36) + "  . . Z . . . . .\n" + kEightRows.substr(54), 4,
     "unexpected 'Z'"},
    {"waveNumber", "wave 4\n", 1, "wave number 1, 2 or 3"},
    {"waveTwice", "wave 1\n. . . . . . . .\n. . . . . . . .\n. . . . . . . .\nwave 1\n", 5,
     "wave 1 given twice"},
    {"badEnemy", "wave 2\n. . . . . . . .\n. . . q . . . .\n. . . . . . . .\n", 3, "enemy kind"},
};

TEST(LevelTextCompile, ErrorsNameTheirLine) {
    for (const BadText& bad : kBadTexts) {
        SCOPED_TRACE(bad.name);
        LevelWords w{};
        std::vector<TextError> errors;
        EXPECT_FALSE(leveltool::compileLevel(bad.text, w, errors));
        // The next lines read errors[0], so an empty list has to end the test here.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].line, bad.line);
        EXPECT_NE(errors[0].message.find(bad.message), std::string::npos) << errors[0].message;
    }
}

TEST(LevelTextCompile, AnEmptyTextIsAllZero) {
    LevelWords w{};
    // Filled with 7 beforehand to prove that compileLevel clears the whole array and does not only
    // write the words its lines name.
    w.fill(7);
    std::vector<TextError> errors;
    // Compiling succeeds because only the form of the text is judged here; a level without spawn
    // weights is for the level check to refuse.
    ASSERT_TRUE(leveltool::compileLevel("# nothing but a comment\n\n", w, errors));
    EXPECT_EQ(w, LevelWords{});
}

// --- Round trips ---

LevelWords roundTrip(const LevelWords& words) {
    // Writes the words as text and compiles that text into a fresh array. The failure message
    // includes the whole text, so a broken line can be found from the number in the error.
    const std::string text = leveltool::decompileLevel(words);
    LevelWords back{};
    std::vector<TextError> errors;
    EXPECT_TRUE(leveltool::compileLevel(text, back, errors))
        << (errors.empty() ? "" : std::to_string(errors[0].line) + ": " + errors[0].message) << "\n"
        << text;
    return back;
}

TEST(LevelTextRoundTrip, RandomFilesComeBackByteForByte) {
    // The seed is fixed, so a failing file number stands for the same words on each run.
    std::mt19937 random(20240611);
    for (int n = 0; n < 300; ++n) {
        LevelWords words{};
        // Full 32-bit values, so nearly all cell codes have bits above the 20 in use and take the
        // raw number form. The picture form is covered by the next test.
        for (auto& w : words) w = static_cast<int32_t>(random());
        ASSERT_EQ(roundTrip(words), words) << "file " << n;
    }
}

// Codes whose fields all lie in their widths, so the board and the waves come out as pictures.
TEST(LevelTextRoundTrip, RandomPicturesComeBackByteForByte) {
    std::mt19937 random(7);
    // Returns 0 to max, both included, so small(3) == 0 holds about once in four.
    auto small = [&](int max) { return static_cast<int32_t>(random() % (max + 1)); };
    for (int n = 0; n < 300; ++n) {
        LevelWords words{};
        // The words before the board have no picture form; they get values from -20000 to 20000,
        // with extra zeros so that unset slots occur too.
        for (int i = 0; i < datafile::kCellCodesIndex; ++i)
            words[i] = small(3) == 0 ? 0 : small(40000) - 20000;
        for (int i = 0; i < 64; ++i) {
            // 0xFFFFF fills the 20 bits of a cell code and stays below 1048576, the first bit the
            // game does not use.
            words[datafile::kCellCodesIndex + i] = small(2) == 0 ? 0 : small(0xFFFFF);
            words[datafile::kTopFencesIndex + i] = small(4) == 0 ? small(9) : 0;
            words[datafile::kLeftFencesIndex + i] = small(4) == 0 ? small(9) : 0;
        }
        for (int i = 0; i < 72; ++i)
            words[datafile::kWaveCodesIndex + i] = small(2) == 0 ? 0 : small(0xFFFFFF);
        const LevelWords back = roundTrip(words);
        ASSERT_EQ(back, words) << "file " << n;
    }
}

// The round trips would also pass if everything were written as raw numbers, so this test demands
// readable tokens for ordinary codes.
TEST(LevelTextRoundTrip, PicturesUseTokensNotRawNumbers) {
    LevelWords words{};
    // Index 9 is row 2 column 2. Block 1, item 9 and ice 2 must read as XGi2.
    words[datafile::kCellCodesIndex + 9] = static_cast<int32_t>(datafile::encodeCell({1, 0, 0, 2, 0, 9, 0}));
    words[datafile::kWaveCodesIndex + 3] = static_cast<int32_t>(datafile::encodeWave({11, 5, 2, 3, 2}));
    const std::string text = leveltool::decompileLevel(words);
    EXPECT_EQ(text.find('@'), std::string::npos) << text;
    EXPECT_NE(text.find("XGi2"), std::string::npos) << text;
    EXPECT_NE(text.find("Bs5l2z2b3"), std::string::npos) << text;
    EXPECT_NE(text.find("*"), std::string::npos) << "cells under the 2 x 2 boss are marked\n" << text;
    EXPECT_EQ(roundTrip(words), words);
}

}  // namespace
