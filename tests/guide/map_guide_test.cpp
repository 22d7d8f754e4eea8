// The guides around the battles, on the running game with real touches: the first game's
// pointer at level 1, the strengthening guide on the map and inside the strengthening window,
// and the first failure of level 3 that leads there.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/action_timeline.h"
#include "engine/button.h"
#include "engine/clipping_node.h"
#include "engine/rich_text.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "ui/guide_art.h"
#include "guide/guide_fixture.h"
#include "guide/strengthen_guide.h"
#include "scene/failed_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "ui/pop_store_win.h"
#include "ui/pop_strengthen_win.h"
#include "world/check_point.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::tap;

namespace {

// Exercises the map's guides with simulated touches and reads the outcome from the node tree, the
// open windows and the profile. The guides are looked up by name under Global::mainView each time,
// because they leave the tree while a test runs and a kept pointer could outlive them. Profile
// flags and stars have to be set before enterMap, since the tests expect the guide to be there, or
// absent, as soon as it returns. The derived fixtures add the profile state that makes the
// strengthening guide due, then a window opened without the map's guide.
class MapGuideTest : public guidetest::GuideGameTest {
protected:
    // Null means either that there is no map or that the map has no such guide.
    Node* firstGameGuide() const {
        return Global::mainView ? Global::mainView->getChildByName(MapGuide::kFirstGameName) : nullptr;
    }
    Node* strengthenMapGuide() const {
        return Global::mainView ? Global::mainView->getChildByName(MapGuide::kStrengthenName) : nullptr;
    }
    static Vec2 centreOf(const Rect& r) { return Vec2(r.getMidX(), r.getMidY()); }
};

// --- First game -------------------------------------------------------------------------------------

TEST_F(MapGuideTest, TheFirstGameLetsOnlyLevelOnesNodeBeTouchedAndClearsTheFlag) {
    ASSERT_TRUE(profile()->isFirstEnterGame);
    MainView* map = enterMap(1);
    ASSERT_NE(map, nullptr);
    Node* guide = firstGameGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), MapGuide::kFirstGameZ);
    EXPECT_FALSE(profile()->isFirstEnterGame);
    // The check above only sees the flag in memory; saving here lets the next line confirm that
    // the cleared value reaches the file.
    profile()->saveData();
    EXPECT_FALSE(sandbox.savedFile().at("isFirstEnterGame").asBool());

    // The store button is under the mask: nothing opens.
    tap(worldCentre(map->getWidgetByName("MapView_btn_14")));
    // The wait gives a window time to appear, so finding none means the touch was swallowed, not
    // that the check came too early.
    advanceSeconds(0.4);
    EXPECT_EQ(openWin<PopStoreWin>(), nullptr);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());

    // Level 1's node is in the hole: its start window opens.
    CheckPoint* first = map->getCheckPoint(1);
    ASSERT_NE(first, nullptr);
    const Vec2 at = worldCentre(first->getButton());
    // Guards the tap below: if the node lay outside the hole, the missing window would say nothing
    // about the guide.
    ASSERT_TRUE(MapGuide::kFirstLevelHole.containsPoint(at));
    tap(at);
    advanceSeconds(0.4);
    EXPECT_NE(openWin<StartGamePopWin>(), nullptr);
}

TEST_F(MapGuideTest, TheFirstGameFingerBobsTenUnits) {
    enterMap(1);
    ASSERT_NE(firstGameGuide(), nullptr);
    auto* finger = firstGameGuide()->getChildByName<Sprite*>("finger");
    ASSERT_NE(finger, nullptr);
    EXPECT_FLOAT_EQ(finger->getRotation(), MapGuide::kFirstGameFingerAngle);
    // Both extremes start from the current height, so the result does not depend on where in its
    // bob the finger is when sampling begins.
    float low = finger->getPositionY(), high = low;
    for (int frame = 0; frame < 120; ++frame) {
        testsupport::advanceFrames(1);
        low = std::min(low, finger->getPositionY());
        high = std::max(high, finger->getPositionY());
        EXPECT_FLOAT_EQ(finger->getPositionX(), MapGuide::kFirstGameFingerPos.x);
    }
    // Frames need not land exactly on the turning points, hence the half-unit tolerance. The x
    // position has no such allowance because the bob is purely vertical.
    EXPECT_NEAR(low, MapGuide::kFirstGameFingerPos.y, 0.5f);
    EXPECT_NEAR(high, MapGuide::kFirstGameFingerPos.y + 10.f, 0.5f);
}

