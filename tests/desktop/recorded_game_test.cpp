// The recorded level 1 (data/level1_from_launch.trace: a new profile from launch through the
// loading screen, the map, level 1's node, the start and target windows and the guided swaps to
// the win) replayed in the window: it goes through the screens at the frames it went through when
// it was recorded, headless too, ends on the victory window, and its screenshots (written to
// tests/desktop/screens/ in the build tree) show the loading bar filling, the pieces on the board
// and windows darkening what lies behind them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app_run.h"
#include "desktop_fixture.h"
#include "robot/touch_trace.h"
#include "support/temp_dir.h"

namespace desktoptest {
namespace {

const std::string kTrace = std::string(PELLMOOR_DESKTOP_DATA) + "/level1_from_launch.trace";
constexpr uint64_t kVictoryShown = 60;  // frames after the victory window opens for its screenshot

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test runs in a process of its own and makes its own replay, so each writes its pictures
// into a folder of its own: two tests running side by side never write the same file. The
// folders are made on first use, with their parents.
std::string screenFile(const std::string& name) {
    const std::string screens = PELLMOOR_SCREENS_DIR;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string own = test ? test->name() : "recorded";
    std::replace(own.begin(), own.end(), '/', '-');  // a parameterised test's name has a slash
    const std::string folder = screens + "/" + own;
    mkdir(screens.substr(0, screens.rfind('/')).c_str(), 0755);
    mkdir(screens.c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    return folder + "/" + name + ".png";
}

// The frames worth a look, taken from the trace's record of the screens it went through.
struct Shots {
    std::map<std::string, uint64_t> frames;  // screenshot name -> frame
    uint64_t quitAt = 0;
};

// A frame in the middle of the battle at which the board had settled: the one before a swap
// began, halfway through the swaps after the guided ones.
uint64_t settledBoardFrame(const std::vector<GameTrace>& games, uint64_t from, uint64_t to) {
    std::vector<uint64_t> swaps;
    for (const GameTrace& game : games)
        for (const TouchEvent& t : game.touches)
            if (t.phase == TouchPhase::Began && t.frame > from && t.frame < to) swaps.push_back(t.frame);
    return swaps.empty() ? 0 : swaps[swaps.size() / 2] - 1;
}

Shots shotsFor(const std::vector<Milestone>& recorded, const std::vector<GameTrace>& games) {
    Shots shots;
    const uint64_t loaded = frameOf(recorded, "every image loaded");
    const uint64_t start = frameOf(recorded, "start window opens");
    const uint64_t target = frameOf(recorded, "target window opens");
    const uint64_t ready = frameOf(recorded, "the board takes moves");
    const uint64_t award = frameOf(recorded, "award window opens");
    const uint64_t victory = frameOf(recorded, "victory window opens");
    if (loaded < 4 || start == 0 || target == 0 || ready <= target || award == 0 || victory == 0)
        return shots;
    shots.frames["loading-first"] = 1;
    shots.frames["loading-early"] = loaded / 3;
    shots.frames["loading-late"] = loaded - 1;
    shots.frames["map"] = start - 1;
    shots.frames["battle-before-target"] = target - 1;
    shots.frames["target-window"] = target + (ready - target) * 3 / 4;
    shots.frames["board"] = settledBoardFrame(games, ready + (award - ready) / 4, award);
    shots.frames["victory"] = victory + kVictoryShown;
    shots.quitAt = victory + kVictoryShown + 1;
    return shots;
}

// The recording, read once.
struct Recording {
    std::vector<GameTrace> games;
    std::vector<Milestone> recorded;  // as the trace says
    std::string recordedEnd;          // the trace's end line
    Shots shots;
    std::string error;  // why it cannot be replayed
};

const Recording& recording() {
    static std::unique_ptr<Recording> r;
    if (r) return *r;
    r = std::make_unique<Recording>();
    const std::string text = readFile(kTrace);
    if (!parseTrace(text, r->games, r->error) || r->games.empty()) {
        r->error = kTrace + ": " + r->error;
        return *r;
    }
    r->recorded = tracedMilestones(text);
    r->recordedEnd = r->games.back().endState;
    r->shots = shotsFor(r->recorded, r->games);
    if (r->shots.quitAt == 0) r->error = kTrace + " does not record the screens of a won level 1";
    return *r;
}

// The replay in the window up to a frame, with the screenshots due by then. The whole replay
// takes some 2000 frames: a test asks only for the frames it looks at, and a longer run already
// made in this process serves a shorter one.
struct WindowRun {
    uint64_t quitAt = 0;
    RunResult result;
};

const RunResult& windowRunTo(uint64_t quitAt) {
    static WindowRun cached;
    if (cached.quitAt >= quitAt) return cached.result;
    std::string options = "--unpaced --replay '" + kTrace + "' --quit-at " + std::to_string(quitAt);
    for (const auto& [name, frame] : recording().shots.frames) {
        if (frame > quitAt) continue;
        std::remove(screenFile(name).c_str());  // a picture left from an earlier run proves nothing
        options += " --screenshot-at " + std::to_string(frame) + ":'" + screenFile(name) + "'";
    }
    const testsupport::TempDir profile;
    cached.result = runApp(profile.path(), options);
    cached.quitAt = quitAt;
    return cached.result;
}

class RecordedLevelOneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!displayPresent()) GTEST_SKIP() << "no display: run under xvfb-run -a";
        ASSERT_TRUE(recording().error.empty()) << recording().error;
    }
    const Recording& replay() const { return recording(); }
    uint64_t frameOfShot(const std::string& name) const { return recording().shots.frames.at(name); }
    // The window's run through the screenshot of that name (the whole replay for "").
    const RunResult& windowThrough(const std::string& shot) const {
        return windowRunTo(shot.empty() ? recording().shots.quitAt : frameOfShot(shot) + 1);
    }
    Png screen(const std::string& name) const {
        const Png png = readPng(screenFile(name));
        EXPECT_EQ(png.width, kWindowWidth) << screenFile(name);
        EXPECT_EQ(png.height, kWindowHeight) << screenFile(name);
        return png;
    }
};

