// What the player can touch on the map: level nodes, the top bar and side buttons, and the back
// key; and what the top bar shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/global.h"
#include "data/sys.h"
#include "engine/button.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"
#include "world/check_point.h"
#include "world/main_view.h"
#include "world/world_fixture.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::pressBackKey;
using testsupport::tap;
using testsupport::touchBegan;
using testsupport::touchEnded;
using testsupport::touchMoved;

namespace {

class MapInputTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (WinKind kind :
             {WinKind::BuyAp, WinKind::Packages, WinKind::Strengthen, WinKind::Store, WinKind::Setting,
              WinKind::BuyExp, WinKind::BuyGold, WinKind::PackageList, WinKind::YiFenQian})
            standIn(kind);
    }
    // Energy is taken one point at a time until none is left, whatever amount the profile began
    // with.
    void spendAllEnergy() {
        while (profile()->getAP() > 0) profile()->subAP(1);
    }
    int hostCalls(const std::string& method) { return static_cast<int>(host.host().argsOf(method).size()); }
};

// --- Level nodes ----------------------------------------------------------------------------

TEST_F(MapInputTest, AReachableNodeMakesItsLevelCurrentAndOpensTheStartWindow) {
    // Three passed levels make level 4 the next one. The snapshot already holds these stars, so no
    // replay starts and the nodes take touches at once.
    givePassed({3, 2, 3});
    enterMap(3, 1);
    tapNode(2);
    EXPECT_EQ(Global::currMapId, 2);
    EXPECT_EQ(Global::currMapStar, 2);
    EXPECT_EQ(Global::nextMapId, 4);
    EXPECT_TRUE(isOpen("StartGamePopWin"));
    EXPECT_EQ(playedCount("clickbtn"), 1);
}

TEST_F(MapInputTest, ANodeAboveTheNextLevelDoesNothing) {
    givePassed({3});
    enterMap(1, 1);
    tapNode(5);
    EXPECT_EQ(Global::currMapId, 1);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    EXPECT_TRUE(requests().empty());
}

TEST_F(MapInputTest, AnyReachableNodeWithoutEnergyOpensTheBuyEnergyWindow) {
    givePassed({3, 3});
    spendAllEnergy();
    enterMap(2, 1);
    // Level 1 is already passed and level 3 is the next one after two passes; both kinds of
    // reachable node must behave alike.
    for (int level : {1, 3}) {
        tapNode(level);
        EXPECT_FALSE(isOpen("StartGamePopWin")) << level;
        closeWindows();
    }
    EXPECT_EQ(countRequests(WinKind::BuyAp), 2);
    EXPECT_EQ(Global::currMapId, 2);
}

TEST_F(MapInputTest, ANodeGrowsWhilePressedAndShrinksWhenTheFingerLeaves) {
    givePassed({3});
    enterMap(1, 1);
    Button* button = node(2)->getButton();
    // The point is taken once, before the press, so the three touch events share one reference
    // while the button changes scale.
    const Vec2 at = worldOf(button);
    touchBegan(at);
    EXPECT_FLOAT_EQ(button->getScale(), CheckPoint::kPressedScale);
    // The finger is still down but 200 units away, so the shrink comes from leaving the button and
    // not from the release.
    touchMoved(at + Vec2(0.f, 200.f));
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    touchEnded(at + Vec2(0.f, 200.f));
    EXPECT_FALSE(isOpen("StartGamePopWin"));
}

// --- Buttons ----------------------------------------------------------------------------------

struct ButtonCase {
    const char* node;
    WinKind kind;
    // Expected first argument of the window factory; the second is not checked here.
    int first;
};

class MapButtonTest : public MapInputTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MapButtonTest, EachButtonOpensItsWindowOnRelease) {
    const ButtonCase& c = GetParam();
    MainView* map = enterMap(1);
    closeWindows();  // the first story
    Node* button = map->getWidgetByName(c.node);
    ASSERT_NE(button, nullptr) << c.node;
    touchBegan(worldOf(button));
    EXPECT_TRUE(requests().empty());
    touchEnded(worldOf(button));
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(requests().size(), 1u) << c.node;
    EXPECT_EQ(requests().front().kind, c.kind);
    EXPECT_EQ(requests().front().first, c.first);
}

