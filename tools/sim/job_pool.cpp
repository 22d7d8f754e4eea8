#include "job_pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "game_runner.h"
#include "sim_stage.h"
#include "stop_signals.h"

namespace {

RunOptions runOptions(const RunSetup& setup) {
    RunOptions options;
    options.keepTrace = setup.keepTrace;
    options.levelFile = setup.levelFile;
    return options;
}

ProfilePlace profilePlace(const RunSetup& setup) {
    return setup.profileOnDisk ? ProfilePlace::Disk : ProfilePlace::Memory;
}

// Games one after another on one stage, each from a clean state; no game is started after a stop
// signal. The number of games played.
std::size_t playHere(const std::vector<GameSpec>& specs, const std::vector<std::size_t>& indices,
                     const RunSetup& setup, std::vector<GameRecord>& records) {
    if (indices.empty()) return 0;
    SimStage stage(setup.resources, setup.levelDir, setup.tempRoot, profilePlace(setup));
    const RunOptions options = runOptions(setup);
    std::size_t played = 0;
    for (const std::size_t index : indices) {
        if (stopSignal()) break;
        records[index] = playBotGame(stage, specs[index], options);
        ++played;
    }
    return played;
}

// Stuck is the outcome here too, so the "crashed:" prefix is what tells a dead child from a game
// that reached no result window.
GameRecord lostRecord(const GameSpec& spec, const std::string& why) {
    GameRecord record;
    record.spec = spec;
    record.outcome = Outcome::Stuck;
    record.problems.push_back("crashed: level " + std::to_string(spec.level) + " game " +
                              std::to_string(spec.game) + " seed " + std::to_string(spec.seed) +
                              " (run seed " + std::to_string(spec.runSeed) + "): " + why);
    return record;
}

std::string describeExit(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "ended oddly";
}

// --- The conversation between the run and a worker, over one socket ---
// run -> worker: "play <index>\n" for each game, then the end of the stream when there is no more.
// worker -> run: "done <index> <bytes>\n" and the record's text (recordText) of that many bytes.

constexpr std::size_t kMaxRecordBytes = 256u << 20;  // a trace of the longest game is a few megabytes

bool sendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The next line of the stream (without its '\n'); false at its end or on a read error.
bool readLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    while (true) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (c == '\n') return true;
        line += c;
    }
}

// A worker: one stage for all its games, built once; each game from a clean state. Ends when the
// run closes its end of the socket. Its stage's folder is inside the job folder, so the run's
// removal of that folder takes it too, however the worker ended.
[[noreturn]] void runWorker(int fd, const std::vector<GameSpec>& specs, RunSetup setup, const std::string& folder) {
    takeDefaultStopSignals();
    setup.tempRoot = folder;
    int status = 0;
    {
        SimStage stage(setup.resources, setup.levelDir, setup.tempRoot, profilePlace(setup));
        const RunOptions options = runOptions(setup);
        std::string line;
        while (readLine(fd, line)) {
            std::size_t index = 0;
            if (std::sscanf(line.c_str(), "play %zu", &index) != 1 || index >= specs.size()) {
                status = 3;
                break;
            }
            const std::string text = recordText(playBotGame(stage, specs[index], options));
            if (!sendAll(fd, "done " + std::to_string(index) + " " + std::to_string(text.size()) + "\n" + text)) {
                status = 1;
                break;
            }
        }
    }
    ::close(fd);
    _exit(status);
}

constexpr long kIdle = -1;      // Worker::game: waiting for a game
constexpr long kLetGo = -2;     // Worker::game: told there are no more games; it is ending

struct Worker {
    pid_t pid = -1;        // -1: no process
    int fd = -1;           // the run's end of the socket
    long game = kIdle;     // index of the game it is playing, or kIdle, kLetGo
    std::string input;     // what it sent that is not a whole answer yet
};

// Forks a worker holding one end of a new socket; false when no process or socket can be had.
bool startWorker(Worker& worker, const std::vector<GameSpec>& specs, const RunSetup& setup,
                 const std::string& folder, const std::vector<Worker>& others) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    std::fflush(nullptr);
    pid_t pid = 0;
    {
        const StopSignalsHeld held;  // until the worker has taken the default actions
        pid = fork();
        if (pid == 0) {
            ::close(ends[0]);
            for (const Worker& other : others)
                if (other.fd >= 0) ::close(other.fd);  // a worker must not keep another's socket open
            runWorker(ends[1], specs, setup, folder);
        }
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return false;
    }
    worker = Worker{pid, ends[0], kIdle, {}};
    return true;
}

// The worker's exit status, waited for (it has closed its socket, so it is ending).
int reap(Worker& worker) {
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(worker.fd);
    worker.fd = -1;
    worker.pid = -1;
    return status;
}

// Takes every whole answer out of the worker's input; false for an answer that is not one.
bool takeAnswers(Worker& worker, const std::vector<GameSpec>& specs, std::vector<GameRecord>& records,
                 std::vector<bool>& done) {
    while (true) {
        const std::size_t eol = worker.input.find('\n');
        if (eol == std::string::npos) return worker.input.size() < 64;
        std::size_t index = 0, size = 0;
        if (std::sscanf(worker.input.substr(0, eol).c_str(), "done %zu %zu", &index, &size) != 2 ||
            static_cast<long>(index) != worker.game || size > kMaxRecordBytes)
            return false;
        if (worker.input.size() < eol + 1 + size) return true;  // the rest is still on its way
        GameRecord record;
        if (!parseRecordText(worker.input.substr(eol + 1, size), record)) return false;
        record.spec = specs[index];
        records[index] = std::move(record);
        done[index] = true;
        worker.input.erase(0, eol + 1 + size);
        worker.game = kIdle;
    }
}

