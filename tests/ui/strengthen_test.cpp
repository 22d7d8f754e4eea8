// The strengthening window on the world map: upgrades that spend exactly the costs of the
// level, the three errors and their follow-up windows, swipes and tabs, stars and red dots.

#include <gtest/gtest.h>

#include "data/sys.h"
#include "engine/action_timeline.h"
#include "engine/image_view.h"
#include "ui/buy_gold_pop_win.h"
#include "ui/economy_fixture.h"
#include "ui/help_pop_win.h"
#include "ui/pop_buy_exp.h"
#include "ui/pop_strengthen_win.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::drag;

namespace {

// Drives the strengthening window through the real world map. A test sets up ranks, experience and
// gold, opens the window with the map's button, presses or swipes, then compares the labels, stars
// and dots with the profile and the recorded events. The setup comes before the opening so that
// the first display already reflects it. Messages and follow-up windows depend on time, so the
// tests move the clock on and check on both sides of a delay.
class StrengthenTest : public economytest::EconomyTest {
protected:
    // The window as the map's strengthen button opens it (piece 1).
    PopStrengthenWin* openFromTheMap() {
        MainView* map = enterWorldMap();
        // EXPECT_NE records a failure but carries on, so the plain check below does the returning;
        // callers then ASSERT on the null window.
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        press(map->getWidgetByName("MapView_btn_18"));
        settle();
        return openWin<PopStrengthenWin>();
    }
    // Raises through the profile but reads the rank back from Sys, so the loop ends only if the
    // two stay in step. A piece already at the rank is left alone; a rank the piece cannot reach
    // would loop forever.
    void raisePiece(int id, int rank) {
        while (Sys::getInstance()->getPieceById(id)->rank < rank) profile()->upPiece(id);
    }
    // Messages are looked up by name among the window's children, not in the list of open windows,
    // which the tests count separately.
    static bool hasPopup(PopStrengthenWin* win, const std::string& name) {
        return win->getChildByName(name) != nullptr;
    }
    // A drag across the card, from x0 to x1 at the card's height.
    static void swipe(float x0, float x1) { drag(Vec2(x0, 650.f), Vec2(x1, 650.f), 6); }
};

// Level 1 costs 50 experience and 200 gold. Starting with exactly that shows that an equal balance
// is enough, and both must end at 0.
TEST_F(StrengthenTest, ALevelOnePieceWithExactlyItsCostsReachesLevelTwo) {
    setExp(50);
    setGold(200);
    PopStrengthenWin* win = openFromTheMap();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getSelected(), 1);
    EXPECT_EQ(win->getValue("PS_expNum"), "50");
    EXPECT_EQ(win->getValue("PS_goldNum"), "200");
    EXPECT_TRUE(shown(win, "pot_1"));

    press(win, "PS_strengthBtn");
    SysPiece* piece = Sys::getInstance()->getPieceById(1);
    EXPECT_EQ(piece->rank, 2);
    // The profile's list starts at index 0, so piece 1 is entry 0; table and profile must agree on
    // the new level.
    EXPECT_EQ(profile()->getPieces()[0], 2);
    EXPECT_EQ(profile()->getExp(), 0);
    EXPECT_EQ(profile()->getGold(), 0);
    EXPECT_EQ(win->getValue("PS_pieceNum"), "2");
    // The wallet is now empty, so 120 and 560 can only be the costs of the next step, not
    // balances.
    EXPECT_EQ(win->getValue("PS_expNum"), "120");
    EXPECT_EQ(win->getValue("PS_goldNum"), "560");
    // The two damage labels compare the present level with the next one, here 2 and 3.
    EXPECT_EQ(win->getValue("PS_hurtNum1"), std::to_string(SysPiece::getHurts(piece->baseAtk, 2)));
    EXPECT_EQ(win->getValue("PS_hurtNum2"), std::to_string(SysPiece::getHurts(piece->baseAtk, 3)));
    EXPECT_EQ(win->getValue("PS_lv1"), "2");
    EXPECT_EQ(eventCount("StrengthenSuccess"), 1);
    EXPECT_TRUE(hasPopup(win, "PopStrengthen_success"));
    // plays() matches the start of the file name; the dot keeps "sound/strengthen_1", the
    // experience shortage sound, out of this count.
    EXPECT_EQ(plays("sound/strengthen."), 1);
    EXPECT_FALSE(shown(win, "pot_1"));

