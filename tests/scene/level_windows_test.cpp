// The level start and result windows on their own (no battle running): what they show, what
// they credit and where their buttons lead.

#include <gtest/gtest.h>

#include "foundation/channel.h"
#include "base/game_custom_event.h"
#include "foundation/pay.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "player/user_data.h"
#include "scene/battle_fixture.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/victory_pop_win.h"
#include "support/temp_dir.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::tap;

namespace {

// A window the tests stand in for the windows other modules build (buy energy, strengthening).
class StandInWin : public BaseUI {
public:
    static StandInWin* create() { return createAutoreleased<StandInWin>(); }
};

class LevelWindowTest : public testsupport::BattleTest {
protected:
    // The base set-up comes first because the sandbox is used right after it. The four window
    // kinds are then given builders that note the request in standIns before returning a bare
    // window, so a test can check the kind and both arguments.
    void SetUp() override {
        BattleTest::SetUp();
        sandbox.recordEvents({"OpenWinEvent", "CloseWinEvent"});
        for (WinKind kind : {WinKind::BuyAp, WinKind::Strengthen, WinKind::Packages, WinKind::WuShuang}) {
            PublicPopWin::registerWindow(kind, [this, kind](int first, int second) -> BaseUI* {
                standIns.push_back({kind, first, second});
                return StandInWin::create();
            });
        }
    }

    // Presses a widget of an open window with a real tap at its centre.
    void press(BaseUI* win, const std::string& name) {
        Node* node = win->getWidgetByName(name);
        // A missing widget ends only this helper, not the calling test, which goes on without the
        // tap.
        ASSERT_NE(node, nullptr) << name;
        tap(worldCentre(node));
    }

    int statsOfKind(int kind) {
        int n = 0;
        // Counts the host's Stat calls by their first argument; the empty check must come before
        // args[0] is read. In these tests 3 goes with a battle start, 4 with the failure window
        // and 5 with the victory window.
        for (const auto& args : hostScope.host().argsOf("Stat"))
            n += !args.empty() && args[0] == kind ? 1 : 0;
        return n;
    }

    bool standInOpened(WinKind kind) const {
        for (const auto& s : standIns)
            if (s.kind == kind) return true;
        return false;
    }

    struct StandIn {
        WinKind kind;
        int first, second;
    };
    std::vector<StandIn> standIns;
};

// --- Start window ----------------------------------------------------------------------------------

TEST_F(LevelWindowTest, StartWindowShowsTheLevelAndStartsTheBattleAfterATenthOfASecond) {
    Global::setCurrMapId(1);
    auto* win = dynamic_cast<StartGamePopWin*>(PublicPopWin::showStartGameWin());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getValue("chapterAndCheck"), "1-1");
    EXPECT_EQ(win->getWidget<Text>("check_title")->getString(), "First Muster");
    EXPECT_TRUE(win->getWidgetByName("target_1")->isVisible());
    EXPECT_FALSE(win->getWidgetByName("target_2")->isVisible());
    EXPECT_EQ(win->getWidget<Text>("target_1")->getString(), "Defeat the enemies");
    EXPECT_EQ(PublicPopWin::showStartGameWin(), nullptr);  // one start window at a time

    press(win, "btStart");
    // After 0.2 seconds the start has been accepted and reported and the wait overlay is up, but
    // the battle scene is only checked for after another 0.15 seconds.
    advanceSeconds(0.2);  // the closing shrink, then the start check
    EXPECT_EQ(statsOfKind(3), 1);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    EXPECT_NE(Director::getInstance()->getRunningScene()->getChildByName("waitOverlay"), nullptr);
    advanceSeconds(0.15);
    ASSERT_NE(Global::boardView, nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getTag(), BoardView::kSceneTag);
}

TEST_F(LevelWindowTest, LevelWhosePredecessorHasNoStarClosesSilently) {
    // Level 2 is asked for while level 1 has no star. The press closes the window, yet no start is
    // reported, the scene stays the same and no other window is requested.
    Global::setCurrMapId(2);
    BaseUI* win = PublicPopWin::showStartGameWin();
    ASSERT_NE(win, nullptr);
    press(win, "btStart");
    advanceSeconds(0.5);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    EXPECT_EQ(statsOfKind(3), 0);
    EXPECT_EQ(Global::boardView, nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene());
    EXPECT_TRUE(standIns.empty());
}

