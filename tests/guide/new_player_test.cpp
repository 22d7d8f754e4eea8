// A new player's first three levels, headless, on the game as it launches: the loading screen,
// the first-game guide on the map, then levels 1, 2 and 3 played through their guides with
// real touches (the guided swap, the pause at the boss's first attack, the big enemy), and the
// strengthening tutorial that level 3 leads to, whether it is won or lost.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_application.h"
#include "app/loading.h"
#include "engine/button.h"
#include "engine/director.h"
#include "guide/guide_fixture.h"
#include "guide/strengthen_guide.h"
#include "player/user_data.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/pop_strengthen_win.h"
#include "world/check_point.h"

using namespace engine;
using guidetest::liveGuide;
using testsupport::advanceSeconds;
using testsupport::tap;

namespace {

class NewPlayerTest : public guidetest::GuideBattleTest {
protected:
    void SetUp() override {
        GuideBattleTest::SetUp();
        Global::setWorldMapBuilder({});  // the game's own map
        app = std::make_unique<GameApplication>();
        app->applicationDidFinishLaunching();
    }
    void TearDown() override {
        app.reset();
        GuideBattleTest::TearDown();
    }

    Loading* loadingScreen() const {
        for (Node* child : Director::getInstance()->getRunningScene()->getChildren())
            if (auto* screen = dynamic_cast<Loading*>(child)) return screen;
        return nullptr;
    }
    static bool press(Node* root, const std::string& name) {
        auto* win = dynamic_cast<BaseUI*>(root);
        Node* widget = win ? win->getWidgetByName(name) : nullptr;
        if (!widget) return false;
        tap(worldCentre(widget));
        return true;
    }
    void pressBack() {
        sandbox.clock.advance(1.0);  // one accepted back key a second
        testsupport::pressBackKey();
    }

    // What the player saw of a level's guide.
    struct GuideSeen {
        bool shown = false;       // it showed a step
        bool pausedGame = false;  // it held the game paused
        int lastStep = 0;
    };

    // The start window is open: start, then play following the guide until the level ends
    // (the win overlay, or a continue or failure window).
    GuideSeen playOpenStartWindow(int level) {
        GuideSeen seen;
        StartGamePopWin* start = openWin<StartGamePopWin>();
        EXPECT_NE(start, nullptr) << "no start window for level " << level;
        if (!start) return seen;
        advanceSeconds(0.5);
        EXPECT_TRUE(press(start, "btStart"));
        EXPECT_TRUE(runUntil([] { return Global::boardView != nullptr; }, 3.0));
        EXPECT_EQ(Global::currMapId, level);
        const bool ended = playFollowingGuide([&] {
            if (NewGuild* guide = liveGuide()) {
                seen.shown = seen.shown || guide->getMask() != nullptr;
                seen.pausedGame = seen.pausedGame || guide->hasPausedGame();
                seen.lastStep = guide->getStepNumber();
            }
            return Global::boardView->getChildByName("mask") != nullptr || openWin<ContinuePlayPopWin>() ||
                   openWin<FailedPopWin>();
        });
        EXPECT_TRUE(ended) << "level " << level << " never ended";
        return seen;
    }

    // From the win overlay to the victory window's "next" and the map.
    void leaveWonLevel() {
        tap(Vec2(320.f, 568.f));
        while (openWin<FirstPassPopWin>()) {
            advanceSeconds(0.5);
            pressBack();
            advanceSeconds(0.5);
        }
        VictoryPopWin* victory = openWin<VictoryPopWin>();
        ASSERT_NE(victory, nullptr);
        advanceSeconds(2.5);
        ASSERT_TRUE(press(victory, "StatGame_img_buttonbg"));  // next
        ASSERT_TRUE(runUntil([] { return Global::mainView != nullptr; }, 2.0));
    }

    StrengthenGuide* windowGuide() const {
        PopStrengthenWin* win = openWin<PopStrengthenWin>();
        return win ? win->getChildByName<StrengthenGuide*>("strengthenGuide") : nullptr;
    }

