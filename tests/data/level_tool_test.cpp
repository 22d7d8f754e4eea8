// pellmoor-level as a designer runs it: exit status and output of compile, decompile, validate
// and show.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <random>

#include "support/temp_dir.h"

namespace {

// The status stays -1 if the tool could not be started or did not exit normally, so it cannot be
// mistaken for one of the tool's own exit codes.
struct ToolRun {
    int status = -1;
    std::string out;  // stdout, then stderr
};

// Runs the tool through the shell and waits for it to end. The arguments go in as shell text, so
// callers must quote paths themselves. Output is read to its end before pclose collects the
// status, and is appended by length, so zero bytes are kept.
ToolRun run(const std::string& arguments) {
    const std::string command = std::string("'") + PELLMOOR_LEVEL_TOOL + "' " + arguments + " 2>&1";
    ToolRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Keeps spaces and most special characters in a path from being read by the shell. The path itself
// must not contain a single quote.
std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

const std::string kLevelOne = std::string(PELLMOOR_LEVEL_TEXTS) + "/1-1.txt";

TEST(LevelTool, ValidateSaysOkForASoundLevel) {
    const ToolRun r = run("validate " + quoted(kLevelOne));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, kLevelOne + ": ok\n");
}

// The sound file comes first and still gets its ok line, yet one bad file is enough to make the
// whole run exit with 1. The bad text has no board lines, so its board is all zero and holds no
// fog.
TEST(LevelTool, ValidateListsProblemsAndFails) {
    testsupport::TempDir dir;
    dir.write("bad.txt", "avatar 1\nlimit moves 0\nweights 0 0 0 0 0\nstars 1 2 3\ntarget fog 1\n");
    const ToolRun r = run("validate " + quoted(kLevelOne) + " " + quoted(dir.file("bad.txt")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(kLevelOne + ": ok"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.file("bad.txt") + ": limit 0 is not positive"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.file("bad.txt") + ": no positive spawn weight"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.file("bad.txt") + ": target 1 (fog): no fog on the board"), std::string::npos)
        << r.out;
}

// A level file is 286 integers of 4 bytes, 1144 in all. The unreadable first file must not keep
// the second from being reported.
TEST(LevelTool, ValidateRejectsLevelFilesOfTheWrongSize) {
    testsupport::TempDir dir;
    dir.write("short.dat", std::string(100, '\0'));
    const ToolRun r =
        run("validate " + quoted(dir.file("short.dat")) + " " + quoted(dir.file("missing.dat")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("short.dat: 100 bytes, a level file has 1144"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing.dat: no such file"), std::string::npos) << r.out;
}

TEST(LevelTool, CompileErrorsNameFileAndLine) {
    testsupport::TempDir dir;
    dir.write("typo.txt", "avatar 1\nlimt moves 3\n");
    const ToolRun r = run("compile " + quoted(dir.file("typo.txt")) + " " + quoted(dir.file("typo.dat")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(dir.file("typo.txt") + ":2: unknown line 'limt'"), std::string::npos) << r.out;
    EXPECT_TRUE(dir.read("typo.dat").empty()) << "nothing is written for a bad text";
}

TEST(LevelTool, RandomFilesSurviveDecompileAndCompile) {
    testsupport::TempDir dir;
    std::mt19937 random(99);
    for (int n = 0; n < 5; ++n) {
        std::string bytes(1144, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        dir.write("in.dat", bytes);
        const ToolRun text = run("decompile " + quoted(dir.file("in.dat")));
        ASSERT_EQ(text.status, 0) << text.out;
        dir.write("level.txt", text.out);
        const ToolRun compiled =
            run("compile " + quoted(dir.file("level.txt")) + " " + quoted(dir.file("out.dat")));
        ASSERT_EQ(compiled.status, 0) << compiled.out;
        EXPECT_EQ(dir.read("out.dat"), bytes) << "file " << n;
    }
}

// One byte too many is refused here, although SysMap accepts a longer file and reads its first 286
// integers.
TEST(LevelTool, DecompileRefusesAFileOfTheWrongSize) {
    testsupport::TempDir dir;
    dir.write("long.dat", std::string(1145, '\0'));
    const ToolRun r = run("decompile " + quoted(dir.file("long.dat")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("1145 bytes"), std::string::npos) << r.out;
}

// The boss line joins values decoded from the enemy code with its hit points and skill name, which
// that code does not hold. Changing the shipped level or those records can therefore change the
// expected text.
TEST(LevelTool, ShowDrawsBoardAndWaves) {
    const ToolRun plain = run("show --no-color " + quoted(std::string(PELLMOOR_LEVEL_TEXTS) + "/1-3.txt"));
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    EXPECT_NE(plain.out.find("targets  1. bosses 1  2. enemies 3"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("wave 1\n"), std::string::npos);
    EXPECT_NE(plain.out.find("wave 2: no enemies"), std::string::npos);
    EXPECT_NE(
        plain.out.find("row 1 column 4: boss, level 0, 2 x 2, boss record 2, 600 hp, skill 4 Piercing Palm"),
        std::string::npos)
        << plain.out;
    EXPECT_NE(plain.out.find("board (pieces rise"), std::string::npos);

    // The output goes to a pipe, not a terminal, so the option must force colours by itself.
    const ToolRun coloured = run("show --color " + quoted(kLevelOne));
    ASSERT_EQ(coloured.status, 0);
    EXPECT_NE(coloured.out.find("\x1b[1;31m1"), std::string::npos) << "Footmen are drawn in red";
}

// Exit code 2 is kept for a wrong command line, apart from 1 for bad files. The cases are no
// command, a missing output path, an unknown command and an unknown option.
TEST(LevelTool, WrongUsageExitsWithTwo) {
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("compile only-one.txt").status, 2);
    EXPECT_EQ(run("explode 1-1.txt").status, 2);
    EXPECT_EQ(run("show --sparkle x.txt").status, 2);
}

}  // namespace
