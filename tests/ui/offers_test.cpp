// The offer and pack windows on the running game: the exit-time offer and its three endings,
// the pack list, the one-off offers after the reward box and after the award window, the box
// window's gold, the gold-pack and one-cent windows, and answers that arrive too late.

#include <gtest/gtest.h>

#include <set>

#include "board/random.h"
#include "engine/layer.h"
#include "scene/continue_play_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/box_pop_win.h"
#include "ui/buy_gold_pop_win.h"
#include "ui/buy_packages_pop_win.h"
#include "ui/buy_yi_fen_qian_pop_win.h"
#include "ui/economy_fixture.h"
#include "ui/pop_package_list.h"
#include "ui/wu_shuang_pop_win.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::pressBackKey;
using testsupport::tap;

namespace {

// Opens offer and pack windows with the real taps of a player and checks what each answer of the
// host does to the windows, the profile and the recorded events. A test usually enters the world
// map or a level, opens a window, lets it settle, presses bt_confirm, reads the order, and only
// then lets the host answer; checks made before that answer see the order still pending. The
// random one-off offers are reached through a search over seeds. Most window pointers are raw and
// are only compared once the window has closed, while tests that look inside a closed window hold
// a RefPtr.
class OfferTest : public economytest::EconomyTest {
protected:
    // A one-off offer window of the type whose random draw came out as offer.
    WuShuangPopWin* offerWindow(int type, int offer) {
        // Seeds far apart: the first draw after a small seed is small as well.
        for (uint64_t seed = 1; seed < 200; ++seed) {
            // The seed must be set before the window is shown, because getOffer reports a draw
            // already made when the show call returns. The product is computed in 64 bits: seed 1
            // gives 105671561, seed 2 gives 211343122.
            seedRandom(seed * 104729u * 1009u);
            auto* win = dynamic_cast<WuShuangPopWin*>(PublicPopWin::showWuShuangWin(type));
            if (!win) return nullptr;
            // Only the matching window is given time to finish its pop, so the caller can press
            // its buttons straight away.
            if (win->getOffer() == offer) {
                settle();
                return win;
            }
            // Takes down every open window, not just the rejected one, so a caller must not count
            // on a window it opened earlier.
            dropAllWindows();
        }
        // None of the 199 seeds drew the wanted offer; callers assert on the null.
        return nullptr;
    }
};

// --- The exit-time offer --------------------------------------------------------------------------------

enum class Ending { Decline, Pay, Fail };

// The parameter picks the button pressed and the host's answer; the opening of the pack and the
// closing checks are the same for all endings.
class ExitOfferTest : public OfferTest, public ::testing::WithParamInterface<Ending> {};

// With the quit package set, the back key brings up the pack while the host's dialog stays
// unasked. Afterwards the pack must be gone in each case, but only a refusal by the player, not a
// failed payment, goes on to the exit dialog.
TEST_P(ExitOfferTest, OnlyDecliningTheExitTimePackShowsTheHostsExitDialog) {
    ASSERT_NE(enterWorldMap(), nullptr);
    // Has to be set before the back key is pressed, as the key press is what opens the pack.
    Global::setQuitPackage = 3;
    pressBackKey();
    settle();
    auto* pack = openWin<BuyPackagesPopWin>();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getGift(), GIFTID::Pack2);
    EXPECT_EQ(pack->getSource(), BUYGIFTSOURCE::WorldMap);
    EXPECT_EQ(pack->getValue("gold"), "2000");
    EXPECT_TRUE(shown(pack, "title2") && shown(pack, "Node_1_2"));
    EXPECT_FALSE(shown(pack, "title1") || shown(pack, "title3") || shown(pack, "Node_1_3"));
    // Stands at 1 while the exit-time pack is up and must be back at 0 once any of the endings has
    // run.
    EXPECT_EQ(Global::quitPackageId, 1);
    EXPECT_EQ(hostCalls("showQuitDialog"), 0);