TEST_F(LevelWindowTest, NoEnergyOpensTheBuyEnergyPathAndTheStartButtonStaysUsable) {
    UserData* profile = sandbox.profile();
    // Taking away the current amount reaches zero whatever energy the profile began with.
    profile->subAP(profile->getAP());
    ASSERT_EQ(profile->getAP(), 0);
    Global::setCurrMapId(1);
    BaseUI* win = PublicPopWin::showStartGameWin();
    press(win, "btStart");
    advanceSeconds(0.3);
    EXPECT_TRUE(standInOpened(WinKind::BuyAp));
    // The window must still be attached with its button enabled, because the same window is
    // pressed again below once one energy has been added.
    EXPECT_TRUE(win->getWidget<Widget>("btStart")->isEnabled());
    EXPECT_NE(win->getParent(), nullptr);
    profile->addAP(1);
    press(win, "btStart");
    advanceSeconds(0.4);
    EXPECT_NE(Global::boardView, nullptr);
}

TEST_F(LevelWindowTest, HeroLevelsTurnRedBelowTheRecommendation) {
    Global::setCurrMapId(3);  // recommends 2 for piece 1 and 1 for the others
    BaseUI* win = PublicPopWin::showStartGameWin();
    ASSERT_NE(win, nullptr);
    auto* first = win->getWidget<Text>("SG_lv1");
    auto* second = win->getWidget<Text>("SG_lv2");
    EXPECT_EQ(first->getString(), "LV:2");
    EXPECT_EQ(second->getString(), "LV:1");
    // The labels show the recommended levels, 2 and 1. Only the first is red, as only that
    // recommendation is above what the profile's heroes have.
    EXPECT_EQ(first->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(second->getColor(), Color3B(117, 43, 15));
}

TEST_F(LevelWindowTest, UnusableLevelFileIsReportedInTheStartWindowAndNeverStarted) {
    testsupport::TempDir damaged;
    damaged.write("data/map_1-2.dat", std::string(100, '\0'));  // far too short to be a level
    // This folder has to win over the shipped data, so that level 2 is read from the damaged file.
    engine::FileUtils::getInstance().addSearchPath(damaged.path(), true);
    // With a star on level 1 the missing-predecessor rule cannot be what stops level 2, which
    // leaves the file as the only reason.
    sandbox.profile()->setMapStar(1, 1);
    Global::setCurrMapId(2);
    BaseUI* win = PublicPopWin::showStartGameWin();
    ASSERT_NE(win, nullptr);
    EXPECT_NE(win->getWidget<Text>("check_title")->getString().find("cannot be played"), std::string::npos);
    EXPECT_FALSE(win->getWidget<Widget>("btStart")->isEnabled());
    win->btConfirmCallBack();  // even asked directly, nothing starts
    advanceSeconds(0.5);
    EXPECT_EQ(Global::boardView, nullptr);
    // A direct change to the battle scene is turned down as well: the call gives 2 and the running
    // scene stays in place.
    EXPECT_EQ(Global::changeScene(2, 0), 2);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene());
}

// --- Award window ----------------------------------------------------------------------------------

TEST_F(LevelWindowTest, FirstClearCreditsTheBonusThenTheStarAwardThenOpensVictory) {
    UserData* profile = sandbox.profile();
    Global::setCurrMapId(1);
    profile->setMapStar(1, 2);  // a 2-star result; level 1 gives 100 gold and 50 experience in full
    // Taken before any window opens, so the sums below are measured from the state before both
    // credits.
    const int gold = profile->getGold(), exp = profile->getExp();

    auto* first = dynamic_cast<FirstPassPopWin*>(PublicPopWin::showFirstPassWin(1));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->getWidgetByName("t2")->isVisible());
    EXPECT_EQ(first->getValue("goldCnt"), "50");
    press(first, "confirm");
    // The credit is made at the press itself, before the gold sprite has finished its flight.
    EXPECT_EQ(profile->getGold(), gold + 50);
    EXPECT_EQ(profile->getExp(), exp + 50);
    ASSERT_NE(first->getWidgetByName("goldSprite"), nullptr);
    // Lets the flight run its course first, because the touch that moves on is expected only after
    // it.
    advanceSeconds(1.3);
    tap(Vec2(320.f, 300.f));  // the next touch moves on
    auto* second = openWin<FirstPassPopWin>();
    ASSERT_NE(second, nullptr);
    // The star award is a new window and not the first one refilled, so pointers to widgets of the
    // first must not be used from here on.
    ASSERT_NE(second, first);
    EXPECT_EQ(second->getType(), 2);
    // Two stars give 80 of the 100 gold and 40 of the 50 experience, which is four fifths of the
    // full award.
    EXPECT_EQ(second->getValue("goldCnt"), "80");
    EXPECT_EQ(second->getValue("expCnt"), "40");
    EXPECT_EQ(second->getValue("starCnt"), "2");

    press(second, "confirm");
    // The totals add both windows: 50 + 80 = 130 gold and 50 + 40 = 90 experience.
    EXPECT_EQ(profile->getGold(), gold + 130);
    EXPECT_EQ(profile->getExp(), exp + 90);
    auto* victory = openWin<VictoryPopWin>();
    ASSERT_NE(victory, nullptr);
    // The victory window repeats the star award alone, 80 and 40, without the first-clear bonus.
    EXPECT_EQ(victory->getValue("com_num_8_2"), "80");
    EXPECT_EQ(victory->getValue("com_num_8_1"), "40");
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 1u);
}

