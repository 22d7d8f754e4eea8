// The level guide on the running battle scene, answered with real touches: what each kind of
// step lets through, the board's one-swap restriction, the pause of level 2, the holes of
// level 24 and when a level shows its guide at all.

#include <gtest/gtest.h>

#include <algorithm>

#include "base/game_custom_event.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "engine/director.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "ui/guide_art.h"
#include "guide/guide_fixture.h"
#include "player/user_data.h"
#include "support/board_setup.h"

using namespace engine;
using guidetest::cellPoint;
using guidetest::dragCell;
using guidetest::liveGuide;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;
using testsupport::tap;

namespace {

// Shared helpers for the tests below. They read the live guide afresh on each call, so they follow
// whichever step is on show; the caller must have made sure that a guide is alive before asking
// about a point.
class LevelGuideTest : public guidetest::GuideBattleTest {
protected:
    bool clearAtCell(int cell) const { return guide_art::isClearAt(liveGuide()->getMask(), cellPoint(cell)); }
    bool clearAt(const Vec2& p) const { return guide_art::isClearAt(liveGuide()->getMask(), p); }
    // Tests raise this node by hand before the guide's last action, so that finding it hidden
    // afterwards shows that the guide lowered it, and not that it was never up.
    Node* preventTouch() const { return Global::boardView->getWidgetByName("MV_preventTouch"); }
    // The middle of the part of a button that a hole leaves clear (world points).
    static Vec2 pointOnButtonInHole(Node* button, const Rect& hole) {
        // Both corners go to world space, the space of the hole, and the two rectangles are
        // intersected. A button from x 100 to 200 under a hole from 150 to 260 leaves 150 to 200,
        // so x is 175. Without an overlap the result lies in the gap between them, so callers
        // check the point against the mask before tapping it.
        const Size size = button->getContentSize();
        const Vec2 low = button->convertToWorldSpace(Vec2::ZERO);
        const Vec2 high = button->convertToWorldSpace(Vec2(size.width, size.height));
        const float x0 = std::max(low.x, hole.getMinX()), x1 = std::min(high.x, hole.getMaxX());
        const float y0 = std::max(low.y, hole.getMinY()), y1 = std::min(high.y, hole.getMaxY());
        return Vec2((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
    }
};

// --- Level 1: the first swap ------------------------------------------------------------------

TEST_F(LevelGuideTest, LevelOneStartsWithTheSwapStepAndTwoRestrictedCells) {
    ASSERT_NE(startAndWait(1), nullptr);
    NewGuild* guide = liveGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), NewGuild::kZOrder);
    ASSERT_NE(guide->getMask(), nullptr);
    EXPECT_EQ(guide->getMask()->getName(), "cNode");
    EXPECT_EQ(guide->getStepNumber(), 1);
    EXPECT_EQ(guide->getStepCount(), 2);
    // The board is eight cells wide, so 20, 28, 36 and 44 are one column. The dark cells hug the
    // hole: 12 is right above it, 52 right below, 19 and 21 beside its top cell, and 0 is a far
    // corner. A hole grown by one cell at the top or the bottom would fail here.
    for (int cell : {20, 28, 36, 44}) EXPECT_TRUE(clearAtCell(cell)) << "lit cell " << cell;
    for (int cell : {12, 52, 19, 21, 0}) EXPECT_FALSE(clearAtCell(cell)) << "dark cell " << cell;
    // Three movable cells are listed, the board keeps two: 20 down and 28 up.
    Board* b = board();
    // The cells and directions are paired by index. Both pairs describe the same exchange, begun
    // from either end: 20 down lands on 28, and 28 up lands on 20.
    EXPECT_EQ(b->state().guideCells[0], 20);
    EXPECT_EQ(b->state().guideDirs[0], MOVE_DOWN);
    EXPECT_EQ(b->state().guideCells[1], 28);
    EXPECT_EQ(b->state().guideDirs[1], MOVE_UP);
    ASSERT_NE(guide->getFinger(), nullptr);
    EXPECT_FLOAT_EQ(guide->getFinger()->getRotation(), 158.f);
    ASSERT_NE(guide->getGuideNode(), nullptr);
    EXPECT_EQ(guide->getGuideNode()->getName(), "dialogNode");
    EXPECT_EQ(guide->getGuideNode()->getPosition(), Vec2(317.f, 690.f));
}

TEST_F(LevelGuideTest, TheFingerSlidesOneCellTheWayThePieceShouldMoveAndBack) {
    ASSERT_NE(startAndWait(1), nullptr);
    Sprite* finger = liveGuide()->getFinger();
    ASSERT_NE(finger, nullptr);
    const Vec2 start = finger->getPosition();
    EXPECT_EQ(start, Vec2(262.f, 554.f));
    // The samples fall on the turning points of the slide: after one slide y is 554 - 72 = 482,
    // after the second it is back at 554. The tolerance of 1.5 allows for whole frames not ending
    // exactly there; x must not drift, because the taught move is straight down.
    advanceSeconds(NewGuild::kFingerSlideSeconds);
    EXPECT_NEAR(finger->getPositionY(), start.y - 72.f, 1.5f);
    EXPECT_NEAR(finger->getPositionX(), start.x, 1e-3);
    advanceSeconds(NewGuild::kFingerSlideSeconds);
    EXPECT_NEAR(finger->getPositionY(), start.y, 1.5f);
}

// One drag on level 1. The accepted flag decides two results at once: whether the swap is counted
// and whether the step's mask goes away.
struct DragCase {
    int cell;
    MoveDirection direction;
    bool accepted;
};

class LevelOneDragTest : public LevelGuideTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(LevelOneDragTest, OnlyTheTaughtSwapIsAccepted) {
    const DragCase c = GetParam();
    ASSERT_NE(startAndWait(1), nullptr);
    ASSERT_TRUE(waitForBoard());
    dragCell(c.cell, c.direction);
    // Long enough for the drag to be judged, but the check must come before the board settles: the
    // second step then puts up a new mask, and an accepted swap would look refused.
    advanceSeconds(0.5);
    EXPECT_EQ(board()->state().swapCount, c.accepted ? 1 : 0);
    EXPECT_EQ(liveGuide()->getMask() == nullptr, c.accepted) << "the swap hides the step";
}

// The refused drags cover separate reasons: a taught cell moved the wrong way, a lit cell that is
// not in the board's pair, and cells outside the hole. Cell 12 down is the sharpest of these,
// since it would land on the taught cell 20 from an unlisted one.
INSTANTIATE_TEST_SUITE_P(Cells, LevelOneDragTest,
                         ::testing::Values(DragCase{20, MOVE_DOWN, true}, DragCase{28, MOVE_UP, true},
                                           DragCase{20, MOVE_UP, false}, DragCase{28, MOVE_DOWN, false},
                                           DragCase{36, MOVE_UP, false},  // listed, but the board keeps two
                                           DragCase{44, MOVE_UP, false}, DragCase{12, MOVE_DOWN, false},
                                           DragCase{0, MOVE_RIGHT, false}));

TEST_F(LevelGuideTest, TouchesOutsideTheBoardAreSwallowedDuringASwapStep) {
    BoardView* view = startAndWait(1);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitForBoard());
    const int propsBefore = UserData::getInstance()->getPropsCnt(1);
    // One unit is put in stock first, so that an empty stock cannot be the reason why the tap uses
    // nothing.
    UserData::getInstance()->addProps(1, 1);
    tap(worldCentre(view->getWidgetByName("props_1_btn")));
    advanceSeconds(0.5);
    EXPECT_EQ(UserData::getInstance()->getPropsCnt(1), propsBefore + 1) << "the prop button heard nothing";
    EXPECT_EQ(liveGuide()->getStepNumber(), 1);
}

