// What the simulator reads and writes: command lines, traces, the records children hand back,
// and the per-level figures with their 95 % interval.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "job_pool.h"
#include "level_stats.h"
#include "robot/touch_trace.h"
#include "sim_options.h"

namespace {

// --- Command line -----------------------------------------------------------------------------------

TEST(SimOptionsTest, LevelListsGiveSortedDistinctIds) {
    struct Case {
        const char* text;
        std::vector<int> levels;
    };
    // The last list but one expands to 9, 2, 3, 3, so it checks the sorting and the dropping of
    // the repeated 3 at once. "52" is the highest id the parser takes.
    const Case cases[] = {{"3", {3}}, {"1-4", {1, 2, 3, 4}}, {"9,2-3,3", {2, 3, 9}}, {"52", {52}}};
    for (const Case& c : cases) {
        std::vector<int> levels;
        std::string error;
        EXPECT_TRUE(parseLevelList(c.text, levels, error)) << c.text << ": " << error;
        EXPECT_EQ(levels, c.levels) << c.text;
    }
    // 0 and 53 lie just outside the range 1 to 52. The others are a range that runs backwards, a
    // range with no upper end, a non-number, an empty item between two commas and an empty list.
    for (const char* bad : {"0", "53", "4-2", "1-", "a", "1,,2", ""}) {
        std::vector<int> levels;
        std::string error;
        EXPECT_FALSE(parseLevelList(bad, levels, error)) << bad;
        // The message has to name the option, since the same text reaches the user through
        // parseOptions.
        EXPECT_NE(error.find("--levels"), std::string::npos) << bad;
    }
}

// One full command line is checked field by field, then a table of refused ones is checked for the
// message each gives.
TEST(SimOptionsTest, ArgumentsFillTheOptionsAndBadOnesAreNamed) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--levels", "1-10", "--games", "200", "--seed", "7", "--bot", "random",
                              "--continues", "2", "--jobs", "4", "--json", "--max-seconds", "300"},
                             o, error))
        << error;
    // The range 1-10 includes both ends, so it gives ten ids.
    EXPECT_EQ(o.levels.size(), 10u);
    EXPECT_EQ(o.games, 200);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.bot, BotKind::Random);
    EXPECT_EQ(o.continues, 2);
    EXPECT_EQ(o.jobs, 4);
    EXPECT_TRUE(o.json);
    EXPECT_FALSE(o.perGame);
    EXPECT_EQ(o.maxSeconds, 300.0);
    // --per-game is accepted here because --json comes with it; the table below holds the same
    // option alone, which is refused.
    ASSERT_TRUE(parseOptions({"--json", "--per-game"}, o, error)) << error;
    EXPECT_TRUE(o.perGame);

    struct Bad {
        std::vector<std::string> args;
        const char* said;
    };
    // Each case pairs arguments with a piece of the message they must give. The numeric cases
    // cover what a lenient number reader lets through: leading spaces, trailing letters, signs,
    // exponents and values too large for the type. 18446744073709551616 is 2^64, one more than a
    // 64-bit seed can hold. The last case has a value of 500 characters, which is there for the
    // length check in the loop.
    const Bad bad[] = {
        {{"--games", "0"}, "--games takes 1 to 1000000, not \"0\""},
        {{"--games", "-5"}, "--games takes 1 to 1000000"},
        {{"--games", "12x"}, "--games takes 1 to 1000000, not \"12x\""},
        {{"--games", " 12"}, "--games takes"},
        {{"--games", "99999999999999999999"}, "--games takes"},
        {{"--game", "-1"}, "--game takes 0 to 999999"},
        {{"--bot", "clever"}, "--bot takes greedy or random"},
        {{"--continues", "4"}, "--continues takes 0 to 3"},
        {{"--jobs", "0"}, "--jobs takes 1 to 256"},
        {{"--max-seconds", "1e3"}, "--max-seconds takes 1 to 100000"},
        {{"--seed", "-1"}, "--seed takes a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed takes a whole number"},
        {{"--seed", "+5"}, "--seed takes a whole number"},
        {{"--levels", "99"}, "--levels takes level ids 1 to 52"},
        {{"--levels", "1-99"}, "--levels takes level ids 1 to 52"},
        {{"--jobs"}, "--jobs needs a value"},
        {{"--trace", ""}, "--trace needs a non-empty value"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"extra"}, "unexpected argument \"extra\""},
        {{"--per-game"}, "--per-game needs --json"},  // per-game lines are JSON only
        {{"--bot", std::string(500, 'x')}, "--bot takes greedy or random"},
    };
    for (const Bad& b : bad) {
        SimOptions ignored;
        EXPECT_FALSE(parseOptions(b.args, ignored, error)) << b.args[0];
        EXPECT_NE(error.find(b.said), std::string::npos) << error;
        // The limit of 160 leaves room for the fixed words around a quoted piece of 80 characters.
        // Without shortening, the value of 500 characters alone would break it.
        EXPECT_LT(error.size(), 160u) << "a bad value is quoted by at most 80 characters: " << error;
    }
    // Both values are the largest allowed, so this shows that the limits themselves are accepted:
    // the seed is 2^64 - 1, one below the value refused above.
    SimOptions largest;
    ASSERT_TRUE(parseOptions({"--seed", "18446744073709551615", "--games", "1000000"}, largest, error)) << error;
    EXPECT_EQ(largest.seed, UINT64_MAX);
}