TEST_F(LevelWindowTest, BackKeyOnTheAwardWindowCreditsOnceAndMovesOn) {
    UserData* profile = sandbox.profile();
    Global::setCurrMapId(1);
    profile->setMapStar(1, 1);
    const int gold = profile->getGold();
    // Opening type 2 directly skips the bonus window, so only the star award can be credited.
    PublicPopWin::showFirstPassWin(2);
    Global::onPressReturn();  // what the world map's key listener calls
    advanceSeconds(0.5);
    // One star gives 60 of the 100 gold; a second credit while the window closes would show up as
    // 120.
    EXPECT_EQ(profile->getGold(), gold + 60);
    EXPECT_NE(openWin<VictoryPopWin>(), nullptr);
    EXPECT_EQ(openWin<FirstPassPopWin>(), nullptr);
}

TEST_F(LevelWindowTest, FirstPassGiftOfTheHostComesBeforeVictory) {
    sandbox.profile()->setMapStar(1, 3);
    Global::setCurrMapId(1);
    Global::setPointPackageParams("113");  // level 1, kind 1, gift 3
    Global::setPointPackageParams("133");  // level 1, kind 3, gift 3
    PublicPopWin::showFirstPassWin(2)->btBackCallBack();
    ASSERT_TRUE(standInOpened(WinKind::Packages));
    EXPECT_EQ(standIns.back().first, 3);
    EXPECT_EQ(standIns.back().second, 3);
    // Victory has to wait for the gift window, so it must not be open at this point.
    EXPECT_EQ(openWin<VictoryPopWin>(), nullptr);
}

// --- Victory window --------------------------------------------------------------------------------

struct NewbieCase {
    int level;
    std::vector<int> starredBefore;  // levels with a star on the snapshot
    int prop;                        // given, 0 for none
};

class NewbieRewardTest : public LevelWindowTest, public ::testing::WithParamInterface<NewbieCase> {};

TEST_P(NewbieRewardTest, VictoryGivesTheNewPlayerPropOfTheLevel) {
    const NewbieCase& c = GetParam();
    UserData* profile = sandbox.profile();
    for (int level : c.starredBefore) profile->setMapStar(level, 1);
    // The snapshot is taken before the level's own star is set. In the other order a first clear
    // of level 3 would already look starred and would give nothing, as in the case {3, {1, 2, 3},
    // 0}.
    profile->setOldMapStar();
    profile->setMapStar(c.level, 2);
    Global::setCurrMapId(c.level);
    // Prop 0 stands for no gift, so no count is asked for it.
    const int before = c.prop ? profile->getPropsCnt(c.prop) : 0;
    BaseUI* win = PublicPopWin::showVictoryWin(nullptr);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getWidgetByName("newbieReward")->isVisible(), c.prop != 0);
    if (c.prop != 0) {
        EXPECT_EQ(profile->getPropsCnt(c.prop), before + 1);
        EXPECT_EQ(win->getValue("newbieReward_cnt"), "1");
    }
}

// Levels 3 and 5 give their prop when the snapshot has no star on them yet. Level 6 still gives
// prop 5 with its own star present and stops once level 7 has one. Level 4 gives nothing even on
// its first clear.
INSTANTIATE_TEST_SUITE_P(Levels, NewbieRewardTest,
                         ::testing::Values(NewbieCase{5, {1, 2, 3, 4}, 3}, NewbieCase{3, {1, 2}, 2},
                                           NewbieCase{6, {1, 2, 3, 4, 5, 6}, 5},  // a replay of 6
                                           NewbieCase{6, {1, 2, 3, 4, 5, 6, 7}, 0},
                                           NewbieCase{3, {1, 2, 3}, 0}, NewbieCase{4, {1, 2, 3}, 0}));