TEST_F(LevelGuideTest, AfterTheSwapSettlesTheTopBarStepShowsAndAReleaseEndsTheGuide) {
    ASSERT_NE(startAndWait(1), nullptr);
    ASSERT_TRUE(waitForBoard());
    dragCell(20, MOVE_DOWN);
    // Read straight after the drag, before any further waiting: the restriction ends when the swap
    // is accepted, not when the pieces have settled. Otherwise the board would go on refusing
    // every other move.
    EXPECT_EQ(board()->state().guideCells[0], board::kNoCell) << "the accepted swap frees the board";
    ASSERT_TRUE(runUntil([] { return liveGuide()->getMask() == nullptr; }, 2.0)) << "the swap hides the step";
    ASSERT_TRUE(waitForStep());
    NewGuild* guide = liveGuide();
    EXPECT_EQ(guide->getStepNumber(), 2);
    EXPECT_EQ(guide->getCurrentItem()->kind, FINGER_RELEASE_ANY);
    EXPECT_TRUE(clearAt(Vec2(320.f, 1080.f))) << "the top bar";
    EXPECT_TRUE(clearAt(Vec2(150.f, 1024.f))) << "the targets under it";
    EXPECT_FALSE(clearAt(Vec2(320.f, 568.f)));
    ASSERT_EQ(guide->getSoftFrames().size(), 1u);
    EXPECT_EQ(guide->getSoftFrames()[0]->getPosition(), Vec2(-1.f, 983.f));
    EXPECT_EQ(guide->getSoftFrames()[0]->getContentSize(), Size(642.f, 154.f));

    // A press alone does not end it; the release does.
    preventTouch()->setVisible(true);
    // Press and release are sent apart, with frames between them, because a plain tap could not
    // tell which of the two ends the step.
    testsupport::touchBegan(Vec2(100.f, 300.f));
    advanceSeconds(0.1);
    EXPECT_NE(liveGuide(), nullptr);
    testsupport::touchEnded(Vec2(100.f, 300.f));
    advanceSeconds(0.1);
    EXPECT_EQ(liveGuide(), nullptr);
    EXPECT_FALSE(preventTouch()->isVisible());
    // The ending guide must also drop its listener, or the next moved piece would still call it.
    EXPECT_EQ(GameCustomEvent::getInstance()->listenerCount("MapBoardItemMoved"), 0u);
}

