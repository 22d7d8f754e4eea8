// Widgets driven through the real dispatcher: button touch events, page turning, and the sizes
// and visible parts of texts, bars and rich text.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/director.h"
#include "engine/image_view.h"
#include "engine/layout.h"
#include "engine/loading_bar.h"
#include "engine/page_view.h"
#include "engine/progress_timer.h"
#include "engine/rich_text.h"
#include "engine/text.h"
#include "layout_fixture.h"
#include "support/director_helpers.h"

using namespace engine;
using testsupport::advanceFrames;
using testsupport::drag;
using testsupport::tap;
using testsupport::touchBegan;
using testsupport::touchEnded;
using testsupport::touchMoved;
using Touches = std::vector<Widget::TouchEventType>;
using T = Widget::TouchEventType;

namespace {

// A 100 x 60 button centred at (320, 568), recording its events.
class ButtonTest : public testsupport::ContentTest {
protected:
    // The base SetUp runs first because scene() is used at the end. The listeners capture the
    // fixture, so button, events and clicks are read when a touch arrives, not when the listener
    // is added.
    void SetUp() override {
        ContentTest::SetUp();
        button = Button::create("btn.png");
        // Turns off sizing from the picture, so the 100 x 60 set next holds. The touch cases
        // depend on it: the button covers x 270 to 370 and y 538 to 598.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(100, 60));
        button->setPosition(320, 568);
        button->addTouchEventListener([this](Ref* sender, T type) {
            EXPECT_EQ(sender, button);
            events.push_back(type);
        });
        button->addClickEventListener([this](Ref*) { ++clicks; });
        scene()->addChild(button);
    }
    Button* button = nullptr;
    Touches events;
    // Counted apart from events, because a press that ends in CANCELED has to leave it at 0 while
    // ENDED raises it by one.
    int clicks = 0;
};

// One gesture and what the button should report for it. setup may be null when the fixture's
// button is used as it stands; gesture is called unchecked, and an empty std::function would throw
// there, so each row supplies one.
struct PressCase {
    const char* name;
    std::function<void(Button*)> setup;
    std::function<void()> gesture;
    Touches expected;
    int clicks;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

// Mixing the parameter interface into ButtonTest keeps the same button setup for the table cases,
// while the plain TEST_F tests go on using ButtonTest itself.
class ButtonPressTest : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

// Runs one row: the optional setup changes the button, the gesture goes through the dispatcher,
// then the recorded events are compared as a whole sequence, so a missing, extra or reordered
// event fails. The highlight is checked for every row, including those whose press was cancelled
// or not taken at all.
TEST_P(ButtonPressTest, ReportsWhatTheFingerDid) {
    const PressCase& c = GetParam();
    if (c.setup) c.setup(button);
    c.gesture();
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(button->isHighlighted()) << "no press look is left behind";
}

// The bounds are inclusive: (370, 598) is exactly the top right corner and counts as a hit, while
// x = 371 is one unit past the right edge and misses. The drag rows expect one MOVED for each step
// of the drag, and MOVED goes on arriving once the finger has left the button; whether the press
// ends in ENDED or CANCELED depends on where it is released.
const PressCase kPressCases[] = {
    {"tap_inside", nullptr, [] { tap(Vec2(330, 560)); }, {T::BEGAN, T::ENDED}, 1},
    {"tap_on_the_edge", nullptr, [] { tap(Vec2(370, 598)); }, {T::BEGAN, T::ENDED}, 1},
    {"tap_outside", nullptr, [] { tap(Vec2(371, 568)); }, {}, 0},
    {"drag_out_and_release",
     nullptr,
     [] { drag(Vec2(320, 568), Vec2(500, 568), 3); },
     {T::BEGAN, T::MOVED, T::MOVED, T::MOVED, T::CANCELED},
     0},
    {"drag_out_and_back_in",
     nullptr,
     [] {
         // The finger leaves at x = 500 and comes back to (330, 570) before lifting. Leaving does
         // not end the press, so this still counts as a click.
         touchBegan(Vec2(320, 568));
         touchMoved(Vec2(500, 568));
         touchMoved(Vec2(330, 570));
         touchEnded(Vec2(330, 570));
     },
     {T::BEGAN, T::MOVED, T::MOVED, T::ENDED},
     1},
    {"released_outside_without_moving",
     nullptr,
     [] {
         // With no move in between, the button has to judge the release by the point carried by
         // the end event itself; relying on state kept from an earlier move would give ENDED here.
         touchBegan(Vec2(320, 568));
         touchEnded(Vec2(20, 20));
     },
     {T::BEGAN, T::CANCELED},
     0},
    {"disabled", [](Button* b) { b->setEnabled(false); }, [] { tap(Vec2(320, 568)); }, {}, 0},
    {"touch_off", [](Button* b) { b->setTouchEnabled(false); }, [] { tap(Vec2(320, 568)); }, {}, 0},
    {"hidden", [](Button* b) { b->setVisible(false); }, [] { tap(Vec2(320, 568)); }, {}, 0},
    {"inside_a_disabled_widget",
     [](Button* b) {
         // removeFromParent drops the scene's reference, which could be the last one. This
         // reference keeps the button alive until the new parent takes it.
         RefPtr<Button> keep(b);
         Widget* parent = Widget::create();
         // The new parent goes in first, since the button's own getParent() no longer leads to the
         // scene once it is removed. Only the parent is disabled, so the row shows that a disabled
         // ancestor blocks the touch even though the button itself is enabled.
         b->getParent()->addChild(parent);
         b->removeFromParent();
         parent->addChild(b);
         parent->setEnabled(false);
     },
     [] { tap(Vec2(320, 568)); },
     {},
     0},
};

INSTANTIATE_TEST_SUITE_P(Gestures, ButtonPressTest, ::testing::ValuesIn(kPressCases),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores here, so new rows have to be named that way.
                             return std::string(info.param.name);
                         });

// The front button covers x 300 to 340 and y 548 to 588, wholly inside the fixture's button, and
// both are centred on the tap. It swallows touches by default, which leaves events empty after the
// first tap; the exact two events after the second tap therefore come from that tap alone.
TEST_F(ButtonTest, TheFrontButtonTakesTheTouchAndTheOneBelowGetsNothing) {
    Button* front = Button::create();
    front->ignoreContentAdaptWithSize(false);
    front->setContentSize(Size(40, 40));
    front->setPosition(320, 568);
    Touches frontEvents;
    front->addTouchEventListener([&](Ref*, T type) { frontEvents.push_back(type); });
    scene()->addChild(front);
    tap(Vec2(320, 568));
    EXPECT_EQ(frontEvents, (Touches{T::BEGAN, T::ENDED}));
    EXPECT_TRUE(events.empty());

    front->setSwallowTouches(false);
    tap(Vec2(320, 568));
    EXPECT_EQ(events, (Touches{T::BEGAN, T::ENDED}))
        << "a button that does not swallow lets the touch through";
}

// Covers the choice of picture in two situations: a button with all three pictures, and one with
// only a normal picture. The second falls back to the normal picture drawn grey when disabled, and
// shows its press as a zoom of 1.1 instead of another picture.
TEST_F(ButtonTest, PicturesFollowThePressAndTheBrightState) {
    button->loadTextures("btn.png", "btn_down.png", "btn_off.png");
    EXPECT_EQ(button->getShownPicture().name, "btn.png");
    touchBegan(Vec2(320, 568));
    EXPECT_EQ(button->getShownPicture().name, "btn_down.png");
    touchEnded(Vec2(320, 568));
    EXPECT_EQ(button->getShownPicture().name, "btn.png");
    button->setBright(false);
    EXPECT_EQ(button->getShownPicture().name, "btn_off.png");
    EXPECT_TRUE(button->isEnabled()) << "dim is only a look";
    tap(Vec2(320, 568));
    // Two events come from the press above and two from this tap. Had the dim look blocked
    // touches, the count would have stayed at 2.
    EXPECT_EQ(events.size(), 4u) << "a dim button still takes touches";

    // This button is not added to the scene; its state is set directly, so no touch is needed to
    // see the highlighted look.
    Button* plain = Button::create("only.png");
    plain->setPressedActionEnabled(true);
    plain->setEnabled(false);
    EXPECT_EQ(plain->getShownPicture().name, "only.png");
    EXPECT_TRUE(plain->isShownGrey());
    plain->setEnabled(true);
    plain->setHighlighted(true);
    EXPECT_FLOAT_EQ(plain->getShownZoom(), 1.1f);
}

// Adapting to the picture is left on here, so the size comes from the 120 x 48 file. Loading a
// picture that cannot be found resets the size to zero rather than keeping the old one.
TEST_F(ButtonTest, TheContentFollowsTheNormalPicture) {
    writePng("art/ok.png", 120, 48);
    Button* b = Button::create("art/ok.png");
    EXPECT_EQ(b->getContentSize(), Size(120, 48));
    b->loadTextureNormal("art/missing.png");
    EXPECT_EQ(b->getContentSize(), Size::ZERO);
}

TEST_F(ButtonTest, ACallbackMayRemoveTheButton) {
    // Replaces the fixture's listener rather than adding a second one; if both ran, each event
    // would be recorded twice and the check below would fail.
    button->addTouchEventListener([this](Ref*, T type) {
        events.push_back(type);
        if (type == T::ENDED) button->removeFromParent();
    });
    // The button leaves the scene while its own release is still being handled, so the click that
    // follows depends on the button outliving the callback. Afterwards the test reads only the
    // fixture's members, not the button pointer, which may no longer be valid.
    tap(Vec2(320, 568));
    advanceFrames(2);
    EXPECT_EQ(events, (Touches{T::BEGAN, T::ENDED}));
    EXPECT_EQ(clicks, 1) << "the click listener still runs for the press that was released";
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// --- Page view ------------------------------------------------------------------------------------

// Three 640-wide pages filling the screen; page 1 carries a button in its middle.
class PageViewTest : public testsupport::ContentTest {
protected:
    // Pages are added before the button because getPage(1) has to exist to take it. The button
    // spans x 220 to 420 and y 468 to 668 within its page, so swipes at the default height of 300
    // miss it.
    void SetUp() override {
        ContentTest::SetUp();
        pages = PageView::create();
        pages->setContentSize(Size(640, 1136));
        // A fixed threshold in design units, which the swipe table is built around: a drag of 100
        // turns the page and one of 60 does not.
        pages->setCustomScrollThreshold(70);
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            page->setContentSize(Size(640, 1136));
            pages->addPage(page);
        }
        pageButton = Button::create();
        pageButton->ignoreContentAdaptWithSize(false);
        pageButton->setContentSize(Size(200, 200));
        pageButton->setPosition(320, 568);
        pageButton->addTouchEventListener([this](Ref*, T type) { buttonEvents.push_back(type); });
        pages->getPage(1)->addChild(pageButton);
        pages->addEventListener([this](Ref* sender, PageView::EventType type) {
            EXPECT_EQ(sender, pages);
            EXPECT_EQ(type, PageView::EventType::TURNING);
            // Stores the index as it is when the event fires, so turns shows both how many times a
            // turn was reported and which page was current at that moment.
            turns.push_back(pages->getCurrentPageIndex());
        });
        scene()->addChild(pages);
    }
    // A slow horizontal drag of dx design units at height y (below the page button by default).
    void swipe(float fromX, float dx, float y = 300) { drag(Vec2(fromX, y), Vec2(fromX + dx, y), 10); }

    PageView* pages = nullptr;
    Button* pageButton = nullptr;
    std::vector<int> turns;
    Touches buttonEvents;
};

// dx is signed: a negative drag moves left and leads to the next page, a positive one to the page
// before.
struct SwipeCase {
    const char* name;
    int startPage;
    float dx;
    int endPage;
};
void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class PageSwipeTest : public PageViewTest, public ::testing::WithParamInterface<SwipeCase> {};

// Starts on a given page, swipes and waits for the scroll to settle. Rows that stay on their page
// also prove that setCurrentPageIndex reports nothing: moving to page 2 before the swipe must
// leave turns empty.
TEST_P(PageSwipeTest, TurnsOnlyPastTheThreshold) {
    const SwipeCase& c = GetParam();
    pages->setCurrentPageIndex(c.startPage);
    // Starting near the edge the finger moves away from keeps the whole drag on the 640-wide
    // screen; the longest one runs from 600 to 100.
    swipe(c.dx < 0 ? 600.f : 40.f, c.dx);
    // At 60 frames a second this is 0.5 s, more than twice the 0.2 s a scroll takes.
    advanceFrames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), c.endPage);
    EXPECT_FALSE(pages->isScrolling());
    EXPECT_FLOAT_EQ(pages->getPage(c.endPage)->getPositionX(), 0.f) << "the page settles in place";
    if (c.endPage == c.startPage)
        EXPECT_TRUE(turns.empty());
    else
        EXPECT_EQ(turns, std::vector<int>{c.endPage});
}

