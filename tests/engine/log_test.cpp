// The engine's log: lines below the stderr threshold stay off stderr, every line reaches the log
// file, the file is moved aside when full so it stays bounded, and a sink hears every level.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

using engine::LogLevel;

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison in the test, not as an error here.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What body wrote to stderr (file descriptor 2).
std::string stderrOf(const testsupport::TempDir& dir, const std::function<void()>& body) {
    const std::string path = dir.file("stderr.txt");
    // The order of these steps matters. The first flush sends text already buffered to the old
    // stderr, dup keeps that destination under a spare descriptor, and dup2 puts the capture file
    // behind descriptor 2. The flush after body has to come before descriptor 2 is restored, or
    // buffered lines would land on the real stderr.
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* capture = std::fopen(path.c_str(), "w");
    dup2(fileno(capture), 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    return readFile(path);
}

class LogTest : public ::testing::Test {
protected:
    // Level, file and sink are set through free functions and outlive the fixture, so they are put
    // back here; a sink left behind could write to a local of a finished test.
    void TearDown() override {
        engine::setStderrLevel(LogLevel::Debug);
        engine::setLogFile("");
        engine::setLogSink(nullptr);
    }
    // One line each at Debug, Info and Warning, in that order; engine::log is the Debug one.
    void writeOneOfEach() {
        engine::log("liserListCnt:%d", 3);
        engine::logInfo("no audio device; silent");
        engine::logWarning("the replay file %s is missing", "x.trace");
    }
    testsupport::TempDir dir;
};

struct Threshold {
    LogLevel level;
    std::vector<std::string> shown;
};

TEST_F(LogTest, StderrShowsTheLevelsFromItsThresholdAndTheFileKeepsThemAll) {
    const std::vector<Threshold> cases = {
        {LogLevel::Debug, {"liserListCnt:3", "no audio device; silent", "the replay file x.trace is missing"}},
        {LogLevel::Info, {"no audio device; silent", "the replay file x.trace is missing"}},
        {LogLevel::Warning, {"the replay file x.trace is missing"}},
    };
    for (const Threshold& c : cases) {
        // Each threshold gets its own file, since the log appends to a file that exists and the
        // check below expects exactly three lines.
        const std::string file = dir.file("game" + std::to_string(static_cast<int>(c.level)) + ".log");
        ASSERT_TRUE(engine::setLogFile(file));
        engine::setStderrLevel(c.level);
        const std::string shown = stderrOf(dir, [this] { writeOneOfEach(); });
        std::string expected;
        for (const std::string& line : c.shown) expected += line + "\n";
        EXPECT_EQ(shown, expected) << "threshold " << static_cast<int>(c.level);
        EXPECT_EQ(readFile(file),
                  "liserListCnt:3\nno audio device; silent\nthe replay file x.trace is missing\n");
    }
}

TEST_F(LogTest, AFullFileIsMovedAsideAndTheLogNeverPassesTwiceItsBound) {
    const std::string file = dir.file("pellmoor.log");
    constexpr std::size_t kBound = 100;
    ASSERT_TRUE(engine::setLogFile(file, kBound));
    engine::setStderrLevel(LogLevel::Warning);
    // Two lines make 68 bytes and a third would make 102, over the bound of 100, so a file holds
    // at most two of them.
    for (int i = 0; i < 50; ++i) engine::log("line %02d of the game's diagnostics", i);  // 34 bytes each
    const std::string current = readFile(file), older = readFile(file + ".1");
    EXPECT_LE(current.size(), kBound);
    EXPECT_LE(older.size(), kBound);
    EXPECT_NE(current.find("line 49"), std::string::npos) << "the newest line is kept";
    EXPECT_NE(older.find("line 4"), std::string::npos) << "the one before is the file moved aside";
    EXPECT_EQ(older.find("line 00"), std::string::npos) << "older files are dropped";

    // A later run appends to what is there.
    ASSERT_TRUE(engine::setLogFile(file, kBound));
    engine::log("next run");
    EXPECT_NE(readFile(file).find("line 49"), std::string::npos);
}

TEST_F(LogTest, ASinkHearsEveryLevelAndAnUnwritableFileSaysSo) {
    std::vector<std::string> heard;
    engine::setLogSink([&heard](const std::string& line) { heard.push_back(line); });
    engine::setStderrLevel(LogLevel::Warning);
    writeOneOfEach();
    EXPECT_EQ(heard.size(), 3u);
    engine::setLogSink(nullptr);
    const std::string said = stderrOf(dir, [] { EXPECT_FALSE(engine::setLogFile("/nonexistent/folder/x.log")); });
    EXPECT_NE(said.find("/nonexistent/folder/x.log"), std::string::npos);
}

// The second argument comes back for an unknown word, as "loud" shows. The known words are tried
// with a different fallback, so a pass cannot come from it.
TEST_F(LogTest, LevelWords) {
    EXPECT_EQ(engine::parseLogLevel("debug", LogLevel::Info), LogLevel::Debug);
    EXPECT_EQ(engine::parseLogLevel("DEBUG", LogLevel::Info), LogLevel::Debug);
    EXPECT_EQ(engine::parseLogLevel("warning", LogLevel::Info), LogLevel::Warning);
    EXPECT_EQ(engine::parseLogLevel("loud", LogLevel::Info), LogLevel::Info);
    EXPECT_EQ(engine::parseLogLevel("", LogLevel::Warning), LogLevel::Warning);
}

}  // namespace