// A single game picked out of a run must get the seed it had in the full run, or replaying it
// alone would play a different game.
TEST(SimOptionsTest, OneGameOfARunKeepsItsSeed) {
    SimOptions all, one;
    all.levels = one.levels = {2, 5};
    all.games = 20;
    // The number of games is left at its default here, because onlyGame alone decides that each
    // level gets one spec.
    one.onlyGame = 17;
    all.seed = one.seed = 9;
    const std::vector<GameSpec> full = gameSpecs(all), single = gameSpecs(one);
    // Two levels of 20 games give 40 specs, while one chosen game on two levels gives 2. These are
    // ASSERTs because the lines below index into both vectors.
    ASSERT_EQ(full.size(), 40u);
    ASSERT_EQ(single.size(), 2u);
    // Specs come level by level, so game 17 of level 2 is at index 17 and game 17 of level 5 is at
    // 20 + 17 = 37.
    EXPECT_EQ(single[0].seed, full[17].seed);
    EXPECT_EQ(single[1].seed, full[20 + 17].seed);
    EXPECT_NE(full[0].seed, full[1].seed);
    EXPECT_NE(full[0].seed, full[20].seed);  // the same game index on another level
}

// --- Traces -----------------------------------------------------------------------------------------

GameTrace sampleTrace() {
    // The trace tests share this game. Its bot, continues and time limit are set by hand on top of
    // what makeGameSpec derives from run seed 7, level 3 and game 17.
    GameTrace game;
    game.spec = makeGameSpec(7, 3, 17);
    game.spec.bot = BotKind::Random;
    game.spec.continues = 2;
    // 450.5 has a fraction but is exact in binary, so the test can compare it with plain equality.
    game.spec.maxSeconds = 450.5;
    game.levelFile = "content/levels/1-3.txt";
    // The coordinates include 1/3 and 0.1, which have no exact binary form, so a writer that
    // prints too few digits fails the exact comparison. Frame 157 appears twice because touches
    // may share a frame; they may only not go backwards. The last touch uses a second finger id
    // and the fourth phase.
    game.touches = {{153, TouchPhase::Began, 0, 345.079987f, 600.f},
                    {154, TouchPhase::Moved, 0, 300.799988f, 400.123f},
                    {157, TouchPhase::Ended, 0, 1.f / 3.f, 0.1f},
                    {157, TouchPhase::Cancelled, 1, 0.f, 0.f}};
    // The end state contains spaces, so the reader must take the whole rest of the end line and
    // not just one word.
    game.endState = "victory frames 5400 stars 2 score 12345";
    return game;
}

