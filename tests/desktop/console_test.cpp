// What a plain run of pellmoor prints: on stdout only its own status lines, none of the game's
// diagnostics; with --verbose or PELLMOOR_LOG=debug the diagnostics reach stderr; the profile's
// pellmoor.log keeps them either way.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "support/temp_dir.h"

namespace {

// Texts of the game's diagnostic lines that a run of the journey writes.
const char* const kDiagnostics[] = {"liserListCnt:", "delete:", "playSoundEnd:", "HostBridge:"};

// The shapes of the program's own lines: "Pellmoor: ...", and the journey's "t=  12.34 s  ...".
const std::regex kStatusLine("(Pellmoor: .*|t= *[0-9]+\\.[0-9]+ s  .*)");

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ConsoleRun {
    int exitCode = -1;
    std::string out, err;
};

ConsoleRun runHeadless(const testsupport::TempDir& dir, const std::string& environment, const std::string& options) {
    const std::string command = environment + " '" + std::string(PELLMOOR_APP) + "' --headless --profile '" +
                                dir.path() + "' " + options + " >'" + dir.file("out.txt") + "' 2>'" +
                                dir.file("err.txt") + "'";
    ConsoleRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(dir.file("out.txt"));
    run.err = readFile(dir.file("err.txt"));
    return run;
}

struct ConsoleCase {
    const char* name;
    const char* environment;
    const char* options;
    bool diagnosticsOnStderr;
};

class ConsoleTest : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleTest, StdoutHoldsOnlyStatusLinesAndTheLogFileTheDiagnostics) {
    const ConsoleCase& c = GetParam();
    testsupport::TempDir dir;
    const ConsoleRun run = runHeadless(dir, std::string("PELLMOOR_LOG= ") + c.environment, c.options);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    std::istringstream out(run.out);
    std::string line;
    int lines = 0;
    while (std::getline(out, line)) {
        ++lines;
        EXPECT_TRUE(std::regex_match(line, kStatusLine)) << "not a status line on stdout: " << line;
    }
    EXPECT_GT(lines, 5) << "the journey tells its steps";

    const std::string logged = readFile(dir.file("pellmoor.log"));
    for (const char* text : kDiagnostics) {
        EXPECT_EQ(run.out.find(text), std::string::npos) << text << " on stdout";
        EXPECT_NE(logged.find(text), std::string::npos) << text << " kept in pellmoor.log";
        EXPECT_EQ(run.err.find(text) != std::string::npos, c.diagnosticsOnStderr) << text << " on stderr\n"
                                                                                  << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ConsoleTest,
                         ::testing::Values(ConsoleCase{"Plain", "", "", false},
                                           ConsoleCase{"Verbose", "", "--verbose", true},
                                           ConsoleCase{"DebugByEnvironment", "PELLMOOR_LOG=debug", "", true}),
                         [](const ::testing::TestParamInfo<ConsoleCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
