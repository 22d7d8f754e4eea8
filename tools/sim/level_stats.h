#pragma once
// Figures of many games, per level: win rate with its 95 % interval, stars, means of moves,
// score, turns and waves; the table and JSON lines the simulator prints, and the timing
// (simulated seconds against the processor seconds the games took on their core) that it prints
// apart because it depends on the machine.

#include <array>
#include <string>
#include <vector>

#include "sim_types.h"

// Wilson score interval of a proportion at 95 % confidence, as fractions 0..1.
struct Interval {
    double low = 0.0;
    double high = 1.0;
};
Interval wilsonInterval(int wins, int games);  // games < 1 gives 0..1

struct LevelSummary {
    int level = 0;  // level id; 0 for the summary of every level
    int games = 0, wins = 0, failures = 0, stuck = 0;
    Interval winInterval;
    std::array<int, 4> stars{};                       // games that ended with 0, 1, 2, 3 stars
    double movesUsed = 0.0;                           // mean over finished games
    double movesLeft = 0.0;                           // mean over won games (moves or seconds left when won)
    double score = 0.0;                               // mean over finished games
    double turns = 0.0;                               // mean over finished games
    double wavesReached = 0.0;                        // mean over finished games
    double continues = 0.0;                           // mean over finished games
    int waveCount = 0;                                // waves of the level (the largest seen)
    double simulatedSeconds = 0.0, cpuSeconds = 0.0;  // sums over the games
    double wallSeconds = 0.0;                         // sum over the games, by the wall clock
    double winRate() const { return games > 0 ? static_cast<double>(wins) / games : 0.0; }
};

// One summary per level, in level order, then (with more than one level) the summary of all.
std::vector<LevelSummary> summarise(const std::vector<GameRecord>& records);

// --- Reproducible output (stdout) ---
std::string tableText(const std::vector<LevelSummary>& summaries);
std::string jsonLines(const std::vector<LevelSummary>& summaries);  // one JSON object a line
// One JSON object per game, in the records' order: level, name, game, seed, result
// ("won", "lost", "stuck"), stars, score, movesUsed, movesLeft or secondsLeft (by the level's
// limit), wavesReached, waves, continues.
std::string gameJsonLines(const std::vector<GameRecord>& records);

// --- Timing (stderr): simulated seconds, processor seconds on one core, their ratio, then the
// wall-clock seconds the games took and that ratio (the disk and a busy machine show there) ---
std::string timingText(const std::vector<LevelSummary>& summaries);
std::string timingJsonLines(const std::vector<LevelSummary>& summaries);

// The whole run by the wall clock, start to end, with every job at work: what a user waits for.
struct RunTiming {
    int games = 0;
    int jobs = 1;
    double simulatedSeconds = 0.0;  // all games
    double wallSeconds = 0.0;       // the run's elapsed time
};
std::string runTimingText(const RunTiming& run);  // "run: ..., 9482x", after the timing table
// {"timing":"run","games":...,"wallRatio":...}: a timing line, as scripts tell them apart
std::string runTimingJsonLine(const RunTiming& run);

std::string levelLabel(int level);  // "1-3 (3)" for level 3, "all" for 0