// --- Level 2: the pause at the boss's first attack ----------------------------------------------

TEST_F(LevelGuideTest, LevelTwoWaitsForTheBossThenPausesUntilARelease) {
    // Recording starts before the level does, so that the first attack cannot slip by unrecorded.
    sandbox.recordEvents({"EnemyItemAttack"});
    ASSERT_NE(startAndWait(2), nullptr);
    NewGuild* guide = liveGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getMask(), nullptr) << "nothing before the boss attacks";
    ASSERT_TRUE(playUntil([this] { return eventCount("EnemyItemAttack") > 0; }, 120.0));
    EXPECT_EQ(sandbox.events().front().second, 0) << "the first wave's boss";
    EXPECT_EQ(liveGuide()->getMask(), nullptr);
    // The two waits bracket the delay: nothing may show after 0.45 s, and the step must be up
    // after 0.55 s.
    advanceSeconds(0.45);
    EXPECT_EQ(liveGuide()->getMask(), nullptr) << "half a second after the attack";
    advanceSeconds(0.1);
    ASSERT_NE(liveGuide()->getMask(), nullptr);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_TRUE(liveGuide()->hasPausedGame());
    // The number runs ahead here: it is already 2 while the guide's only step is on show, and the
    // release makes it 3. To find the step on show, compare the current item instead of trusting
    // the number.
    EXPECT_EQ(liveGuide()->getStepNumber(), 2);
    EXPECT_TRUE(clearAt(Vec2(320.f, 800.f))) << "the enemy board";

    // While paused nothing moves; a release resumes and the guide stays without a step.
    const Vec2 finger = liveGuide()->getFinger()->getPosition();
    // The frames go on during the pause, so a finger that stays put shows that the actions stand
    // still, not that no time was run.
    advanceSeconds(1.0);
    EXPECT_EQ(liveGuide()->getFinger()->getPosition(), finger);
    tap(Vec2(500.f, 200.f));
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_EQ(liveGuide()->getStepNumber(), 3);
    EXPECT_EQ(liveGuide()->getMask(), nullptr);
    // Later attacks show nothing more.
    GameCustomEvent::getInstance()->dispatch("EnemyItemAttack", 0);
    // A full second is well past the half-second delay, so a second pause would have shown by now.
    advanceSeconds(1.0);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_EQ(liveGuide()->getMask(), nullptr);
}