// The stars drawn once the timeline has stopped are the stars of this result, not three.
TEST_F(LevelWindowTest, VictoryShowsExactlyTheStarsOfTheResult) {
    Global::setCurrMapId(1);
    for (int stars = 1; stars <= 3; ++stars) {
        sandbox.profile()->setMapStar(1, stars);
        BaseUI* win = PublicPopWin::showVictoryWin(nullptr);
        ASSERT_NE(win, nullptr);
        advanceSeconds(3.0);  // the longest play is 75 frames
        for (int n = 1; n <= 3; ++n) {
            Node* star = win->getWidgetByName("PV_star" + std::to_string(n));
            ASSERT_NE(star, nullptr);
            EXPECT_FLOAT_EQ(star->getScale(), n <= stars ? 1.f : 0.f) << stars << " stars, star " << n;
        }
        win->closePopWin();
        advanceSeconds(0.5);
    }
}

TEST_F(LevelWindowTest, VictoryButtonsLeadBackNextOrAgain) {
    sandbox.profile()->setMapStar(1, 3);
    Global::setCurrMapId(1);
    BaseUI* win = PublicPopWin::showVictoryWin(nullptr);
    EXPECT_EQ(statsOfKind(5), 1);
    EXPECT_EQ(plays("sound/victory"), 1);
    // This button leaves for the scene with tag 1 and raises is_EnterNextPoint on the way, with
    // every window closed.
    press(win, "StatGame_img_buttonbg");
    advanceSeconds(0.3);
    EXPECT_TRUE(Global::is_EnterNextPoint);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getTag(), 1);
    EXPECT_EQ(Global::currWot, 1);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());

    // The press above raised the flag; clearing it keeps the second half from starting with a
    // pending move to the next level.
    Global::is_EnterNextPoint = false;
    win = PublicPopWin::showVictoryWin(nullptr);
    press(win, "PopVictory_img_buttonbg");
    advanceSeconds(0.3);
    // The other button replaces the victory window by the start window, so the level can be played
    // again.
    EXPECT_NE(openWin<StartGamePopWin>(), nullptr);
    EXPECT_EQ(openWin<VictoryPopWin>(), nullptr);
}

// --- Failure window --------------------------------------------------------------------------------

TEST_F(LevelWindowTest, FailureButtonsGoLiveAtTheTimelinesLastFrame) {
    Global::setCurrMapId(2);
    auto* win = dynamic_cast<FailedPopWin*>(PublicPopWin::showFailWin(nullptr));
    ASSERT_NE(win, nullptr);
    // While one failure window is open a second request gives null, and the event count below
    // shows that it is not announced either.
    EXPECT_EQ(PublicPopWin::showFailWin(nullptr), nullptr);
    EXPECT_EQ(eventCount("OpenWinEvent"), 1);
    EXPECT_EQ(statsOfKind(4), 1);
    // This early tap must do nothing: the buttons get their handlers only when the opening
    // timeline ends, which the 0.6 seconds below cover.
    press(win, "StatGame_img_buttonbg");
    EXPECT_FALSE(win->areButtonsWired());
    advanceSeconds(0.6);
    EXPECT_TRUE(win->areButtonsWired());
    EXPECT_FALSE(win->isGuideShown());
    EXPECT_EQ(plays("sound/fail_1"), 2);
    // The same tap now works and swaps the failure window for the start window.
    press(win, "StatGame_img_buttonbg");
    advanceSeconds(0.3);
    EXPECT_EQ(openWin<FailedPopWin>(), nullptr);
    EXPECT_NE(openWin<StartGamePopWin>(), nullptr);
}

TEST_F(LevelWindowTest, FirstFailureOnLevelThreeLeavesOnlyTheUpgrade) {
    UserData* profile = sandbox.profile();
    ASSERT_TRUE(profile->isFirstFail);
    Global::setCurrMapId(3);
    auto* win = dynamic_cast<FailedPopWin*>(PublicPopWin::showFailWin(nullptr));
    advanceSeconds(0.6);
    ASSERT_TRUE(win->isGuideShown());
    EXPECT_TRUE(profile->isFirstPopStrengthen);
    EXPECT_FALSE(profile->isFirstFail);
    EXPECT_FALSE(win->getWidget<Widget>("StatGame_img_buttonbg")->isEnabled());
    tap(Vec2(500.f, 900.f));  // outside the hole: swallowed
    EXPECT_FALSE(standInOpened(WinKind::Strengthen));
    tap(Vec2(215.5f, 350.f));  // the upgrade button in the hole
    EXPECT_TRUE(standInOpened(WinKind::Strengthen));
    EXPECT_EQ(standIns.back().first, 1);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getTag(), 1);

    // The guide comes once.
    Global::setCurrMapId(3);
    auto* again = dynamic_cast<FailedPopWin*>(PublicPopWin::showFailWin(nullptr));
    advanceSeconds(0.6);
    EXPECT_FALSE(again->isGuideShown());
}