// The number is what the button passes on: MV_buyGoldBtn must request BuyGold with 1, while
// MV_buyAPBtn requests BuyAp with 0.
INSTANTIATE_TEST_SUITE_P(Windows, MapButtonTest,
                         ::testing::Values(ButtonCase{"MapView_btn_14", WinKind::Store, 0},
                                           ButtonCase{"MapView_btn_18", WinKind::Strengthen, 1},
                                           ButtonCase{"MapView_btn_16", WinKind::Setting, 0},
                                           ButtonCase{"MV_buyAPBtn", WinKind::BuyAp, 0},
                                           ButtonCase{"MV_buyExpBtn", WinKind::BuyExp, 0},
                                           ButtonCase{"MV_buyGoldBtn", WinKind::BuyGold, 1},
                                           ButtonCase{"MapView_btn_12", WinKind::PackageList, 0},
                                           ButtonCase{"fudai", WinKind::YiFenQian, 0}));

TEST_F(MapInputTest, TheRedeemAndMoreGamesButtonsAskTheHost) {
    MainView* map = enterMap(1);
    closeWindows();
    tap(worldOf(map->getWidgetByName("MapView_btn_12_0")));
    tap(worldOf(map->getWidgetByName("moreGameBtn")));
    EXPECT_EQ(hostCalls("duihuanPackage"), 1);
    EXPECT_EQ(hostCalls("moreGame"), 1);
}

TEST_F(MapInputTest, TheHostsSwitchesHideTheRedeemButtonAndABoughtPackHidesItsButton) {
    Global::setDuihuanPackage = 2;
    profile()->setBuyYiFenQian(true);
    MainView* map = enterMap(1);
    EXPECT_FALSE(map->getWidgetByName("MapView_btn_12_0")->isVisible());
    EXPECT_FLOAT_EQ(map->getWidgetByName("MapView_btn_12_0")->getScale(), 0.85f);
    EXPECT_FALSE(map->getWidgetByName("fudai")->isVisible());
}

// --- Top bar ----------------------------------------------------------------------------------

TEST_F(MapInputTest, TheTopBarFollowsTheProfile) {
    MainView* map = enterMap(1);
    EXPECT_EQ(map->getValue("MapView_num_2_1"), std::to_string(profile()->getAP()));
    EXPECT_EQ(map->getValue("MapView_num_2_2"), std::to_string(profile()->getGold()));
    EXPECT_EQ(map->getValue("MapView_num_2_3"), std::to_string(profile()->getExp()));
    // No frames run between the change and the checks, so the new values must be visible as soon
    // as the profile changes.
    profile()->addGold(250);
    profile()->addExp(40);
    EXPECT_EQ(map->getValue("MapView_num_2_2"), std::to_string(profile()->getGold()));
    EXPECT_EQ(map->getValue("MapView_num_2_3"), std::to_string(profile()->getExp()));
}

TEST_F(MapInputTest, WithoutEnergyTheTopBarCountsDownToTheNextPoint) {
    spendAllEnergy();
    MainView* map = enterMap(1);
    const int left = profile()->getNextAddApTime();
    // More than 60 whole seconds must remain, or taking 61 away below would give a negative time.
    ASSERT_GT(left, 60);
    EXPECT_EQ(map->getValue("MapView_num_2_1"), MainView::formatApTime(left));
    // The clock behind the countdown and the frame time are separate: the clock jumps 61 s, and
    // then a second of frames lets the label catch up. The expected value falls by 61, not 62.
    sandbox.clock.advance(61.0);
    advanceSeconds(1.0);
    EXPECT_EQ(map->getValue("MapView_num_2_1"), MainView::formatApTime(left - 61));
    // 899 s is 14 min 59 s and 65 s is 1 min 5 s: seconds are padded to two digits, minutes are
    // not.
    EXPECT_EQ(MainView::formatApTime(899), "14:59");
    EXPECT_EQ(MainView::formatApTime(65), "1:05");
}