    switch (GetParam()) {
        case Ending::Decline:
            press(pack, "bt_back");
            break;
        case Ending::Pay:
            press(pack, "bt_confirm");
            // The fields are kind, shopId, count and source: kind 3, shop id 2, one piece, source
            // 0. lastOrder cuts off the fifth field, wait, so it is not checked here.
            EXPECT_EQ(lastOrder(), (std::vector<int>{3, 2, 1, 0}));
            hostAnswers(true);
            // The panel is hidden as soon as the payment is answered, while the window itself
            // stays for the flight of the goods.
            EXPECT_FALSE(pack->getAnimRoot()->isVisible());
            EXPECT_EQ(profile()->getPropsCnt(1), 3);  // the pack's goods, credited by the purchase
            break;
        case Ending::Fail:
            press(pack, "bt_confirm");
            hostAnswers(false);
            break;
    }
    // Long enough for the slowest ending: a paid pack is still listed after one second and gone
    // after two, so one wait serves all three cases.
    advanceSeconds(2.0);
    EXPECT_FALSE(isListed(pack));
    EXPECT_EQ(Global::quitPackageId, 0);
    EXPECT_EQ(hostCalls("showQuitDialog"), GetParam() == Ending::Decline ? 1 : 0);
    // The map's scene tag is still 1, so no ending has left the world map.
    EXPECT_EQ(runningSceneTag(), 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, ExitOfferTest,
                         ::testing::Values(Ending::Decline, Ending::Pay, Ending::Fail));

// --- The pack list
// ------------------------------------------------------------------------------------------

TEST_F(OfferTest, EachEntryOfThePackListOpensItsOwnPackAndTheListCloses) {
    const char* const golds[] = {"1000", "2000", "4000"};
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    // The rounds share one map, so each has to end with no window open before the next press on
    // the map's button.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        press(map->getWidgetByName("MapView_btn_12"));
        settle();
        auto* list = openWin<PopPackageList>();
        ASSERT_NE(list, nullptr);
        press(list, "package_" + std::to_string(k));
        settle();
        EXPECT_FALSE(isListed(list));
        auto* pack = openWin<BuyPackagesPopWin>();
        ASSERT_NE(pack, nullptr);
        // The gift number runs one ahead of the list entry: entry 1 opens gift 2 and entry 3 opens
        // gift 4. The shop id in the order below is the entry number itself.
        EXPECT_EQ(static_cast<int>(pack->getGift()), k + 1);
        EXPECT_EQ(pack->getSource(), BUYGIFTSOURCE::PackageList);
        EXPECT_EQ(pack->getValue("gold"), golds[k - 1]);
        // Exactly one of the three rows may show: for k = 2, Node_1_2 is visible while Node_1_1
        // and Node_1_3 are hidden.
        for (int other = 1; other <= 3; ++other) {
            EXPECT_EQ(shown(pack, "Node_1_" + std::to_string(other)), other == k) << other;
        }
        press(pack, "bt_confirm");
        EXPECT_EQ(lastOrder(), (std::vector<int>{3, k, 1, 0}));
        // A failed payment closes the pack without a goods effect, so a short settle is enough
        // before the next round.
        hostAnswers(false);
        settle();
        // An assertion rather than an expectation, since a leftover window would disturb every
        // later round.
        ASSERT_TRUE(PublicPopWin::getOpenWins().empty());
    }
}

// Follows a paid pack through its whole goods effect: the window outlives the answer, and only its
// end opens the start window.
TEST_F(OfferTest, APaidPackFliesItsThreeGoodsThenLeadsToTheNextLevelsStartWindow) {
    ASSERT_NE(enterWorldMap(), nullptr);
    // Set before the purchase, because it decides where the game goes once the paid pack has
    // closed.
    Global::is_EnterNextPoint = true;
    auto* pack = dynamic_cast<BuyPackagesPopWin*>(
        PublicPopWin::showPackagesWin(BUYGIFTSOURCE::WorldMap, GIFTID::Pack3));
    ASSERT_NE(pack, nullptr);
    settle();
    press(pack, "bt_confirm");
    hostAnswers(true);
    int flying = 0;
    // A flying good is recognised by its child named "amount"; other children of the mask add 0,
    // so the sum counts goods only.
    for (Node* child : pack->getMask()->getChildren()) flying += child->getChildByName("amount") ? 1 : 0;
    EXPECT_EQ(flying, 3);
    advanceSeconds(1.0);
    EXPECT_TRUE(isListed(pack));  // the goods are still in the air
    advanceSeconds(1.0);
    EXPECT_FALSE(isListed(pack));
    EXPECT_NE(openWin<StartGamePopWin>(), nullptr);
}

