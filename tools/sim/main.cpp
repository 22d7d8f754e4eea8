// pellmoor-sim: the real battle scene played headless by bots, many games a level, with the
// figures a level designer reads (see --help).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <algorithm>

#include "game_data.h"
#include "game_runner.h"
#include "job_pool.h"
#include "level_file.h"
#include "level_stats.h"
#include "robot/bot_player.h"
#include "robot/touch_trace.h"
#include "sim_options.h"
#include "sim_stage.h"
#include "stop_signals.h"

namespace {

// A script cannot tell bad arguments from a stuck game by the status, as both give 2; the messages
// on stderr do.
constexpr int kExitClean = 0;
constexpr int kExitUsage = 2;  // bad arguments, or a file or data folder that cannot be used
constexpr int kExitProblems = 2;
constexpr int kExitReplayDiffers = 3;

// A private folder for level files given on the command line; removed at the end.
class LevelFolder {
public:
    // mkdtemp writes the final name over the X's in the string and creates the folder. If it fails
    // the path stays empty, which prepareLevels reports when a level file needs the folder.
    LevelFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pellmoor-sim-levels-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern + "/";
    }
    ~LevelFolder() {
        // The error code form does not throw for a file that cannot be removed, as an exception
        // leaving a destructor would end the program. The object must not be copied, or the copy's
        // end would remove the folder under the first.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// Each line of a message on stderr, after the program's name.
int refuse(const std::string& message) {
    std::size_t start = 0;
    while (start < message.size()) {
        // When no newline is left, find gives npos and min turns it into the end of the text, so
        // the last line is printed as well. "a\nb" gives the pieces 0..1 and 2..3.
        const std::size_t end = std::min(message.find('\n', start), message.size());
        std::fprintf(stderr, "pellmoor-sim: %s\n", message.substr(start, end - start).c_str());
        start = end + 1;
    }
    // The status is returned so that callers can print and leave in one statement.
    return kExitUsage;
}

// A bad command line: the message, then where to read about the options.
int refuseArguments(const std::string& message) {
    refuse(message);
    std::fputs("(pellmoor-sim --help lists the options)\n", stderr);
    return kExitUsage;
}

// The level file installed into the folder, and the data the game needs checked.
bool prepareLevels(const SimOptions& options, const std::string& levelFile, const LevelFolder& folder,
                   std::vector<int>& levels, std::string& error) {
    // Without a level file the folder is not used, so a failure to create it does not matter then.
    if (!levelFile.empty()) {
        if (folder.path().empty()) {
            error = "no temporary folder for the level file under " + std::filesystem::temp_directory_path().string();
            return false;
        }
        const int level = installLevelFile(levelFile, folder.path(), options.resources, error);
        if (level == 0) return false;
        // Levels the user named are kept, even if the file's level is not among them; only an
        // empty list is filled from the file. The data check below needs the final list.
        if (levels.empty()) levels = {level};
    }
    return checkGameData(options.resources, levelFile.empty() ? "" : folder.path(), levels, error);
}

// Plays each game of a trace back; 0 when every one reached its recorded end state.
int replay(const SimOptions& options) {
    std::string error;
    std::vector<GameTrace> games;
    if (!readTraceFile(options.replayFile, games, error)) return refuse(error);
    int status = kExitClean;
    for (const GameTrace& game : games) {
        // Stopping between games leaves by the normal way out, so the folder's destructor still
        // runs.
        if (stopSignal()) break;
        // Declared before the stage and so destroyed after it: the level file is there for as long
        // as the stage lives. Each game gets a fresh folder because each can name its own level
        // file.
        LevelFolder folder;
        std::vector<int> levels = {game.spec.level};
        if (!prepareLevels(options, game.levelFile, folder, levels, error)) return refuse(error);
        SimStage stage(options.resources, game.levelFile.empty() ? "" : folder.path(), "",
                       options.profileOnDisk ? ProfilePlace::Disk : ProfilePlace::Memory);
        std::unique_ptr<Player> player = makeReplayPlayer(game.touches);
        const GameRecord record = playGame(stage, game.spec, *player);
        // A stop signal during the game may have cut it short, so its end state is not compared.
        if (stopSignal()) break;
        const std::string replayed = endStateLine(record);
        // The end states are compared as text, so a change in the wording of endStateLine makes
        // older traces differ.
        const bool same = replayed == game.endState;
        std::printf("level %d game %d: %s\n  recorded: %s\n  replayed: %s\n", game.spec.level, game.spec.game,
                    same ? "same end state" : "DIFFERENT end state", game.endState.c_str(), replayed.c_str());
        // One game that differs sets the status for the whole replay, and the games after it are
        // still played.
        if (!same) status = kExitReplayDiffers;
    }
    return status;
}

std::string runTitle(const SimOptions& options) {
    // The title goes to stdout, which must not depend on the number of jobs, so that number is not
    // named here.
    const std::string games = options.onlyGame >= 0 ? "game " + std::to_string(options.onlyGame)
                                                    : std::to_string(options.games) + " games a level";
    return "pellmoor-sim: bot " + std::string(botName(options.bot)) + ", seed " +
           std::to_string(options.seed) + ", " + games + ", continues " + std::to_string(options.continues) +
           (options.levelFile.empty() ? "" : ", level file " + options.levelFile) + "\n";
}

int simulate(SimOptions& options) {
    // Lives until this function returns, and so through the whole run that reads the level file
    // from it.
    LevelFolder folder;
    RunSetup setup;
    setup.resources = options.resources;
    setup.keepTrace = !options.traceFile.empty();
    setup.profileOnDisk = options.profileOnDisk;
    std::string error;
    if (options.levelFile.empty() && options.levels.empty())
        return refuseArguments("say which levels to play (--levels)");
    // This may fill options.levels from the level file, so it has to come before gameSpecs reads
    // that list.
    if (!prepareLevels(options, options.levelFile, folder, options.levels, error)) return refuse(error);
    if (!options.levelFile.empty()) {
        setup.levelDir = folder.path();
        setup.levelFile = options.levelFile;
    }
    // The clock starts after the checks and stops right after the last game, so the time covers
    // neither preparation nor printing. A steady clock is not moved by changes to the system time.
    const auto started = std::chrono::steady_clock::now();
    const std::vector<GameRecord> records = runGames(gameSpecs(options), setup, options.jobs);
    RunTiming run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (stopSignal()) return kExitUsage;  // nothing is printed for a run cut short

    bool problems = false;
    for (const GameRecord& r : records)
        for (const std::string& problem : r.problems) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            problems = true;
        }
    // The hint is printed once after all problems, not after each.
    if (problems)
        std::fprintf(stderr,
                     "(one of these games again, alone and traced: pellmoor-sim --levels L --seed S --game G "
                     "--trace FILE%s, with the same --bot and --continues)\n",
                     options.levelFile.empty() ? "" : " --level-file FILE");
    const std::vector<LevelSummary> summaries = summarise(records);
    run.games = static_cast<int>(records.size());
    run.jobs = options.jobs;
    for (const GameRecord& r : records) run.simulatedSeconds += static_cast<double>(r.framesRun) / 60.0;
    // Results go to stdout and timing to stderr in both forms, so stdout can be compared between
    // runs.
    if (options.json) {
        if (options.perGame) std::fputs(gameJsonLines(records).c_str(), stdout);
        std::fputs(jsonLines(summaries).c_str(), stdout);
        std::fputs((timingJsonLines(summaries) + runTimingJsonLine(run)).c_str(), stderr);
    } else {
        std::fputs((runTitle(options) + tableText(summaries)).c_str(), stdout);
        std::fputs((timingText(summaries) + runTimingText(run)).c_str(), stderr);
    }
    // The trace comes after the figures, so they are printed even if it cannot be written; the
    // status is then 2.
    if (setup.keepTrace) {
        std::string trace = traceFileHeader();
        for (const GameRecord& r : records) trace += r.trace;
        std::ofstream out(options.traceFile, std::ios::binary);
        out << trace;
        if (!out) {
            std::fprintf(stderr, "pellmoor-sim: %s: cannot be written\n", options.traceFile.c_str());
            return kExitUsage;
        }
    }
    return problems ? kExitProblems : kExitClean;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before any temporary folder is made, so that a stop signal finds the handling in
    // place.
    catchStopSignals();
    SimOptions options;
    // Set before the arguments are read, so that --resources replaces it.
    options.resources = PELLMOOR_SIM_RESOURCES;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
        return refuseArguments(error);
    // Reached only when the whole command line was valid: a bad argument next to --help is refused
    // instead.
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return kExitClean;
    }
    const int status = options.replayFile.empty() ? simulate(options) : replay(options);
    endByStopSignal();  // every temporary folder is gone by now
    return status;
}
