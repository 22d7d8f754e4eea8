// The store and the buy windows on the running game: what each item asks the host for, the gold
// packs of props, the maximum-energy item, the prop window of the battle and the energy and
// experience windows.

#include <gtest/gtest.h>

#include "engine/image_view.h"
#include "engine/text.h"
#include "ui/buy_gold_pop_win.h"
#include "ui/economy_fixture.h"
#include "ui/help_pop_win.h"
#include "ui/pop_buy_baozi.h"
#include "ui/pop_buy_exp.h"
#include "ui/pop_buy_props.h"
#include "ui/pop_store_win.h"

using namespace engine;
using testsupport::advanceSeconds;

namespace {

// Common steps for the store tests. They work through widget names and the real windows, so a
// renamed node in the layout shows up here as a failed lookup, not as a compile error.
class StoreTest : public economytest::EconomyTest {
protected:
    // Goes through the map's own store button and returns null when the map or the store did not
    // open. ASSERT macros cannot be used in a function that returns a value, so each caller has to
    // check the pointer before using it.
    PopStoreWin* openStore() {
        MainView* map = enterWorldMap();
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        press(map->getWidgetByName("MapView_btn_14"));
        settle();
        return openWin<PopStoreWin>();
    }
    // Only tab 4 is split into pages, so page is ignored for the other tabs. "switch" flips to the
    // other page, so it is pressed only when the store is not yet on the wanted one; a blind press
    // would leave it.
    void showItem(PopStoreWin* store, int tab, int page) {
        press(store, "tab_" + std::to_string(tab));
        if (tab == 4 && store->getPage() != page) press(store, "switch");
        ASSERT_EQ(store->getTab(), tab);
    }
    // The "*amount" labels of the flying goods now on the window.
    static std::vector<std::string> flyingAmounts(BaseUI* win) {
        std::vector<std::string> amounts;
        // The walk is a std::function because a lambda held in an auto variable cannot call itself
        // by name. It visits a parent before its children, so the amounts come in tree order, and
        // an empty list means that nothing is flying.
        std::function<void(Node*)> walk = [&](Node* node) {
            if (node->getName() == "amount") {
                // A node may bear the name without being a bitmap label; the cast skips such
                // nodes.
                if (auto* label = dynamic_cast<TextBMFont*>(node)) amounts.push_back(label->getString());
            }
            for (Node* child : node->getChildren()) walk(child);
        };
        walk(win);
        return amounts;
    }
};

// --- Store ------------------------------------------------------------------------------------------

struct HostItem {
    int tab, page;
    const char* node;
    int kind, shopId;
};

TEST_F(StoreTest, EachHostItemAsksForItsKindAndItem) {
    // Kind and item do not always follow the node's name: "ap_3" sits beside "ap_1" and "ap_2" of
    // kind 2 but orders {4, 1, 1, 0}, and "prop_2" orders {8, 4, 1, 0}.
    const HostItem items[] = {
        {1, 1, "gold_1", 1, 1}, {1, 1, "gold_2", 1, 2}, {1, 1, "gold_3", 1, 3}, {1, 1, "gold_4", 1, 4},
        {2, 1, "ap_1", 2, 1},   {2, 1, "ap_2", 2, 2},   {2, 1, "ap_3", 4, 1},   {3, 1, "exp_1", 10, 1},
        {3, 1, "exp_2", 10, 2}, {3, 1, "exp_3", 10, 3}, {3, 1, "exp_4", 10, 4}, {4, 1, "prop_1", 6, 1},
        {4, 1, "prop_2", 8, 4}, {4, 1, "prop_3", 9, 2}, {4, 2, "prop_7", 6, 2},
    };
    PopStoreWin* store = openStore();
    ASSERT_NE(store, nullptr);
    for (const HostItem& item : items) {
        SCOPED_TRACE(item.node);
        showItem(store, item.tab, item.page);
        ASSERT_TRUE(shown(store, item.node));
        // The count is taken before the press, so the order checked below must be a new one;
        // without it, an order left from the previous row could be read by mistake.
        const std::size_t before = orders().size();
        press(store, item.node);
        ASSERT_EQ(orders().size(), before + 1);
        EXPECT_EQ(lastOrder(), (std::vector<int>{item.kind, item.shopId, 1, 0}));
        hostAnswers(false);  // a refusal changes nothing and the store stays open
        EXPECT_TRUE(isListed(store));
    }
    // Each refusal has to be reported once: fifteen rows, fifteen events.
    EXPECT_EQ(eventCount("OrderFailed"), static_cast<int>(std::size(items)));
    EXPECT_EQ(store->getChildByName(PopStoreWin::kSuccessName), nullptr);
}

// page is the page of tab 4 that holds the node, and prop is the number the profile counts the
// goods under, which differs from the number in the node's name.
struct GoldPack {
    const char* node;
    int page, prop, price;
};

// Each pack runs as a test of its own, so gold, props and recorded events do not carry over from
// one pack to the next.
class StoreGoldPackTest : public StoreTest, public ::testing::WithParamInterface<GoldPack> {};

TEST_P(StoreGoldPackTest, ExactlyThePriceBuysThreeAndOneGoldLessOffersTheGoldPack) {
    const GoldPack pack = GetParam();
    PopStoreWin* store = openStore();
    ASSERT_NE(store, nullptr);
    showItem(store, 4, pack.page);
    // What the profile already holds is the baseline; the checks look at the difference, so they
    // do not depend on what a new profile starts with.
    const int held = profile()->getPropsCnt(pack.prop);

    // For "prop_4" this is 3599 against a price of 3600: nothing may be taken or delivered, and
    // the gold window has to open instead.
    setGold(pack.price - 1);
    press(store, pack.node);
    EXPECT_EQ(profile()->getGold(), pack.price - 1);
    EXPECT_EQ(profile()->getPropsCnt(pack.prop), held);
    EXPECT_EQ(eventCount("OrderSuccess"), 0);
    auto* offer = openWin<BuyGoldPopWin>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(store->getChildByName(PopStoreWin::kSuccessName), nullptr);
    settle();
    // The offer must be gone before the second attempt, because that attempt is also checked for
    // opening no offer.
    press(offer, "bt_back");
    settle();
    ASSERT_EQ(openWin<BuyGoldPopWin>(), nullptr);

    // With exactly 3600 the comparison has to let the purchase through, leaving 0 gold and three
    // more of the prop.
    setGold(pack.price);
    press(store, pack.node);
    EXPECT_EQ(profile()->getGold(), 0);
    EXPECT_EQ(profile()->getPropsCnt(pack.prop), held + 3);
    EXPECT_EQ(eventCount("OrderSuccess"), 1);
    EXPECT_EQ(openWin<BuyGoldPopWin>(), nullptr);
    EXPECT_NE(store->getChildByName(PopStoreWin::kSuccessName), nullptr);
    EXPECT_EQ(flyingAmounts(store), std::vector<std::string>{"*3"});
    // The host's statistics get the prop, the price and the number bought; for "prop_4" the call
    // carries {1, 2, 3600, 3}.
    EXPECT_EQ(hostScope.host().argsOf("Stat").back(), (std::vector<int>{1, pack.prop, pack.price, 3}));
    // The extra tenth of a second carries the clock past the moment at which the success picture
    // is due to go.
    advanceSeconds(PopStoreWin::kSuccessSeconds + 0.1);
    EXPECT_EQ(store->getChildByName(PopStoreWin::kSuccessName), nullptr);
}

// Node and prop numbers are not the same: "prop_5" sells prop 4 and "prop_6" sells prop 5.
INSTANTIATE_TEST_SUITE_P(Props, StoreGoldPackTest,
                         ::testing::Values(GoldPack{"prop_4", 1, 2, 3600}, GoldPack{"prop_5", 2, 4, 4200},
                                           GoldPack{"prop_6", 2, 5, 3600}));

// The store and the gold window are both open when the host answers, so an answer handed to every
// open window would show the goods twice.
TEST_F(StoreTest, OnlyTheWindowThatAskedHearsTheAnswer) {
    PopStoreWin* store = openStore();
    ASSERT_NE(store, nullptr);
    showItem(store, 4, 1);
    setGold(0);
    press(store, "prop_4");  // too little gold: the gold-pack window opens over the store
    settle();
    auto* gold = openWin<BuyGoldPopWin>();
    ASSERT_NE(gold, nullptr);
    press(gold, "bt_confirm");
    hostAnswers(true);
    // The profile had 0 gold, so the whole balance is the pack that was just paid for.
    EXPECT_EQ(profile()->getGold(), 40000);
    EXPECT_EQ(flyingAmounts(gold), std::vector<std::string>{"*40000"});
    EXPECT_TRUE(flyingAmounts(store).empty());
    EXPECT_EQ(store->getChildByName(PopStoreWin::kSuccessName), nullptr);
    advanceSeconds(2.0);
    EXPECT_FALSE(isListed(gold));
    EXPECT_TRUE(isListed(store));
    // This second press also shows that the store was able to display a success all along, and was
    // silent before only because the answer was not its own. It leaves 36400 gold.
    press(store, "prop_4");  // now the gold is there
    EXPECT_EQ(profile()->getGold(), 40000 - 3600);
    EXPECT_NE(store->getChildByName(PopStoreWin::kSuccessName), nullptr);
}

TEST_F(StoreTest, APaidItemFliesOutAndTheCountsFollowTheGoods) {
    // The two props are added before the store opens, so the label's "10" comes from 2 x 5 moves.
    profile()->addProps(6, 2);
    PopStoreWin* store = openStore();
    ASSERT_NE(store, nullptr);
    showItem(store, 4, 1);
    EXPECT_EQ(store->getValue("xingjunling_cnt"), "10");  // each prop 6 is five moves
    EXPECT_EQ(store->getValue("zhaohuanjingying_cnt"), "0");
    press(store, "prop_2");
    hostAnswers(true);
    // The press was on "prop_2", but the goods are counted as prop 1. The label read 0 before, so
    // 4 is exactly one delivery.
    EXPECT_EQ(profile()->getPropsCnt(1), 4);
    EXPECT_EQ(store->getValue("zhaohuanjingying_cnt"), "4");
    EXPECT_EQ(flyingAmounts(store), std::vector<std::string>{"*4"});
    EXPECT_NE(store->getChildByName(PopStoreWin::kSuccessName), nullptr);
    advanceSeconds(1.5);
    EXPECT_TRUE(flyingAmounts(store).empty());
    EXPECT_TRUE(isListed(store));  // the store stays for more shopping
}

TEST_F(StoreTest, TheMaximumEnergyItemGoesAfterTheFifthPurchaseAndStaysGone) {
    PopStoreWin* store = openStore();
    ASSERT_NE(store, nullptr);
    showItem(store, 2, 1);
    // Read before the first purchase, since the rise is checked over all five together: ten points
    // in total.
    const int maxAp = profile()->getMaxAP();
    for (int bought = 1; bought <= 5; ++bought) {
        SCOPED_TRACE(bought);
        // The item has to be on show at the start of each round, so hiding it after the fourth
        // purchase or earlier fails here.
        ASSERT_TRUE(shown(store, "ap_3"));
        press(store, "ap_3");
        hostAnswers(true);
        EXPECT_EQ(profile()->getAddMaxApTime(), bought);
    }
    EXPECT_EQ(profile()->getMaxAP(), maxAp + 10);
    for (const char* name : {"ap_3", "item_bg_apmax", "BitmapFontLabel_14_2_1_1"})
        EXPECT_FALSE(shown(store, name)) << name;
    EXPECT_TRUE(shown(store, "ap_1"));
    // Leaving the tab and coming back shows its items anew, and that must not bring the sold-out
    // one back.
    showItem(store, 1, 1);
    showItem(store, 2, 1);
    EXPECT_FALSE(shown(store, "ap_3"));

    // The same has to hold after the store was closed and opened again, so the limit cannot rest
    // on something only the open window remembers.
    press(store, "com_back");
    settle();
    ASSERT_FALSE(isListed(store));
    press(Global::mainView->getWidgetByName("MapView_btn_14"));
    settle();
    PopStoreWin* again = openWin<PopStoreWin>();
    ASSERT_NE(again, nullptr);
    showItem(again, 2, 1);
    EXPECT_FALSE(shown(again, "ap_3"));
}

TEST_F(StoreTest, HostSwitchesChangeTheBuyPicturesAndHideThePrices) {
    // Both switches are set before the store opens, and the checks below describe their joint
    // effect.
    Global::setAuditVer = 1;
    Global::isShowPayFont = 2;
    PopStoreWin* store = openStore();
    ASSERT_NE(store, nullptr);
    auto* buy = store->getWidget<ImageView>("gold_1_buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getRenderFile(), "pellmoorUI/images/PopStore_img_get.png");
    EXPECT_FALSE(store->getWidgetByName("BitmapFontLabel_14_1_1")->isVisible());
    EXPECT_TRUE(store->getWidgetByName("goldPrice_4")->isVisible());  // gold prices are no money
}

TEST_F(StoreTest, HelpOpensAtItsFirstPageAndTheTabsShowTheirItems) {
    PopStoreWin* store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(shown(store, "Node_1"));
    EXPECT_FALSE(shown(store, "help"));
    showItem(store, 4, 1);
    EXPECT_TRUE(shown(store, "Node_4") && shown(store, "page_1") && shown(store, "next"));
    // The names are joined with "or", so a single leftover from tab 1 or page 2 is enough to fail
    // the check.
    EXPECT_FALSE(shown(store, "Node_1") || shown(store, "page_2") || shown(store, "selected_1"));
    press(store, "switch");
    EXPECT_TRUE(shown(store, "page_2") && shown(store, "last"));
    EXPECT_FALSE(shown(store, "page_1"));
    // Help is pressed from tab 4, page 2, and still has to start at its own page 1.
    press(store, "help");
    settle();
    auto* help = openWin<HelpPopWin>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getPage(), 1);
}

// --- The prop window of the battle ------------------------------------------------------------------

struct PropPrice {
    int prop, price;
};

class PropWindowTest : public StoreTest, public ::testing::WithParamInterface<PropPrice> {
protected:
    // Null means that the battle did not start or that the button opened something other than the
    // prop window.
    PopBuyProps* openFromTheBattle(int prop) {
        BoardView* view = playLevel(1);
        if (!view) return nullptr;
        press(view, "props_" + std::to_string(prop) + "_btn");
        settle();
        return openWin<PopBuyProps>();
    }
};

TEST_P(PropWindowTest, ThreeForGoldWithExactlyThePriceAndTheGoldPackWithLess) {
    const PropPrice p = GetParam();
    // The whole stock is taken away first, so the button has a missing prop to sell and the later
    // count of 3 is the purchase alone.
    profile()->subProps(p.prop, profile()->getPropsCnt(p.prop));
    setGold(p.price - 1);
    PopBuyProps* win = openFromTheBattle(p.prop);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getProp(), p.prop);
    EXPECT_EQ(win->getValue("BitmapFontLabel_3_0"), "3");
    EXPECT_EQ(win->getValue("PopBuyProps_price2"), std::to_string(p.price));
    EXPECT_FALSE(shown(win, "pay_5_2"));
    press(win, "PBP_buyBtn2");
    settle();
    // Unlike the store, which stays open under the gold offer, this window closes even when the
    // gold does not suffice.
    EXPECT_FALSE(isListed(win));
    EXPECT_NE(openWin<BuyGoldPopWin>(), nullptr);
    EXPECT_EQ(profile()->getGold(), p.price - 1);
    EXPECT_EQ(profile()->getPropsCnt(p.prop), 0);
    EXPECT_EQ(eventCount("BuyPropsSuccess"), 0);
    press(openWin<BuyGoldPopWin>(), "bt_back");
    settle();
    ASSERT_TRUE(PublicPopWin::getOpenWins().empty());