    advanceSeconds(2.0);
    EXPECT_FALSE(hasPopup(win, "PopStrengthen_success"));  // removed at its last frame
    // Level 2 fills star 1; the glow moves on to star 2.
    EXPECT_TRUE(shown(win, "PS_star1_full"));
    EXPECT_FALSE(shown(win, "PS_star1_half"));
    // The glow hangs on the grey star as a child, so both stars are checked: it must have moved,
    // not been doubled.
    EXPECT_NE(win->getWidgetByName("PS_star2_gray")->getChildByName("starGlow"), nullptr);
    EXPECT_EQ(win->getWidgetByName("PS_star1_gray")->getChildByName("starGlow"), nullptr);
}

TEST_F(StrengthenTest, LevelNineToTenCostsTheLastStepThenOnlyErrorTwo) {
    raisePiece(1, 9);
    setExp(3900);
    setGold(39900);
    PopStrengthenWin* win = openFromTheMap();
    ASSERT_NE(win, nullptr);
    press(win, "PS_strengthBtn");
    EXPECT_EQ(Sys::getInstance()->getPieceById(1)->rank, 10);
    EXPECT_EQ(profile()->getExp(), 0);
    EXPECT_EQ(profile()->getGold(), 0);
    advanceSeconds(2.0);
    // Two levels fill one star, so level 10 fills 10 / 2 = 5 stars.
    for (int star = 1; star <= 5; ++star)
        EXPECT_TRUE(shown(win, "PS_star" + std::to_string(star) + "_full")) << star;

    // Plenty of both goods rules out a shortage, so the refusal must come from the top level, and
    // the unchanged balances show that it charges nothing.
    setExp(100000);
    setGold(100000);
    press(win, "PS_strengthBtn");
    EXPECT_TRUE(hasPopup(win, "PopStrengthen_error_2"));
    EXPECT_EQ(Sys::getInstance()->getPieceById(1)->rank, 10);
    EXPECT_EQ(profile()->getExp(), 100000);
    EXPECT_EQ(profile()->getGold(), 100000);
    EXPECT_EQ(eventCount("StrengthenSuccess"), 1);
    EXPECT_FALSE(shown(win, "pot_1"));  // nothing left to raise
    // Longer than the second after which a shortage opens its buy window, so one that was coming
    // would be listed by now.
    advanceSeconds(1.5);
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 1u);  // no buy window follows
}

// One case: the starting balances, the message expected and which window follows it.
struct Shortage {
    int exp, gold;
    const char* error;
    bool expWindow;  // else the gold-pack window
};

class StrengthenShortTest : public StrengthenTest, public ::testing::WithParamInterface<Shortage> {};

TEST_P(StrengthenShortTest, AShortageSaysSoAndASecondLaterOffersTheMissingGoods) {
    const Shortage s = GetParam();
    setExp(s.exp);
    setGold(s.gold);
    PopStrengthenWin* win = openFromTheMap();
    ASSERT_NE(win, nullptr);
    press(win, "PS_strengthBtn");
    EXPECT_TRUE(hasPopup(win, s.error));
    EXPECT_EQ(profile()->getExp(), s.exp);
    EXPECT_EQ(profile()->getGold(), s.gold);
    EXPECT_EQ(Sys::getInstance()->getPieceById(1)->rank, 1);
    EXPECT_EQ(plays("sound/strengthen_1"), s.expWindow ? 1 : 0);
    // 0.8 and then 0.3 more make 1.1 seconds, so the two checks stand on either side of the
    // one-second delay.
    advanceSeconds(0.8);
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 1u);
    advanceSeconds(0.3);
    // Both windows are compared, so the wrong one opening fails the test as well as the right one
    // missing.
    EXPECT_EQ(openWin<PopBuyExp>() != nullptr, s.expWindow);
    EXPECT_EQ(openWin<BuyGoldPopWin>() != nullptr, !s.expWindow);
    EXPECT_TRUE(isListed(win));
    EXPECT_EQ(eventCount("StrengthenSuccess"), 0);
}

// With costs of 50 and 200, the rows are short of both, of one experience point, and of one gold.
INSTANTIATE_TEST_SUITE_P(Costs, StrengthenShortTest,
                         ::testing::Values(Shortage{49, 0, "PopStrengthen_error_1",
                                                    true},  // experience is asked first
                                           Shortage{49, 200, "PopStrengthen_error_1", true},
                                           Shortage{50, 199, "PopStrengthen_error_3", false}));