void endWorkers(std::vector<Worker>& workers) {
    for (Worker& w : workers)
        if (w.pid > 0) ::kill(w.pid, SIGTERM);
    for (Worker& w : workers)
        if (w.pid > 0) reap(w);
}

// Every idle worker gets the next game; one with none left is let go.
void handOutGames(std::vector<Worker>& workers, std::size_t& next, std::size_t games) {
    for (Worker& w : workers) {
        if (w.pid <= 0 || w.game != kIdle) continue;
        if (next < games && sendAll(w.fd, "play " + std::to_string(next) + "\n")) {
            w.game = static_cast<long>(next++);
        } else {
            ::shutdown(w.fd, SHUT_WR);  // the end of the stream: the worker ends
            w.game = kLetGo;
        }
    }
}

// Reads what the worker sent; false when it has gone (or speaks nonsense, and is ended): then a
// game it had in hand is recorded as lost.
bool hearFrom(Worker& w, const std::vector<GameSpec>& specs, std::vector<GameRecord>& records,
              std::vector<bool>& done) {
    char buffer[1 << 16];
    const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n > 0) {
        w.input.append(buffer, static_cast<std::size_t>(n));
        if (takeAnswers(w, specs, records, done)) return true;
        ::kill(w.pid, SIGKILL);  // what it says is no answer: it is broken
    }
    const long game = w.game;
    const int status = reap(w);
    if (game >= 0 && !done[static_cast<std::size_t>(game)]) {
        const auto index = static_cast<std::size_t>(game);
        records[index] = lostRecord(specs[index], describeExit(status));
        done[index] = true;
    }
    return false;
}

// Long-lived workers, one per job: each plays game after game as the run hands them out, so the
// stage is built once per worker and not once per game. The records land by the game's index,
// so who played which game, and when, never shows in the output.
std::vector<GameRecord> runInWorkers(const std::vector<GameSpec>& specs, const RunSetup& setup, int jobs) {
    std::string folder = (std::filesystem::temp_directory_path() / "pellmoor-sim-jobs-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "pellmoor-sim: no folder for the jobs under %s; running them one by one\n",
                     std::filesystem::temp_directory_path().c_str());
        return runGames(specs, setup, 1);
    }
    std::vector<GameRecord> records(specs.size());
    std::vector<bool> done(specs.size(), false);
    std::vector<Worker> workers(std::min<std::size_t>(static_cast<std::size_t>(jobs), specs.size()));
    std::size_t next = 0;
    auto anyWorker = [&workers] {
        return std::any_of(workers.begin(), workers.end(), [](const Worker& w) { return w.pid > 0; });
    };
    for (Worker& w : workers)
        if (!startWorker(w, specs, setup, folder, workers)) break;

    while (!stopSignal() && anyWorker()) {
        handOutGames(workers, next, specs.size());
        std::vector<pollfd> polls;
        for (const Worker& w : workers)
            if (w.pid > 0) polls.push_back({w.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& polled : polls) {
            if (polled.revents == 0) continue;
            Worker& w = *std::find_if(workers.begin(), workers.end(),
                                      [&polled](const Worker& each) { return each.fd == polled.fd; });
            // A worker gone takes no games with it: a new one takes over those still to come.
            if (!hearFrom(w, specs, records, done) && next < specs.size() && !stopSignal())
                startWorker(w, specs, setup, folder, workers);
        }
    }
    endWorkers(workers);  // none are left, but after a stop signal
    // Games no worker could be had for are played here, as with one job.
    std::vector<std::size_t> left;
    for (; next < specs.size() && !stopSignal(); ++next) left.push_back(next);
    RunSetup here = setup;
    here.tempRoot = folder;
    playHere(specs, left, here, records);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return records;
}

}  // namespace

std::vector<GameRecord> runGames(const std::vector<GameSpec>& specs, const RunSetup& setup, int jobs) {
    if (jobs > 1 && specs.size() > 1) return runInWorkers(specs, setup, jobs);
    std::vector<GameRecord> records(specs.size());
    std::vector<std::size_t> all(specs.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    records.resize(playHere(specs, all, setup, records));  // after a stop signal, the games played
    return records;
}

std::string recordText(const GameRecord& r) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "record %s %" PRIu64 " %" PRIu64 " %d %d %d %d %d %d %d %d %d %016" PRIx64 " %.9f %d %.9f\n",
                  outcomeName(r.outcome), r.frames, r.framesRun, r.stars, r.movesUsed, r.limitLeft, r.score,
                  r.turns, r.wavesReached, r.waveCount, r.continuesTaken, r.watchdogReleases, r.boardHash,
                  r.cpuSeconds, r.timeLimit ? 1 : 0, r.wallSeconds);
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
          hash >> r.cpuSeconds >> timeLimit >> r.wallSeconds) ||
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
