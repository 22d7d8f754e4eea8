// The window framework: the window table, opening and closing through the window manager,
// masks, the pop and shrink animations, and the shared button behaviour.

#include <set>

#include <gtest/gtest.h>

#include "base/game_custom_event.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "support/director_helpers.h"
#include "ui/base_ui.h"
#include "ui/public_pop_win.h"
#include "ui/window_fixture.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::tap;

namespace {

// A window built by hand: a root with an anim root that holds one close button.
class HandWin : public BaseUI {
public:
    static HandWin* create() { return createAutoreleased<HandWin>(); }
    // Builds the tree the tests rely on: root holds panel, panel holds close_btn, and the button
    // holds an icon. The names matter, as the tests look nodes up by them.
    bool init() override {
        if (!BaseUI::init()) return false;
        Node* root = Node::create();
        root->setName("root");
        Node* panel = Node::create();
        panel->setName("panel");
        // The home position: a pop that starts elsewhere must end here.
        panel->setPosition(320.f, 600.f);
        root->addChild(panel);
        auto* button = Button::create("close.png");
        button->setName("close_btn");
        // Turned off before the size is set so that the button keeps 100 by 60 whatever its
        // picture measures; the taps depend on that area.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(100.f, 60.f));
        // Gives the button a child whose scale the press test can watch.
        button->addChild(Sprite::create("icon.png"));
        button->addTouchEventListener([this](Ref* sender, TouchType type) { close(sender, type); });
        panel->addChild(button);
        addChild(root, 1);
        // The animations act on the panel, not on the whole window, so scale, position and opacity
        // are read from it.
        setAnimRoot(panel);
        return true;
    }
    // Counts the call, then lets the base class do the real closing.
    void btBackCallBack() override {
        ++backCalls;
        BaseUI::btBackCallBack();
    }
    int backCalls = 0;
};

// Opens windows without a pop animation by default, so a test can look at the list, the masks and
// the events right after the call.
class PopWinTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        sandbox.recordEvents({"OpenWinEvent", "CloseWinEvent"});
    }
    // Registers first and pops second; a window refused by the manager is never popped and comes
    // back as null.
    HandWin* open(WinKind kind, bool mask = true) {
        HandWin* win = HandWin::create();
        if (!PublicPopWin::openWindow(win, kind)) return nullptr;
        win->openPop(mask, false);
        return win;
    }
};

// Guards the link between the enum and the table: a kind added or moved without its row would
// break the order checked here.
TEST_F(PopWinTest, TableHasOneRowPerKindAndTheNamedUniqueKinds) {
    const auto& table = PublicPopWin::windowTable();
    ASSERT_EQ(table.size(), 23u);
    std::set<std::string> unique;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The row index must equal the enum value, for example row 0 holds the kind with value 0.
        EXPECT_EQ(static_cast<std::size_t>(table[i].kind), i) << table[i].operation;
        if (table[i].uniqueness != WinUniqueness::Many) unique.insert(table[i].name);
    }
    EXPECT_EQ(unique, (std::set<std::string>{"TargetPopWin", "BuyGoldPopWin", "StartGamePopWin",
                                             "showFailWin", "showBuyExpWin", "showPackageList", "PopQuestion"}));
    EXPECT_EQ(PublicPopWin::kindInfo(WinKind::StartGame).uniqueness, WinUniqueness::UniqueKeepMasks);
    EXPECT_STREQ(PublicPopWin::kindInfo(WinKind::Strengthen).name, "PopStrengthen");
    EXPECT_EQ(PublicPopWin::kindInfo(WinKind::Strengthen).uniqueness, WinUniqueness::Many);
    // The spelling is part of the check, because the name has to match the layout exactly.
    EXPECT_STREQ(PublicPopWin::kindInfo(WinKind::FirstPass).layout, "FisrtCheckAwardAnim");
}

TEST_F(PopWinTest, OpeningListsAnnouncesAndAttachesAtZ99) {
    HandWin* win = open(WinKind::Victory);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getParent(), scene());
    EXPECT_EQ(win->getLocalZOrder(), PublicPopWin::kWindowZ);
    ASSERT_EQ(PublicPopWin::getOpenWins().size(), 1u);
    EXPECT_EQ(PublicPopWin::newestWin(), win);
    EXPECT_EQ(eventCount("OpenWinEvent"), 1);
    EXPECT_EQ(eventCount("CloseWinEvent"), 0);
}

// The refusal depends on the kind being open already, and it must leave neither a parent, a list
// entry nor an event behind.
TEST_F(PopWinTest, SecondWindowOfAUniqueKindIsDroppedSilently) {
    HandWin* first = open(WinKind::Fail);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "showFailWin");
    // The refused window never gets a parent that would own it, so the test holds it to be able to
    // inspect it.
    RefPtr<HandWin> second(HandWin::create());
    EXPECT_EQ(PublicPopWin::openWindow(second, WinKind::Fail), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 1u);
    EXPECT_EQ(eventCount("OpenWinEvent"), 1);
    // Kinds that may repeat open as often as asked.
    EXPECT_NE(open(WinKind::Victory), nullptr);
    EXPECT_NE(open(WinKind::Victory), nullptr);
    // One Fail window and two Victory windows; the refused one is not counted.
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 3u);
}

