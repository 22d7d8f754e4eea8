// Scene changes between the world map and the battle, and the back key.

#include "app/global.h"
#include "app/host_bridge.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "player/user_data.h"
#include "scene/board_view.h"
#include "ui/public_pop_win.h"
#include "world/main_view.h"

namespace {
constexpr int kWorldMap = 1;
constexpr int kBattle = 2;

Global::WorldMapBuilder& worldMapBuilder() {
    static Global::WorldMapBuilder builder;
    return builder;
}

// True when an open window keeps the back key to itself.
bool windowHoldsBackKey() {
    for (const auto& win : PublicPopWin::getOpenWins()) {
        if (win->getName() == "storyView") return true;
        if (win->getName() == "PopStrengthen" && UserData::getInstance()->isFirstPopStrengthen) return true;
    }
    return false;
}
}  // namespace

void Global::setWorldMapBuilder(WorldMapBuilder builder) {
    worldMapBuilder() = std::move(builder);
}

int Global::changeScene(int origin, int chapter) {
    currWot = origin;
    engine::Director* director = engine::Director::getInstance();
    if (origin == kWorldMap) {
        engine::Scene* scene = worldMapBuilder() ? worldMapBuilder()(chapter) : MainView::scene(chapter);
        if (!scene) {
            engine::log("Global::changeScene: no world map to show (chapter %d)", chapter);
            return origin;
        }
        if (boardView) boardView->stopBattleLoop();
        PublicPopWin::destroyopenWins();
        director->replaceScene(scene);
        boardView = nullptr;
    } else if (origin == kBattle) {
        engine::Scene* scene = BoardView::scene(currMapId);
        if (!scene) {
            engine::log("Global::changeScene: level %d cannot be played", currMapId);
            return origin;
        }
        PublicPopWin::destroyopenWins();
        director->replaceScene(scene);
        mainView = nullptr;
    }
    return origin;
}

void Global::onPressReturn() {
    if (is_EnterNextPoint) return;
    // Elapsed time, not the date: a wall clock set back an hour would refuse the key for an hour.
    const int now = static_cast<int>(engine::steadyClockNow());
    if (now <= lastPressReturnTime) return;
    if (boardView && boardView->isStartPending()) return;
    lastPressReturnTime = now;
    if (!PublicPopWin::getOpenWins().empty()) {
        if (windowHoldsBackKey()) return;
        engine::log("Global::onPressReturn-->ClosePopWin");
        PublicPopWin::closePopWin();
        return;
    }
    if (boardView) {
        PublicPopWin::showRegistered(WinKind::Setting);
        return;
    }
    if (mainView) {
        UserData::getInstance()->saveData();
        if (quitPackageId == 0 && setQuitPackage.load() > 1) {
            quitPackageId = 1;
            PublicPopWin::showRegistered(WinKind::Packages, 2, setQuitPackage.load());
            return;
        }
    }
    host::ask(host::QuitDialog{});
}