// The rows on either side of the threshold of 70 cover both directions. A drag of 300 past the
// first or last page has nowhere to go and returns, and a drag of 500, though most of a page wide,
// advances by one page only.
const SwipeCase kSwipes[] = {
    {"left_past_threshold", 0, -100.f, 1},         {"left_under_threshold", 0, -60.f, 0},
    {"right_past_threshold", 2, 100.f, 1},         {"right_under_threshold", 2, 50.f, 2},
    {"right_on_the_first_page", 0, 300.f, 0},      {"left_on_the_last_page", 2, -300.f, 2},
    {"a_long_swipe_turns_one_page", 0, -500.f, 1},
};

INSTANTIATE_TEST_SUITE_P(Swipes, PageSwipeTest, ::testing::ValuesIn(kSwipes),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) {
                             return std::string(info.param.name);
                         });

// The current index changes as soon as the scroll is asked for, while the event waits for the
// movement to finish. Code that needs the page in place should go by the event, not the index.
// Twelve frames make up the 0.2 s scroll, checked here at the middle and at the end.
TEST_F(PageViewTest, TheTurnIsReportedWhenTheScrollEnds) {
    pages->scrollToPage(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    advanceFrames(6);
    EXPECT_TRUE(turns.empty()) << "0.1 s into a 0.2 s scroll";
    EXPECT_FLOAT_EQ(pages->getPage(2)->getPositionX(), 640.f) << "half way from 1280 to 0";
    advanceFrames(6);
    EXPECT_EQ(turns, std::vector<int>{2});
    EXPECT_FLOAT_EQ(pages->getPage(2)->getPositionX(), 0.f);
}

TEST_F(PageViewTest, DraggingOnAButtonTurnsThePageAndCancelsTheButton) {
    pages->setCurrentPageIndex(1);
    // The finger goes from x = 400 to 250 at the button's height, staying within its 220 to 420. A
    // release outside the button therefore cannot explain the CANCELED; it comes from the page
    // view taking over the drag.
    swipe(400, -150, 568);
    advanceFrames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    ASSERT_FALSE(buttonEvents.empty());
    EXPECT_EQ(buttonEvents.front(), T::BEGAN);
    EXPECT_EQ(buttonEvents.back(), T::CANCELED);
}

TEST_F(PageViewTest, TappingAButtonOnAPageDoesNotTurn) {
    pages->setCurrentPageIndex(1);
    tap(Vec2(320, 568));
    advanceFrames(30);
    EXPECT_EQ(buttonEvents, (Touches{T::BEGAN, T::ENDED}));
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_TRUE(turns.empty());
}

// At x = 300 the page puts the button at 520 to 720, so x = 620 lies on it both times. The first
// tap shows that it is reachable in a 640-wide view; after the view shrinks to 600 the same point
// is outside the clip and must not reach it.
TEST_F(PageViewTest, AButtonOnAPageOutOfViewCannotBeTouched) {
    pages->setCurrentPageIndex(0);
    pageButton->getParent()->setPositionX(300);  // page 1 pulled half into view by hand
    tap(Vec2(620, 568));                         // on the button, inside the view
    EXPECT_EQ(buttonEvents.size(), 2u);
    buttonEvents.clear();
    advanceFrames(30);                       // the release scrolled the pages back in place
    pages->setContentSize(Size(600, 1136));  // the view now ends at x = 600
    // Pulled out again because the scroll after the first tap moved the page back; without this
    // the second tap would miss the button for the wrong reason.
    pageButton->getParent()->setPositionX(300);
    tap(Vec2(620, 568));  // on the button, but outside the clipping view
    EXPECT_TRUE(buttonEvents.empty());
}

// --- Texts, bars, rich text --------------------------------------------------------------------------

// Autoreleased nodes made outside a scene are freed by the fixture's reset.
class SizeTest : public testsupport::EngineTest {};

TEST_F(SizeTest, ATextFollowsItsStringUntilItsSizeIsFixed) {
    Text* text = Text::create("Hello", "", 20);
    EXPECT_EQ(text->getContentSize(), Size(50, 24));
    text->setString("Hello, world");
    EXPECT_EQ(text->getContentSize(), Size(120, 24));
    text->ignoreContentAdaptWithSize(false);
    text->setString("Hi");
    EXPECT_EQ(text->getContentSize(), Size(120, 24)) << "a text that does not adapt keeps its size";
    text->setContentSize(Size(40, 100));
    // Each word is 30 wide and two with a space are 70, over the width of 40, so each word gets
    // its own line.
    text->setString("one two six");
    EXPECT_EQ(text->getVirtualRenderer()->getStringNumLines(), 3) << "it wraps inside its width";
    text->setString("\xE4\xBD\xA0\xE5\xA5\xBD");  // two CJK characters
    // Turning adapting back on recomputes the size at once from the string already set: two
    // characters of 20 each.
    text->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(text->getContentSize(), Size(40, 24)) << "wide characters are a full font size";
}

struct BarCase {
    const char* name;
    Vec2 midpoint;
    Vec2 rate;
    float percent;
    Rect visible;  // in a 100 x 50 content
};
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressBarTest : public testsupport::EngineTest, public ::testing::WithParamInterface<BarCase> {};

// The rate picks the axes that shrink; an axis with rate 0 keeps its full length. The midpoint
// places what is left: the origin is the midpoint times the hidden length. For 30 percent from the
// right that is 1 x (100 - 30) = 70, and for 50 percent from the middle 0.5 x (100 - 50) = 25.
TEST_P(ProgressBarTest, ShowsThePartTheMidpointAndRateGive) {
    const BarCase& c = GetParam();
    Sprite* sprite = Sprite::create();
    sprite->setContentSize(Size(100, 50));
    ProgressTimer* bar = ProgressTimer::create(sprite);
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    const Rect r = bar->getBarVisibleRect();
    // Compared field by field so that rounding in the percentage arithmetic is tolerated, which an
    // exact comparison would not allow.
    EXPECT_FLOAT_EQ(r.origin.x, c.visible.origin.x);
    EXPECT_FLOAT_EQ(r.origin.y, c.visible.origin.y);
    EXPECT_FLOAT_EQ(r.size.width, c.visible.size.width);
    EXPECT_FLOAT_EQ(r.size.height, c.visible.size.height);
}

const BarCase kBars[] = {
    {"from_the_left", {0, 0.5f}, {1, 0}, 30, {0, 0, 30, 50}},
    {"from_the_right", {1, 0.5f}, {1, 0}, 30, {70, 0, 30, 50}},
    {"up_from_the_bottom_as_the_hp_bars", {1, 0}, {0, 1}, 30, {0, 0, 100, 15}},
    {"from_the_middle", {0.5f, 0.5f}, {1, 0}, 50, {25, 0, 50, 50}},
    {"empty", {0, 0}, {1, 0}, 0, {0, 0, 0, 50}},
    {"clamped_above_100", {0, 0}, {1, 0}, 150, {0, 0, 100, 50}},
};

INSTANTIATE_TEST_SUITE_P(Bars, ProgressBarTest, ::testing::ValuesIn(kBars),
                         [](const ::testing::TestParamInfo<BarCase>& info) {
                             return std::string(info.param.name);
                         });

class ProgressActionTest : public testsupport::EngineTest {};

// ProgressTo starts from the percentage the bar has, so after half of its second it is at 20 + (80
// - 20) x 0.5 = 50. ProgressFromTo ignores the current 80 and starts at its own 100. The halfway
// check allows a small error because the time is a sum of frame steps; the end values are checked
// more tightly.
TEST_F(ProgressActionTest, ProgressToMovesThePercentageOverItsDuration) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create());
    bar->setPercentage(20);
    scene()->addChild(bar);
    bar->runAction(ProgressTo::create(1.f, 80));
    advanceFrames(30);
    EXPECT_NEAR(bar->getPercentage(), 50.f, 1e-3);
    advanceFrames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80.f);
    bar->runAction(ProgressFromTo::create(0.5f, 100, 0));
    advanceFrames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
}