    setGold(p.price);
    press(Global::boardView, "props_" + std::to_string(p.prop) + "_btn");
    settle();
    // The first window has closed, so the pointer is fetched again before anything is pressed on
    // it.
    win = openWin<PopBuyProps>();
    ASSERT_NE(win, nullptr);
    press(win, "PBP_buyBtn2");
    settle();
    EXPECT_FALSE(isListed(win));
    EXPECT_EQ(openWin<BuyGoldPopWin>(), nullptr);
    EXPECT_EQ(profile()->getGold(), 0);
    EXPECT_EQ(profile()->getPropsCnt(p.prop), 3);
    ASSERT_EQ(eventCount("BuyPropsSuccess"), 1);
    for (const auto& e : sandbox.events()) {
        if (e.first == "BuyPropsSuccess") {
            // Prop and number are packed into one value: three of prop 4 give 4 * 10 + 3 = 43.
            EXPECT_EQ(e.second, p.prop * 10 + 3);
        }
    }
    // The battle shows what was bought on the prop's button.
    EXPECT_EQ(Global::boardView->getValue("props" + std::to_string(p.prop) + "_count"), "3");
}

// The same three props at the same prices as the store's gold packs.
INSTANTIATE_TEST_SUITE_P(GoldProps, PropWindowTest,
                         ::testing::Values(PropPrice{2, 3600}, PropPrice{4, 4200}, PropPrice{5, 3600}));