TEST_F(LevelGuideTest, LeavingTheBattleWhileLevelTwoIsPausedResumesTheGame) {
    ASSERT_NE(startAndWait(2), nullptr);
    ASSERT_TRUE(waitForBoard());
    GameCustomEvent::getInstance()->dispatch("EnemyItemAttack", 0);
    advanceSeconds(0.6);
    ASSERT_TRUE(Director::getInstance()->isPaused());
    // The pause belongs to the director, which outlives the scene. A guide torn down without
    // lifting it would leave the next scene frozen.
    Global::changeScene(1, 1);
    advanceFrames(2);
    EXPECT_FALSE(Director::getInstance()->isPaused());
}

// Uses the whole-game fixture because the back key must open a real window, and that fixture
// registers them.
class LevelGuideInGameTest : public guidetest::GuideGameTest {};

TEST_F(LevelGuideInGameTest, AWindowOpenedOverThePausedGameCanAnimateAndClose) {
    ASSERT_NE(startAndWait(2), nullptr);
    ASSERT_TRUE(waitForBoard());
    GameCustomEvent::getInstance()->dispatch("EnemyItemAttack", 0);
    advanceSeconds(0.6);
    ASSERT_TRUE(Director::getInstance()->isPaused());

    sandbox.clock.advance(1.0);
    testsupport::pressBackKey();  // the settings window of the battle
    ASSERT_EQ(PublicPopWin::getOpenWins().size(), 1u);
    // Opening the window has to lift the pause, since its pop animation would otherwise never
    // reach full scale. The guide's step is not answered by this and stays on show until its own
    // release.
    EXPECT_FALSE(Director::getInstance()->isPaused());
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(PublicPopWin::newestWin()->getAnimRoot()->getScale(), 1.f) << "its pop animation ran";
    sandbox.clock.advance(1.0);
    testsupport::pressBackKey();
    advanceSeconds(0.5);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty()) << "and it closed";

    ASSERT_NE(liveGuide()->getMask(), nullptr) << "the step waits for its release";
    tap(Vec2(320.f, 568.f));
    EXPECT_EQ(liveGuide()->getStepNumber(), 3);
    EXPECT_FALSE(Director::getInstance()->isPaused());
}

// --- Level 24: the poison on the board -----------------------------------------------------------

class LevelTwentyFourTest : public LevelGuideTest {
protected:
    // The second wave's boss attacks (the enemy board's event as it sends it).
    void bossOfWaveTwoAttacks() {
        // The event carries the wave counted from zero, so 1 is the second wave. The step must be
        // absent after 1.45 s and up by 1.65 s, which brackets its delay of 1.5 s.
        GameCustomEvent::getInstance()->dispatch("EnemyItemAttack", 1);
        advanceSeconds(1.45);
        ASSERT_EQ(liveGuide()->getMask(), nullptr) << "the step waits 1.5 s";
        ASSERT_TRUE(waitForStep(0.2));
    }
    void removePoisonAt(int cell) {
        MapGrid* grid = board()->getGridByPos(cell);
        // Checks that the cell really holds poison before emptying it; if the level's layout
        // changed, the fallback test would otherwise stop testing what it is meant to.
        ASSERT_TRUE(grid->getItem() && grid->getItem()->getItemId() == NewGuild::kItemPoison);
        grid->removeItem();
    }
};