TEST_F(MapGuideTest, TheFirstGameGuideIsNotDueOnceSeenOrOnceLevelOneIsWon) {
    profile()->isFirstEnterGame = false;
    enterMap(1);
    EXPECT_EQ(firstGameGuide(), nullptr);

    // The flag is put back so that only level 1's two stars can keep the guide away.
    profile()->isFirstEnterGame = true;
    profile()->setMapStar(1, 2);
    profile()->setOldMapStar();
    enterMap(1);
    EXPECT_EQ(firstGameGuide(), nullptr);
    EXPECT_TRUE(profile()->isFirstEnterGame) << "kept for a guide that never ran";
}

// --- Strengthening on the map -------------------------------------------------------------------

class StrengthenGuideTest : public MapGuideTest {
protected:
    // Levels 1-3 won and seen; the strengthening tutorial is due.
    void dueAfterLevelThree() {
        // Switched off so that the first game's guide is not due as well. setOldMapStar comes
        // after the loop so that all three wins count as already seen; a star set later, such as
        // level 3 going from 1 to 3, leaves the map a pass event to replay.
        profile()->isFirstEnterGame = false;
        for (int level = 1; level <= 3; ++level) profile()->setMapStar(level, 1);
        profile()->setOldMapStar();
        profile()->isFirstPopStrengthen = true;
    }
    // Null both when the window is closed and when its guide has gone, so tests check the window
    // separately where the difference matters.
    StrengthenGuide* windowGuide() const {
        PopStrengthenWin* win = openWin<PopStrengthenWin>();
        return win ? win->getChildByName<StrengthenGuide*>("strengthenGuide") : nullptr;
    }
};

TEST_F(StrengthenGuideTest, TheMapGuideOpensTheWindowAndItsGuideRunsTheDeferredPassEvent) {
    dueAfterLevelThree();
    profile()->setMapStar(3, 3);  // level 3 improved: the map has a replay waiting
    MainView* map = enterMap(3);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(strengthenMapGuide(), nullptr);
    EXPECT_FALSE(map->isReplaying()) << "the pass event waits for the guide";
    const Rect hole = MapGuide::strengthenHole();

    // Outside the hole: swallowed.
    tap(Vec2(320.f, 700.f));
    advanceSeconds(0.4);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());

    // The touch is sent in two halves because each has its own effect: the press opens the window
    // while the mask is still up, and the release removes the mask.
    testsupport::touchBegan(centreOf(hole));
    advanceSeconds(0.05);
    ASSERT_NE(openWin<PopStrengthenWin>(), nullptr) << "touch-down opens the window";
    EXPECT_EQ(openWin<PopStrengthenWin>()->getSelected(), 1);
    testsupport::touchEnded(centreOf(hole));
    advanceSeconds(0.05);
    EXPECT_EQ(strengthenMapGuide(), nullptr) << "touch-up removes the mask";

    advanceSeconds(0.2);
    StrengthenGuide* guide = windowGuide();
    ASSERT_NE(guide, nullptr);
    // The order matters, as each step accepts only its own rectangle: B, then A, then C. C is left
    // out of the loop so that the pass event can be seen still waiting just before the last touch.
    for (const Rect& r : {StrengthenGuide::kRectB, StrengthenGuide::kRectA}) {
        tap(centreOf(r));
        advanceSeconds(0.3);
    }
    EXPECT_FALSE(map->isReplaying());
    tap(centreOf(StrengthenGuide::kRectC));
    advanceSeconds(0.1);
    EXPECT_EQ(windowGuide(), nullptr);
    EXPECT_TRUE(map->isReplaying()) << "the window's completion ran the pass event";
    EXPECT_FALSE(profile()->isFirstPopStrengthen);
}