    std::unique_ptr<GameApplication> app;
};

TEST_F(NewPlayerTest, TheFirstThreeLevelsThroughTheirGuidesAndOnToStrengthening) {
    UserData* profile = UserData::getInstance();
    ASSERT_TRUE(
        runUntil([this] { return loadingScreen()->getLoaded() == loadingScreen()->getTotal(); }, 600.0));
    advanceSeconds(0.5);
    tap(worldCentre(loadingScreen()->getWidgetByName("Loading_img_btnPlay")));
    ASSERT_TRUE(runUntil([] { return Global::mainView != nullptr; }, 1.0));
    ASSERT_TRUE(PublicPopWin::isOpen("storyView"));
    tap(Vec2(320.f, 114.f));  // skip the first chapter's story
    advanceSeconds(0.2);

    // The map points at level 1, and only its node can be touched.
    ASSERT_NE(Global::mainView->getChildByName(MapGuide::kFirstGameName), nullptr);
    EXPECT_FALSE(profile->isFirstEnterGame);
    tap(worldCentre(Global::mainView->getWidgetByName("MapView_btn_16")));  // settings: under the mask
    advanceSeconds(0.4);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    tap(worldCentre(Global::mainView->getCheckPoint(1)->getButton()));
    advanceSeconds(0.4);

    // Level 1: the guided swap, then the top bar.
    const GuideSeen one = playOpenStartWindow(1);
    EXPECT_TRUE(one.shown);
    EXPECT_EQ(one.lastStep, 2);
    ASSERT_NE(Global::boardView->getChildByName("mask"), nullptr) << "level 1 is won";
    EXPECT_EQ(liveGuide(), nullptr) << "its guide has ended";
    leaveWonLevel();
    EXPECT_EQ(Global::mainView->getChildByName(MapGuide::kFirstGameName), nullptr)
        << "the first game is over";

    // The map replays level 1 and opens level 2 by itself (the victory window's "next").
    ASSERT_TRUE(runUntil([this] { return openWin<StartGamePopWin>() != nullptr; }, 15.0));
    const GuideSeen two = playOpenStartWindow(2);
    EXPECT_TRUE(two.shown);
    EXPECT_TRUE(two.pausedGame) << "the boss's first attack paused the game";
    EXPECT_FALSE(Director::getInstance()->isPaused());
    ASSERT_NE(Global::boardView->getChildByName("mask"), nullptr) << "level 2 is won";
    leaveWonLevel();

    // Level 3: the big enemy; won or lost, the strengthening tutorial follows.
    ASSERT_TRUE(runUntil([this] { return openWin<StartGamePopWin>() != nullptr; }, 15.0));
    const GuideSeen three = playOpenStartWindow(3);
    EXPECT_TRUE(three.shown);
    if (Global::boardView->getChildByName("mask")) {
        leaveWonLevel();
        EXPECT_TRUE(profile->isFirstPopStrengthen);
        Node* mapGuide = Global::mainView->getChildByName(MapGuide::kStrengthenName);
        ASSERT_NE(mapGuide, nullptr) << "the map points at the strengthening button";
        tap(Vec2(MapGuide::strengthenHole().getMidX(), MapGuide::strengthenHole().getMidY()));
    } else {
        if (ContinuePlayPopWin* more = openWin<ContinuePlayPopWin>()) {
            advanceSeconds(0.5);
            ASSERT_TRUE(press(more, "com_back"));
        }
        ASSERT_TRUE(runUntil(
            [this] { return openWin<FailedPopWin>() && openWin<FailedPopWin>()->isGuideShown(); }, 10.0));
        EXPECT_TRUE(profile->isFirstPopStrengthen);
        EXPECT_FALSE(profile->isFirstFail);
        ASSERT_TRUE(press(openWin<FailedPopWin>(), "PopVictory_img_buttonbg"));
        ASSERT_TRUE(runUntil([] { return Global::mainView != nullptr; }, 2.0));
    }
    ASSERT_TRUE(runUntil([this] { return windowGuide() != nullptr; }, 2.0));
    for (const Rect& r : {StrengthenGuide::kRectB, StrengthenGuide::kRectA, StrengthenGuide::kRectC}) {
        tap(Vec2(r.getMidX(), r.getMidY()));
        advanceSeconds(0.3);
    }
    EXPECT_EQ(windowGuide(), nullptr);
    EXPECT_FALSE(profile->isFirstPopStrengthen);
}

}  // namespace
