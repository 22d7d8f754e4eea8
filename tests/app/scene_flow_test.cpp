// The application's wiring of the layers under it: the window manager builds the level and story
// windows only through the builders their classes register (the layers are static libraries, so
// a registration the application did not call would leave the kind empty, not crash), windows
// open on the scene roots the application names, and Global::changeScene runs its flow.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/scene_flow.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "foundation/global.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/target_pop_win.h"
#include "scene/victory_pop_win.h"
#include "support/director_helpers.h"
#include "support/log_capture.h"
#include "ui/public_pop_win.h"
#include "ui/window_fixture.h"
#include "world/main_view.h"
#include "world/story_view.h"

namespace {

using testsupport::advanceSeconds;

class SceneFlowTest : public testsupport::WindowTest {};

// One level or story window: how its opener asks for it and whether what opened is its class,
// built from what the opener passed.
struct OpenCase {
    const char* name;
    WinKind kind;
    std::function<BaseUI*()> open;
    std::function<bool(BaseUI*)> isTheRightWindow;
};

const OpenCase kOpenCases[] = {
    {"target", WinKind::Target, [] { return PublicPopWin::showTargetWin(LIMIT_TIME); },
     [](BaseUI* win) {
         auto* target = dynamic_cast<TargetPopWin*>(win);
         return target && target->getLimit() == LIMIT_TIME;
     }},
    {"start", WinKind::StartGame, [] { return PublicPopWin::showStartGameWin(); },
     [](BaseUI* win) { return dynamic_cast<StartGamePopWin*>(win) != nullptr; }},
    {"victory", WinKind::Victory, [] { return PublicPopWin::showVictoryWin(nullptr); },
     [](BaseUI* win) { return dynamic_cast<VictoryPopWin*>(win) != nullptr; }},
    {"failure", WinKind::Fail, [] { return PublicPopWin::showFailWin(nullptr); },
     [](BaseUI* win) { return dynamic_cast<FailedPopWin*>(win) != nullptr; }},
    {"continue", WinKind::ContinuePlay, [] { return PublicPopWin::showContinuePlayWin(nullptr, false); },
     [](BaseUI* win) { return dynamic_cast<ContinuePlayPopWin*>(win) != nullptr; }},
    {"award", WinKind::FirstPass, [] { return PublicPopWin::showFirstPassWin(2); },
     [](BaseUI* win) {
         auto* award = dynamic_cast<FirstPassPopWin*>(win);
         return award && award->getType() == 2;
     }},
    {"story", WinKind::Story, [] { return PublicPopWin::showStoryWin(2, nullptr); },
     [](BaseUI* win) { return dynamic_cast<StoryView*>(win) != nullptr; }},
};

TEST_F(SceneFlowTest, EachLevelAndStoryKindOpensItsOwnWindowFromWhatItsOpenerPassed) {
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.name);
        PublicPopWin::destroyopenWins();
        BaseUI* win = c.open();
        ASSERT_NE(win, nullptr);
        EXPECT_TRUE(c.isTheRightWindow(win));
        EXPECT_EQ(PublicPopWin::newestWin(), win);
        EXPECT_EQ(win->getParent(), engine::Director::getInstance()->getRunningScene()) << "no scene root is live";
    }
}

TEST_F(SceneFlowTest, AKindWhoseBuilderIsForgottenOpensNothingAndSaysSo) {
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.name);
        PublicPopWin::destroyopenWins();
        PublicPopWin::registerWindow(c.kind, {});
        testsupport::LogCapture log;
        EXPECT_EQ(c.open(), nullptr);
        EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
        EXPECT_TRUE(log.contains(std::string("PublicPopWin::") + PublicPopWin::kindInfo(c.kind).operation +
                                 ": no window of this kind is available"));
    }
    // A reset gives the game its own windows back, as a launch does.
    resetGameGlobals();
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.name);
        PublicPopWin::destroyopenWins();
        EXPECT_TRUE(c.isTheRightWindow(c.open()));
    }
}

TEST_F(SceneFlowTest, TheWorldMapTheFlowShowsIsTheRootWindowsOpenOn) {
    ASSERT_EQ(Global::changeScene(1, 1), 1);
    advanceSeconds(0.1);
    ASSERT_NE(Global::mainView, nullptr);
    EXPECT_EQ(PublicPopWin::worldMapRoot(), static_cast<BaseUI*>(Global::mainView));
    EXPECT_EQ(PublicPopWin::battleRoot(), nullptr);
    BaseUI* story = PublicPopWin::showStoryWin(1, nullptr);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getParent(), static_cast<engine::Node*>(Global::mainView));

    // Without the application's roots the window manager knows no map, and uses the scene.
    PublicPopWin::setSceneRoots({});
    EXPECT_EQ(PublicPopWin::worldMapRoot(), nullptr);
    EXPECT_EQ(PublicPopWin::windowParent(), engine::Director::getInstance()->getRunningScene());
}

TEST_F(SceneFlowTest, WithoutAFlowASceneChangeChangesNothingAndSaysSo) {
    engine::Scene* before = engine::Director::getInstance()->getRunningScene();
    Global::setSceneFlow({});
    testsupport::LogCapture log;
    EXPECT_EQ(Global::changeScene(1, 1), 1);
    Global::onPressReturn();
    advanceSeconds(0.1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), before);
    EXPECT_EQ(Global::mainView, nullptr);
    EXPECT_TRUE(log.contains("Global::changeScene: no scene flow is installed (scene 1)"));
    EXPECT_TRUE(log.contains("Global::onPressReturn: no scene flow is installed"));

    installSceneFlow();
    EXPECT_EQ(Global::changeScene(1, 1), 1);
    advanceSeconds(0.1);
    EXPECT_NE(Global::mainView, nullptr);
}

}  // namespace