TEST_F(StrengthenGuideTest, WithoutTheFlagTheMapRunsThePassEventAndTheWindowShowsNoGuide) {
    dueAfterLevelThree();
    // Same stars as in the test above, so the flag alone decides whether the pass event is held
    // back.
    profile()->isFirstPopStrengthen = false;
    profile()->setMapStar(3, 3);
    MainView* map = enterMap(3);
    EXPECT_EQ(strengthenMapGuide(), nullptr);
    EXPECT_TRUE(map->isReplaying());
    PublicPopWin::showStrengthenWin(1, nullptr);
    advanceSeconds(0.5);
    ASSERT_NE(openWin<PopStrengthenWin>(), nullptr);
    EXPECT_EQ(windowGuide(), nullptr);
}

// --- Strengthening inside the window ------------------------------------------------------------

class WindowGuideTest : public StrengthenGuideTest {
protected:
    // Needs the map's guide to be present, which dueAfterLevelThree ensures, and removes it so
    // that its mask takes no touches meant for the window. The callback counts completions in
    // doneRuns.
    PopStrengthenWin* openWindow() {
        dueAfterLevelThree();
        enterMap(3);
        strengthenMapGuide()->removeFromParent();  // this test opens the window itself
        PublicPopWin::showStrengthenWin(1, [this] { ++doneRuns; });
        advanceSeconds(0.5);
        return openWin<PopStrengthenWin>();
    }
    // The text's tag holds the number of the step it belongs to, which lets tests check the
    // wording shown without comparing strings.
    RichText* text(StrengthenGuide* guide) const {
        return guide->getGuideNode()->getChildByName<RichText*>(guide_art::kTextNode);
    }
    // A count rather than a flag, so a completion that ran twice would show.
    int doneRuns = 0;
};

TEST_F(WindowGuideTest, ThreeTouchesWalkTheTabsTheButtonAndTheCloseButton) {
    PopStrengthenWin* win = openWindow();
    ASSERT_NE(win, nullptr);
    StrengthenGuide* guide = windowGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_EQ(win->getGuideStep(), 1);
    EXPECT_EQ(guide->getGuideNode()->getName(), "dialogNode");
    EXPECT_EQ(guide->getGuideNode()->getPosition(), StrengthenGuide::kGuidePos);
    EXPECT_EQ(guide->getFinger()->getPosition(), StrengthenGuide::kFingerStart);
    EXPECT_TRUE(guide_art::isClearAt(guide->getMask(), centreOf(StrengthenGuide::kRectB)));
    EXPECT_FALSE(guide_art::isClearAt(guide->getMask(), centreOf(StrengthenGuide::kRectA)));

    // Outside the rectangle: swallowed, nothing moves on (the help button hears nothing).
    tap(worldCentre(win->getWidgetByName("helpBtn")));
    advanceSeconds(0.4);
    EXPECT_EQ(guide->getStep(), 1);
    // The one open window is the strengthening window itself, so the help button opened nothing.
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 1u);

    // B: a piece tab inside it hears the touch too.
    Node* tab = win->getWidgetByName("PS_piece_2");
    // The tab must lie within B, or the tap would be swallowed and neither the step nor the
    // selection would change.
    ASSERT_TRUE(StrengthenGuide::kRectB.containsPoint(worldCentre(tab)));
    tap(worldCentre(tab));
    EXPECT_EQ(guide->getStep(), 2);
    EXPECT_EQ(win->getSelected(), 2);
    EXPECT_EQ(text(guide)->getTag(), 2);
    // The step changes at once but the finger glides, so its position is compared only after the
    // full move time plus a small margin.
    advanceSeconds(StrengthenGuide::kFingerMoveSeconds + 0.05);
    EXPECT_EQ(guide->getFinger()->getPosition(), StrengthenGuide::kFingerAtA);
    EXPECT_TRUE(guide_art::isClearAt(guide->getMask(), centreOf(StrengthenGuide::kRectA)));
    EXPECT_FALSE(guide_art::isClearAt(guide->getMask(), centreOf(StrengthenGuide::kRectB)));
    EXPECT_EQ(guide->getFrame()->getPosition(), Vec2(213.f, 292.f));

    tap(centreOf(StrengthenGuide::kRectA));
    EXPECT_EQ(guide->getStep(), 3);
    EXPECT_EQ(text(guide)->getTag(), 3);
    advanceSeconds(StrengthenGuide::kFingerMoveSeconds + 0.05);
    EXPECT_EQ(guide->getFinger()->getPosition(), StrengthenGuide::kFingerAtC);
    EXPECT_FLOAT_EQ(guide->getFinger()->getRotation(), StrengthenGuide::kFingerAngleAtC);
    EXPECT_EQ(doneRuns, 0);

    tap(centreOf(StrengthenGuide::kRectC));
    EXPECT_EQ(windowGuide(), nullptr);
    EXPECT_EQ(doneRuns, 1);
    EXPECT_FALSE(profile()->isFirstPopStrengthen);
    // No saveData call comes before this, unlike in the first game's test, so the guide's end must
    // have written the file itself.
    EXPECT_FALSE(sandbox.savedFile().at("isFirstPopStrengthen").asBool()) << "saved at once";
}

