// The buttons of the world map and of the battle scene open the real economy windows (as the
// game registers them at launch) or call the host.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/game_application.h"
#include "app/loading.h"
#include "board/board.h"

#include "ui/box_pop_win.h"
#include "ui/buy_gold_pop_win.h"
#include "ui/buy_yi_fen_qian_pop_win.h"
#include "ui/economy_fixture.h"
#include "ui/pop_buy_baozi.h"
#include "ui/pop_buy_exp.h"
#include "ui/pop_buy_props.h"
#include "ui/pop_package_list.h"
#include "ui/pop_store_win.h"
#include "ui/pop_strengthen_win.h"
#include "ui/setting_pop_win.h"

using namespace engine;
using testsupport::runUntil;

namespace {

class WiringTest : public economytest::EconomyTest {};

// Turns a window type into a plain function, so that each row of the table below can carry its own
// type check. A null window gives false.
template <class T>
bool is(BaseUI* win) {
    return dynamic_cast<T*>(win) != nullptr;
}

TEST_F(WiringTest, EachButtonOfTheWorldMapOpensItsWindow) {
    const struct {
        const char* button;
        std::function<bool(BaseUI*)> expected;
        // True when the window should start from its button's place, which shows as a getVec other
        // than zero.
        bool popsOutOfTheButton;
    } buttons[] = {
        {"MapView_btn_14", is<PopStoreWin>, true},     {"MapView_btn_18", is<PopStrengthenWin>, true},
        {"MapView_btn_16", is<SettingPopWin>, true},   {"MV_buyAPBtn", is<PopBuyBaozi>, false},
        {"MV_buyExpBtn", is<PopBuyExp>, false},        {"MV_buyGoldBtn", is<BuyGoldPopWin>, false},
        {"MapView_btn_12", is<PopPackageList>, false}, {"fudai", is<BuyYiFenQianPopWin>, true},
    };
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    // Every round closes its window again, because the next one expects exactly one to be open.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        press(map->getWidgetByName(b.button));
        settle();
        ASSERT_EQ(PublicPopWin::getOpenWins().size(), 1u);
        BaseUI* win = PublicPopWin::newestWin();
        EXPECT_TRUE(b.expected(win));
        EXPECT_EQ(win->getVec() != Vec2(), b.popsOutOfTheButton);
        PublicPopWin::closePopWin();
        settle();
        ASSERT_TRUE(PublicPopWin::getOpenWins().empty());
    }
    // These two buttons open no window; they are checked by the calls that reach the host.
    press(map->getWidgetByName("MapView_btn_12_0"));
    press(map->getWidgetByName("moreGameBtn"));
    EXPECT_EQ(hostCalls("duihuanPackage"), 1);
    EXPECT_EQ(hostCalls("moreGame"), 1);
    const Node* store = map->getWidgetByName("MapView_btn_14");
    // Called without a button, the store still has to pop out of the map's store button. A node's
    // position is relative to its parent, so the parent converts it to world points for the
    // comparison.
    PublicPopWin::showStoreWin(nullptr);
    EXPECT_EQ(PublicPopWin::newestWin()->getVec(),
              store->getParent()->convertToWorldSpace(store->getPosition()));
}

TEST_F(WiringTest, NoEnergyOnALevelNodeOffersEnergy) {
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    // Subtracting all the energy leaves 0, so the level cannot be paid for and the energy window
    // comes instead.
    profile()->subAP(profile()->getAP());
    press(map->getWidgetByName("btCheckPoint_1"));
    settle();
    EXPECT_NE(openWin<PopBuyBaozi>(), nullptr);
}

TEST_F(WiringTest, TheBattlePausesIntoTheSettingsSellsMissingPropsAndOpensTheBox) {
    BoardView* view = playLevel(1);
    ASSERT_NE(view, nullptr);
    press(view, "pause_btn");
    settle();
    ASSERT_NE(openWin<SettingPopWin>(), nullptr);
    // The settings must hold the board's loop while they are open, and closing them has to release
    // it, or the battle would stay frozen.
    EXPECT_TRUE(board()->isLoopLocked());
    PublicPopWin::closePopWin();
    settle();
    EXPECT_FALSE(board()->isLoopLocked());

    // With none of prop 3 left, its button sells the prop.
    profile()->subProps(3, profile()->getPropsCnt(3));
    press(view, "props_3_btn");
    settle();
    auto* props = openWin<PopBuyProps>();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->getProp(), 3);
    PublicPopWin::closePopWin();
    settle();

    view->showBoxWin();
    settle();
    EXPECT_NE(openWin<BoxPopWin>(), nullptr);
}

TEST_F(WiringTest, LaunchRegistersTheRealWindows) {
    // The window builders and the map builder are emptied first, so a store that opens at the end
    // can only come from what the launch registered.
    for (const WinKindInfo& row : PublicPopWin::windowTable()) PublicPopWin::registerWindow(row.kind, {});
    Global::setWorldMapBuilder({});
    profile()->setMapStar(1, 3);
    profile()->setOldMapStar();
    auto app = std::make_unique<GameApplication>();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // Looks the loading screen up afresh on each call and returns null when the running scene has
    // none. The cast on the last line gives both returns the same type.
    auto loading = [] {
        for (Node* child : Director::getInstance()->getRunningScene()->getChildren())
            if (auto* screen = dynamic_cast<Loading*>(child)) return screen;
        return static_cast<Loading*>(nullptr);
    };
    ASSERT_NE(loading(), nullptr);
    // The play button is pressed only once everything is loaded.
    ASSERT_TRUE(runUntil([&] { return loading()->getLoaded() == loading()->getTotal(); }, 600.0));
    settle();
    press(loading(), "Loading_img_btnPlay");
    ASSERT_TRUE(runUntil([] { return Global::mainView != nullptr; }, 1.0));
    settle();
    press(Global::mainView->getWidgetByName("MapView_btn_14"));
    settle();
    EXPECT_NE(openWin<PopStoreWin>(), nullptr);
    // The application is destroyed here, while the fixture and its host are still in place.
    app.reset();
}

}  // namespace