std::string describe(const std::vector<Milestone>& milestones) {
    std::string text;
    for (const Milestone& m : milestones) text += "  frame " + std::to_string(m.frame) + ": " + m.what + "\n";
    return text;
}

TEST_F(RecordedLevelOneTest, ReplayFromLaunchGoesThroughTheRecordedScreensToTheVictoryWindow) {
    const RunResult& window = windowThrough("");
    ASSERT_EQ(window.exitCode, 0) << window.output;
    const std::vector<Milestone> printed = printedMilestones(window.output);
    EXPECT_EQ(printed, replay().recorded)
        << "replayed:\n"
        << describe(printed) << "recorded:\n"
        << describe(replay().recorded)
        << "A game that plays differently now (its rules, timings or pictures changed) needs a new "
           "recording:\n"
           "  pellmoor --robot --headless --record tests/desktop/data/level1_from_launch.trace\n";
    const std::string end = lineAfter(window.output, "on screen at the end: ");
    EXPECT_EQ(end, "battle, victory window") << window.output;
    EXPECT_EQ(replay().recordedEnd.rfind(end, 0), 0u)
        << "the recording ended there too: " << replay().recordedEnd;
    EXPECT_NE(window.output.find(": gold 50, energy 5, stars 0\n"), std::string::npos)
        << "a new profile at launch\n"
        << window.output;
}

// The same touches without a window: the same screens at the same frames as recorded (and as in
// the window, which the test above compares with the recording too).
TEST_F(RecordedLevelOneTest, HeadlessReplayGoesThroughTheSameFrames) {
    const testsupport::TempDir profile;
    const RunResult headless = runApp(profile.path(), "--headless --replay '" + kTrace + "' --quit-at " +
                                                          std::to_string(replay().shots.quitAt));
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(printedMilestones(headless.output), replay().recorded)
        << "headless:\n"
        << describe(printedMilestones(headless.output));
    EXPECT_EQ(lineAfter(headless.output, "on screen at the end: "), "battle, victory window");
    EXPECT_EQ(replay().recordedEnd.rfind(lineAfter(headless.output, "on screen at the end: "), 0), 0u);
}

