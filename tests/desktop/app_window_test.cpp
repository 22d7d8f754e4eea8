// The pellmoor executable in a real window: it runs the launch to the loading screen, a
// replayed tap on the play button opens the world map, screenshots are written at the frames
// asked for, and closing at --quit-at saves the profile that the next run starts from.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "app_run.h"
#include "desktop_fixture.h"
#include "support/temp_dir.h"

namespace desktoptest {
namespace {


// Share of pixels whose colour differs clearly between two pictures of the same size.
double differingShare(const Png& a, const Png& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += near(a.pixels[i], b.pixels[i], 24) ? 0 : 1;
    return a.pixels.empty() ? 0.0 : static_cast<double>(differing) / static_cast<double>(a.pixels.size());
}

// Colours seen in a coarse grid of the picture: one for a blank frame.
int distinctColours(const Png& png) {
    std::vector<Color4B> seen;
    for (int y = 0; y < png.height; y += 16) {
        for (int x = 0; x < png.width; x += 16) {
            const Color4B c = png.at(x, y);
            bool known = false;
            for (const Color4B& s : seen) known = known || near(s, c, 8);
            if (!known) seen.push_back(c);
        }
    }
    return static_cast<int>(seen.size());
}

// The profile's "gold" value as the file holds it; -1 when missing.
int goldInProfile(const std::string& xml) {
    std::smatch match;
    if (!std::regex_search(xml, match, std::regex("<key>gold</key>\\s*<integer>(-?\\d+)</integer>")))
        return -1;
    return std::atoi(match[1].str().c_str());
}

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!displayPresent()) GTEST_SKIP() << "no display: run under xvfb-run";
    }

    RunResult run(const std::string& options) const { return runApp(_profile.path(), options); }

    testsupport::TempDir _profile;
    testsupport::TempDir _work;
};

TEST_F(AppWindowTest, LoadingScreenThenTheMapAfterAReplayedTapOnPlay) {
    _work.write("tap.trace", kTapPlayTrace);
    const std::string loading = _work.file("loading.png");
    const std::string map = _work.file("map.png");
    const RunResult result =
        run("--seed 7 --replay '" + _work.file("tap.trace") + "' --screenshot-at 150:" + loading +
            " --screenshot-at 290:" + map + " --quit-at 290");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Pellmoor: window 540 x 960"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("closed after 290 frames"), std::string::npos) << result.output;

    const Png before = readPng(loading);
    const Png after = readPng(map);
    ASSERT_EQ(before.width, kWindowWidth) << loading;
    ASSERT_EQ(before.height, kWindowHeight);
    ASSERT_EQ(after.width, kWindowWidth) << map;
    ASSERT_EQ(after.height, kWindowHeight);
    EXPECT_GT(distinctColours(before), 3) << "the loading screen is drawn, not a blank frame";
    EXPECT_GT(distinctColours(after), 3) << "the map is drawn, not a blank frame";
    // Frame 150 shows the loading screen some frames before the tap; frame 290 the map after it.
    EXPECT_GT(differingShare(before, after), 0.4) << "the tap on play left the loading screen for the map\n"
                                                  << result.output;
}

TEST_F(AppWindowTest, ClosingSavesTheProfileAndTheNextRunStartsFromIt) {
    const RunResult first = run("--seed 3 --unpaced --quit-at 30");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string saved = _profile.read("user.xml");
    ASSERT_FALSE(saved.empty()) << "user.xml in " << _profile.path();
    ASSERT_GE(goldInProfile(saved), 0) << saved;

    // Another amount of gold, and a note that only a fresh save removes.
    std::string edited =
        std::regex_replace(saved, std::regex("(<key>gold</key>\\s*<integer>)-?\\d+"), "$014321");
    edited += "<!-- edited between runs -->\n";
    _profile.write("user.xml", edited);

    const RunResult second = run("--seed 3 --unpaced --quit-at 30");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find(": gold 4321,"), std::string::npos)
        << "the second run loads the saved gold\n"
        << second.output;
    EXPECT_NE(second.output.find("closed after 30 frames"), std::string::npos) << second.output;
    const std::string resaved = _profile.read("user.xml");
    EXPECT_EQ(goldInProfile(resaved), 4321);
    EXPECT_EQ(resaved.find("edited between runs"), std::string::npos) << "closing wrote the profile again";
}