TEST_F(StrengthenTest, SwipesAcrossTheCardWrapRoundThePieces) {
    PopStrengthenWin* win = openFromTheMap();
    ASSERT_NE(win, nullptr);
    press(win, "PS_piece_5");
    EXPECT_EQ(win->getSelected(), 5);
    settle();
    // A drag to the right goes on to the next piece, 5 to 1; a drag to the left goes back, 1 to 5.
    swipe(120.f, 300.f);
    EXPECT_EQ(win->getSelected(), 1);
    settle();
    swipe(300.f, 120.f);
    EXPECT_EQ(win->getSelected(), 5);
    settle();
    // This covers 90 points and is ignored, while the swipes of 180 and 200 points count, so the
    // limit lies between 90 and 180.
    swipe(300.f, 210.f);  // too short to count
    EXPECT_EQ(win->getSelected(), 5);
    swipe(300.f, 100.f);
    EXPECT_EQ(win->getSelected(), 4);
    advanceSeconds(0.5);
    auto* card = win->getWidget<ImageView>("PopTarget_pieceImg");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getRenderFile(), "popWin/strengthen/PopStrengthen_piece_4.png");
    EXPECT_FLOAT_EQ(card->getOrbitFactorX(), 1.f);  // turned back to face the player
}

TEST_F(StrengthenTest, TabsShowEachPieceWithItsOwnLevelAndCosts) {
    raisePiece(3, 4);
    PopStrengthenWin* win = openFromTheMap();
    ASSERT_NE(win, nullptr);
    // The tabs carry their own levels, so piece 3 shows 4 while piece 1 is still selected.
    EXPECT_EQ(win->getValue("PS_lv3"), "4");
    press(win, "PS_piece_3");
    EXPECT_EQ(win->getSelected(), 3);
    EXPECT_EQ(win->getValue("PS_pieceNum"), "4");
    EXPECT_EQ(win->getValue("PS_expNum"), "400");
    EXPECT_EQ(win->getValue("PS_goldNum"), "2400");
    EXPECT_TRUE(shown(win, "PopStrengthen_img_2_3"));
    EXPECT_FALSE(shown(win, "PopStrengthen_img_2_1"));
    advanceSeconds(1.0);
    // Level 4: stars 1 and 2 full, the glow on star 3.
    EXPECT_TRUE(shown(win, "PS_star2_full"));
    // 4 / 2 leaves no odd level over, so star 3 has not even a half.
    EXPECT_FALSE(shown(win, "PS_star3_full") || shown(win, "PS_star3_half"));
    EXPECT_NE(win->getWidgetByName("PS_star3_gray")->getChildByName("starGlow"), nullptr);
}

TEST_F(StrengthenTest, RedDotsMarkThePiecesThePlayerCanRaiseNow) {
    raisePiece(2, 2);   // costs 120 and 560
    raisePiece(4, 10);  // at its best
    setExp(120);
    setGold(200);
    PopStrengthenWin* win = openFromTheMap();
    ASSERT_NE(win, nullptr);
    // Pieces 1, 3 and 5 need 50 and 200. Piece 2 has its 120 experience but only 200 of 560 gold,
    // and piece 4 has no further level.
    const bool expected[] = {true, false, true, false, true};
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(shown(win, "pot_" + std::to_string(id)), expected[id - 1]) << id;
    // 70 experience and 0 gold remain: enough experience for pieces 3 and 5, but no gold, so their
    // dots must go too.
    press(win, "PS_strengthBtn");  // piece 1 takes the gold
    for (int id = 1; id <= 5; ++id) EXPECT_FALSE(shown(win, "pot_" + std::to_string(id))) << id;
}

TEST_F(StrengthenTest, HelpOpensAtPageThreeAndTheGuideRunsOnlyWhenDue) {
    int guided = 0;
    PopStrengthenWin::setGuide([&](PopStrengthenWin*) { ++guided; });
    PopStrengthenWin* win = openFromTheMap();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(guided, 0);
    press(win, "helpBtn");
    settle();
    auto* help = openWin<HelpPopWin>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getPage(), 3);
    dropAllWindows();

    // The flag has to be set before the window opens; the guide then runs between 0.05 and 0.15
    // seconds later.
    profile()->isFirstPopStrengthen = true;
    PopStrengthenWin* guidedWin =
        dynamic_cast<PopStrengthenWin*>(PublicPopWin::showStrengthenWin(1, nullptr));
    ASSERT_NE(guidedWin, nullptr);
    advanceSeconds(0.05);
    EXPECT_EQ(guided, 0);
    advanceSeconds(0.1);
    EXPECT_EQ(guided, 1);
    // The hook is static and refers to the local counter, so it must be cleared before the counter
    // goes out of scope.
    PopStrengthenWin::setGuide({});
}

}  // namespace