// Recording a replay writes the touches it was fed, frames counted from launch, in a trace the
// simulator's reader takes, with the screens it went through.
TEST_F(RecordedLevelOneTest, RecordingAReplayWritesTheSameTouchesAndScreens) {
    const testsupport::TempDir profile;
    const testsupport::TempDir out;
    const RunResult rerun =
        runApp(profile.path(), "--headless --replay '" + kTrace + "' --record '" + out.file("again.trace") +
                                   "' --quit-at " + std::to_string(replay().shots.quitAt));
    ASSERT_EQ(rerun.exitCode, 0) << rerun.output;
    const std::string text = out.read("again.trace");
    std::vector<GameTrace> games;
    std::string error;
    ASSERT_TRUE(parseTrace(text, games, error)) << error << "\n" << text;
    ASSERT_EQ(games.size(), 1u);
    EXPECT_NE(text.find("\n# frames are counted from the app's launch"), std::string::npos) << text;
    std::vector<TouchEvent> expected;
    for (const GameTrace& game : replay().games)
        expected.insert(expected.end(), game.touches.begin(), game.touches.end());
    ASSERT_EQ(games[0].touches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TouchEvent& a = games[0].touches[i];
        const TouchEvent& b = expected[i];
        EXPECT_TRUE(a.frame == b.frame && a.phase == b.phase && a.id == b.id && a.x == b.x && a.y == b.y)
            << "touch " << i << " at frame " << a.frame << " was recorded at frame " << b.frame;
    }
    EXPECT_EQ(tracedMilestones(text), replay().recorded);
    EXPECT_EQ(games[0].endState.rfind("battle, victory window", 0), 0u) << games[0].endState;
}

// --- The screenshots ----------------------------------------------------------------------------

int channelDistance(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The colour of a square patch of (2 * reach + 1) pixels a side around a pixel, averaged.
Color4B patch(const Png& png, int x, int y, int reach) {
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = std::clamp(x + dx, 0, png.width - 1), py = std::clamp(y + dy, 0, png.height - 1);
            const Color4B c = png.at(px, py);
            r += c.r, g += c.g, b += c.b, ++n;
        }
    }
    return Color4B(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n),
                   255);
}

// The loading bar sits at the bottom of the loading screen (its design box: 480 x 64 around
// (320, 130)). Pixels there that changed since the first frame are what the fill has covered.
int barPixelsChangedSince(const Png& first, const Png& later) {
    const Vec2 design[2] = {Vec2(80.f, 110.f), Vec2(560.f, 150.f)};
    const int x0 = static_cast<int>(design[0].x * kWindowWidth / 640.f);
    const int x1 = static_cast<int>(design[1].x * kWindowWidth / 640.f);
    const int y0 = static_cast<int>((1136.f - design[1].y) * kWindowHeight / 1136.f);
    const int y1 = static_cast<int>((1136.f - design[0].y) * kWindowHeight / 1136.f);
    int changed = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            changed += channelDistance(first.at(x, y), later.at(x, y)) > 60 ? 1 : 0;
    return changed;
}

TEST_F(RecordedLevelOneTest, TheLoadingBarFillsWhileTheImagesArrive) {
    const RunResult& window = windowThrough("loading-late");
    ASSERT_EQ(window.exitCode, 0) << window.output;
    const Png first = screen("loading-first");
    const Png early = screen("loading-early");
    const Png late = screen("loading-late");
    ASSERT_FALSE(first.pixels.empty() || early.pixels.empty() || late.pixels.empty());
    const int earlyFill = barPixelsChangedSince(first, early);
    const int lateFill = barPixelsChangedSince(first, late);
    EXPECT_GT(earlyFill, 0) << "the bar has grown a little by frame " << frameOfShot("loading-early");
    EXPECT_GT(lateFill, earlyFill + 200)
        << "and more by frame " << frameOfShot("loading-late") << " (" << screenFile("loading-late") << ")";
}

// Cell centres as the app printed them when the board first took a move.
std::vector<std::pair<int, int>> cellCentres(const std::string& output) {
    std::vector<std::pair<int, int>> cells;
    std::istringstream in(lineAfter(output, "board cell centres in pixels:"));
    std::string pair;
    while (in >> pair) {
        const std::size_t comma = pair.find(',');
        if (comma == std::string::npos) break;
        cells.emplace_back(std::atoi(pair.substr(0, comma).c_str()),
                           std::atoi(pair.substr(comma + 1).c_str()));
    }
    return cells;
}