// --- After the award window ----------------------------------------------------------------------------

TEST_F(OfferTest, GiftNineAfterTheAwardOffersTheOneOffOfferAndDecliningLeadsToVictory) {
    ASSERT_NE(playLevel(1), nullptr);
    Global::setPointPackageParams("139");  // level 1, first-pass kind 3, gift 9
    auto* award = dynamic_cast<FirstPassPopWin*>(PublicPopWin::showFirstPassWin(2));
    ASSERT_NE(award, nullptr);
    settle();
    press(award, "confirm");
    settle();
    auto* offer = openWin<WuShuangPopWin>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getType(), WuShuangPopWin::kAfterAward);
    // Victory must wait until the offer has been dealt with; opening both at once would fail here.
    EXPECT_EQ(openWin<VictoryPopWin>(), nullptr);
    press(offer, "bt_back");
    settle();
    EXPECT_FALSE(isListed(offer));
    EXPECT_NE(openWin<VictoryPopWin>(), nullptr);
    // After the award the way on is the victory window, so the event that hands the board back
    // must stay unsent. After the box it is the other way round.
    EXPECT_EQ(eventCount("CheckGameOver"), 0);
}

TEST_F(OfferTest, APackAfterTheAwardLeadsToVictoryWhateverTheAnswer) {
    ASSERT_NE(playLevel(1), nullptr);
    // Both answers run in the same level, the failed one first.
    for (bool paid : {false, true}) {
        SCOPED_TRACE(paid);
        auto* pack = dynamic_cast<BuyPackagesPopWin*>(
            PublicPopWin::showPackagesWin(BUYGIFTSOURCE::Award, GIFTID::Pack1));
        ASSERT_NE(pack, nullptr);
        settle();
        press(pack, "bt_confirm");
        hostAnswers(paid);
        advanceSeconds(2.0);
        EXPECT_FALSE(isListed(pack));
        EXPECT_NE(openWin<VictoryPopWin>(), nullptr);
        EXPECT_EQ(openWin<ContinuePlayPopWin>(), nullptr);
        // Removes the victory window of this round; otherwise the next round's search could find
        // the old one and pass without a new one opening.
        dropAllWindows();
    }
}

// --- The one-off offers --------------------------------------------------------------------------------

TEST_F(OfferTest, EachOfTheThreeOffersShowsItsGoodsAndAsksForItsPurchase) {
    ASSERT_NE(playLevel(1), nullptr);
    // Indexed by offer - 1, each row holding kind, shopId, count and source. Only the source, 2,
    // and the count, 1, are the same in all three.
    const std::vector<int> asked[] = {{1, 2, 1, 2}, {10, 1, 1, 2}, {3, 2, 1, 2}};
    for (int offer = 1; offer <= WuShuangPopWin::kOfferCount; ++offer) {
        SCOPED_TRACE(offer);
        WuShuangPopWin* win = offerWindow(WuShuangPopWin::kAfterAward, offer);
        ASSERT_NE(win, nullptr);
        // Together the three lines say: offer 1 shows prop1 and prop3, offer 2 shows prop2 alone,
        // offer 3 shows all three.
        EXPECT_EQ(shown(win, "prop1"), offer != 2);
        EXPECT_EQ(shown(win, "prop2"), offer != 1);
        EXPECT_EQ(shown(win, "prop3"), offer != 2);
        if (offer == 2) {
            EXPECT_EQ(win->getValue("goldNumFnt2"), "800");
        }
        EXPECT_EQ(shown(win, "bonusGold"), offer == 3) << "the bonus gold's row, with its icon";
        if (offer == 3) {
            EXPECT_EQ(win->getValue("goldNumFnt4"), "1000");
        }
        press(win, "bt_confirm");
        EXPECT_EQ(lastOrder(), asked[offer - 1]);
        EXPECT_FALSE(win->getWidget<Widget>("bt_back")->isEnabled());  // no declining while it is paid
        hostAnswers(false);
        settle();
        EXPECT_FALSE(isListed(win));
        // Clears whatever the closed offer led to, so the next offer starts with an empty window
        // list.
        dropAllWindows();
    }
}