TEST_F(MapInputTest, TheStrengtheningHintMovesOnlyWhenAnUpgradeIsAffordable) {
    MainView* map = enterMap(1);
    Node* badge = map->getWidgetByName("MapView_img_18");
    Node* glow = map->getWidgetByName("MapView_img_19");
    const SysPiece* piece = Sys::getInstance()->getPieceById(1);
    // Precondition: the starting profile lacks gold or experience for piece 1, which is why no
    // action may run yet.
    ASSERT_TRUE(profile()->getGold() < piece->goldCost || profile()->getExp() < piece->expCost);
    EXPECT_EQ(badge->getNumberOfRunningActions(), 0u);
    // Adding the full cost of both makes the piece affordable whatever the profile held before.
    profile()->addExp(piece->expCost);
    profile()->addGold(piece->goldCost);
    // Exactly one action: two profile changes must not stack a second one on the badge.
    EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(glow->getNumberOfRunningActions(), 1u);
    advanceSeconds(0.2);
    EXPECT_GT(badge->getScale(), 1.f);
}

// --- The back key on the map ----------------------------------------------------------------------

TEST_F(MapInputTest, BackOffersTheGiftPackFirstAndItsBackActionAsksForTheExitDialog) {
    enterMap(1);
    closeWindows();  // the first story keeps the back key to itself
    pressBackKey();
    ASSERT_EQ(countRequests(WinKind::Packages), 1);
    EXPECT_EQ(requests().back().first, 2);
    EXPECT_EQ(requests().back().second, 2);
    EXPECT_EQ(Global::quitPackageId, 1);
    EXPECT_TRUE(logs.contains("MainView::onKeyReleased-->keyCode=6"));

    pressBackKey();  // the same second: ignored
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 1u);
    EXPECT_EQ(hostCalls("showQuitDialog"), 0);

    sandbox.clock.advance(1.0);
    pressBackKey();
    advanceSeconds(0.5);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    EXPECT_EQ(hostCalls("showQuitDialog"), 1);
    EXPECT_EQ(Global::quitPackageId, 0);
    EXPECT_EQ(countRequests(WinKind::Packages), 1);
}

TEST_F(MapInputTest, BackWithoutAnExitOfferAsksForTheDialogAtOnceAndSaves) {
    Global::setQuitPackage = 1;
    enterMap(1);
    closeWindows();
    // Gold changes after entry, so a file saved earlier would not match the profile at the end.
    profile()->addGold(7);
    pressBackKey();
    EXPECT_EQ(hostCalls("showQuitDialog"), 1);
    EXPECT_EQ(countRequests(WinKind::Packages), 0);
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), profile()->getGold());
}

TEST_F(MapInputTest, BackDoesNothingWhileTheStoryOrTheStrengtheningGuideIsOpen) {
    enterMap(1);
    // The first entry opens the chapter story by itself; without it the next press would test
    // nothing.
    ASSERT_TRUE(isOpen("storyView"));
    pressBackKey();
    EXPECT_TRUE(isOpen("storyView"));

    closeWindows();
    profile()->isFirstPopStrengthen = true;
    PublicPopWin::showRegistered(WinKind::Strengthen, 1);
    ASSERT_TRUE(isOpen("PopStrengthen"));
    // Without this second the press could be ignored for coming too soon after the first, and the
    // guide would not be what stopped it.
    sandbox.clock.advance(1.0);
    pressBackKey();
    advanceSeconds(0.5);
    EXPECT_TRUE(isOpen("PopStrengthen"));
    EXPECT_EQ(hostCalls("showQuitDialog"), 0);
    EXPECT_EQ(countRequests(WinKind::Packages), 0);
}

}  // namespace
