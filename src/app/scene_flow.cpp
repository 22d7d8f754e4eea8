// Scene changes between the world map and the battle, and the back key.

#include "app/scene_flow.h"
#include "foundation/global.h"
#include "foundation/jni_util.h"
#include "foundation/host_bridge.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "player/user_data.h"
#include "scene/board_view.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/target_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/public_pop_win.h"
#include "world/main_view.h"
#include "world/story_view.h"

namespace {
// Values of the origin argument of changeScene, also kept in Global::currWot. Other values are
// recorded there and change no scene.
constexpr int kWorldMap = 1;
constexpr int kBattle = 2;

// True when an open window keeps the back key to itself.
bool windowHoldsBackKey() {
    for (const auto& win : PublicPopWin::getOpenWins()) {
        if (win->getName() == "storyView") return true;
        // The strengthening window holds the key only while the profile's first-time flag is set;
        // otherwise the key closes it like other windows.
        if (win->getName() == "PopStrengthen" && UserData::getInstance()->isFirstPopStrengthen) return true;
    }
    return false;
}

// The new scene is built first, and a null one returns before windows are closed or the running
// scene is replaced. The pointer to the scene left behind is cleared last, since onPressReturn and
// the window roots read it to tell where the player is.
int changeScene(int origin, int chapter) {
    Global::currWot = origin;
    engine::Director* director = engine::Director::getInstance();
    if (origin == kWorldMap) {
        // An installed builder takes the place of MainView::scene.
        const Global::WorldMapBuilder& builder = Global::worldMapBuilder();
        engine::Scene* scene = builder ? builder(chapter) : MainView::scene(chapter);
        if (!scene) {
            engine::log("Global::changeScene: no world map to show (chapter %d)", chapter);
            return origin;
        }
        if (Global::boardView) Global::boardView->stopBattleLoop();
        PublicPopWin::destroyopenWins();
        director->replaceScene(scene);
        Global::boardView = nullptr;
    } else if (origin == kBattle) {
        engine::Scene* scene = BoardView::scene(Global::currMapId);
        if (!scene) {
            engine::log("Global::changeScene: level %d cannot be played", Global::currMapId);
            return origin;
        }
        PublicPopWin::destroyopenWins();
        director->replaceScene(scene);
        Global::mainView = nullptr;
    }
    return origin;
}

void onPressReturn() {
    if (Global::is_EnterNextPoint) return;
    // Elapsed time, not the date: a wall clock set back an hour would refuse the key for an hour.
    const int now = static_cast<int>(engine::steadyClockNow());
    // Whole seconds are compared, so one press is handled per second: after one at 10.2 s, another
    // at 10.9 s is ignored and one at 11.0 s counts.
    if (now <= Global::lastPressReturnTime) return;
    if (Global::boardView && Global::boardView->isStartPending()) return;
    // Stored after the checks above, so a press refused while a battle start is pending does not
    // use up its second.
    Global::lastPressReturnTime = now;
    if (!PublicPopWin::getOpenWins().empty()) {
        if (windowHoldsBackKey()) return;
        engine::log("Global::onPressReturn-->ClosePopWin");
        PublicPopWin::closePopWin();
        return;
    }
    if (Global::boardView) {
        PublicPopWin::showRegistered(WinKind::Setting);
        return;
    }
    if (Global::mainView) {
        UserData::getInstance()->saveData();
        // The package window comes up once before the quit dialog. With setQuitPackage at 3, the
        // first press shows it and sets quitPackageId to 1, so a later press goes on to the
        // dialog. At 1 or less the dialog comes directly.
        if (Global::quitPackageId == 0 && Global::setQuitPackage.load() > 1) {
            Global::quitPackageId = 1;
            PublicPopWin::showRegistered(WinKind::Packages, 2, Global::setQuitPackage.load());
            return;
        }
    }
    // Also reached when neither root is set, as on the loading screen.
    host::ask(host::QuitDialog{});
}

void registerLevelAndStoryWindows() {
    TargetPopWin::registerWindow();
    StartGamePopWin::registerWindow();
    VictoryPopWin::registerWindow();
    FailedPopWin::registerWindow();
    ContinuePlayPopWin::registerWindow();
    FirstPassPopWin::registerWindow();
    StoryView::registerWindow();
}
}  // namespace

void installSceneFlow() {
    Global::setSceneFlow({changeScene, onPressReturn});
    // The roots are functions, not pointers, so each call sees the current scene after a change.
    PublicPopWin::setSceneRoots({[]() -> BaseUI* { return Global::mainView; },
                                 []() -> BaseUI* { return Global::boardView; }});
    registerLevelAndStoryWindows();
}