// Shows the window 30 times after seeding, then repeats the whole series from the same seed and
// compares the two.
TEST_F(OfferTest, TheOffersAreDrawnAtRandomAndReproducibly) {
    ASSERT_NE(enterWorldMap(), nullptr);
    std::set<int> seen;
    std::vector<int> first;
    for (int run = 0; run < 2; ++run) {
        seedRandom(11);
        std::vector<int> draws;
        for (int i = 0; i < 30; ++i) {
            auto* win =
                dynamic_cast<WuShuangPopWin*>(PublicPopWin::showWuShuangWin(WuShuangPopWin::kAfterAward));
            ASSERT_NE(win, nullptr);
            draws.push_back(win->getOffer());
            seen.insert(win->getOffer());
            // Taken away without the closing steps, so nothing but the next window follows between
            // two draws.
            dropAllWindows();
        }
        if (run == 0) first = draws;
        // In run 0 this compares the list with its own copy; the real check is run 1, whose 30
        // draws must match in value and order.
        EXPECT_EQ(draws, first);
    }
    // Demands that each offer turned up at least once and that no number outside 1 to 3 did.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

// --- The box window ------------------------------------------------------------------------------------

class BoxTest : public OfferTest, public ::testing::WithParamInterface<bool> {};

// Confirm shows a reward layer that waits for a touch, while back goes on directly. Both paths
// then meet at the same offer with the same gold.
TEST_P(BoxTest, EitherButtonGivesFiftyGoldOnceAndTheOfferHandsTheBoardBackOnce) {
    const bool takeIt = GetParam();
    BoardView* view = playLevel(1);
    ASSERT_NE(view, nullptr);
    // Read after the level has started, so that only gold from the box counts in the comparisons
    // below.
    const int gold = profile()->getGold();
    view->showBoxWin();
    settle();
    auto* box = openWin<BoxPopWin>();
    ASSERT_NE(box, nullptr);
    if (takeIt) {
        press(box, "bt_confirm");
        // The gold is credited with the press itself, before the reward layer is touched away.
        EXPECT_EQ(profile()->getGold(), gold + BoxPopWin::kGold);
        EXPECT_FALSE(box->getAnimRoot()->isVisible());
        EXPECT_EQ(plays("sound/getgoldandexp"), 1);
        ASSERT_NE(box->getChildByName(BoxPopWin::kRewardLayer), nullptr);
        EXPECT_TRUE(isListed(box));
        tap(Vec2(320.f, 300.f));  // the next touch anywhere leads on
    } else {
        press(box, "bt_back");
    }
    settle();
    EXPECT_FALSE(isListed(box));
    // Checked again after the box has closed: a second credit on closing would show as twice
    // kGold.
    EXPECT_EQ(profile()->getGold(), gold + BoxPopWin::kGold);
    auto* offer = openWin<WuShuangPopWin>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getType(), WuShuangPopWin::kAfterBox);
    press(offer, "bt_back");
    advanceSeconds(1.0);
    // By now the offer is declined and gone. One more touch and another second give a repeated
    // hand-back the chance to appear; the count below must still be 1.
    tap(Vec2(320.f, 300.f));
    advanceSeconds(1.0);
    EXPECT_EQ(eventCount("CheckGameOver"), 1);
    EXPECT_EQ(profile()->getGold(), gold + BoxPopWin::kGold);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    EXPECT_EQ(openWin<VictoryPopWin>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, BoxTest, ::testing::Bool());

// Three goods land, but the board must be handed back once and not once per good.
TEST_F(OfferTest, APaidOfferAfterTheBoxHandsTheBoardBackOnceForAllItsGoods) {
    ASSERT_NE(playLevel(1), nullptr);
    // Windows the search rejects are dropped without events, so they cannot raise the
    // CheckGameOver count.
    WuShuangPopWin* win = offerWindow(WuShuangPopWin::kAfterBox, 3);  // three goods fly
    ASSERT_NE(win, nullptr);
    press(win, "bt_confirm");
    hostAnswers(true);
    EXPECT_FALSE(win->getAnimRoot()->isVisible());
    // Samples the effect at 0.5, 1.5 and 2.5 seconds after the answer: the count has to read 0,
    // then 1, then still 1.
    advanceSeconds(0.5);
    EXPECT_EQ(eventCount("CheckGameOver"), 0);
    advanceSeconds(1.0);
    EXPECT_EQ(eventCount("CheckGameOver"), 1);
    EXPECT_FALSE(isListed(win));
    advanceSeconds(1.0);
    EXPECT_EQ(eventCount("CheckGameOver"), 1);
    EXPECT_EQ(profile()->getPropsCnt(4), 3);  // gift pack 2, credited by the purchase
}

// --- Gold pack and one-cent pack
// ----------------------------------------------------------------------------

TEST_F(OfferTest, AFailedGoldPackPurchaseKeepsItsWindowOpenAndAPaidOneClosesIt) {
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    const int gold = profile()->getGold();
    press(map->getWidgetByName("MV_buyGoldBtn"));
    settle();
    auto* win = openWin<BuyGoldPopWin>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getFrom(), BuyGoldShowFrom::WorldMap);
    press(win, "bt_confirm");
    EXPECT_EQ(lastOrder(), (std::vector<int>{1, 4, 1, 0}));
    // Unlike the packs, this window survives a failure, with its panel visible and the gold
    // unchanged, so the same window can be used for another try.
    hostAnswers(false);
    advanceSeconds(2.0);
    EXPECT_TRUE(isListed(win));
    EXPECT_TRUE(win->getAnimRoot()->isVisible());
    EXPECT_EQ(profile()->getGold(), gold);

    press(win, "bt_confirm");
    hostAnswers(true);
    EXPECT_EQ(profile()->getGold(), gold + 40000);
    // The map's gold label must follow the profile at once, before the window has gone.
    EXPECT_EQ(map->getValue("MapView_num_2_2"), std::to_string(gold + 40000));
    advanceSeconds(2.0);
    EXPECT_FALSE(isListed(win));
    // One order for the failed try and one for the paid one; the failure must not trigger an order
    // by itself.
    EXPECT_EQ(orders().size(), 2u);
}

