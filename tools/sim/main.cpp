// pellmoor-sim: the real battle scene played headless by bots, many games a level, with the
// figures a level designer reads (see --help).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bot_player.h"
#include "game_runner.h"
#include "job_pool.h"
#include "level_file.h"
#include "level_stats.h"
#include "sim_options.h"
#include "sim_stage.h"
#include "touch_trace.h"

namespace {

// The usage text documents these values, so change both together. kExitUsage also covers files
// that cannot be read or written.
constexpr int kExitClean = 0;
constexpr int kExitUsage = 1;
constexpr int kExitProblems = 2;
constexpr int kExitReplayDiffers = 3;

// A private folder for level files given on the command line; removed at the end.
class LevelFolder {
public:
    LevelFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pellmoor-sim-levels-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, hence the writable data(). If it fails,
        // _path stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) _path = pattern + "/";
    }
    ~LevelFolder() {
        // The error_code overload reports a failed removal through ec instead of throwing out of a
        // destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// Plays each game of a trace back; 0 when every one reached its recorded end state.
int replay(const SimOptions& options) {
    std::string text, error;
    std::vector<GameTrace> games;
    if (!readFile(options.replayFile, text)) {
        std::fprintf(stderr, "pellmoor-sim: %s: cannot be read\n", options.replayFile.c_str());
        return kExitUsage;
    }
    if (!parseTrace(text, games, error)) {
        std::fprintf(stderr, "pellmoor-sim: %s: %s\n", options.replayFile.c_str(), error.c_str());
        return kExitUsage;
    }
    // A differing game sets the status but does not end the loop, so one run shows every game that
    // differs. A level file that cannot be installed does end it.
    int status = kExitClean;
    for (const GameTrace& game : games) {
        // Each game gets a folder of its own, so a level file installed for one game is not there
        // for the next. It is declared before the stage and therefore outlives it.
        LevelFolder folder;
        // The trace holds the path of the level file, not its content: the file must still be
        // there, unchanged, for the replay to match.
        if (!game.levelFile.empty() && !installLevelFile(game.levelFile, folder.path(), error)) {
            std::fprintf(stderr, "pellmoor-sim: %s\n", error.c_str());
            return kExitUsage;
        }
        SimStage stage(options.resources, game.levelFile.empty() ? "" : folder.path());
        std::unique_ptr<Player> player = makeReplayPlayer(game.touches);
        const GameRecord record = playGame(stage, game.spec, *player);
        const std::string replayed = endStateLine(record);
        // The comparison is on the text of the end state, so a change to what endStateLine writes
        // makes older traces differ.
        const bool same = replayed == game.endState;
        std::printf("level %d game %d: %s\n  recorded: %s\n  replayed: %s\n", game.spec.level, game.spec.game,
                    same ? "same end state" : "DIFFERENT end state", game.endState.c_str(), replayed.c_str());
        if (!same) status = kExitReplayDiffers;
    }
    return status;
}

// The number of jobs is left out on purpose of the title: it goes to stdout, which has to be the
// same whatever --jobs is.
std::string runTitle(const SimOptions& options) {
    const std::string games = options.onlyGame >= 0 ? "game " + std::to_string(options.onlyGame)
                                                    : std::to_string(options.games) + " games a level";
    return "pellmoor-sim: bot " + std::string(botName(options.bot)) + ", seed " +
           std::to_string(options.seed) + ", " + games + ", continues " + std::to_string(options.continues) +
           (options.levelFile.empty() ? "" : ", level file " + options.levelFile) + "\n";
}

int simulate(SimOptions& options) {
    // Has to live until runGames returns, because setup.levelDir points the games at it.
    LevelFolder folder;
    RunSetup setup;
    setup.resources = options.resources;
    setup.keepTrace = !options.traceFile.empty();
    if (!options.levelFile.empty()) {
        std::string error;
        const int level = installLevelFile(options.levelFile, folder.path(), error);
        if (level == 0) {
            std::fprintf(stderr, "pellmoor-sim: %s\n", error.c_str());
            return kExitUsage;
        }
        // An explicit --levels is kept: --levels 3,4 with the file 1-3.txt plays that file as
        // level 3 and the shipped level 4.
        if (options.levels.empty()) options.levels = {level};
        setup.levelDir = folder.path();
        setup.levelFile = options.levelFile;
    }
    if (options.levels.empty()) {
        std::fprintf(stderr, "pellmoor-sim: say which levels to play (--levels)\n%s", usageText().c_str());
        return kExitUsage;
    }
    const std::vector<GameRecord> records = runGames(gameSpecs(options), setup, options.jobs);

    bool problems = false;
    // Problems go to stderr and do not hold back the figures, which still include the games
    // concerned; they only change the exit status at the end.
    for (const GameRecord& r : records)
        for (const std::string& problem : r.problems) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            problems = true;
        }
    if (problems)
        std::fprintf(stderr,
                     "(one of these games again, alone and traced: pellmoor-sim --levels L --seed S --game G "
                     "--trace FILE%s, with the same --bot and --continues)\n",
                     options.levelFile.empty() ? "" : " --level-file FILE");
    const std::vector<LevelSummary> summaries = summarise(records);
    if (options.json) {
        if (options.perGame) std::fputs(gameJsonLines(records).c_str(), stdout);
        std::fputs(jsonLines(summaries).c_str(), stdout);
        std::fputs(timingJsonLines(summaries).c_str(), stderr);
    } else {
        std::fputs((runTitle(options) + tableText(summaries)).c_str(), stdout);
        std::fputs(timingText(summaries).c_str(), stderr);
    }
    // Written after the figures are printed, so an unwritable trace file does not lose them. That
    // failure returns 1 even when problems were found, which would otherwise give 2.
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
    SimOptions options;
    // Set before parsing so that --resources can replace it.
    options.resources = PELLMOOR_SIM_RESOURCES;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "pellmoor-sim: %s\n", error.c_str());
        return kExitUsage;
    }
    // Looked at only after all arguments have parsed, so --help next to an unknown argument gives
    // the error instead.
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return kExitClean;
    }
    // A replay takes only the trace file and the resources folder from the options; level, seed
    // and the rest of each game's spec come from the trace.
    return options.replayFile.empty() ? simulate(options) : replay(options);
}
