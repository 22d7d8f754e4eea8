// pellmoor-level as a designer runs it: exit status and output of compile, decompile, validate
// and show.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/temp_dir.h"

namespace {

struct ToolRun {
    // Stays -1 when the tool could not be started or did not exit by itself, so it cannot be
    // mistaken for one of the tool's exit codes.
    int status = -1;
    std::string out;  // stdout, then stderr
};

// The arguments go through a shell as they are, so paths must pass through quoted() first. Error
// output is merged into the same pipe, which lets the tests search both with one find.
ToolRun run(const std::string& arguments) {
    const std::string command = std::string("'") + PELLMOOR_LEVEL_TOOL + "' " + arguments + " 2>&1";
    ToolRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    // Reads until the end of the output before closing the pipe, and appends by length, so output
    // longer than the buffer or holding zero bytes arrives whole.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    // pclose waits for the tool and returns a wait status, not the exit code, so it has to be
    // unpacked by the macros below.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Keeps spaces and other special characters in a path from being read by the shell. The path
// itself must not contain a single quote.
std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

const std::string kLevelOne = std::string(PELLMOOR_LEVEL_TEXTS) + "/1-1.txt";

TEST(LevelTool, ValidateSaysOkForASoundLevel) {
    const ToolRun r = run("validate " + quoted(kLevelOne));
    EXPECT_EQ(r.status, 0) << r.out;
    // Compared in full, so any extra line, even a harmless notice, makes this fail.
    EXPECT_EQ(r.out, kLevelOne + ": ok\n");
}

// One sound and one bad file in a single run: the bad one decides the exit status, but the sound
// one still gets its ok line.
TEST(LevelTool, ValidateListsProblemsAndFails) {
    testsupport::TempDir dir;
    // Has three independent faults and no board section, so the three lines expected below must
    // all come from one pass over the file.
    dir.write("bad.txt", "avatar 1\nlimit moves 0\nweights 0 0 0 0 0\nstars 1 2 3\ntarget fog 1\n");
    const ToolRun r = run("validate " + quoted(kLevelOne) + " " + quoted(dir.file("bad.txt")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(kLevelOne + ": ok"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.file("bad.txt") + ": limit 0 is not positive"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.file("bad.txt") + ": no positive spawn weight"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(dir.file("bad.txt") + ": target 1 (fog): no fog on the board"), std::string::npos)
        << r.out;
}

TEST(LevelTool, ValidateRejectsLevelFilesOfTheWrongSize) {
    testsupport::TempDir dir;
    // A level file is 286 words of four bytes, 1144 in all. The second file is never created, and
    // its own message shows that the run goes on after the first failure.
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

TEST(LevelTool, ShippedLevelsSurviveDecompileAndCompile) {
    testsupport::TempDir dir;
    // These levels must also pass the level check, because compile refuses to write one that does
    // not.
    for (const char* name : {"1-1", "2-4", "4-15"}) {
        const std::string dat = std::string(PELLMOOR_RESOURCES_DIR) + "/data/map_" + name + ".dat";
        const ToolRun text = run("decompile " + quoted(dat));
        ASSERT_EQ(text.status, 0) << text.out;
        dir.write("level.txt", text.out);
        const ToolRun compiled =
            run("compile " + quoted(dir.file("level.txt")) + " " + quoted(dir.file("out.dat")));
        ASSERT_EQ(compiled.status, 0) << compiled.out;
        // Opened in binary so that the bytes are compared exactly as they are stored.
        std::ifstream in(dat, std::ios::binary);
        EXPECT_EQ(dir.read("out.dat"), std::string(std::istreambuf_iterator<char>(in), {})) << name;
    }
}

// compile writes only what validate passes: an empty text once became an all-zero level.
TEST(LevelTool, CompileRefusesWhatValidateRefuses) {
    std::mt19937 random(99);
    std::string noise(1144, '\0');
    for (char& b : noise) b = static_cast<char>(random());
    testsupport::TempDir dir;
    dir.write("noise.dat", noise);
    dir.write("noise.txt", run("decompile " + quoted(dir.file("noise.dat"))).out);
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    // The text expected for the noise ends in a colon and a space. A compile error would have a
    // line number after the colon, so this match shows that the text compiled and was refused by
    // the level check.
    const Case cases[] = {
        {"empty.txt", "", "no positive spawn weight"},
        {"two.txt", "avatar 1\nlimit moves 20\nweights 10 10 0 0 0\nstars 1 2 3\ntarget enemies 1\nwave 1\n"
                    ". . . . . . . .\n. . . . . . . .\n. . . 1 . . . .\n",
         "only 2 piece kinds can appear"},
        {"noise.txt", dir.read("noise.txt"), "noise.txt: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.text);
        const ToolRun validated = run("validate " + quoted(dir.file(c.name)));
        EXPECT_EQ(validated.status, 1) << validated.out;
        const ToolRun compiled = run("compile " + quoted(dir.file(c.name)) + " " + quoted(dir.file("out.dat")));
        EXPECT_EQ(compiled.status, 1) << compiled.out;
        EXPECT_NE(compiled.out.find(c.said), std::string::npos) << compiled.out;
        // All cases share one output name, so a file written by an earlier case would be noticed
        // here too.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.dat"))) << "nothing is written";
    }
}

// A one-line text of megabytes once took gigabytes and came back whole in the message.
TEST(LevelTool, OversizedInputIsRefusedAndQuotedShort) {
    testsupport::TempDir dir;
    // The closing x makes the long run of digits an invalid number, which forces an error message
    // that quotes it.
    dir.write("long-line.txt", "avatar " + std::string(500'000, '7') + "x\n");
    // Two characters, 3 * 1048576 letters and a line break make the 3145731 bytes expected in the
    // message.
    dir.write("huge.txt", "# " + std::string(3u << 20, 'y') + "\n");
    {
        // Only creates the file. The block closes the stream before the file is resized.
        std::ofstream sparse(dir.file("huge.dat"), std::ios::binary);
    }
    // Grows the file to 67108864 bytes without writing them, so the test itself stays quick.
    std::filesystem::resize_file(dir.file("huge.dat"), 64u << 20);
    struct Case {
        std::string command;
        const char* said;
    };
    const Case cases[] = {
        {"validate " + quoted(dir.file("long-line.txt")), "long-line.txt:1: '77777777"},
        {"compile " + quoted(dir.file("long-line.txt")) + " " + quoted(dir.file("o.dat")), "long-line.txt:1:"},
        {"validate " + quoted(dir.file("huge.txt")), "huge.txt: 3145731 bytes, more than the 1048576"},
        {"compile " + quoted(dir.file("huge.txt")) + " " + quoted(dir.file("o.dat")), "more than the 1048576"},
        {"validate " + quoted(dir.file("huge.dat")), "huge.dat: 67108864 bytes, a level file has 1144"},
        {"decompile " + quoted(dir.file("huge.dat")), "huge.dat: 67108864 bytes, a level file has 1144"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.substr(0, 60));
        const ToolRun r = run(c.command);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out.substr(0, 300);
        // Far below the 500000 digits of the long line, so quoting that line whole would fail
        // here.
        EXPECT_LT(r.out.size(), 2000u) << "messages quote at most 80 characters of a line";
    }
}

TEST(LevelTool, DecompileRefusesAFileOfTheWrongSize) {
    testsupport::TempDir dir;
    // One byte too many, the counterpart of the short file given to validate: a longer file is
    // refused, not cut down to size.
    dir.write("long.dat", std::string(1145, '\0'));
    const ToolRun r = run("decompile " + quoted(dir.file("long.dat")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("1145 bytes"), std::string::npos) << r.out;
}

TEST(LevelTool, ShowDrawsBoardAndWaves) {
    // Colour is switched off by option, so the texts below can be matched without escape sequences
    // between the words.
    const ToolRun plain = run("show --no-color " + quoted(std::string(PELLMOOR_LEVEL_TEXTS) + "/1-3.txt"));
    ASSERT_EQ(plain.status, 0) << plain.out;
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    EXPECT_NE(plain.out.find("targets  1. bosses 1  2. enemies 3"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("wave 1\n"), std::string::npos);
    EXPECT_NE(plain.out.find("wave 2: no enemies"), std::string::npos);
    // A level file stores only numbers for skill and boss, so the hit points and the skill's name
    // show that the records were looked up.
    EXPECT_NE(
        plain.out.find("row 1 column 4: boss, level 0, 2 x 2, boss record 2, 600 hp, skill 4 Piercing Palm"),
        std::string::npos)
        << plain.out;
    EXPECT_NE(plain.out.find("board (pieces rise"), std::string::npos);

    // Asked for by option because the output goes into a pipe here, not to a terminal.
    const ToolRun coloured = run("show --color " + quoted(kLevelOne));
    ASSERT_EQ(coloured.status, 0);
    EXPECT_NE(coloured.out.find("\x1b[1;31m1"), std::string::npos) << "Footmen are drawn in red";
}

// Status 2 is for a wrong command line, while 1 is for a file that fails. The files named in the
// arguments are not created, so the complaint must concern the command line and not a file that
// cannot be found.
TEST(LevelTool, WrongUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        const char* arguments;
        const char* said;
    };
    const Case cases[] = {
        {"", "say what to do"},
        {"compile only-one.txt", "compile takes IN.txt and OUT.dat, not 1"},
        {"explode 1-1.txt", "unknown command explode"},
        {"--bogus", "unknown option --bogus"},
        {"show --sparkle x.txt", "unknown option --sparkle"},
        {"decompile --resources . x.dat", "--resources does not go with decompile"},
        {"validate --resources", "--resources needs a folder"},
        {"validate", "validate takes one or more files, not 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun r = run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        // Each message must also point to --help.
        EXPECT_NE(r.out.find("--help"), std::string::npos) << "a hint where the commands are: " << r.out;
    }
    // Asking for help is not an error, so it exits with 0, unlike the empty command line above.
    const ToolRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: pellmoor-level compile"), std::string::npos) << help.out;
}

}  // namespace