// A quarter of 200 is 50. Anchored on the right, the visible part starts at 200 - 50 = 150. A
// negative percent is clamped to 0.
TEST_F(SizeTest, ALoadingBarShowsItsPercentFromItsSide) {
    LoadingBar* bar = LoadingBar::create();
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(200, 20));
    bar->setPercent(25);
    EXPECT_EQ(bar->getVisibleRect(), Rect(0, 0, 50, 20));
    bar->setDirection(LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getVisibleRect(), Rect(150, 0, 50, 20));
    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0.f);
}

// At 10 per character the first run takes 80 of the 125. Adding "red " reaches 120 and fits, but
// "gem" would reach 150, so the second run is split at its space and "gem" opens the next line.
// Without a width limit the fifteen characters give one line of 150.
TEST_F(SizeTest, RichTextRunsFlowIntoLinesThatWrapAtTheWidth) {
    RichText* rich = RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(Size(125, 85));
    rich->setVerticalSpace(-5);
    rich->pushBackElement(RichElementText::create(1, Color3B::WHITE, 255, "Tap the ", "arial.ttf", 20));
    rich->pushBackElement(RichElementText::create(2, Color3B(255, 0, 0), 255, "red gem", "arial.ttf", 20));

    const auto& lines = rich->getLines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    EXPECT_EQ(lines[0].pieces[0].text, "Tap the ");
    EXPECT_EQ(lines[0].pieces[1].text, "red ");
    // The piece refers to its element by position in the text, counted from 0, not by the tag 2
    // passed to create.
    EXPECT_EQ(lines[0].pieces[1].element, 1u);
    EXPECT_FLOAT_EQ(lines[0].pieces[1].origin.x, 80.f);
    ASSERT_EQ(lines[1].pieces.size(), 1u);
    EXPECT_EQ(lines[1].pieces[0].text, "gem");
    EXPECT_FLOAT_EQ(lines[1].pieces[0].origin.x, 0.f);
    // Lines from the top of the 85-high box, 24 high, 5 closer than that.
    EXPECT_FLOAT_EQ(lines[0].pieces[0].origin.y, 85.f - 24.f);
    EXPECT_FLOAT_EQ(lines[1].pieces[0].origin.y, (85.f - 24.f + 5.f) - 24.f);
    EXPECT_EQ(rich->getContentSize(), Size(125, 85));
    EXPECT_EQ(rich->getPlainText(), "Tap the red gem");

    rich->ignoreContentAdaptWithSize(true);
    ASSERT_EQ(rich->getLines().size(), 1u) << "adapting to its content it breaks only at new lines";
    EXPECT_EQ(rich->getContentSize(), Size(150, 24));
}