// The same block is written twice and the second copy is examined, so the test also shows that the
// reader stops a game at its end line and starts the next one with nothing left over.
TEST(TraceTest, AGameReadsBackExactly) {
    const GameTrace game = sampleTrace();
    std::vector<GameTrace> read;
    std::string error;
    ASSERT_TRUE(parseTrace(traceFileHeader() + traceBlock(game) + traceBlock(game), read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    const GameTrace& back = read[1];
    EXPECT_EQ(back.spec.level, 3);
    EXPECT_EQ(back.spec.game, 17);
    EXPECT_EQ(back.spec.runSeed, 7u);
    EXPECT_EQ(back.spec.seed, game.spec.seed);
    EXPECT_EQ(back.spec.bot, BotKind::Random);
    EXPECT_EQ(back.spec.continues, 2);
    EXPECT_EQ(back.spec.maxSeconds, 450.5);
    EXPECT_EQ(back.levelFile, game.levelFile);
    EXPECT_EQ(back.endState, game.endState);
    // The sizes must agree before the loop, which indexes both vectors by the same i.
    ASSERT_EQ(back.touches.size(), game.touches.size());
    for (std::size_t i = 0; i < game.touches.size(); ++i) {
        EXPECT_EQ(back.touches[i].frame, game.touches[i].frame);
        EXPECT_EQ(back.touches[i].phase, game.touches[i].phase);
        EXPECT_EQ(back.touches[i].id, game.touches[i].id);
        EXPECT_EQ(back.touches[i].x, game.touches[i].x);  // exact: the replay feeds the same points
        EXPECT_EQ(back.touches[i].y, game.touches[i].y);
    }
}

TEST(TraceTest, DamagedTracesAreRefusedWithTheirLine) {
    const std::string header = traceFileHeader();
    const std::string game =
        "game level 3 index 0 run-seed 1 seed 5 bot greedy continues 0 max-seconds 900\n";
    struct Case {
        std::string text;
        const char* expected;
    };
    // Each text differs from a readable trace in one respect, and the expected piece usually gives
    // the line or the field. 1e400 is beyond the range of a double, and 99999999999 is beyond a
    // 32-bit finger id. The long touch line counts 6 + 5000 + 12 = 5018 characters without its
    // line break.
    const Case cases[] = {
        {"", "empty"},
        {"pellmoor-sim trace 9\n", "line 1"},
        {header + game, "no end line"},
        {header + game + game, "line 3"},
        {header + game + "touch 5 began 0 1 1\ntouch 4 ended 0 1 1\nend x\n",
         "line 4: touches out of frame order"},
        {header + game + "touch 5 pressed 0 1 1\nend x\n", "line 3: unknown touch phase"},
        {header + "touch 5 began 0 1 1\n", "line 2"},
        {header + "game level 3 index 0 run-seed 1 seed 5 bot smart continues 0 max-seconds 900\n", "bot"},
        // A bare level-file line once threw out of the reader and aborted the replay.
        {header + game + "level-file\nend x\n", "line 3: level-file names no file"},
        {header + game + "level-file \nend x\n", "line 3: level-file names no file"},
        {header + game + "level-file a.txt\nlevel-file b.txt\nend x\n", "line 4: a second level-file"},
        {header + "game level 99 index 0 run-seed 1 seed 5 bot greedy continues 0 max-seconds 900\n",
         "line 2: level \"99\" is not a level id 1 to 52"},
        {header + "game level 0 index 0 run-seed 1 seed 5 bot greedy continues 0 max-seconds 900\n", "level"},
        {header + "game level 3x index 0 run-seed 1 seed 5 bot greedy continues 0 max-seconds 900\n", "level"},
        {header + "game level 3 index -1 run-seed 1 seed 5 bot greedy continues 0 max-seconds 900\n", "index"},
        {header + "game level 3 index 0 run-seed -1 seed 5 bot greedy continues 0 max-seconds 900\n",
         "run-seed"},
        {header + "game level 3 index 0 run-seed 1 seed 99999999999999999999 bot greedy continues 0 "
                  "max-seconds 900\n",
         "seed"},
        {header + "game level 3 index 0 run-seed 1 seed 5 bot greedy continues 99 max-seconds 900\n",
         "continues \"99\" is not a number 0 to 3"},
        {header + "game level 3 index 0 run-seed 1 seed 5 bot greedy continues 0 max-seconds nan\n",
         "max-seconds \"nan\""},
        {header + "game level 3 index 0 run-seed 1 seed 5 bot greedy continues 0 max-seconds inf\n",
         "max-seconds"},
        {header + "game level 3 index 0 run-seed 1 seed 5 bot greedy continues 0 max-seconds 0\n",
         "max-seconds"},
        {header + "game level 3 index 0 run-seed 1 seed 5 bot greedy continues 0 max-seconds 1e400\n",
         "max-seconds"},
        {header + "game level 3 index 0 run-seed 1 seed 5 bot greedy continues 0 max-seconds 9 extra\n",
         "line 2: unexpected \"extra\""},
        {header + "game level 3 index 0 run-seed 1\n", "line 2: expected \"seed"},
        {header + game + "touch -5 began 0 1 1\nend x\n", "line 3: touch frame"},
        {header + game + "touch 5 began 0 nan 1\nend x\n", "line 3: touch x"},
        {header + game + "touch 5 began 0 1 1e30\nend x\n", "line 3: touch y"},
        {header + game + "touch 5 began 0 1 1 1\nend x\n", "line 3: expected \"touch"},
        {header + game + "touch 5 began 99999999999 1 1\nend x\n", "line 3: touch finger"},
        {header + game + "touch " + std::string(5000, '7') + " began 0 1 1\nend x\n",
         "line 3: 5018 characters"},
    };
    for (const Case& c : cases) {
        std::vector<GameTrace> games;
        std::string error;
        EXPECT_FALSE(parseTrace(c.text, games, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The touch line of 5018 characters is the case that tests this limit, since quoting it
        // whole would go far past 200.
        EXPECT_LT(error.size(), 200u) << "a message quotes at most 80 characters of its line: " << error;
        // This also holds where a good game line came before the damaged one: the caller gets all
        // the games or none.
        EXPECT_TRUE(games.empty()) << "a refused trace gives no games";
    }
}

// The text is read, written, read and written again. The second writing is compared with the
// first, not with the original text, because a hand-written form such as 1e-3 or -0 need not be
// the way the writer spells that number.
TEST(TraceTest, WhatIsReadIsWrittenTheSameWay) {
    // The second game is written by hand to sit at the edges of what the reader takes: the last
    // level, index 999999, the largest 64-bit run seed, seed 0, 3 continues, a negative finger id,
    // a negative zero and an end line with nothing after its space.
    const std::string text = traceFileHeader() + traceBlock(sampleTrace()) +
                             "game level 52 index 999999 run-seed 18446744073709551615 seed 0 bot greedy "
                             "continues 3 max-seconds 1e-3\n"
                             "touch 0 began -7 -0 99999.9922\nend \n";
    std::vector<GameTrace> first, second;
    std::string error;
    ASSERT_TRUE(parseTrace(text, first, error)) << error;
    std::string again = traceFileHeader();
    for (const GameTrace& g : first) again += traceBlock(g);
    ASSERT_TRUE(parseTrace(again, second, error)) << error << "\n" << again;
    std::string third = traceFileHeader();
    for (const GameTrace& g : second) third += traceBlock(g);
    EXPECT_EQ(third, again);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].spec.runSeed, UINT64_MAX);
    EXPECT_EQ(second[1].spec.maxSeconds, 1e-3);
    // at() throws if the touch was lost, so the test fails cleanly instead of reading past the
    // end.
    EXPECT_EQ(second[1].touches.at(0).id, -7);
    EXPECT_EQ(second[1].endState, "");
}

// --- Records handed back by a child -----------------------------------------------------------------

TEST(RecordTextTest, ARecordSurvivesTheWayBack) {
    // The fields get values that differ from each other where possible, so a field that is dropped
    // or swapped on the way shows up.
    GameRecord r;
    r.outcome = Outcome::Failure;
    r.frames = 7200;
    r.framesRun = 7500;
    r.stars = 0;
    r.movesUsed = 28;
    r.limitLeft = 0;
    r.score = 31415;
    r.turns = 27;
    r.wavesReached = 2;
    r.waveCount = 3;
    r.continuesTaken = 1;
    r.watchdogReleases = 2;
    // The top bit is set, so the hash would not survive being passed through a signed 64-bit
    // number.
    r.boardHash = 0xfedcba9876543210ULL;
    // 0.125 and 0.375 are exact in binary, which lets the test compare them with plain equality.
    r.cpuSeconds = 0.125;
    r.wallSeconds = 0.375;
    r.timeLimit = true;
    r.problems = {"level 3 game 1: something", "another one"};
    // The trace contains line breaks of its own, so the record's text must keep them apart from
    // its own structure.
    r.trace = "game level 3 ...\ntouch 1 began 0 2 3\nend failure\n";
    GameRecord back;
    ASSERT_TRUE(parseRecordText(recordText(r), back));
    // Comparing the two end state lines covers the fields that line prints in one step; the checks
    // below look at further fields one by one.
    EXPECT_EQ(endStateLine(back), endStateLine(r));
    EXPECT_EQ(back.framesRun, r.framesRun);
    EXPECT_EQ(back.watchdogReleases, 2);
    EXPECT_EQ(back.cpuSeconds, 0.125);
    EXPECT_EQ(back.wallSeconds, 0.375);
    EXPECT_TRUE(back.timeLimit);
    EXPECT_EQ(back.problems, r.problems);
    EXPECT_EQ(back.trace, r.trace);

    const std::string text = recordText(r);
    // Text that stops early must be refused as a whole, not read as a record with fields missing.
    EXPECT_FALSE(parseRecordText(text.substr(0, text.size() - 5), back));  // cut short
    EXPECT_FALSE(parseRecordText("", back));
}

// --- Figures ----------------------------------------------------------------------------------------

TEST(StatsTest, WilsonIntervalMatchesReferenceValues) {
    struct Case {
        int wins, games;
        double low, high;
    };
    // With z = 1.96, z² is about 3.84. No wins in 10 games gives an upper end of 3.84 / 13.84 =
    // 0.2775, and 10 wins in 10 mirror it with 10 / 13.84 = 0.7225. One win in one game gives a
    // lower end of 1 / 4.84 = 0.2065, so the interval stays wide for few games.
    const Case cases[] = {{0, 10, 0.0, 0.2775},
                          {10, 10, 0.7225, 1.0},
                          {5, 10, 0.2366, 0.7634},
                          {81, 100, 0.7222, 0.8749},
                          {1, 1, 0.2065, 1.0}};
    for (const Case& c : cases) {
        const Interval i = wilsonInterval(c.wins, c.games);
        // The reference values are given to four decimals, so the tolerance has to be wider than
        // their rounding.
        EXPECT_NEAR(i.low, c.low, 5e-4) << c.wins << "/" << c.games;
        EXPECT_NEAR(i.high, c.high, 5e-4) << c.wins << "/" << c.games;
    }
}

// Builds a record without playing a game. Its spec is always game 0 of run seed 1, so records of
// one level share a seed until a test replaces the spec.
GameRecord finished(int level, Outcome outcome, int stars, int moves, int left, int score) {
    GameRecord r;
    r.spec = makeGameSpec(1, level, 0);
    r.outcome = outcome;
    r.stars = stars;
    r.movesUsed = moves;
    r.limitLeft = left;
    r.score = score;
    r.turns = moves;
    r.wavesReached = 1;
    r.waveCount = 2;
    // 600 frames are 10 simulated seconds at 60 frames a second; the sum of 50 seconds in the next
    // test rests on this.
    r.framesRun = 600;
    return r;
}

TEST(StatsTest, LevelsAreSummedApartThenTogether) {
    const std::vector<GameRecord> records = {
        finished(2, Outcome::Victory, 3, 10, 20, 5000), finished(2, Outcome::Victory, 1, 20, 4, 3000),
        finished(2, Outcome::Failure, 0, 30, 0, 1000),  finished(5, Outcome::Stuck, 0, 0, 0, 0),
        finished(5, Outcome::Victory, 2, 12, 8, 2000),
    };
    const std::vector<LevelSummary> s = summarise(records);
    // One summary for each of the two levels, in level order, and one for all games together at
    // the end.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].level, 2);
    EXPECT_EQ(s[0].games, 3);
    EXPECT_EQ(s[0].wins, 2);
    EXPECT_EQ(s[0].failures, 1);
    // The index is the number of stars: one game with none, one with 1, none with 2 and one with
    // 3.
    EXPECT_EQ(s[0].stars, (std::array<int, 4>{1, 1, 0, 1}));
    // (10 + 20 + 30) / 3 = 20, so the lost game counts here.
    EXPECT_DOUBLE_EQ(s[0].movesUsed, 20.0);  // over finished games
    // (20 + 4) / 2 = 12. Counting the lost game's 0 as well would give 8.
    EXPECT_DOUBLE_EQ(s[0].movesLeft, 12.0);  // over won games
    EXPECT_DOUBLE_EQ(s[0].score, 3000.0);
    EXPECT_EQ(s[1].level, 5);
    EXPECT_EQ(s[1].stuck, 1);
    EXPECT_EQ(s[1].games, 2);
    // Counting the stuck game's 0 moves would give 6.
    EXPECT_DOUBLE_EQ(s[1].movesUsed, 12.0);  // the stuck game counts in no mean
    // Level 0 is no real level id and marks the summary of all levels.
    EXPECT_EQ(s[2].level, 0);
    EXPECT_EQ(s[2].games, 5);
    EXPECT_EQ(s[2].wins, 3);
    // 5 games of 600 frames at 60 a second make 50 seconds; the stuck game counts here, unlike in
    // the means.
    EXPECT_DOUBLE_EQ(s[2].simulatedSeconds, 50.0);
}

TEST(StatsTest, JsonLinesCarryTheTableFigures) {
    const std::vector<LevelSummary> s = summarise(
        {finished(3, Outcome::Victory, 3, 10, 20, 5000), finished(3, Outcome::Failure, 0, 30, 0, 1000)});
    std::istringstream lines(jsonLines(s));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    rapidjson::Document d;
    d.Parse(line.c_str());
    ASSERT_FALSE(d.HasParseError()) << line;
    EXPECT_EQ(d["level"].GetInt(), 3);
    EXPECT_STREQ(d["name"].GetString(), "1-3");
    EXPECT_EQ(d["games"].GetInt(), 2);
    EXPECT_EQ(d["wins"].GetInt(), 1);
    EXPECT_DOUBLE_EQ(d["winRate"].GetDouble(), 0.5);
    // The tolerance allows the line to carry a rounded figure.
    EXPECT_NEAR(d["winRateLow"].GetDouble(), wilsonInterval(1, 2).low, 1e-4);
    EXPECT_EQ(d["stars"][3].GetInt(), 1);
    EXPECT_DOUBLE_EQ(d["movesUsed"].GetDouble(), 20.0);
    // This is the waveCount of 2 that finished() sets, not its wavesReached of 1.
    EXPECT_EQ(d["waves"].GetInt(), 2);
    EXPECT_FALSE(std::getline(lines, line));  // one level: no summary line of all levels

    const std::string table = tableText(s);
    EXPECT_NE(table.find("1-3 (3)"), std::string::npos) << table;
    EXPECT_NE(table.find("50.0%"), std::string::npos) << table;
    // The table lists games by stars from 0 to 3: the lost game comes first and the three-star win
    // last.
    EXPECT_NE(table.find("1/0/0/1"), std::string::npos) << table;
}

TEST(StatsTest, TimingGivesTheProcessorAndTheWallClockRatioAndTheRunItsOwn) {
    GameRecord slow = finished(3, Outcome::Victory, 3, 10, 20, 5000);
    slow.framesRun = 60 * 800;  // 800 s simulated
    slow.cpuSeconds = 0.2;
    slow.wallSeconds = 0.4;  // waited on the disk as long again
    std::istringstream lines(timingJsonLines(summarise({slow})));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    rapidjson::Document d;
    d.Parse(line.c_str());
    ASSERT_FALSE(d.HasParseError()) << line;
    // In a level's timing line this field is the level id, a number; in the line for the whole run
    // it is the string "run".
    EXPECT_EQ(d["timing"].GetInt(), 3);
    EXPECT_DOUBLE_EQ(d["cpuSeconds"].GetDouble(), 0.2);
    // 800 simulated seconds / 0.2 processor seconds = 4000. The wall clock ratio below is 800 /
    // 0.4 = 2000.
    EXPECT_EQ(d["ratio"].GetInt(), 4000) << "the ratio stays the processor's";
    EXPECT_DOUBLE_EQ(d["wallSeconds"].GetDouble(), 0.4);
    EXPECT_EQ(d["wallRatio"].GetInt(), 2000);
    const std::string table = timingText(summarise({slow}));
    EXPECT_NE(table.find("4000x"), std::string::npos) << table;
    EXPECT_NE(table.find("2000x"), std::string::npos) << table;

    // 20 games on 4 jobs simulate 8000 seconds in half a second of wall clock time, which gives
    // 8000 / 0.5 = 16000 for the ratio and 20 / 0.5 = 40 games a second.
    const RunTiming run{20, 4, 8000.0, 0.5};
    d.Parse(runTimingJsonLine(run).c_str());
    ASSERT_FALSE(d.HasParseError());
    EXPECT_STREQ(d["timing"].GetString(), "run") << "scripts keep the lines that begin {\"timing\" apart";
    EXPECT_EQ(d["games"].GetInt(), 20);
    EXPECT_EQ(d["jobs"].GetInt(), 4);
    EXPECT_EQ(d["wallRatio"].GetInt(), 16000);
    EXPECT_DOUBLE_EQ(d["gamesPerSecond"].GetDouble(), 40.0);
    EXPECT_NE(runTimingText(run).find("40.0 games/s, 16000x\n"), std::string::npos) << runTimingText(run);
}

// Per-game lines and level lines of one run, read back: what the games add up to per level.
struct Tally {
    int games = 0, wins = 0, failures = 0, stuck = 0;
    std::array<int, 4> stars{};
    // Compares all the fields, so that EXPECT_EQ can compare whole maps of tallies.
    bool operator==(const Tally&) const = default;
};

// Counts each line as one game of its level. tallyLevelLines copies the totals the simulator
// worked out itself, so equal maps mean that the two outputs agree.
std::map<int, Tally> tallyGameLines(const std::string& text) {
    std::map<int, Tally> tallies;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document d;
        d.Parse(line.c_str());
        EXPECT_FALSE(d.HasParseError()) << line;
        // The failure is already recorded; skipping the line avoids looking up members in a
        // document that did not parse.
        if (d.HasParseError()) continue;
        Tally& t = tallies[d["level"].GetInt()];
        ++t.games;
        const std::string result = d["result"].GetString();
        if (result == "won") ++t.wins;
        if (result == "lost") ++t.failures;
        if (result == "stuck") ++t.stuck;
        // Stars must be 0 to 3, because they index the four counters directly.
        ++t.stars[static_cast<std::size_t>(d["stars"].GetInt())];
    }
    return tallies;
}

std::map<int, Tally> tallyLevelLines(const std::string& text) {
    std::map<int, Tally> tallies;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document d;
        d.Parse(line.c_str());
        EXPECT_FALSE(d.HasParseError()) << line;
        if (d.HasParseError() || !d["level"].IsInt()) continue;  // the line of all levels
        // The figures are assigned, not added, since a level has a single line that already holds
        // its totals.
        Tally& t = tallies[d["level"].GetInt()];
        t.games = d["games"].GetInt();
        t.wins = d["wins"].GetInt();
        t.failures = d["failures"].GetInt();
        t.stuck = d["stuck"].GetInt();
        for (rapidjson::SizeType i = 0; i < 4; ++i) t.stars[i] = d["stars"][i].GetInt();
    }
    return tallies;
}