TEST_F(LevelTwentyFourTest, TheHoleAndTheFingerGoToThePoisonCell) {
    ASSERT_NE(startAndWait(24), nullptr);
    ASSERT_TRUE(waitForBoard());
    GameCustomEvent::getInstance()->dispatch("EnemyItemAttack", 0);  // the first wave's: not this guide's
    // Longer than the guide's 1.5 s delay, so a step wrongly started by the first wave's attack
    // would be visible here.
    advanceSeconds(2.0);
    ASSERT_EQ(liveGuide()->getMask(), nullptr);
    bossOfWaveTwoAttacks();
    EXPECT_TRUE(clearAtCell(48));
    EXPECT_FALSE(clearAtCell(0));
    EXPECT_EQ(liveGuide()->getFinger()->getPosition(), cellPoint(48) + Vec2(100.f, 70.f));
    EXPECT_EQ(liveGuide()->getStepNumber(), 2);
    tap(Vec2(320.f, 568.f));
    EXPECT_EQ(liveGuide(), nullptr) << "one step: the release ends it";
}

TEST_F(LevelTwentyFourTest, WithoutPoisonOnTheBoardTheHoleIsAroundCellZero) {
    ASSERT_NE(startAndWait(24), nullptr);
    ASSERT_TRUE(waitForBoard());
    // This was the only poison on the board. With none left to find, both the hole and the finger
    // fall back to cell 0, the finger keeping the same offset from its cell.
    removePoisonAt(48);
    bossOfWaveTwoAttacks();
    EXPECT_TRUE(clearAtCell(0));
    EXPECT_FALSE(clearAtCell(48));
    EXPECT_EQ(liveGuide()->getFinger()->getPosition(), cellPoint(0) + Vec2(100.f, 70.f));
}

TEST_F(LevelTwentyFourTest, TheWaveEnteringAfterTheStepEndsTheGuide) {
    ASSERT_NE(startAndWait(24), nullptr);
    ASSERT_TRUE(waitForBoard());
    bossOfWaveTwoAttacks();
    // Sent by hand, while the step is still unanswered: the event alone ends the guide, with no
    // touch and no further frame.
    GameCustomEvent::getInstance()->dispatch("MapBoardAllActionFinished", 1);
    EXPECT_EQ(liveGuide(), nullptr);
}

// --- Levels 13 and 50: steps that wait for the board or the next wave ---------------------------

TEST_F(LevelGuideTest, LevelThirteenWaitsForTheSecondWaveAfterItsSwap) {
    ASSERT_NE(startAndWait(13), nullptr);
    ASSERT_TRUE(waitForStep());
    tap(Vec2(320.f, 568.f));  // the poison pool
    ASSERT_TRUE(waitForStep());
    ASSERT_EQ(liveGuide()->getStepNumber(), 2);
    ASSERT_TRUE(waitForBoard());
    preventTouch()->setVisible(true);
    dragCell(38, MOVE_RIGHT);
    ASSERT_TRUE(runUntil([this] { return isPlayable(); }, 15.0));
    // The script holds at step 2 because its last step points at an enemy of the next wave. The
    // touch blocker must come down all the same, or the player could not finish the first wave.
    EXPECT_EQ(liveGuide()->getStepNumber(), 2) << "the settle does not move the script on";
    EXPECT_EQ(liveGuide()->getMask(), nullptr);
    EXPECT_FALSE(preventTouch()->isVisible());

    // The event stands in for a won wave, and the third step appears during the dispatch itself.
    GameCustomEvent::getInstance()->dispatch("MapBoardAllActionFinished", 1);  // wave 2 has entered
    ASSERT_NE(liveGuide()->getMask(), nullptr);
    EXPECT_EQ(liveGuide()->getStepNumber(), 3);
    EXPECT_TRUE(clearAt(Vec2(320.f, 940.f))) << "Gall";
    tap(Vec2(320.f, 568.f));
    EXPECT_EQ(liveGuide(), nullptr);
}