TEST_F(SizeTest, RichTextTakesTheFrontEndsAdvancesAndWrapsAWordThatBeginsARunWhole) {
    // A front end whose font draws every character 6 wide at size 20 (the estimate says 10).
    RichText::setAdvanceMeasurer([](char32_t, const std::string& font, float size) {
        return font == "arial.ttf" ? size * 0.3f : size;
    });
    // The measurer is static and shared by all rich texts, and a failed ASSERT returns from the
    // test early. Clearing it in a destructor keeps it from leaking into later tests; the explicit
    // reset further down does not clash with that.
    struct Unset {
        ~Unset() { RichText::setAdvanceMeasurer({}); }  // even when a check stops the test
    } unset;
    RichText* rich = RichText::create();
    rich->pushBackElement(RichElementText::create(1, Color3B::WHITE, 255, "Tap the ", "arial.ttf", 20));
    rich->pushBackElement(RichElementText::create(2, Color3B(255, 0, 0), 255, "red gem", "arial.ttf", 20));
    // The texts adapt to their content by default, so both runs stay on one line: 8 x 6 = 48 for
    // the first and 15 x 6 = 90 in total.
    ASSERT_EQ(rich->getLines().size(), 1u);
    const RichTextPiece& second = rich->getLines()[0].pieces[1];
    EXPECT_FLOAT_EQ(second.origin.x, 48.f) << "the second run starts where the first one's real text ends";
    EXPECT_TRUE(second.measured);
    EXPECT_EQ(rich->getContentSize(), Size(90, 24));

    // 60 wide: "Tap the " fills 48 and "red" would cross the edge inside its own run.
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(Size(60, 85));
    // Fetched anew after the width changed, since the reference to the second piece above belongs
    // to the earlier layout. "red" would end at 48 + 18 = 66, past 60, so the word moves down, and
    // "red gem" at 42 fits there unbroken.
    const auto& lines = rich->getLines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].pieces.size(), 1u) << "no piece of the red word is left on the first line";
    EXPECT_EQ(lines[1].pieces[0].text, "red gem");
    RichText::setAdvanceMeasurer({});
    // Setting the static measurer is not tied to this text, so the layout is redone by hand before
    // the flag is read.
    rich->formatText();
    EXPECT_FALSE(rich->getLines()[0].pieces[0].measured) << "without a front end the estimate is back";
}

// Each line is 1.2 times its font size high, 12 and 36, which add up to 48. The width is that of
// the widest line: "b" at size 30 is 15, "a" at size 10 is 5. Once the second run is gone, only
// the first line counts towards the size.
TEST_F(SizeTest, RichTextNewLinesAndLargerRunsSetTheLineHeights) {
    RichText* rich = RichText::create();
    rich->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "a\n", "", 10));
    rich->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "b", "", 30));
    const auto& lines = rich->getLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].height, 12.f);
    EXPECT_FLOAT_EQ(lines[1].height, 36.f);
    EXPECT_EQ(rich->getContentSize(), Size(15, 48));
    rich->removeElement(1);
    EXPECT_EQ(rich->getContentSize(), Size(5, 12))
        << "the trailing new line makes an empty line of no height";
}

}  // namespace