TEST(StatsTest, PerGameLinesAddUpToTheLevelLines) {
    std::vector<GameRecord> records = {
        finished(2, Outcome::Victory, 3, 10, 20, 5000), finished(2, Outcome::Victory, 1, 20, 4, 3000),
        finished(2, Outcome::Failure, 0, 30, 0, 1000),  finished(5, Outcome::Stuck, 0, 0, 0, 0),
        finished(5, Outcome::Victory, 2, 12, 8, 2000),  finished(7, Outcome::Victory, 2, 15, 41, 2500),
    };
    // finished() makes every record game 0, so each gets its own index and a seed derived from it
    // here, while its level stays. Otherwise the checks of game and seed below could not tell
    // lines of one level apart.
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].spec = makeGameSpec(7, records[i].spec.level, int(i));
    // The last record, level 7 with 41 left, becomes a game with a time limit, so both names for
    // what is left occur in the output.
    records.back().timeLimit = true;
    const std::string games = gameJsonLines(records);
    const std::map<int, Tally> fromGames = tallyGameLines(games);
    EXPECT_EQ(fromGames, tallyLevelLines(jsonLines(summarise(records))));
    ASSERT_EQ(fromGames.size(), 3u);
    EXPECT_EQ(fromGames.at(2).wins, 2);

    // Each line carries its game's own figures, in the records' order.
    std::istringstream lines(games);
    std::string line;
    for (const GameRecord& r : records) {
        ASSERT_TRUE(std::getline(lines, line));
        rapidjson::Document d;
        d.Parse(line.c_str());
        ASSERT_FALSE(d.HasParseError()) << line;
        EXPECT_EQ(d["name"].GetString(), "1-" + std::to_string(r.spec.level)) << line;  // all of chapter 1
        EXPECT_EQ(d["game"].GetInt(), r.spec.game) << line;
        EXPECT_EQ(d["seed"].GetUint64(), r.spec.seed) << line;
        EXPECT_EQ(d["score"].GetInt(), r.score) << line;
        EXPECT_EQ(d["movesUsed"].GetInt(), r.movesUsed) << line;
        // One of the two keys is present and the other absent, so a reader can tell the kind of
        // limit from the line alone.
        const char* left = r.timeLimit ? "secondsLeft" : "movesLeft";
        ASSERT_TRUE(d.HasMember(left)) << line;
        EXPECT_EQ(d[left].GetInt(), r.limitLeft) << line;
        EXPECT_FALSE(d.HasMember(r.timeLimit ? "movesLeft" : "secondsLeft")) << line;
        EXPECT_EQ(d["wavesReached"].GetInt(), r.wavesReached) << line;
    }
}