TEST_F(LevelGuideTest, LevelFiftyEndsWhenTheBoardSettlesAfterItsSwap) {
    ASSERT_NE(startAndWait(50), nullptr);
    ASSERT_TRUE(waitForStep());
    for (int cell = 24; cell < 32; ++cell) EXPECT_TRUE(clearAtCell(cell)) << "the frozen row, cell " << cell;
    EXPECT_EQ(liveGuide()->getFinger()->getPosition(), Vec2(-20.f, -20.f)) << "no pointing: off screen";
    tap(Vec2(320.f, 568.f));
    ASSERT_TRUE(waitForStep());
    ASSERT_TRUE(waitForBoard());
    preventTouch()->setVisible(true);
    // Cell 19 goes left to 18. Unlike on level 13, nothing is left in the script after this swap,
    // so the settled board ends the guide without a release.
    dragCell(19, MOVE_LEFT);
    ASSERT_TRUE(runUntil([] { return liveGuide() == nullptr; }, 15.0));
    EXPECT_FALSE(preventTouch()->isVisible());
}

// --- Level 9: a timed level with a guide ------------------------------------------------------

TEST_F(LevelGuideTest, ATimedLevelsClockStandsWhileAStepIsShownAndRunsOnAfterTheGuide) {
    ASSERT_NE(startAndWait(9), nullptr);
    // Guards the test's meaning: on a level limited by moves, the value would stand still during
    // the waits whatever the guide did.
    ASSERT_EQ(board()->state().limitKind, LIMIT_TIME);
    ASSERT_TRUE(waitForStep());
    const int seconds = board()->state().limitValue;
    advanceSeconds(5.0);
    EXPECT_EQ(board()->state().limitValue, seconds) << "the release step waits for a tap";
    tap(Vec2(320.f, 568.f));
    ASSERT_TRUE(waitForStep());
    advanceSeconds(5.0);
    EXPECT_EQ(board()->state().limitValue, seconds) << "the swap step waits for the taught swap";
    ASSERT_TRUE(waitForBoard());
    dragCell(12, MOVE_LEFT);
    // The guide may already be gone or may only have hidden its step; null is tested first because
    // the mask can be read only from a live guide.
    ASSERT_TRUE(runUntil([] { return liveGuide() == nullptr || liveGuide()->getMask() == nullptr; }, 5.0));
    advanceSeconds(5.0);
    EXPECT_LT(board()->state().limitValue, seconds) << "once the guide is done the clock runs";
}

// --- Level 4: the shield prop, a tap step -------------------------------------------------------

