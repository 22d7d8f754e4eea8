/*
 * Folds game records into one summary per level and prints them as a table or JSON lines. While
 * records are read, the mean fields of a summary hold plain sums; a single closing step divides
 * them and works out the win interval, so no summary may be printed before it or closed twice.
 * Results and timing go through separate functions, because the results must be the same on every
 * run and the timing cannot be. Level 0 stands for all levels together, and each printer treats it
 * apart.
 */
#include "level_stats.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>

#include "foundation/global.h"

namespace {

constexpr double kZ95 = 1.959963984540054;  // two-sided 95 % normal quantile

// Adds one game to the running sums. A stuck game counts in games, in the times and among the
// games with no stars, but stays out of the sums behind the means, because it has no final result
// to average.
void add(LevelSummary& s, const GameRecord& r) {
    ++s.games;
    s.simulatedSeconds += static_cast<double>(r.framesRun) / 60.0;
    s.cpuSeconds += r.cpuSeconds;
    s.wallSeconds += r.wallSeconds;
    // Taken before the stuck games leave, so a level whose games all got stuck still shows its
    // number of waves.
    s.waveCount = std::max(s.waveCount, r.waveCount);
    if (r.outcome == Outcome::Stuck) {
        ++s.stuck;
        ++s.stars[0];
        return;
    }
    r.outcome == Outcome::Victory ? ++s.wins : ++s.failures;
    // The clamp keeps the index inside the four counters whatever the record holds.
    ++s.stars[static_cast<std::size_t>(std::clamp(r.stars, 0, 3))];
    s.movesUsed += r.movesUsed;
    s.score += r.score;
    s.turns += r.turns;
    s.wavesReached += r.wavesReached;
    s.continues += r.continuesTaken;
    if (r.outcome == Outcome::Victory) s.movesLeft += r.limitLeft;
}

// Turns sums into means, each with its own divisor. With 10 games, 6 won, 3 lost and 1 stuck,
// moves used are divided by 9 and moves left by 6, while the win interval is taken over all 10.
// With nothing to divide by, the sums stay 0.
void finish(LevelSummary& s) {
    const int finished = s.wins + s.failures;
    if (finished > 0) {
        s.movesUsed /= finished;
        s.score /= finished;
        s.turns /= finished;
        s.wavesReached /= finished;
        s.continues /= finished;
    }
    if (s.wins > 0) s.movesLeft /= s.wins;
    s.winInterval = wilsonInterval(s.wins, s.games);
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Text beyond 511 characters is cut off without a sign, so a longer row or JSON line needs a
    // larger buffer.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

std::string jsonLevel(int level) {
    // The JSON value is a bare number for a level but a quoted string for the total, so the
    // caller's format puts no quotes around it.
    return level == 0 ? "\"all\"" : std::to_string(level);
}

double realTimeRatio(double simulated, double real) {
    // A time too short to measure gives 0 instead of a division by zero, which would print as inf
    // or nan.
    return real > 0.0 ? simulated / real : 0.0;
}

}  // namespace

Interval wilsonInterval(int wins, int games) {
    if (games < 1) return {};
    const double n = games, p = static_cast<double>(wins) / n, z2 = kZ95 * kZ95;
    // The centre is pulled from the plain rate towards one half, the more so the fewer the games.
    // For 5 wins in 10 the interval is about 0.24 to 0.76; for 0 in 10 it is 0 to about 0.28,
    // where the simple normal formula would give no width at all.
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = kZ95 * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    // Rounding can push a bound slightly past 0 or 1 when no game or every game was won.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::vector<LevelSummary> summarise(const std::vector<GameRecord>& records) {
    // The map sorts by level id, so the summaries come out in level order whatever the order of
    // the records.
    std::map<int, LevelSummary> byLevel;
    LevelSummary all;
    for (const GameRecord& r : records) {
        LevelSummary& s = byLevel[r.spec.level];
        s.level = r.spec.level;
        add(s, r);
        // The total is summed from the games and not from the level means, so a level with more
        // finished games weighs more in it.
        add(all, r);
    }
    std::vector<LevelSummary> out;
    for (auto& entry : byLevel) {
        finish(entry.second);
        out.push_back(entry.second);
    }
    // With a single level the total would only repeat its row, so it is left out.
    if (out.size() > 1) {
        finish(all);
        all.waveCount = 0;  // levels differ
        out.push_back(all);
    }
    return out;
}

// Like the rows above it, the line ends in its ratio: scripts tell timing lines by that.
std::string runTimingText(const RunTiming& run) {
    return format("run: %d games, %d jobs, %.3f s by the wall clock, %.1f games/s, %.0fx\n", run.games, run.jobs,
                  run.wallSeconds, realTimeRatio(run.games, run.wallSeconds),
                  realTimeRatio(run.simulatedSeconds, run.wallSeconds));
}

std::string runTimingJsonLine(const RunTiming& run) {
    return format(
        "{\"timing\":\"run\",\"games\":%d,\"jobs\":%d,\"simulatedSeconds\":%.1f,\"wallSeconds\":%.3f,"
        "\"wallRatio\":%.0f,\"gamesPerSecond\":%.1f}\n",
        run.games, run.jobs, run.simulatedSeconds, run.wallSeconds, realTimeRatio(run.simulatedSeconds, run.wallSeconds),
        realTimeRatio(run.games, run.wallSeconds));
}

std::string levelLabel(int level) {
    if (level == 0) return "all";
    return Global::getSpecificChapterAndCheckStr(level) + " (" + std::to_string(level) + ")";
}

std::string tableText(const std::vector<LevelSummary>& summaries) {
    // The widths here must match those of the row format below; the win rate's 7 digits and its
    // percent sign make up the 8 of its heading.
    std::string text = format("%-10s %6s %5s %8s %13s  %-15s %6s %6s %8s %6s %7s %5s %5s\n", "level", "games",
                              "wins", "win rate", "95% interval", "stars 0/1/2/3", "moves", "left", "score",
                              "turns", "waves", "cont", "stuck");
    for (const LevelSummary& s : summaries) {
        const std::string stars = format("%d/%d/%d/%d", s.stars[0], s.stars[1], s.stars[2], s.stars[3]);
        const std::string interval =
            format("%.1f-%.1f%%", 100.0 * s.winInterval.low, 100.0 * s.winInterval.high);
        // A dash tells "never won" from "won with nothing left"; the JSON line gives 0.00 in both
        // cases.
        const std::string left = s.wins > 0 ? format("%.1f", s.movesLeft) : "-";
        const std::string waves =
            s.level == 0 ? format("%.2f", s.wavesReached) : format("%.2f/%d", s.wavesReached, s.waveCount);
        text += format("%-10s %6d %5d %7.1f%% %13s  %-15s %6.1f %6s %8.0f %6.1f %7s %5.2f %5d\n",
                       levelLabel(s.level).c_str(), s.games, s.wins, 100.0 * s.winRate(), interval.c_str(),
                       stars.c_str(), s.movesUsed, left.c_str(), s.score, s.turns, waves.c_str(), s.continues,
                       s.stuck);
    }
    return text;
}

std::string jsonLines(const std::vector<LevelSummary>& summaries) {
    std::string text;
    for (const LevelSummary& s : summaries) {
        text += format(
            "{\"level\":%s,\"name\":\"%s\",\"games\":%d,\"wins\":%d,\"failures\":%d,\"stuck\":%d,"
            "\"winRate\":%.4f,\"winRateLow\":%.4f,\"winRateHigh\":%.4f,\"stars\":[%d,%d,%d,%d],"
            "\"movesUsed\":%.2f,\"movesLeft\":%.2f,\"score\":%.1f,\"turns\":%.2f,\"wavesReached\":%.2f,"
            "\"waves\":%d,\"continues\":%.2f}\n",
            jsonLevel(s.level).c_str(),
            s.level == 0 ? "all" : Global::getSpecificChapterAndCheckStr(s.level).c_str(), s.games, s.wins,
            s.failures, s.stuck, s.winRate(), s.winInterval.low, s.winInterval.high, s.stars[0], s.stars[1],
            s.stars[2], s.stars[3], s.movesUsed, s.movesLeft, s.score, s.turns, s.wavesReached, s.waveCount,
            s.continues);
    }
    return text;
}

std::string gameJsonLines(const std::vector<GameRecord>& records) {
    std::string text;
    for (const GameRecord& r : records) {
        const char* result = r.outcome == Outcome::Victory   ? "won"
                             : r.outcome == Outcome::Failure ? "lost"
                                                             : "stuck";
        // The name of the limit field depends on the level, so a reader must look for either
        // movesLeft or secondsLeft.
        text += format("{\"level\":%d,\"name\":\"%s\",\"game\":%d,\"seed\":%" PRIu64
                       ",\"result\":\"%s\",\"stars\":%d,\"score\":%d,"
                       "\"movesUsed\":%d,\"%s\":%d,\"wavesReached\":%d,\"waves\":%d,\"continues\":%d}\n",
                       r.spec.level, Global::getSpecificChapterAndCheckStr(r.spec.level).c_str(), r.spec.game,
                       r.spec.seed, result, r.stars, r.score, r.movesUsed,
                       r.timeLimit ? "secondsLeft" : "movesLeft", r.limitLeft, r.wavesReached, r.waveCount,
                       r.continuesTaken);
    }
    return text;
}

std::string timingText(const std::vector<LevelSummary>& summaries) {
    std::string text =
        format("%-10s %12s %9s %9s %9s %10s\n", "timing", "simulated s", "cpu s", "ratio", "wall s", "wall ratio");
    for (const LevelSummary& s : summaries) {
        text += format("%-10s %12.1f %9.3f %8.0fx %9.3f %9.0fx\n", levelLabel(s.level).c_str(), s.simulatedSeconds,
                       s.cpuSeconds, realTimeRatio(s.simulatedSeconds, s.cpuSeconds), s.wallSeconds,
                       realTimeRatio(s.simulatedSeconds, s.wallSeconds));
    }
    return text;
}

std::string timingJsonLines(const std::vector<LevelSummary>& summaries) {
    std::string text;
    for (const LevelSummary& s : summaries) {
        text += format(
            "{\"timing\":%s,\"simulatedSeconds\":%.1f,\"cpuSeconds\":%.3f,\"ratio\":%.0f,\"wallSeconds\":%.3f,"
            "\"wallRatio\":%.0f}\n",
            jsonLevel(s.level).c_str(), s.simulatedSeconds, s.cpuSeconds,
            realTimeRatio(s.simulatedSeconds, s.cpuSeconds), s.wallSeconds,
            realTimeRatio(s.simulatedSeconds, s.wallSeconds));
    }
    return text;
}
