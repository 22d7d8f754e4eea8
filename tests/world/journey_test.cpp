// The whole game loop on the running game: launch, the loading screen, the map, a level played
// with real drags, and back to the map, which replays the progress - three times over.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "app/game_application.h"
#include "foundation/global.h"
#include "board/board.h"
#include "data/sys_map.h"
#include "app/loading.h"
#include "engine/button.h"
#include "engine/scene.h"
#include "player/user_data.h"
#include "scene/battle_fixture.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/victory_pop_win.h"
#include "world/check_point.h"
#include "world/main_view.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::runUntil;
using testsupport::tap;

namespace {

class JourneyTest : public testsupport::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Global::setWorldMapBuilder({});  // the game's own map, not the battle suite's stand-in
        app = std::make_unique<GameApplication>();
        app->applicationDidFinishLaunching();
    }
    void TearDown() override {
        app.reset();
        BattleTest::TearDown();
    }

    Loading* loadingScreen() const {
        for (Node* child : Director::getInstance()->getRunningScene()->getChildren())
            if (auto* screen = dynamic_cast<Loading*>(child)) return screen;
        return nullptr;
    }
    bool press(BaseUI* win, const std::string& name) {
        Node* widget = win ? win->getWidgetByName(name) : nullptr;
        if (!widget) return false;
        tap(worldCentre(widget));
        return true;
    }
    void pressBack() {
        sandbox.clock.advance(1.0);  // one accepted back key a second
        testsupport::pressBackKey();
    }
    CheckPoint* node(int level) const {
        return Global::mainView ? Global::mainView->getCheckPoint(level) : nullptr;
    }
    int lightStars() {
        int n = 0;
        for (const std::string& file : sandbox.audio().playedFiles())
            n += file.find("lightstar1") != std::string::npos;
        return n;
    }

    // From the map: level's node, its start window, the battle won with stars (the level's star
    // scores are set so that any win gives them), the award windows, and the victory window's
    // button (back or next).
    void playLevel(int level, int stars, const std::string& victoryButton) {
        ASSERT_NE(node(level), nullptr);
        // The level's star scores, as the board will copy them, give exactly these stars.
        const int shownLevel = Global::currMapId;
        Global::currMapId = level;
        ASSERT_NE(Global::getSysMap(), nullptr);
        Global::getSysMap()->starScores = {1, stars >= 2 ? 1 : INT_MAX - 1, stars >= 3 ? 1 : INT_MAX};
        Global::currMapId = shownLevel;
        tap(worldCentre(node(level)->getButton()));
        auto* start = openWin<StartGamePopWin>();
        ASSERT_NE(start, nullptr) << "no start window for level " << level;
        advanceSeconds(0.5);
        ASSERT_TRUE(press(start, "btStart"));
        ASSERT_TRUE(runUntil([] { return Global::boardView != nullptr; }, 3.0));
        Board* b = board();
        ASSERT_TRUE(playToWin());
        ASSERT_EQ(b->getStar(), stars);
        tap(Vec2(320.f, 568.f));
        while (openWin<FirstPassPopWin>()) {
            advanceSeconds(0.5);
            pressBack();
            advanceSeconds(0.5);
        }
        auto* victory = openWin<VictoryPopWin>();
        ASSERT_NE(victory, nullptr);
        advanceSeconds(2.5);
        ASSERT_TRUE(press(victory, victoryButton));
        ASSERT_TRUE(runUntil([] { return Global::mainView != nullptr; }, 2.0));
    }

    // Real drags until the win overlay waits for its tap: the move the tutorial asks for while
    // it runs, else one the board offers.
    bool playToWin(double limitSeconds = 240.0) {
        for (int f = 0; f < static_cast<int>(limitSeconds * 60.0); ++f) {
            if (Global::boardView->getChildByName("mask")) return true;
            if (!isPlayable()) {
                testsupport::advanceFrames(1);
            } else if (board()->state().guideCells[0] != board::kNoCell) {
                dragGuidedMove();
            } else {
                dragAMove();
            }
        }
        return false;
    }
    void dragGuidedMove() {
        Board* b = board();
        const int from = b->state().guideCells[0];
        const int steps[] = {0, -9, -8, -7, 1, 9, 8, 7, -1};  // by MoveDirection, row 0 on top
        const int to = from + steps[b->state().guideDirs[0]];
        const Vec2 a = b->convertToWorldSpace(Board::cellPosition(from));
        const Vec2 c = b->convertToWorldSpace(Board::cellPosition(to));
        testsupport::drag(a, a + (c - a) * 0.7f, 3);
    }

    std::unique_ptr<GameApplication> app;
};

TEST_F(JourneyTest, LaunchToTheMapIntoLevelOneAndBackThreeTimes) {
    // The loading screen, then the map of a new player with the first story.
    ASSERT_TRUE(
        runUntil([this] { return loadingScreen()->getLoaded() == loadingScreen()->getTotal(); }, 600.0));
    advanceSeconds(0.5);
    tap(worldCentre(loadingScreen()->getWidgetByName("Loading_img_btnPlay")));
    ASSERT_TRUE(runUntil([] { return Global::mainView != nullptr; }, 1.0));
    EXPECT_TRUE(node(1)->isNowPass());
    ASSERT_TRUE(PublicPopWin::isOpen("storyView"));
    tap(Vec2(320.f, 114.f));  // skip
    advanceSeconds(0.2);
    ASSERT_FALSE(PublicPopWin::isOpen("storyView"));
    const float perStar = Global::getPiexPerStar(1);

    // Level 1 won with 2 stars: both shine and fly, the bar grows by 2, level 2 opens.
    // (The victory window lights its own stars too: only the map's count.)
    playLevel(1, 2, "com_back");
    MainView* map = Global::mainView;
    int before = lightStars();
    EXPECT_TRUE(map->isReplaying());
    advanceSeconds(6.0);
    EXPECT_EQ(lightStars() - before, 2);
    EXPECT_EQ(node(1)->getShownStars(), 2);
    EXPECT_NEAR(map->getStarBar()->getPositionX(), MainView::kStarBarEmptyX + 2 * perStar, 1e-3);
    EXPECT_TRUE(node(2)->isNowPass());
    EXPECT_TRUE(node(2)->isTouchable());
    EXPECT_FALSE(map->isReplaying());

    // Level 1 again with 3 stars: only the third shines, nothing unlocks.
    playLevel(1, 3, "com_back");
    map = Global::mainView;
    before = lightStars();
    advanceSeconds(6.0);
    EXPECT_EQ(lightStars() - before, 1);
    EXPECT_EQ(node(1)->getShownStars(), 3);
    EXPECT_NEAR(map->getStarBar()->getPositionX(), MainView::kStarBarEmptyX + 3 * perStar, 1e-3);
    EXPECT_TRUE(node(2)->isNowPass());
    EXPECT_FALSE(node(3)->isTouchable());

    // Level 1 once more without improving, leaving by "next": level 2's start window at once.
    playLevel(1, 2, "StatGame_img_buttonbg");
    before = lightStars();
    EXPECT_FALSE(Global::mainView->isReplaying());
    EXPECT_NE(openWin<StartGamePopWin>(), nullptr);
    EXPECT_EQ(Global::currMapId, 2);
    advanceSeconds(3.0);
    EXPECT_EQ(lightStars(), before);
    EXPECT_EQ(UserData::getInstance()->getMapStar(1), 3);
}

}  // namespace