TEST_F(LevelGuideTest, TappingTheHighlightedPropCompletesTheStepAndPressesTheButton) {
    BoardView* view = startAndWait(4);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(UserData::getInstance()->getPropsCnt(2), 1) << "the lesson's Aegis";
    ASSERT_TRUE(waitForStep());
    EXPECT_TRUE(clearAt(Vec2(100.f, 980.f))) << "a captive's corner";
    EXPECT_EQ(liveGuide()->getSoftFrames().size(), 2u);
    tap(Vec2(320.f, 568.f));  // step 1 ends on the release
    ASSERT_TRUE(waitForStep());
    ASSERT_TRUE(waitForBoard());
    dragCell(13, MOVE_DOWN);
    // Number and mask are both awaited, since the number alone does not show that a step is on the
    // screen.
    ASSERT_TRUE(runUntil([] { return liveGuide()->getStepNumber() == 3 && liveGuide()->getMask(); }, 15.0));
    ASSERT_TRUE(waitForBoard());

    // A tap outside the hole is swallowed.
    tap(worldCentre(view->getWidgetByName("props_1_btn")));
    advanceSeconds(0.2);
    EXPECT_EQ(liveGuide()->getStepNumber(), 3);
    EXPECT_EQ(board()->getPropsStatus(), 0);

    Node* shield = view->getWidgetByName("props_2_btn");
    // The hole and the button need not coincide. The tap has to lie in both: in the hole to be let
    // through, and on the button to press it.
    const Vec2 onBoth = pointOnButtonInHole(shield, liveGuide()->getCurrentItem()->highlight);
    ASSERT_TRUE(clearAt(onBoth));
    tap(onBoth);
    advanceSeconds(0.2);
    EXPECT_EQ(liveGuide()->getStepNumber(), 4) << "the step is done";
    // The unit is used up by the press itself, before a target is chosen; the fourth step then
    // points at that target.
    EXPECT_EQ(UserData::getInstance()->getPropsCnt(2), 0) << "and the button was pressed";
    EXPECT_EQ(board()->getPropsStatus(), 2) << "shield mode waits for its target";
    EXPECT_NE(liveGuide()->getMask(), nullptr);
}

// The units added before the level starts, and the stock expected once it has started.
struct PropLessonCase {
    int level;
    int prop;
    int owned;
    int expected;
};

class PropLessonTest : public LevelGuideTest, public ::testing::WithParamInterface<PropLessonCase> {};

TEST_P(PropLessonTest, TheLessonGivesOneUnitOnlyToAPlayerWithout) {
    const PropLessonCase c = GetParam();
    UserData::getInstance()->addProps(c.prop, c.owned);
    ASSERT_NE(startAndWait(c.level), nullptr);
    EXPECT_EQ(UserData::getInstance()->getPropsCnt(c.prop), c.expected);
}

// Level 4 with two units must stay at two, so the gift is not a top-up. Level 5 is the control: it
// is guided but has no prop lesson, so a stock of zero stays zero.
INSTANTIATE_TEST_SUITE_P(Levels, PropLessonTest,
                         ::testing::Values(PropLessonCase{4, 2, 0, 1}, PropLessonCase{4, 2, 2, 2},
                                           PropLessonCase{6, 3, 0, 1}, PropLessonCase{8, 5, 0, 1},
                                           PropLessonCase{8, 5, 1, 1}, PropLessonCase{5, 2, 0, 0}));

// --- When the guide shows ------------------------------------------------------------------------

TEST_F(LevelGuideTest, APassedLevelShowsNoGuideAndAFailedAttemptShowsItAgain) {
    ASSERT_NE(startAndWait(1), nullptr);
    ASSERT_NE(liveGuide(), nullptr);

    // The first attempt runs out of moves right after the taught swap.
    testsupport::setLimitTo(*board(), 1);
    ASSERT_TRUE(waitForBoard());
    dragCell(20, MOVE_DOWN);
    ASSERT_TRUE(runUntil([] { return !PublicPopWin::getOpenWins().empty(); }, 20.0));
    EXPECT_EQ(UserData::getInstance()->getMapStar(1), 0);

    Global::changeScene(1, 1);
    ASSERT_NE(startAndWait(1), nullptr);
    ASSERT_NE(liveGuide(), nullptr) << "the retry is guided again";
    EXPECT_EQ(liveGuide()->getStepNumber(), 1);

    UserData::getInstance()->setMapStar(1, 1);
    ASSERT_NE(startAndWait(1), nullptr);
    EXPECT_EQ(liveGuide(), nullptr);
}

TEST_F(LevelGuideTest, AnUnguidedLevelHasNoGuide) {
    // A level without a script yields no guide object at all, so code that creates one has to
    // expect null.
    EXPECT_EQ(NewGuild::create(12), nullptr);
    ASSERT_NE(startAndWait(12), nullptr);
    EXPECT_EQ(liveGuide(), nullptr);
}

}  // namespace