// Only the newest mask shows, so stacked windows do not darken the screen twice; closing the top
// one must bring back the mask beneath.
TEST_F(PopWinTest, UniqueWindowHidesOlderMasksAndClosingShowsTheNewestAgain) {
    HandWin* victory = open(WinKind::Victory);
    ASSERT_NE(victory->getMask(), nullptr);
    EXPECT_TRUE(victory->getMask()->isVisible());

    HandWin* fail = open(WinKind::Fail);
    EXPECT_FALSE(victory->getMask()->isVisible());
    EXPECT_TRUE(fail->getMask()->isVisible());

    fail->closePopWin();
    EXPECT_TRUE(victory->getMask()->isVisible());
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 1u);
    EXPECT_EQ(eventCount("CloseWinEvent"), 1);
}

// The start window is unique as well, but its UniqueKeepMasks setting leaves the masks below
// visible.
TEST_F(PopWinTest, StartWindowKindKeepsOlderMasks) {
    HandWin* victory = open(WinKind::Victory);
    open(WinKind::StartGame);
    EXPECT_TRUE(victory->getMask()->isVisible());
}

TEST_F(PopWinTest, ManyKindOverAnotherRestoresItsMaskOnClose) {
    HandWin* victory = open(WinKind::Victory);
    HandWin* settings = open(WinKind::Setting);
    settings->closePopWin();
    EXPECT_TRUE(victory->getMask()->isVisible());
    // The restored mask must still belong to its own window and not have moved to another parent.
    EXPECT_EQ(victory->getMask()->getParent(), victory);
}

TEST_F(PopWinTest, MaskFadesInAndSwallowsTouchesMeantForNodesBelow) {
    int taps = 0;
    auto* below = Button::create("below.png");
    below->ignoreContentAdaptWithSize(false);
    below->setContentSize(Size(200.f, 200.f));
    below->setPosition(Vec2(320.f, 200.f));
    below->addClickEventListener([&](Ref*) { ++taps; });
    scene()->addChild(below, 1);
    // Proves that the button reacts without a window; otherwise the unchanged count at the end
    // would prove nothing.
    tap(Vec2(320.f, 200.f));
    ASSERT_EQ(taps, 1);

    HandWin* win = open(WinKind::Victory);
    EXPECT_EQ(win->getMask()->getOpacity(), 0);
    advanceSeconds(0.4);
    EXPECT_EQ(win->getMask()->getOpacity(), BaseUI::kMaskOpacity);
    // Hits the same spot through the mask, so the count has to stay at 1.
    tap(Vec2(320.f, 200.f));
    EXPECT_EQ(taps, 1);
}

TEST_F(PopWinTest, PopAnimationFromAnOriginEndsAtHomeAtFullSize) {
    HandWin* win = HandWin::create();
    // The origin must be set before openPop, which places the panel there at scale 0.6 at once and
    // then moves it home.
    win->setVec(Point(100.f, 100.f));
    PublicPopWin::openWindow(win, WinKind::Victory);
    win->openPop(true, true);
    Node* panel = win->getAnimRoot();
    EXPECT_FLOAT_EQ(panel->getScale(), 0.6f);
    EXPECT_EQ(panel->getPosition(), Vec2(100.f, 100.f));
    EXPECT_EQ(plays("sound/openwin"), 1);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.f);
    EXPECT_EQ(panel->getPosition(), Vec2(320.f, 600.f));
}