// Does the same comparison with games that are really played, which also checks that records made
// by child processes carry all the figures the two outputs need.
TEST(StatsTest, PerGameLinesOfARealRunAddUpAndNameTheLimit) {
    constexpr int kMovesLevel = 1, kTimeLevel = 9;  // 1-1 counts moves, 1-9 seconds
    std::vector<GameSpec> specs;
    for (int level : {kMovesLevel, kTimeLevel})
        for (int game = 0; game < 2; ++game) specs.push_back(makeGameSpec(7, level, game));
    RunSetup setup;
    // The build must define this macro as the directory of the game's resources.
    setup.resources = PELLMOOR_SIM_RESOURCES;
    // Two jobs run at once and may finish in any order, but the records must come back in the
    // order of the specs, because the loop below matches lines to specs one by one.
    const std::vector<GameRecord> records = runGames(specs, setup, 2);  // through child processes
    const std::string games = gameJsonLines(records);
    EXPECT_EQ(tallyGameLines(games), tallyLevelLines(jsonLines(summarise(records))));

    std::istringstream lines(games);
    std::string line;
    for (const GameSpec& spec : specs) {
        ASSERT_TRUE(std::getline(lines, line));
        rapidjson::Document d;
        d.Parse(line.c_str());
        ASSERT_FALSE(d.HasParseError()) << line;
        EXPECT_EQ(d["level"].GetInt(), spec.level) << line;
        EXPECT_EQ(d["game"].GetInt(), spec.game) << line;
        EXPECT_TRUE(d.HasMember(spec.level == kTimeLevel ? "secondsLeft" : "movesLeft")) << line;
    }
    // Four specs give four lines, and per-game output has no summary line after them.
    EXPECT_FALSE(std::getline(lines, line));
}

}  // namespace