// --- Continue window -------------------------------------------------------------------------------

TEST_F(LevelWindowTest, ContinueWindowShowsTheExtraMovesOnHand) {
    Global::setCurrMapId(1);
    auto* none = dynamic_cast<ContinuePlayPopWin*>(PublicPopWin::showContinuePlayWin(nullptr, false));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getValue("cnt"), "0");
    EXPECT_TRUE(none->getWidgetByName("btnDesc_buyNow")->isVisible());
    EXPECT_FALSE(none->getWidgetByName("btnDesc_useNow")->isVisible());
    EXPECT_TRUE(none->getWidgetByName("addRound")->isVisible());
    EXPECT_FALSE(none->getWidgetByName("BitmapFontLabel_1_0")->isVisible()) << "the host hides prices";
    PublicPopWin::destroyopenWins();

    const int payFont = Global::isShowPayFont.load();
    Global::isShowPayFont = 1;
    auto* priced = dynamic_cast<ContinuePlayPopWin*>(PublicPopWin::showContinuePlayWin(nullptr, false));
    EXPECT_TRUE(priced->getWidgetByName("BitmapFontLabel_1_0")->isVisible());
    EXPECT_NE(priced->getValue("BitmapFontLabel_1_0").find("$2.00"), std::string::npos)
        << "the price of 2 Hourglasses, as in the store";
    PublicPopWin::destroyopenWins();

    sandbox.profile()->addProps(6, 2);
    auto* two = dynamic_cast<ContinuePlayPopWin*>(PublicPopWin::showContinuePlayWin(nullptr, false));
    EXPECT_EQ(two->getValue("cnt"), "10");
    EXPECT_TRUE(two->getWidgetByName("btnDesc_useNow")->isVisible());
    EXPECT_FALSE(two->getWidgetByName("btnDesc_buyNow")->isVisible());
    EXPECT_FALSE(two->getWidgetByName("BitmapFontLabel_1_0")->isVisible()) << "moves on hand cost nothing";
    Global::isShowPayFont = payFont;
}

TEST_F(LevelWindowTest, ContinueCountdownOpensTheFailureWindowOnce) {
    Global::setCurrMapId(1);
    auto* win = dynamic_cast<ContinuePlayPopWin*>(PublicPopWin::showContinuePlayWin(nullptr, false));
    // After four seconds the label reads 5, and the six seconds that follow are enough to run it
    // out.
    advanceSeconds(4.0);
    EXPECT_EQ(win->getValue("PopContinue_num_2"), "5");
    advanceSeconds(6.0);
    // The window is looked up again and not reached through win, which has been closed by now.
    EXPECT_EQ(openWin<ContinuePlayPopWin>(), nullptr);
    EXPECT_NE(openWin<FailedPopWin>(), nullptr);
    EXPECT_EQ(statsOfKind(4), 1);
    // Ten more seconds prove that the expired countdown does not fire again and report a second
    // failure.
    advanceSeconds(10.0);
    EXPECT_EQ(statsOfKind(4), 1);
}

TEST_F(LevelWindowTest, FailedPurchaseInTheContinueWindowLeadsToFailure) {
    Global::setCurrMapId(1);
    BaseUI* win = PublicPopWin::showContinuePlayWin(nullptr, false);
    advanceSeconds(0.3);
    press(win, "PopContinue_okBtn");
    ASSERT_EQ(hostScope.host().argsOf("orderShop").size(), 1u);
    // The order names prop 6, the extra moves, as its first argument.
    EXPECT_EQ(hostScope.host().argsOf("orderShop")[0][0], 6);
    // Twelve seconds is longer than the ten in which an untouched window gives way to the failure
    // window, so a countdown still running would show here.
    advanceSeconds(12.0);  // paying stops the countdown
    EXPECT_NE(openWin<ContinuePlayPopWin>(), nullptr);
    Pay::orderFailed();
    // The host's answer travels through the channel, so it is drained before the windows are
    // looked at.
    sandbox.drainChannel();
    EXPECT_EQ(openWin<ContinuePlayPopWin>(), nullptr);
    EXPECT_NE(openWin<FailedPopWin>(), nullptr);
    // A failed order must not leave the prop behind.
    EXPECT_EQ(sandbox.profile()->getPropsCnt(6), 0);
}

}  // namespace
