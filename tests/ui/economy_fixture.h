#pragma once
// EconomyTest: the economy and system windows on the running game. The real windows are
// registered as the game registers them at launch; the world map is the real one (entered
// after level 1 was won, so no story or replay comes in the way) and the battle is the real
// battle scene. Purchases go to the fake host, which answers only when the test says so.

#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/iap_jni.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "player/user_data.h"
#include "scene/battle_fixture.h"
#include "support/director_helpers.h"
#include "ui/public_pop_win.h"
#include "world/main_view.h"

namespace economytest {

class EconomyTest : public testsupport::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        _payFont = Global::isShowPayFont.load();
        _sdkPay = Global::setSdkPay.load();
        Global::isShowPayFont = 1;  // prices shown
        Global::setSdkPay = 1;
        PublicPopWin::registerEconomyWindows();
        sandbox.recordEvents({"OpenWinEvent", "CloseWinEvent", "OrderSuccess", "OrderFailed",
                              "BuyPropsSuccess", "StrengthenSuccess", "CheckGameOver"});
    }

    void TearDown() override {
        BattleTest::TearDown();
        Global::isShowPayFont = _payFont;
        Global::setSdkPay = _sdkPay;
    }

    UserData* profile() { return sandbox.profile(); }

    // The real world map after level 1 was won and seen; the pop animations have run.
    MainView* enterWorldMap() {
        Global::setWorldMapBuilder({});
        profile()->setMapStar(1, 3);
        profile()->setOldMapStar();
        Global::currMapId = 1;
        Global::changeScene(1, 0);
        settle();
        return Global::mainView;
    }

    // A running level whose target window has closed (level already won: no dialogue, no guide).
    BoardView* playLevel(int levelId) {
        profile()->setMapStar(levelId, 1);
        BoardView* view = startLevel(levelId);
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(waitUntilPlayable());
        return view;
    }

    // Lets windows finish their pop (or shrink) animation.
    static void settle() { testsupport::advanceSeconds(0.4); }

    // A real tap at the centre of a node of a window or of the map.
    static void press(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        testsupport::tap(worldCentre(node));
    }
    static void press(BaseUI* win, const std::string& name) {
        ASSERT_NE(win, nullptr);
        engine::Node* node = win->getWidgetByName(name);
        ASSERT_NE(node, nullptr) << name;
        testsupport::tap(worldCentre(node));
    }

    // The host's answer to the pending order, delivered as the game thread drains the channel.
    void hostAnswers(bool paid) {
        if (paid) {
            IAPJni::orderSuccess();
        } else {
            IAPJni::orderFaild();
        }
        sandbox.drainChannel();
    }

    // Orders the game asked the host for: (kind, shopId, count, source, wait) each.
    std::vector<std::vector<int>> orders() { return hostScope.host().argsOf("orderShop"); }
    std::vector<int> lastOrder() {
        const auto all = orders();
        return all.empty() ? std::vector<int>{}
                           : std::vector<int>(all.back().begin(), all.back().begin() + 4);
    }
    int hostCalls(const std::string& method) {
        return static_cast<int>(hostScope.host().argsOf(method).size());
    }

    // Takes every open window off the screen at once (no closing animations, no events).
    static void dropAllWindows() {
        const auto open = PublicPopWin::getOpenWins();
        for (const auto& win : open) win->removeFromParent();
        PublicPopWin::destroyopenWins();
    }

    static bool isListed(const BaseUI* win) {
        for (const auto& open : PublicPopWin::getOpenWins())
            if (open.get() == win) return true;
        return false;
    }
    static bool shown(BaseUI* win, const std::string& name) {
        engine::Node* node = win ? win->getWidgetByName(name) : nullptr;
        return node && node->isVisible();
    }
    static int runningSceneTag() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getTag() : -1;
    }
    void setGold(int gold) { profile()->addGold(gold - profile()->getGold()); }
    void setExp(int exp) { profile()->addExp(exp - profile()->getExp()); }

private:
    int _payFont = 0;
    int _sdkPay = 0;
};

}  // namespace economytest