TEST_F(StoreTest, TheHostSellsPropsOneAndThreeInTheBattle) {
    // The kinds match the store's, but the item is 1 for both: prop 1 orders {8, 1, 1, 0} here,
    // where the store's "prop_2" orders {8, 4, 1, 0}.
    const struct { int prop, kind, pack; } cases[] = {{1, 8, 4}, {3, 9, 2}};
    BoardView* view = playLevel(1);
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prop);
        press(view, "props_" + std::to_string(c.prop) + "_btn");
        settle();
        auto* win = openWin<PopBuyProps>();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->getValue("BitmapFontLabel_3_0"), std::to_string(c.pack));
        EXPECT_TRUE(shown(win, "pay_5_2"));
        EXPECT_FALSE(shown(win, "PopBuyProps_price2"));
        press(win, "PBP_buyBtn2");
        EXPECT_EQ(lastOrder(), (std::vector<int>{c.kind, 1, 1, 0}));
        hostAnswers(false);
        EXPECT_TRUE(isListed(win));  // a refusal leaves the offer standing
        press(win, "PBP_buyBtn2");
        hostAnswers(true);
        settle();
        EXPECT_FALSE(isListed(win));
        // Compared with the pack size directly, so the battle has to start with none of these
        // props.
        EXPECT_EQ(profile()->getPropsCnt(c.prop), c.pack);
    }
}

