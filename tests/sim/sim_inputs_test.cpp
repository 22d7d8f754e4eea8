// What the simulator is given from outside: level files on its command line, the data folder of
// the game, and the signals that stop it. Bad input is refused with a message naming it; a run
// stopped by SIGINT or SIGTERM leaves no temporary folder behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/formats/level_binary.h"
#include "game_data.h"
#include "level_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kResources = PELLMOOR_SIM_RESOURCES;

// The bytes of a level file of the right size in which every word holds the same value, so a case
// can break the contents without breaking the length.
std::string levelBytes(int32_t every) {
    datafile::LevelWords words{};
    words.fill(every);
    const std::vector<uint8_t> bytes = datafile::bytesFromWords(words);
    return std::string(bytes.begin(), bytes.end());
}

// A file that cannot be opened gives an empty string; the caller that edits the text checks for
// that through its search for "weights".
std::string shippedText(const char* name) {
    std::ifstream in(std::string(PELLMOOR_SOURCE_DIR) + "/content/levels/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// --- Level files given with --level-file ------------------------------------------------------------

TEST(SimLevelFileTest, OnlyALevelThatValidatesIsInstalled) {
    // A fixed seed, so the same noise is tried on every run. The 200 numbers are broken into lines
    // of nine, and the refusal is expected at the very first of them.
    std::mt19937 random(3);
    std::string words;
    for (int i = 0; i < 200; ++i) words += std::to_string(random()) + (i % 9 == 8 ? "\n" : " ");
    std::string twoKinds = shippedText("1-1.txt");
    const std::size_t weights = twoKinds.find("weights");
    ASSERT_NE(weights, std::string::npos);
    // Replaces the line up to its newline, which stays, so the rest of the level is the shipped
    // one and the two remaining piece kinds are the only reason to refuse it.
    twoKinds.replace(weights, twoKinds.find('\n', weights) - weights, "weights 10 10 0 0 0");
    struct Case {
        const char* name;  // the file's name says its level
        std::string contents;
        const char* said;
    };
    // Both formats are tried with a wrong size, with bad values and with a name that gives no
    // level. The second entry is a full level plus four bytes, 1148 in all, and the long comment
    // line is 2097152 characters, twice the limit for a text.
    const Case cases[] = {
        {"map_1-1.dat", std::string(100, '\x11'), "100 bytes, a level file has 1144"},
        {"map_1-1.dat", levelBytes(7) + "abcd", "larger than the 1144 bytes"},
        {"map_1-1.dat", levelBytes(INT_MIN), "spawn weight of piece 1 is negative"},
        {"map_1-1.dat", levelBytes(0), "no positive spawn weight"},
        {"1-1.txt", words, "1-1.txt:1: unknown line"},
        {"1-1.txt", std::string(2u << 20, '#'), "more than the 1048576"},
        {"1-1.txt", "", "no target"},
        {"1-1.txt", twoKinds, "only 2 piece kinds can appear"},
        {"1-1.txt", "weights " + std::string(3000, '9') + "\n", "takes 5 values"},
        {"level.txt", shippedText("1-1.txt"), "the name does not say which level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.said);
        // New folders for each case, so a file installed by one case cannot be mistaken for the
        // work of the next.
        testsupport::TempDir given, folder;
        given.write(c.name, c.contents);
        std::string error;
        EXPECT_EQ(installLevelFile(given.file(c.name), folder.path(), kResources, error), 0);
        EXPECT_NE(error.find(c.said), std::string::npos) << error.substr(0, 400);
        EXPECT_NE(error.find(c.name), std::string::npos) << "the message names the file";
        for (std::size_t start = 0, end; start < error.size(); start = end + 1) {
            // The last line may have no newline: find then gives npos, and min cuts it to the end
            // of the message. The loop stops because start moves past that end.
            end = std::min(error.find('\n', start), error.size());
            EXPECT_LT(end - start, 300u) << "each line quotes at most 80 characters of the input";
        }
        // The data folder itself must be absent, so a refusal has to come before anything is
        // created.
        EXPECT_FALSE(fs::exists(folder.file("data"))) << "nothing is installed";
    }
}

// Sends a text through the installer and then feeds the resulting level file back in. The second
// result must match the first byte for byte, so installing a level file changes nothing in it.
TEST(SimLevelFileTest, ASoundTextAndItsLevelFileAreInstalled) {
    testsupport::TempDir given, folder;
    given.write("2-4.txt", shippedText("2-4.txt"));
    std::string error;
    ASSERT_EQ(installLevelFile(given.file("2-4.txt"), folder.path(), kResources, error), 14) << error;
    const std::string installed = folder.read("data/map_2-4.dat");
    EXPECT_EQ(installed.size(), datafile::kLevelByteSize);

    // A second target folder, so the file read back below can only come from the second install.
    testsupport::TempDir again;
    given.write("map_2-4.dat", installed);
    ASSERT_EQ(installLevelFile(given.file("map_2-4.dat"), again.path(), kResources, error), 14) << error;
    EXPECT_EQ(again.read("data/map_2-4.dat"), installed);
}

// --- The game's data folder ---------------------------------------------------------------------

// A copy of the Resources files the simulator checks, for a test to damage.
class SimGameDataTest : public ::testing::Test {
protected:
    // The member copy is declared further down but is constructed before this body runs, so its
    // folder already exists here. Whole folders are copied, which leaves the shipped Resources
    // untouched by the damage the tests do.
    SimGameDataTest() {
        fs::copy(kResources + "/data", copy.file("data"), fs::copy_options::recursive);
        fs::copy(kResources + "/dialogue", copy.file("dialogue"), fs::copy_options::recursive);
    }
    // Drops the last character of the folder's path, its closing slash, to give it the form of
    // kResources, which is followed by "/data".
    std::string resources() const { return copy.path().substr(0, copy.path().size() - 1); }
    testsupport::TempDir copy;
};

TEST_F(SimGameDataTest, ACompleteFolderPasses) {
    std::string error;
    // The empty second argument means that no level folder stands in for the shipped levels.
    EXPECT_TRUE(checkGameData(resources(), "", {1, 14, 52}, error)) << error;
}

TEST_F(SimGameDataTest, AMissingOrDamagedFileIsNamed) {
    struct Case {
        const char* file;
        const char* contents;  // null: the file is removed
        const char* said;
    };
    const Case cases[] = {
        {"data/itemInfo.json", nullptr, "data/itemInfo.json: no such file"},
        {"data/skillInfo.json", "{ not json", "data/skillInfo.json: no records"},
        {"data/bossInfo.json", "[]", "data/bossInfo.json: no records"},
        {"dialogue/dialogueInfo.json", nullptr, "dialogue/dialogueInfo.json: no such file"},
        {"data/map_2-4.dat", nullptr, "data/map_2-4.dat: no such file (the level file of level 14)"},
        {"data/map_2-4.dat", "short", "data/map_2-4.dat: 5 bytes, a level file has 1144"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = copy.file(c.file);
        // Read before the damage and written back at the end of the loop, so each case sees one
        // bad file in an otherwise complete folder. The checks in between are EXPECTs, which do
        // not leave the loop, so a failing case still restores its file.
        const std::string kept = copy.read(c.file);
        if (c.contents)
            copy.write(c.file, c.contents);
        else
            fs::remove(path);
        std::string error;
        // Level 14 has to be in the list: the two map_2-4.dat cases are about a file that is
        // needed only when that level is played.
        EXPECT_FALSE(checkGameData(resources(), "", {1, 14}, error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        copy.write(c.file, kept);
    }
}

TEST_F(SimGameDataTest, ALevelFolderStandsInForTheShippedLevel) {
    fs::remove(copy.file("data/map_2-4.dat"));
    testsupport::TempDir levels;
    // All words are zero, which installLevelFile refuses for want of a positive spawn weight. It
    // passes here because this check does not judge the level's values.
    levels.write("data/map_2-4.dat", levelBytes(0));
    std::string error;
    EXPECT_TRUE(checkGameData(resources(), levels.path(), {14}, error)) << error;
}

// --- pellmoor-sim as a process ----------------------------------------------------------------

struct Spawned {
    pid_t pid = -1;
    std::string err;  // file of its stderr
};

// Starts pellmoor-sim with TMPDIR set to `tmp`; stdout and stderr go to files in `out`.
Spawned spawnSim(const std::vector<std::string>& args, const std::string& tmp, const testsupport::TempDir& out) {
    Spawned s;
    s.err = out.file("stderr");
    const std::string outFile = out.file("stdout");
    // Built before the fork and kept until execv: argv points into these strings, and putenv
    // stores the pointer to tmpdir rather than a copy.
    std::vector<std::string> all = {PELLMOOR_SIM_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    const std::string tmpdir = "TMPDIR=" + tmp;
    s.pid = fork();
    if (s.pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // _exit ends the child without running the test program's exit handlers or flushing the
        // output buffers it inherited, which would print the parent's text twice. 126 means the
        // output could not be redirected, and 127 below that the tool could not be started.
        if (!freopen(outFile.c_str(), "w", stdout) || !freopen(s.err.c_str(), "w", stderr)) _exit(126);
        putenv(const_cast<char*>(tmpdir.c_str()));
        execv(argv[0], argv.data());
        _exit(127);
    }
    return s;
}

// Waits for the process with a generous wall-clock bound; its wait status, or -1.
int waitFor(pid_t pid) {
    // The steady clock does not jump when the system time is set, so the bound holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // With WNOHANG the call returns 0 at once while the process still runs; a negative result
        // means there is no such child to wait for.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    // Collects the killed process, so that it does not stay behind as a zombie for the rest of the
    // test run.
    waitpid(pid, &status, 0);
    return -1;
}

// Runs the tool to its end in a temporary folder of its own and returns its exit code, or -1 if it
// was ended by a signal or ran out of time. The -1 from waitFor needs no case of its own: its low
// seven bits are all set, so WIFEXITED is false for it.
int runSim(const std::vector<std::string>& args, std::string& err) {
    testsupport::TempDir tmp, out;
    const Spawned s = spawnSim(args, tmp.path(), out);
    const int status = waitFor(s.pid);
    err = out.read("stderr");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Folders under `dir` whose name starts with "pellmoor-sim", at any depth.
int simFolders(const std::string& dir) {
    int count = 0;
    std::error_code ec;
    // The error_code forms are used because a running simulator removes folders while they are
    // being walked. An error ends the walk with the count so far instead of throwing, so a count
    // taken during a run can be too low.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().rfind("pellmoor-sim", 0) == 0) ++count;
    return count;
}

TEST(SimProcessTest, BadArgumentsAndMissingDataExitWithTwo) {
    // A complete copy without one file, so the missing item data is the only thing that can stop
    // that case.
    testsupport::TempDir noItems;
    fs::copy(kResources + "/data", noItems.file("data"), fs::copy_options::recursive);
    fs::copy(kResources + "/dialogue", noItems.file("dialogue"), fs::copy_options::recursive);
    fs::remove(noItems.file("data/itemInfo.json"));
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--levels", "99"}, "--levels takes level ids 1 to 52"},
        {{"--levels", "1", "--games", "-5"}, "--games takes 1 to 1000000"},
        {{"--games", "2"}, "say which levels to play"},
        {{"--levels", "1", "--games", "1", "--resources", noItems.path()}, "data/itemInfo.json: no such file"},
        {{"--replay", noItems.file("no.trace")}, "no.trace: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::string err;
        EXPECT_EQ(runSim(c.args, err), 2) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
    }
    std::string err;
    EXPECT_EQ(runSim({"--help"}, err), 0) << err;
    EXPECT_EQ(runSim({"--bogus"}, err), 2);
    EXPECT_NE(err.find("--help"), std::string::npos) << "a hint where the options are: " << err;
}

TEST(SimProcessTest, ADamagedTraceIsRefusedNotACrash) {
    testsupport::TempDir dir;
    // Valid up to its third line, where level-file stands without a name. The message must give
    // that line number.
    dir.write("bare.trace",
              "pellmoor-sim trace 1\n"
              "game level 1 index 0 run-seed 1 seed 2 bot greedy continues 0 max-seconds 900\n"
              "level-file\nend x\n");
    std::string err;
    EXPECT_EQ(runSim({"--replay", dir.file("bare.trace")}, err), 2);
    EXPECT_NE(err.find("bare.trace: line 3: level-file names no file"), std::string::npos) << err;
}

// Processes whose parent is `parent`, read from /proc.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        // In /proc the folders of processes have names made of digits only; the other entries are
        // skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process can end between the listing and the read, and then there is no line to parse.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
        // The line reads: pid, name in brackets, state, parent. The name may itself hold spaces
        // and brackets, so parsing starts after the last closing one: "42 (a) b) S 40" leaves "S
        // 40", which gives the parent 40.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t ppid = 0;
        if (fields >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
    }
    return children;
}

// The per-game JSON lines of a run, by "level game" (the lines of levels are left out).
std::map<std::string, std::string> gameLines(const std::string& out) {
    std::map<std::string, std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const auto game = line.find("\"game\":");
        if (game == std::string::npos) continue;
        // The key is the start of the line up to the seed, such as
        // {"level":14,"name":"2-4","game":0, which the worker test parses again. A second line for
        // the same game would replace the first.
        lines[line.substr(0, line.find(",\"seed\""))] = line;
    }
    return lines;
}

// First plays the games undisturbed, then plays them again with two workers and kills one of them.
// Since a game depends only on its seed, each line of the second run must equal its line in the
// first, except for the game the dead worker had in hand.
TEST(SimProcessTest, AWorkerThatDiesIsReportedWithItsGameAndTheRunGoesOn) {
    const std::vector<std::string> args = {"--levels", "1-2", "--games", "3", "--json", "--per-game"};
    testsupport::TempDir cleanTmp, cleanOut;
    const Spawned clean = spawnSim(args, cleanTmp.path(), cleanOut);
    ASSERT_EQ(waitFor(clean.pid), 0) << cleanOut.read("stderr");
    const std::map<std::string, std::string> expected = gameLines(cleanOut.read("stdout"));
    // Two levels with three games each.
    ASSERT_EQ(expected.size(), 6u);

    testsupport::TempDir tmp, out;
    std::vector<std::string> jobs = args;
    jobs.insert(jobs.end(), {"--jobs", "2"});
    const Spawned s = spawnSim(jobs, tmp.path(), out);
    ASSERT_GT(s.pid, 0);
    // Once both workers have their stages (job folder and two stage folders), they are at play.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::vector<pid_t> workers;
    // The children are looked up only once three folders exist, because || stops at the first true
    // part. If the folders never appear, workers stays empty and the assertion after the loop
    // reports it.
    while ((simFolders(tmp.path()) < 3 || (workers = childrenOf(s.pid)).empty()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(workers.empty()) << "no worker seen: " << out.read("stderr");
    // SIGKILL cannot be caught, so the worker has no chance to report its game or remove its
    // folder; both are left to the parent.
    kill(workers.front(), SIGKILL);
    const int status = waitFor(s.pid);
    const std::string err = out.read("stderr");
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << ": " << err;

    const std::map<std::string, std::string> played = gameLines(out.read("stdout"));
    ASSERT_EQ(played.size(), expected.size()) << "every game is in the output: " << err;
    int lost = 0;
    for (const auto& [game, line] : played) {
        // Both maps have the same size and at() throws for an unknown key, so passing this loop
        // also proves that the same games were played.
        if (line == expected.at(game)) continue;
        ++lost;
        EXPECT_NE(line.find("\"result\":\"stuck\""), std::string::npos) << line;
        int level = 0, number = 0;
        // %*[^"] reads the name without storing it, so a full match counts two values, the level
        // and the game number.
        ASSERT_EQ(std::sscanf(game.c_str(), "{\"level\":%d,\"name\":\"%*[^\"]\",\"game\":%d", &level, &number), 2);
        EXPECT_NE(err.find("crashed: level " + std::to_string(level) + " game " + std::to_string(number) + " seed "),
                  std::string::npos)
            << "the lost game is named: " << err;
    }
    if (WEXITSTATUS(status) == 0) {
        // Killed between two games: nothing was lost, and the run is the clean one.
        EXPECT_EQ(lost, 0) << err;
    } else {
        // A run that lost a game goes on to the end but still reports it through its exit code.
        EXPECT_EQ(WEXITSTATUS(status), 2) << err;
        EXPECT_EQ(lost, 1) << "the game in hand, and only it, is lost: " << err;
        EXPECT_NE(err.find("crashed: level "), std::string::npos) << err;
        EXPECT_NE(err.find("killed by signal 9"), std::string::npos) << err;
    }
    EXPECT_EQ(simFolders(tmp.path()), 0) << "the dead worker's folder is removed too";
}

struct StopCase {
    int signal;
    const char* jobs;
    bool childFolders;  // wait until children have made their folders too
};

class SimStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(SimStopTest, AStoppedRunRemovesItsTemporaryFolders) {
    const StopCase& c = GetParam();
    testsupport::TempDir tmp, out, given;
    // With a level file the run makes a level folder as well as its stages' folders.
    given.write("2-4.txt", shippedText("2-4.txt"));
    // 52 levels with 100000 games each are 5.2 million games, so the run cannot finish before the
    // signal arrives.
    const Spawned s = spawnSim({"--level-file", given.file("2-4.txt"), "--levels", "1-52", "--games", "100000",
                                "--jobs", c.jobs},
                               tmp.path(), out);
    ASSERT_GT(s.pid, 0);
    // With three jobs, the level folder and the job folder make two, so a count of four means that
    // at least two children have theirs.
    const int wanted = c.childFolders ? 4 : 2;  // level folder and stage, or job folder and children
    // Games make and remove folders of their own as they go, so the count is looked at once: the
    // signal goes the moment it was reached.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool reached = false;
    while (!(reached = simFolders(tmp.path()) >= wanted) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Sent before the assertion, so a run that never made its folders is stopped as well and does
    // not play on after the test has failed.
    kill(s.pid, c.signal);
    ASSERT_TRUE(reached) << "the run never made its folders: " << out.read("stderr");
    const int status = waitFor(s.pid);
    // The process must die of the signal and not exit with a code, so that whoever started it can
    // tell that it was interrupted. A run that waitFor had to give up on fails here too, as -1 is
    // not the status of a signalled process.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << ": " << out.read("stderr");
    EXPECT_EQ(WTERMSIG(status), c.signal) << "the run ends by the signal that stopped it";
    EXPECT_EQ(simFolders(tmp.path()), 0) << "every temporary folder is removed";
    EXPECT_TRUE(out.read("stdout").empty()) << "nothing is printed for a run cut short";
}

INSTANTIATE_TEST_SUITE_P(Signals, SimStopTest,
                         ::testing::Values(StopCase{SIGTERM, "1", false}, StopCase{SIGINT, "1", false},
                                           StopCase{SIGTERM, "3", true}),
                         [](const auto& info) {
                             // gtest wants a unique name of letters, digits or underscores for
                             // each case: these become termJobs1, intJobs1 and termJobs3.
                             return std::string(info.param.signal == SIGTERM ? "term" : "int") + "Jobs" +
                                    info.param.jobs;
                         });

}  // namespace