class OneCentTest : public OfferTest, public ::testing::WithParamInterface<bool> {};

// The window closes on either answer; the mark, the map's button and the gold are what tell a paid
// pack from a failed one.
TEST_P(OneCentTest, APaidOneCentPackIsMarkedAndItsButtonGoesAFailedOneKeepsIt) {
    const bool paid = GetParam();
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    const int gold = profile()->getGold();
    press(map->getWidgetByName("fudai"));
    settle();
    auto* win = openWin<BuyYiFenQianPopWin>();
    ASSERT_NE(win, nullptr);
    press(win, "bt_confirm");
    EXPECT_EQ(lastOrder(), (std::vector<int>{7, 1000, 1, 0}));
    hostAnswers(paid);
    advanceSeconds(2.0);
    EXPECT_FALSE(isListed(win));
    EXPECT_EQ(profile()->getBuyYiFenQian(), paid);
    EXPECT_EQ(map->getWidgetByName("fudai")->isVisible(), !paid);
    EXPECT_EQ(profile()->getGold(), gold + (paid ? 1000 : 0));
    if (paid) {
        // A mark kept only in memory would pass the earlier check, so it is read once more from
        // the reloaded profile.
        sandbox.reload();
        EXPECT_TRUE(UserData::getInstance()->getBuyYiFenQian()) << "the mark is saved";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, OneCentTest, ::testing::Bool());

// --- Answers after the window closed ----------------------------------------------------------------------

TEST_F(OfferTest, AnAnswerAfterTheWindowClosedChangesNothingInItButStillCreditsTheGoods) {
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    const int gold = profile()->getGold();
    press(map->getWidgetByName("MV_buyGoldBtn"));
    settle();
    // Keeps the window alive after it leaves the screen, as its panel and mask are read further
    // down.
    RefPtr<BuyGoldPopWin> win(openWin<BuyGoldPopWin>());
    ASSERT_NE(win.get(), nullptr);
    press(win, "bt_confirm");
    // Closes the window while the order is still pending; the host has not been allowed to answer
    // yet.
    press(win, "bt_back");
    settle();
    ASSERT_FALSE(isListed(win));
    // Taken after the window has closed, so its own open and close events lie before this index
    // and the loop below sees only what the late answer caused.
    const std::size_t events = sandbox.events().size();

    hostAnswers(true);
    EXPECT_EQ(profile()->getGold(), gold + 40000);
    EXPECT_EQ(eventCount("OrderSuccess"), 1);
    EXPECT_TRUE(win->getAnimRoot()->isVisible());  // no goods effect ran
    // No child with an "amount" means that no goods were set flying on the closed window.
    for (Node* child : win->getMask()->getChildren()) EXPECT_EQ(child->getChildByName("amount"), nullptr);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    advanceSeconds(2.0);
    int windowEvents = 0;
    for (std::size_t i = events; i < sandbox.events().size(); ++i) {
        const std::string& name = sandbox.events()[i].first;
        windowEvents += name == "OpenWinEvent" || name == "CloseWinEvent";
    }
    EXPECT_EQ(windowEvents, 0);
}

// The player closes the one-cent window before the host answers. The late answer must credit the
// pack once and take its button away, open nothing, and leave nothing to buy a second time.
enum class BeforeTheAnswer { NothingMore, ReopenAndBuyAgain };

// The parameter says what the player does between closing the window and the host's answer.
class LateOneCentAnswerTest : public OfferTest, public ::testing::WithParamInterface<BeforeTheAnswer> {};

TEST_P(LateOneCentAnswerTest, ThePackIsCreditedOnceAndItsButtonGoes) {
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    const int gold = profile()->getGold();
    press(map->getWidgetByName("fudai"));
    settle();
    RefPtr<BuyYiFenQianPopWin> first(openWin<BuyYiFenQianPopWin>());
    ASSERT_NE(first.get(), nullptr);
    press(first, "bt_confirm");
    press(first, "bt_back");
    settle();
    ASSERT_FALSE(isListed(first));
    ASSERT_TRUE(map->getWidgetByName("fudai")->isVisible()) << "nothing is paid yet";

    // The second try is made while the first order is still unanswered, which the game must
    // refuse.
    if (GetParam() == BeforeTheAnswer::ReopenAndBuyAgain) {
        press(map->getWidgetByName("fudai"));
        settle();
        RefPtr<BuyYiFenQianPopWin> second(openWin<BuyYiFenQianPopWin>());
        ASSERT_NE(second.get(), nullptr);
        press(second, "bt_confirm");
        // The refusal comes through the channel without any answer of the host, so draining alone
        // delivers it.
        sandbox.drainChannel();
        settle();
        EXPECT_FALSE(isListed(second)) << "the refused order closes the window as a failure does";
    }
    EXPECT_EQ(orders().size(), 1u) << "the host is asked to charge once";
    const std::size_t events = sandbox.events().size();

    hostAnswers(true);
    // Carries the same numbers as the order already answered. The gold must therefore rise by 1000
    // in total, not 2000.
    IAPJni::orderSuccessGZ(7, 1000, 1, 0);  // the same purchase reported once more
    sandbox.drainChannel();
    EXPECT_EQ(profile()->getGold(), gold + 1000);
    EXPECT_TRUE(profile()->getBuyYiFenQian());
    EXPECT_FALSE(map->getWidgetByName("fudai")->isVisible());
    EXPECT_EQ(map->getValue("MapView_num_2_2"), std::to_string(gold + 1000));

    EXPECT_TRUE(first->getAnimRoot()->isVisible()) << "no goods effect on the closed window";
    for (Node* child : first->getMask()->getChildren()) EXPECT_EQ(child->getChildByName("amount"), nullptr);
    advanceSeconds(2.0);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    // Only openings are looked for, starting at the events recorded after the answer was let in.
    for (std::size_t i = events; i < sandbox.events().size(); ++i)
        EXPECT_NE(sandbox.events()[i].first, "OpenWinEvent");

    sandbox.reload();
    EXPECT_TRUE(UserData::getInstance()->getBuyYiFenQian()) << "the mark is saved";
}

INSTANTIATE_TEST_SUITE_P(Cases, LateOneCentAnswerTest,
                         ::testing::Values(BeforeTheAnswer::NothingMore, BeforeTheAnswer::ReopenAndBuyAgain),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique within the suite.
                             return std::string(info.param == BeforeTheAnswer::NothingMore
                                                    ? "nothingMore"
                                                    : "reopenAndBuyAgain");
                         });

}  // namespace