// A piece is drawn smaller than its cell, so the corners of a cell show what lies under the
// pieces (the board, its tiles, the scene's background) and its middle shows the piece. On a
// settled board every cell holds one, and no three equal pieces stand in a line, so three equal
// middles in a line are the background showing through too.
TEST_F(RecordedLevelOneTest, EveryCellOfTheSettledBoardShowsAPiece) {
    const RunResult& window = windowThrough("board");
    ASSERT_EQ(window.exitCode, 0) << window.output;
    const std::vector<std::pair<int, int>> cells = cellCentres(window.output);
    ASSERT_EQ(cells.size(), 64u) << window.output;
    const int pitch = cells[1].first - cells[0].first;
    ASSERT_GT(pitch, 20) << "cells side by side in a row";
    const Png board = screen("board");
    ASSERT_FALSE(board.pixels.empty());
    const int inset = pitch / 2 - 6;  // the corners' patches stay inside the cell
    std::string plain;
    std::vector<Color4B> middles;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        const auto [x, y] = cells[cell];
        const Color4B middle = patch(board, x, y, pitch / 10);
        middles.push_back(middle);
        int r = 0, g = 0, b = 0;
        for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
            const Color4B c = patch(board, x + dx * inset, y + dy * inset, 2);
            r += c.r, g += c.g, b += c.b;
        }
        const Color4B under(static_cast<uint8_t>(r / 4), static_cast<uint8_t>(g / 4),
                            static_cast<uint8_t>(b / 4), 255);
        if (channelDistance(middle, under) < 45) plain += " " + std::to_string(cell);
    }
    EXPECT_TRUE(plain.empty()) << "cells whose middle shows what their corners show, no piece ("
                               << screenFile("board") << ", frame " << frameOfShot("board") << "):" << plain;
    auto same = [&middles](int a, int b) { return channelDistance(middles[a], middles[b]) < 45; };
    std::string lines;
    for (int cell = 0; cell < 64; ++cell) {
        const int row = cell / 8, column = cell % 8;
        if (column < 6 && same(cell, cell + 1) && same(cell, cell + 2))
            lines += " row from " + std::to_string(cell);
        if (row < 6 && same(cell, cell + 8) && same(cell, cell + 16))
            lines += " column from " + std::to_string(cell);
    }
    EXPECT_TRUE(lines.empty()) << "three cells in a line show one colour:" << lines;
}

// The mean brightness (r + g + b) of the window's bottom strip, where the booster bar sits below
// any window.
double bottomStripBrightness(const Png& png) {
    double sum = 0.0;
    int n = 0;
    for (int y = png.height - 70; y < png.height - 10; ++y)
        for (int x = 0; x < png.width; ++x, ++n) sum += brightness(png.at(x, y));
    return n ? sum / n : 0.0;
}

struct MaskCase {
    const char* window;
    const char* without;  // screenshot of the same scene before the window
    const char* with;     // and with the window open
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.window;
}

class WindowMaskTest : public RecordedLevelOneTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(WindowMaskTest, DarkensTheRestOfTheScreen) {
    const RunResult& window = windowThrough(GetParam().with);
    ASSERT_EQ(window.exitCode, 0) << window.output;
    const Png without = screen(GetParam().without);
    const Png with = screen(GetParam().with);
    ASSERT_FALSE(without.pixels.empty() || with.pixels.empty());
    const double before = bottomStripBrightness(without);
    const double after = bottomStripBrightness(with);
    EXPECT_GT(before, 60.0) << "the strip shows something to darken";
    EXPECT_LT(after, before * 0.8) << "the " << GetParam().window << "'s mask darkens the screen behind it ("
                                   << screenFile(GetParam().without) << " vs " << screenFile(GetParam().with)
                                   << ")";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowMaskTest,
                         ::testing::Values(MaskCase{"target window", "battle-before-target", "target-window"},
                                           MaskCase{"victory window", "board", "victory"}),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                             return std::string(info.param.window[0] == 't' ? "TargetWindow"
                                                                            : "VictoryWindow");
                         });

}  // namespace
}  // namespace desktoptest