TEST_F(PopWinTest, PopAnimationWithoutOriginFadesIn) {
    HandWin* win = HandWin::create();
    PublicPopWin::openWindow(win, WinKind::Victory);
    // With no mask asked for, getMask stays null; with no origin set, the panel fades from opacity
    // 125 to 255.
    win->openPop(false, true);
    EXPECT_EQ(win->getMask(), nullptr);
    EXPECT_EQ(win->getAnimRoot()->getOpacity(), 125);
    advanceSeconds(0.3);
    EXPECT_EQ(win->getAnimRoot()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(win->getAnimRoot()->getScale(), 1.f);
}

TEST_F(PopWinTest, ManagerClosesTheNewestWithItsShrinkThenItsBackHandler) {
    HandWin* older = open(WinKind::Victory);
    // Held because the window leaves the scene during the test and its counter is read afterwards.
    RefPtr<HandWin> newest(open(WinKind::Victory));
    PublicPopWin::closePopWin();
    EXPECT_EQ(newest->getMask(), nullptr);  // removed at once
    // The back handler waits for the shrink to end, so it has not run yet although the mask is
    // already gone.
    EXPECT_EQ(newest->backCalls, 0);
    advanceSeconds(0.3);
    EXPECT_EQ(newest->backCalls, 1);
    EXPECT_EQ(newest->getParent(), nullptr);
    EXPECT_EQ(PublicPopWin::newestWin(), older);
    EXPECT_EQ(plays("sound/clickbtn"), 1);
    EXPECT_EQ(eventCount("CloseWinEvent"), 1);
    PublicPopWin::closePopWin();
    advanceSeconds(0.3);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    PublicPopWin::closePopWin();  // none open: nothing happens
    EXPECT_EQ(eventCount("CloseWinEvent"), 2);
}

// The event does not depend on the window list: a window that was never opened sends it too.
TEST_F(PopWinTest, ClosingAWindowThatIsNotListedStillAnnounces) {
    RefPtr<HandWin> loose(HandWin::create());
    loose->closePopWin();
    EXPECT_EQ(eventCount("CloseWinEvent"), 1);
}

TEST_F(PopWinTest, DoubleTapOnCloseRunsTheBackHandlerOnce) {
    RefPtr<HandWin> win(open(WinKind::Victory, false));
    Node* button = win->getWidgetByName("close_btn");
    const Vec2 at = worldCentre(button);
    // The second tap falls into the shrink animation and the third comes after the window has
    // gone; neither may run the handler again.
    tap(at);
    tap(at);
    advanceSeconds(0.5);
    tap(at);
    EXPECT_EQ(win->backCalls, 1);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
}

// The scale follows the finger: pressed inside, normal outside, pressed again on return. A
// cancelled touch restores it without closing the window.
TEST_F(PopWinTest, PressedButtonScalesItsChildrenUntilTheFingerLeaves) {
    HandWin* win = open(WinKind::Victory, false);
    Node* button = win->getWidgetByName("close_btn");
    Node* icon = button->getChildren().front();
    const Vec2 at = worldCentre(button);
    testsupport::touchBegan(at);
    EXPECT_FLOAT_EQ(icon->getScale(), BaseUI::kPressedScale);
    // The button is 100 wide, so 300 to the right of its centre is well outside it.
    testsupport::touchMoved(at + Vec2(300.f, 0.f));
    EXPECT_FLOAT_EQ(icon->getScale(), 1.f);
    testsupport::touchMoved(at);
    EXPECT_FLOAT_EQ(icon->getScale(), BaseUI::kPressedScale);
    testsupport::touchCancelled(at);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.f);
    EXPECT_EQ(win->backCalls, 0);
}

TEST_F(PopWinTest, DestroyingTheListReleasesWithoutAnnouncing) {
    HandWin* win = open(WinKind::Victory);
    RefPtr<HandWin> watch(win);
    const unsigned before = watch->getReferenceCount();
    PublicPopWin::destroyopenWins();
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    // The list owned exactly one reference; the one held by the test keeps the window valid for
    // this check.
    EXPECT_EQ(watch->getReferenceCount(), before - 1);
    EXPECT_EQ(eventCount("CloseWinEvent"), 0);
}

TEST_F(PopWinTest, RegisteredKindsOpenThroughTheirFactoryAndMissingOnesLog) {
    // No factory is registered for this kind, so there is nothing to build and the result is null.
    EXPECT_EQ(PublicPopWin::showRegistered(WinKind::Setting), nullptr);
    int argument = 0;
    PublicPopWin::registerWindow(WinKind::Strengthen, [&](int first, int) -> BaseUI* {
        argument = first;
        return HandWin::create();
    });
    BaseUI* win = PublicPopWin::showRegistered(WinKind::Strengthen, 3);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(argument, 3);
    // The factory sets no name; it comes from the kind's row in the table.
    EXPECT_EQ(win->getName(), "PopStrengthen");
    EXPECT_NE(PublicPopWin::showRegistered(WinKind::Strengthen, 1), nullptr);  // not unique
}

TEST_F(PopWinTest, LookupsSearchDepthFirstAndIgnoreMissingNames) {
    HandWin* win = open(WinKind::Victory);
    EXPECT_EQ(win->getWidgetByName("panel"), win->getAnimRoot());
    EXPECT_EQ(win->getWidgetByName("nothing"), nullptr);
    // Setting, hiding or disabling a missing name must pass without effect, and reading it gives
    // an empty string.
    win->setValue("nothing", "1");
    win->visible("nothing", false);
    win->enabled("nothing", false);
    EXPECT_EQ(win->getValue("nothing"), "");
    win->enabled("close_btn", false);
    EXPECT_FALSE(win->getWidget<Widget>("close_btn")->isEnabled());
    win->visible("panel", false);
    EXPECT_FALSE(win->getAnimRoot()->isVisible());
    // The free lookup function, started from the scene, must reach the same button as the window's
    // own lookup.
    EXPECT_EQ(getNodeForName(scene(), "close_btn"), win->getWidgetByName("close_btn"));
}

TEST_F(PopWinTest, MissingLayoutBuildsNoWindow) {
    HandWin* win = HandWin::create();
    // A failed load must report false and leave the existing layout root in place.
    EXPECT_FALSE(win->initWidget("NoSuchLayout", 1));
    EXPECT_EQ(win->getLayoutRoot()->getName(), "root");  // the hand-built one is untouched
}

}  // namespace