TEST_F(WindowGuideTest, TheGuideShowsOnceAWindow) {
    PopStrengthenWin* win = openWindow();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(windowGuide(), nullptr);
    // A second request while a guide is present returns null and adds nothing.
    EXPECT_EQ(StrengthenGuide::show(win), nullptr);
    int guides = 0;
    // Counts by type rather than by name, so a duplicate under another name would be found too;
    // each match adds 1.
    for (Node* child : win->getChildren()) guides += dynamic_cast<StrengthenGuide*>(child) != nullptr;
    EXPECT_EQ(guides, 1);
}

// --- The first failure of level 3 ---------------------------------------------------------------

TEST_F(StrengthenGuideTest, TheFirstFailureOfLevelThreeLeadsToTheGuidedWindow) {
    // Levels 1 and 2 are won and level 3 has no stars. isFirstPopStrengthen is not set here, so
    // the check after the failure does not rest on the test's own setup.
    profile()->isFirstEnterGame = false;
    profile()->setMapStar(1, 1);
    profile()->setMapStar(2, 1);
    profile()->setOldMapStar();
    ASSERT_NE(startAndWait(3), nullptr);
    ASSERT_NE(guidetest::liveGuide(), nullptr);
    tap(Vec2(320.f, 568.f));  // level 3's one step
    ASSERT_EQ(guidetest::liveGuide(), nullptr);

    PublicPopWin::showFailWin(nullptr);
    // The window is tested before isGuideShown is called on it, since the predicate also runs
    // while no failure window exists.
    ASSERT_TRUE(
        runUntil([this] { return openWin<FailedPopWin>() && openWin<FailedPopWin>()->isGuideShown(); }, 5.0));
    EXPECT_TRUE(profile()->isFirstPopStrengthen);
    EXPECT_FALSE(profile()->isFirstFail);
    tap(worldCentre(openWin<FailedPopWin>()->getWidgetByName("PopVictory_img_buttonbg")));
    // The battle has to give way to the map before the strengthening window can be looked for.
    ASSERT_TRUE(runUntil([] { return Global::mainView != nullptr; }, 2.0));
    advanceSeconds(0.5);
    ASSERT_NE(openWin<PopStrengthenWin>(), nullptr);
    EXPECT_NE(windowGuide(), nullptr);
    EXPECT_EQ(strengthenMapGuide(), nullptr) << "level 3 has no stars: the map's own guide is not due";
}

}  // namespace