// The recorded level 1, closed in the middle of the battle: what the window showed last is what
// the next start shows. The gold is set apart from a new profile's first, and starting the level
// spent energy, so a profile that was not written would show.
TEST_F(AppWindowTest, ClosingMidLevelKeepsGoldEnergyAndStarsForTheNextStart) {
    const std::string trace = std::string(PELLMOOR_DESKTOP_DATA) + "/level1_from_launch.trace";
    const std::string steady = "--unpaced --replay '" + trace + "' ";
    const RunResult first = run(steady + "--quit-at 30");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string created = _profile.read("user.xml");
    ASSERT_GE(goldInProfile(created), 0) << created;
    _profile.write("user.xml", std::regex_replace(created, std::regex("(<key>gold</key>\\s*<integer>)-?\\d+"),
                                                  "$014321"));

    const uint64_t midLevel = 1000;  // the battle runs from about frame 270 to its win after 2000
    const RunResult closed = run(steady + "--quit-at " + std::to_string(midLevel));
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    const std::vector<Milestone> reached = printedMilestones(closed.output);
    const uint64_t battle = frameOf(reached, "battle of level");
    ASSERT_GT(battle, 0u) << "the replay reached the battle\n" << closed.output;
    ASSERT_LT(battle, midLevel) << closed.output;
    EXPECT_EQ(frameOf(reached, "victory window"), 0u) << "closed before the level ended";
    EXPECT_NE(lineAfter(closed.output, "on screen at the end: ").find("battle"), std::string::npos)
        << closed.output;
    const std::string atClose = profileFigures(closed.output, "profile saved to ");
    ASSERT_NE(atClose.find("gold 4321, "), std::string::npos) << closed.output;
    EXPECT_EQ(atClose.find("energy 5,"), std::string::npos)
        << "starting the level spends energy: " << atClose;

    const RunResult next = run(steady + "--quit-at 2");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(profileFigures(next.output, "profile in "), atClose) << next.output;
}

// A recording that cannot be written is a failed run, in the window and headless.
class AppRecordingTest : public AppWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AppRecordingTest, ARecordingThatCannotBeWrittenFailsTheRunAndSaysWhere) {
    const RunResult result =
        run(std::string(GetParam()) + " --quit-at 3 --record /nonexistent/folder/run.trace");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("could not be written to /nonexistent/folder/run.trace"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("closed after 3 frames"), std::string::npos) << "the game ran and closed\n"
                                                                              << result.output;
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, AppRecordingTest, ::testing::Values("--unpaced", "--headless"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[2] == 'u' ? "Window" : "Headless");
                         });

struct BadRun {
    const char* name;
    const char* options;
    int exitCode;
    const char* said;
};

class AppWindowBadOptionTest : public AppWindowTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(AppWindowBadOptionTest, RefusesWithAMessage) {
    const BadRun& bad = GetParam();
    const RunResult result = run(bad.options);
    EXPECT_EQ(result.exitCode, bad.exitCode) << result.output;
    EXPECT_NE(result.output.find(bad.said), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Pellmoor: window"), std::string::npos) << "no game was started";
}

INSTANTIATE_TEST_SUITE_P(
    Options, AppWindowBadOptionTest,
    ::testing::Values(BadRun{"MissingReplay", "--replay /nonexistent/trace.txt", 1, "/nonexistent/trace.txt"}),
    [](const ::testing::TestParamInfo<BadRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktoptest
