// The board's effects drawn into a real window with the shipped art: for each family, the pixels
// where the effect plays differ from the frame before it while it plays, and are the same again
// once it has ended. The board stands at the scene's origin with its loop stopped, so that
// nothing but the effect changes; the cells round the effect are empty, and the areas compared
// keep clear of the special piece's own marks, which reach a little past its cell. Each case writes its
// three frames to the build tree (desktop/screens/effect_<name>_{before,during,after}.png).

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/boards.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/random.h"
#include "data/sys.h"
#include "desktop_fixture.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/layer.h"
#include "engine/sdl_renderer.h"
#include "support/board_fake_host.h"
#include "support/board_fixture.h"
#include "support/board_picture.h"
#include "support/director_helpers.h"
#include "support/profile_sandbox.h"

namespace desktoptest {
namespace {

using engine::Rect;

std::string screenFile(const std::string& name) {
    const std::string folder = PELLMOOR_SCREENS_DIR;
    mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    return folder + "/" + name + ".png";
}

// Rows 2 to 4 (cells 16..39) empty but for the cells named; metal blocks elsewhere.
std::map<int, std::string> emptyMiddleRowsWith(const std::map<int, std::string>& cells) {
    std::map<int, std::string> all;
    for (int pos = 16; pos < 40; ++pos) all[pos] = ".";
    for (const auto& [pos, token] : cells) all[pos] = token;
    return all;
}

class EffectsRenderTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped()) return;
        testsupport::useShippedArtAndCatalogue();
        seedRandom(20240601);
        scene()->addChild(engine::LayerColor::create(engine::Color4B(40, 60, 90, 255)), -1);
        scene()->addChild(host.scene, 5);
        host.scene->addChild(host.effects, 10);
        host.scene->addChild(host.enemyEffects, 2);
    }
    void TearDown() override {
        board = nullptr;
        Sys::destroyInstance();
        if (displayPresent()) engine::FileUtils::getInstance().setDefaultResourceRootPath("");
        DesktopTest::TearDown();
    }

    void layOut(const std::map<int, std::string>& cells) {
        const testsupport::BoardPicture parsed = testsupport::parseBoardPicture(boards::onMetal(cells));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        level = testsupport::makeLevel(parsed, {});
        board = Board::create(level);
        board->setHost(&host);
        scene()->addChild(board, 1);
        board->debut();  // not started: nothing refills, nothing moves but the effect
        drawFrame();     // the pictures are loaded before the frame the effect is compared with
    }

    Rect cellRect(int pos, float grow = 0.f) const {
        const engine::Point c = board->convertToWorldSpace(Board::cellPosition(pos));
        const float half = 36.f + grow;
        return Rect(c.x - half, c.y - half, 2 * half, 2 * half);
    }
    static Rect spanning(const Rect& a, const Rect& b) {  // the smallest rectangle round both
        const float left = std::min(a.getMinX(), b.getMinX()), bottom = std::min(a.getMinY(), b.getMinY());
        return Rect(left, bottom, std::max(a.getMaxX(), b.getMaxX()) - left,
                    std::max(a.getMaxY(), b.getMaxY()) - bottom);
    }

    // Pixels of the design rectangle whose colour differs by more than 12 on a channel.
    int differing(const FrameImage& a, const FrameImage& b, const Rect& area) const {
        const Vec2 p0 = pixelOf(Vec2(area.getMinX(), area.getMaxY()));
        const Vec2 p1 = pixelOf(Vec2(area.getMaxX(), area.getMinY()));
        int count = 0;
        for (int y = static_cast<int>(p0.y); y < static_cast<int>(p1.y); ++y)
            for (int x = static_cast<int>(p0.x); x < static_cast<int>(p1.x); ++x)
                if (!near(a.pixel(x, y), b.pixel(x, y), 12)) ++count;
        return count;
    }
    int pixelsIn(const Rect& area) const {
        const Vec2 p0 = pixelOf(Vec2(area.getMinX(), area.getMaxY()));
        const Vec2 p1 = pixelOf(Vec2(area.getMaxX(), area.getMinY()));
        return static_cast<int>((p1.x - p0.x) * (p1.y - p0.y));
    }

    // Draws the frame before, starts the effect, draws the frame `during` frames later, ends it
    // (by time, or with `end`) and draws the frame after; checks the area changed, then came
    // back exactly.
    void expectPlaysAndGoes(const std::string& name, const Rect& area, const std::function<void()>& start,
                            int during, int after, const std::function<void()>& end = {}) {
        const FrameImage before = drawFrame();
        start();
        testsupport::advanceFrames(during - 1);
        const FrameImage playing = drawFrame();
        if (end) end();
        testsupport::advanceFrames(after - during - 1);
        const FrameImage done = drawFrame();
        engine::sdl::SdlRenderer::savePng(before, screenFile("effect_" + name + "_before"));
        engine::sdl::SdlRenderer::savePng(playing, screenFile("effect_" + name + "_during"));
        engine::sdl::SdlRenderer::savePng(done, screenFile("effect_" + name + "_after"));
        const int changed = differing(before, playing, area);
        EXPECT_GT(changed, pixelsIn(area) / 10) << name << ": the effect shows over a tenth of its area";
        EXPECT_EQ(differing(before, done, area), 0) << name << ": gone without a trace";
    }

    // While an effect plays, the same moment drawn again without its layout (or particles): what
    // the layout itself draws in the area, apart from shades or pictures that come with it.
    void expectTheLayoutItselfShows(const std::string& name, const Rect& area,
                                    const std::vector<engine::Node*>& layoutNodes) {
        ASSERT_FALSE(layoutNodes.empty()) << name;
        for (engine::Node* node : layoutNodes) ASSERT_NE(node, nullptr) << name;
        engine::Director::getInstance()->mainLoop(0.f);
        const FrameImage with = renderer().readFrame();
        for (engine::Node* node : layoutNodes) node->setVisible(false);
        engine::Director::getInstance()->mainLoop(0.f);
        const FrameImage without = renderer().readFrame();
        for (engine::Node* node : layoutNodes) node->setVisible(true);
        engine::sdl::SdlRenderer::savePng(without, screenFile("effect_" + name + "_without_its_layout"));
        EXPECT_GT(differing(with, without, area), pixelsIn(area) / 10) << name << ": the layout draws there";
    }

    testsupport::ProfileSandbox sandbox;
    testsupport::RecordingBoardHost host;
    Board* board = nullptr;
    engine::RefPtr<SysMap> level;
};

TEST_F(EffectsRenderTest, ALineClearFlashesAlongItsRow) {
    layOut(emptyMiddleRowsWith({{27, "1r"}}));
    expectPlaysAndGoes(
        "line_clear", spanning(cellRect(24), cellRect(25)), [this]() { board->getGridByPos(27)->clear(0); },
        6, 45);
}

TEST_F(EffectsRenderTest, AThreeByThreeClearFlashesOverItsBlock) {
    layOut(emptyMiddleRowsWith({{27, "1b"}}));
    expectPlaysAndGoes(
        "range_clear", spanning(cellRect(18, -8.f), cellRect(34, -8.f)),
        [this]() { board->getGridByPos(27)->clear(0); }, 6, 45);
}

TEST_F(EffectsRenderTest, AColourBlastOpensRoundItsPiece) {
    layOut(emptyMiddleRowsWith({{27, "1o"}}));
    expectPlaysAndGoes(
        "colour_blast", spanning(cellRect(25), cellRect(26)),
        [this]() { board->colourBlast(board->getGridByPos(27), 1); }, 40, 75);
}

TEST_F(EffectsRenderTest, ASweepBeamLiesAlongItsSegmentAndBlastsLandOnTheEnemyBoard) {
    layOut(emptyMiddleRowsWith({}));
    expectPlaysAndGoes(
        "sweep_beam", spanning(cellRect(25), cellRect(30)),
        [this]() {
            board->setOpLock();
            board->pauseLoop();
            board->showPairEffectAll({24, 31});
        },
        10, 45);
    expectPlaysAndGoes(
        "sweep_enemy_board", Rect(0.f, 780.f, 640.f, 240.f), [this]() { board->showEffectAllOnEnemyBoard(); },
        75, 220);
}

TEST_F(EffectsRenderTest, TheWaveChangeMarchesOverTheScreen) {
    layOut(emptyMiddleRowsWith({}));
    board->walkOn();
    testsupport::advanceFrames(30);
    expectTheLayoutItselfShows("wave_change", Rect(220.f, 520.f, 200.f, 100.f),
                               {host.effects->getChildByName("export/walkon/TransitionAnimotion.csb")});
    testsupport::advanceFrames(45);
    expectPlaysAndGoes(
        "wave_change", Rect(220.f, 520.f, 200.f, 100.f), [this]() { board->walkOn(); }, 30, 75);
}

TEST_F(EffectsRenderTest, ARescuedCaptiveAndItsPointsShowWhereItStood) {
    layOut(emptyMiddleRowsWith({}));
    expectPlaysAndGoes(
        "rescue", Rect(250.f, 830.f, 140.f, 140.f),
        [this]() { board->playEnemyBeRescued(engine::Point(320.f, 900.f)); }, 12, 90);
    // Then its points: the label where it stood, once its attack has played.
    expectPlaysAndGoes(
        "rescue_points", Rect(260.f, 870.f, 120.f, 60.f),
        [this]() { board->playEnemyBeRescued(engine::Point(320.f, 900.f)); }, 40, 90);
}

TEST_F(EffectsRenderTest, AHintFramesItsCellUntilTheBoardTakesItAway) {
    layOut(emptyMiddleRowsWith({}));
    expectPlaysAndGoes(
        "hint", cellRect(27, 4.f), [this]() { board->getGridByPos(27)->highlight(0); }, 8, 10,
        [this]() { board->removeHint(); });
}

TEST_F(EffectsRenderTest, TheWinOverlayCoversTheBoardUntilTapped) {
    layOut(emptyMiddleRowsWith({}));
    board->showGameDoneEffect();
    testsupport::advanceFrames(20);
    engine::Node* mask = host.scene->getChildByName("mask");
    ASSERT_NE(mask, nullptr);
    expectTheLayoutItselfShows("win_overlay", Rect(220.f, 440.f, 200.f, 200.f),
                               {mask->getChildByName("pellmoorUI/XiaoOrlavin.csb"),
                                mask->getChildByName("Plist/yellow_succeed.plist")});
    mask->removeFromParent();
    expectPlaysAndGoes(
        "win_overlay", Rect(170.f, 420.f, 300.f, 300.f), [this]() { board->showGameDoneEffect(); }, 20, 24,
        []() { testsupport::tap(engine::Point(320.f, 200.f)); });
}

}  // namespace
}  // namespace desktoptest