// --- Energy and experience windows ------------------------------------------------------------------

TEST_F(StoreTest, EnergyAndExperienceWindowsCloseOnRefusalAndAfterTheirGoodsFly) {
    const struct {
        const char* mapButton;
        int kind, shopId;
        const char* amount;
    } cases[] = {{"MV_buyAPBtn", 2, 2, "*15"}, {"MV_buyExpBtn", 10, 4, "*2500"}};
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapButton);
        press(map->getWidgetByName(c.mapButton));
        settle();
        // Exactly one open window means that the newest one belongs to the button just pressed,
        // and that the previous case left nothing behind.
        ASSERT_EQ(PublicPopWin::getOpenWins().size(), 1u);
        BaseUI* win = PublicPopWin::newestWin();
        press(win, "bt_confirm");
        EXPECT_EQ(lastOrder(), (std::vector<int>{c.kind, c.shopId, 1, 0}));
        hostAnswers(false);
        settle();
        EXPECT_FALSE(isListed(win));

        // The refusal closed the first window, so the paid round needs a new one.
        press(map->getWidgetByName(c.mapButton));
        settle();
        win = PublicPopWin::newestWin();
        ASSERT_NE(win, nullptr);
        press(win, "bt_confirm");
        hostAnswers(true);
        // On success the window hides its content at once but stays until the goods have flown,
        // since the flying labels are found on it.
        EXPECT_FALSE(win->getAnimRoot()->isVisible());
        EXPECT_EQ(flyingAmounts(win), std::vector<std::string>{c.amount});
        advanceSeconds(1.5);
        EXPECT_FALSE(isListed(win));
    }
    EXPECT_EQ(runningSceneTag(), 1);
}

TEST_F(StoreTest, TheEnergyWindowOfTheBattleLeadsBackToTheWorldMap) {
    ASSERT_NE(playLevel(1), nullptr);
    // Opened by a direct call with no button behind it; the cast gives null if another kind of
    // window comes back.
    auto* win = dynamic_cast<PopBuyBaozi*>(PublicPopWin::showBuyApWin(nullptr, 0));
    ASSERT_NE(win, nullptr);
    settle();
    press(win, "bt_back");
    settle();
    // The scene change gets a little more time after the window has closed; only then do the map's
    // tag 1 and the cleared board view hold.
    advanceSeconds(0.1);
    EXPECT_EQ(runningSceneTag(), 1);
    EXPECT_EQ(Global::boardView, nullptr);
}

}  // namespace
