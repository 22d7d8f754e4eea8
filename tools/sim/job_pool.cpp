#include "job_pool.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game_runner.h"
#include "sim_stage.h"
#include "stop_signals.h"

namespace {

GameRecord playOne(const GameSpec& spec, const RunSetup& setup) {
    SimStage stage(setup.resources, setup.levelDir, setup.tempRoot);
    RunOptions options;
    options.keepTrace = setup.keepTrace;
    options.levelFile = setup.levelFile;
    return playBotGame(stage, spec, options);
}

GameRecord lostRecord(const GameSpec& spec, const std::string& why) {
    GameRecord record;
    record.spec = spec;
    record.outcome = Outcome::Stuck;
    record.problems.push_back("crashed: level " + std::to_string(spec.level) + " game " +
                              std::to_string(spec.game) + " seed " + std::to_string(spec.seed) +
                              " (run seed " + std::to_string(spec.runSeed) + "): " + why);
    return record;
}

// Asks every running child to end; the loop then waits for each.
void endChildren(const std::map<pid_t, std::size_t>& running) {
    for (const auto& [pid, index] : running) kill(pid, SIGTERM);
}

std::string describeExit(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "ended oddly";
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// A child's stage makes its folder inside the job folder, so that the parent's removal of that
// folder takes it too, however the child ended.
[[noreturn]] void runChild(const GameSpec& spec, RunSetup setup, const std::string& folder,
                           const std::string& file) {
    takeDefaultStopSignals();
    setup.tempRoot = folder;
    const GameRecord record = playOne(spec, setup);
    std::ofstream out(file, std::ios::binary);
    out << recordText(record);
    out.close();
    _exit(out ? 0 : 1);
}

std::vector<GameRecord> runInChildren(const std::vector<GameSpec>& specs, const RunSetup& setup, int jobs) {
    std::string folder = (std::filesystem::temp_directory_path() / "pellmoor-sim-jobs-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "pellmoor-sim: no folder for the jobs under %s; running them one by one\n",
                     std::filesystem::temp_directory_path().c_str());
        return runGames(specs, setup, 1);
    }
    auto fileOf = [&folder](std::size_t index) { return folder + "/" + std::to_string(index) + ".rec"; };
    std::vector<GameRecord> records(specs.size());
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    while ((next < specs.size() && !stopSignal()) || !running.empty()) {
        if (stopSignal()) endChildren(running);
        while (next < specs.size() && running.size() < static_cast<std::size_t>(jobs) && !stopSignal()) {
            std::fflush(nullptr);
            pid_t pid = 0;
            {
                const StopSignalsHeld held;  // until the child has taken the default actions
                pid = fork();
                if (pid == 0) runChild(specs[next], setup, folder, fileOf(next));
            }
            if (pid < 0) {
                records[next] = playOne(specs[next], setup);  // no process to spare: here
            } else {
                running[pid] = next;
            }
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (stopSignal()) {
            running.erase(done);
            continue;
        }
        const auto it = running.find(done);
        if (it == running.end()) continue;
        const std::size_t index = it->second;
        running.erase(it);
        std::string text;
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && readFile(fileOf(index), text) &&
                        parseRecordText(text, records[index]);
        if (!ok) records[index] = lostRecord(specs[index], describeExit(status));
        records[index].spec = specs[index];
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return records;
}

}  // namespace

std::vector<GameRecord> runGames(const std::vector<GameSpec>& specs, const RunSetup& setup, int jobs) {
    if (jobs > 1 && specs.size() > 1) return runInChildren(specs, setup, jobs);
    std::vector<GameRecord> records;
    records.reserve(specs.size());
    SimStage stage(setup.resources, setup.levelDir, setup.tempRoot);
    RunOptions options;
    options.keepTrace = setup.keepTrace;
    options.levelFile = setup.levelFile;
    for (const GameSpec& spec : specs) {
        if (stopSignal()) break;
        records.push_back(playBotGame(stage, spec, options));
    }
    return records;
}

std::string recordText(const GameRecord& r) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "record %s %" PRIu64 " %" PRIu64 " %d %d %d %d %d %d %d %d %d %016" PRIx64 " %.9f %d\n",
                  outcomeName(r.outcome), r.frames, r.framesRun, r.stars, r.movesUsed, r.limitLeft, r.score,
                  r.turns, r.wavesReached, r.waveCount, r.continuesTaken, r.watchdogReleases, r.boardHash,
                  r.cpuSeconds, r.timeLimit ? 1 : 0);
    std::string text = line;
    for (const std::string& problem : r.problems) text += "problem " + problem + "\n";
    text += "trace " + std::to_string(r.trace.size()) + "\n" + r.trace;
    return text;
}

bool parseRecordText(const std::string& text, GameRecord& r) {
    std::istringstream in(text);
    std::string line, word, outcome, hash;
    int timeLimit = 0;
    if (!std::getline(in, line)) return false;
    std::istringstream fields(line);
    if (!(fields >> word >> outcome >> r.frames >> r.framesRun >> r.stars >> r.movesUsed >> r.limitLeft >>
          r.score >> r.turns >> r.wavesReached >> r.waveCount >> r.continuesTaken >> r.watchdogReleases >>
          hash >> r.cpuSeconds >> timeLimit) ||
        word != "record" || !parseOutcomeName(outcome, r.outcome))
        return false;
    r.boardHash = std::strtoull(hash.c_str(), nullptr, 16);
    r.timeLimit = timeLimit != 0;
    r.problems.clear();
    while (std::getline(in, line)) {
        if (line.rfind("problem ", 0) == 0) {
            r.problems.push_back(line.substr(8));
            continue;
        }
        if (line.rfind("trace ", 0) != 0) return false;
        const std::size_t size = std::strtoull(line.c_str() + 6, nullptr, 10);
        r.trace.assign(size, '\0');
        in.read(r.trace.data(), static_cast<std::streamsize>(size));
        return static_cast<std::size_t>(in.gcount()) == size;
    }
    return false;
}
