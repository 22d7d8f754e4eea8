// The battle scene's display and its own rules, on a running level: score count-up and stars,
// the moves pulse, combo banners, wave points, props, pausing under windows and the back key.

#include <gtest/gtest.h>

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "battle/enemy_board.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "data/formats/level_binary.h"
#include "data/sys_map.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/loading_bar.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "player/user_data.h"
#include "scene/battle_fixture.h"
#include "scene/target_pop_win.h"
#include "scene/victory_pop_win.h"
#include "support/board_setup.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::runUntil;
using testsupport::tap;

namespace {

// A window with no content of its own, returned by the factories that the cases below register. It
// lets a case count requests for a window, or hold one open, without building the real one.
class StandInWin : public BaseUI {
public:
    static StandInWin* create() { return createAutoreleased<StandInWin>(); }
};

// The sprite shows the picture (its path as given, or as found through the search paths).
bool shows(const Sprite* sprite, const std::string& picture) {
    // A null sprite gives an empty path, and so false for a non-empty picture. The conditional
    // makes a temporary string, and binding it to the const reference keeps it alive to the end of
    // the function.
    const std::string& path = sprite ? sprite->getTexturePath() : std::string();
    // The length test must come first: with a shorter path the unsigned subtraction would wrap and
    // compare would throw. For "a/b.png" in "res/a/b.png" the comparison starts at 11 - 7 = 4 and
    // runs over the last seven characters.
    return path.size() >= picture.size() &&
           path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
}

class BoardViewTest : public testsupport::BattleTest {
protected:
    // Some cases change the cached description of level 1; the next test reads it afresh.
    void TearDown() override {
        Global::purge();
        testsupport::BattleTest::TearDown();
    }
    // A level running, its target window closed; a level already won, so that no dialogue and
    // no tutorial come in the way.
    BoardView* playLevel(int levelId) {
        // The star has to be in the profile before startLevel, which already runs the first frame
        // of the scene; set later, it could not keep the dialogue away.
        sandbox.profile()->setMapStar(levelId, 1);
        BoardView* view = startLevel(levelId);
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer. After a failure the helper carries on and may hand back
        // null.
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(waitUntilPlayable());
        return view;
    }
    // The pulse is looked for beside the "round" label, under the label's parent and by tag, not
    // among the label's own children. Null means that no pulse is running.
    Node* pulseOf(BoardView* view) {
        Node* round = view->getWidgetByName("round");
        return round && round->getParent() ? round->getParent()->getChildByTag(BoardView::kPulseTag)
                                           : nullptr;
    }
    // Goes through a real touch at the centre of the button, so the view's own checks on stock and
    // number of uses take part. Prop 2 is the widget "props_2_btn".
    void pressProp(BoardView* view, int prop) {
        tap(worldCentre(view->getWidgetByName("props_" + std::to_string(prop) + "_btn")));
    }
};

// 45 points over 20 ticks make 45 / 20 = 2 a tick in whole numbers, so tick 20 shows 40. Tick 21
// adds the remaining 5, and two more ticks check that the figure then stays at 45.
TEST_F(BoardViewTest, ScoreCountsUpInTwentyEqualTicksThenTheRemainder) {
    BoardView* view = playLevel(1);
    view->unscheduleAllCallbacks();  // the ticks are driven by hand below
    view->updateScore(Point(), 45);
    std::vector<int> shown;
    for (int tick = 0; tick < 23; ++tick) {
        view->playedUpdateScore(0.01f);
        shown.push_back(view->getShownScore());
    }
    // Index 0 is the first tick and must show 2; index 19 is the twentieth and must show 40.
    for (int tick = 0; tick < 20; ++tick) EXPECT_EQ(shown[tick], 2 * (tick + 1)) << tick;
    EXPECT_EQ(shown[20], 45);
    EXPECT_EQ(shown[22], 45);
    EXPECT_EQ(view->getValue("score"), "45");
}

TEST_F(BoardViewTest, StarsLightAtTheirScoresAndSitAlongTheBar) {
    // The purge drops the cached level, and currMapId must be set before getSysMap, which then
    // loads level 1 anew. The scores are changed on that cached object before playLevel, because
    // the board takes its copy while the level starts.
    Global::purge();
    Global::currMapId = 1;
    ASSERT_NE(Global::getSysMap(), nullptr);
    Global::getSysMap()->starScores = {1000, 2000, 3000};  // the board copies the level's scores
    BoardView* view = playLevel(1);
    view->unscheduleAllCallbacks();
    Board* b = board();
    const auto shipped = b->state().starScores;  // the level's scores laid the stars out
    // Confirms that the changed scores reached the board. If the level had been read again on
    // starting, every position and threshold below would be measured against other numbers.
    ASSERT_EQ(shipped[0], 1000);
    // A star counts from exactly its score: 1999 still gives one star and 2000 gives two.
    EXPECT_EQ(view->getStartByScore(999), 0);
    EXPECT_EQ(view->getStartByScore(1999), 1);
    EXPECT_EQ(view->getStartByScore(2000), 2);
    EXPECT_EQ(view->getStartByScore(3000), 3);

    Node* bar = view->getWidgetByName("BoardView_barScore");
    auto star = [bar](int tag) { return dynamic_cast<Star*>(bar->getChildByTag(tag)); };
    ASSERT_NE(star(3), nullptr);
    const float width = bar->getContentSize().width;
    const float top = static_cast<float>(shipped[2]);
    // Positions run from the right end of the bar to the left as scores grow: 1000 of 3000 sits at
    // two thirds of the width and 2000 at one third. The same formula would put the third star at
    // 0, but it stands at 5.
    EXPECT_NEAR(star(1)->getPositionX(), width * (1.f - static_cast<float>(shipped[0]) / top), 0.01f);
    EXPECT_NEAR(star(2)->getPositionX(), width * (1.f - static_cast<float>(shipped[1]) / top), 0.01f);
    EXPECT_FLOAT_EQ(star(3)->getPositionX(), 5.f);
    EXPECT_FLOAT_EQ(star(1)->getPositionY(), 22.65f);

    // Takes the new total, not a gain: 2000 after 1999 lights the second star and leaves the third
    // dark. The 21 ticks are the 20 equal steps and the one for the remainder, so the shown score
    // has arrived when the stars are checked.
    auto countTo = [view](int score) {
        view->updateScore(Point(), score);
        for (int i = 0; i < 21; ++i) view->playedUpdateScore(0.01f);
    };
    countTo(1999);
    EXPECT_TRUE(star(1)->isShining());
    EXPECT_FALSE(star(2)->isShining());
    countTo(2000);
    EXPECT_TRUE(star(2)->isShining());
    EXPECT_FALSE(star(3)->isShining());
    // 500 above the last star's score, to check that the bar stops at 100 percent instead of
    // running past its end.
    countTo(3500);
    EXPECT_TRUE(star(3)->isShining());
    EXPECT_FLOAT_EQ(view->getWidget<LoadingBar>("BoardView_barScore")->getPercent(), 100.f);
    EXPECT_EQ(plays("sound/lightstar"), 3 + 0);  // one per star ("lightstar1" is another file)
}

TEST_F(BoardViewTest, MovesPulseFromFiveButNotDuringBonusTime) {
    BoardView* view = playLevel(1);
    // Clears the sounds recorded while the level started, so the countdown counts below start from
    // zero.
    sandbox.audio().clearRecords();
    testsupport::setLimitTo(*board(), 6);  // the board refreshes its counter
    EXPECT_EQ(pulseOf(view), nullptr);
    EXPECT_EQ(plays("sound/countdown"), 0);
    testsupport::setLimitTo(*board(), 5);  // the board refreshes its counter
    EXPECT_NE(pulseOf(view), nullptr);
    EXPECT_EQ(plays("sound/countdown"), 1);
    EXPECT_EQ(view->getValue("round"), "5");

    // Entering bonus time must remove a pulse that is already running, and the later drop to 4
    // must neither bring it back nor sound again, so the count of countdown sounds stays at 1. A
    // null callback is accepted here.
    view->playBonusTimeAction(nullptr);
    EXPECT_EQ(pulseOf(view), nullptr);
    testsupport::setLimitTo(*board(), 4);  // the board refreshes its counter
    EXPECT_EQ(pulseOf(view), nullptr);
    EXPECT_EQ(plays("sound/countdown"), 1);
}

TEST_F(BoardViewTest, BonusTimeBannerRunsItsCallbackAndGoes) {
    BoardView* view = playLevel(1);
    bool done = false;
    view->playBonusTimeAction([&] { done = true; });
    EXPECT_TRUE(view->isBonusTime());
    ASSERT_NE(view->getChildByName("bonusTimeBanner"), nullptr);
    // The two waits bracket the end of the banner: nothing may be reported after 1.8 seconds, and
    // by 2.1 seconds the callback has run and the banner has left the scene.
    advanceSeconds(1.8);
    EXPECT_FALSE(done);
    advanceSeconds(0.3);
    EXPECT_TRUE(done);
    EXPECT_EQ(view->getChildByName("bonusTimeBanner"), nullptr);
}

TEST_F(BoardViewTest, ComboBannersFromTheFourthCombo) {
    BoardView* view = playLevel(1);
    // A null picture means that no banner is expected. The picture number is the combo less three
    // for 4 and 6, giving 1 and 3; for 9 that would be 6, but the view shows combo_4.
    const struct {
        int combo;
        const char* picture;
    } cases[] = {{3, nullptr},
                 {4, "UItex/board/combo_1.png"},
                 {6, "UItex/board/combo_3.png"},
                 {9, "UItex/board/combo_4.png"}};
    for (const auto& c : cases) {
        view->playComboAction(c.combo);
        auto* banner = dynamic_cast<Sprite*>(view->getChildByName("comboBanner"));
        if (!c.picture) {
            EXPECT_EQ(banner, nullptr) << c.combo;
            continue;
        }
        ASSERT_NE(banner, nullptr) << c.combo;
        EXPECT_TRUE(shows(banner, c.picture)) << banner->getTexturePath();
        // The banner has to be gone before the next case, since all banners share one name and the
        // lookup could otherwise find the previous picture.
        advanceSeconds(1.6);
        EXPECT_EQ(view->getChildByName("comboBanner"), nullptr) << c.combo;
    }
}

TEST_F(BoardViewTest, WavePointsFollowTheEnemyDebutAndIgnoreWavesBeyondTheLevel) {
    BoardView* view = playLevel(10);
    const int waves = view->getEnemyBoard()->state().nonEmptyWaveCount;
    // The checks below need exactly three waves: 2 is a valid debut and 4 lies one past the end.
    // With another count they would test something else, so the case stops here.
    ASSERT_EQ(waves, 3);
    // Tells whether wave point i shows the lit picture. The file name is spelt as the code expects
    // it. A point that does not exist gives a null sprite and so counts as unlit.
    auto light = [view](int i) {
        auto* point = dynamic_cast<Sprite*>(view->getWidgetByName("wavePoint_" + std::to_string(i)));
        return shows(point, "pellmoorUI/images/BoardView_wave_ligth.png");
    };
    EXPECT_TRUE(light(1));
    GameCustomEvent::getInstance()->dispatch("EnemyDebut", 2);
    EXPECT_FALSE(light(1));
    EXPECT_TRUE(light(2));
    // A debut of wave 4 in a level of three must leave the display as it was: point 2 stays lit,
    // point 3 stays dark and no fourth point appears.
    GameCustomEvent::getInstance()->dispatch("EnemyDebut", 4);
    EXPECT_TRUE(light(2));
    EXPECT_FALSE(light(3));
    EXPECT_NE(view->getWidgetByName("wavePoint_3"), nullptr);
    EXPECT_EQ(view->getWidgetByName("wavePoint_4"), nullptr);
}

TEST_F(BoardViewTest, OneTargetStandsAtItsSingleSlotAndShowsWhatIsLeft) {
    BoardView* view = playLevel(1);
    EXPECT_TRUE(view->getWidgetByName("target1")->isVisible());
    EXPECT_FALSE(view->getWidgetByName("target2")->isVisible());
    EXPECT_FLOAT_EQ(view->getWidgetByName("target1")->getPositionX(), BoardView::kSingleTargetX);
    // Compared with the live count of the enemy board rather than a fixed number, so the check
    // holds whatever enemies the level has.
    EXPECT_EQ(view->getValue("targetValue1"), std::to_string(view->getEnemyBoard()->state().normalLeft));
}

// Cages, wooden crates and granaries count down from the enemies the board loaded, whatever
// figure the level stores; so does the half-way reward box of the wooden crates, which the board
// decides at its settle while the display only shows the count.
TEST_F(BoardViewTest, EnemyTargetFractionsAndTheHalfWayBoxReadTheLoadedEnemies) {
    struct Case {
        int targetKind;
        unsigned enemyKind;
        const char* shown;  // four loaded, one fallen
    };
    // Target kinds 4 and 7 show what is left over what was loaded, so one fallen of four reads
    // 3/4. Kind 9 shows the fallen ones instead and reads 1/4 at the same moment.
    const Case cases[] = {{4, 8, "3/4"}, {7, 10, "3/4"}, {9, 9, "1/4"}};
    for (const Case& c : cases) {
        // Level 1 with four such enemies in its first wave and a stored figure no count matches.
        Global::purge();  // the level read afresh, without the previous case's changes
        Global::currMapId = 1;
        SysMap* level = Global::getSysMap();
        ASSERT_NE(level, nullptr);
        level->targetKinds = {c.targetKind, 0, 0};
        // 99 fits none of the counts in this case, so a display that read the stored figure would
        // be noticed at once.
        level->targetValues = {99, 0, 0};
        // Empties every wave cell first, so the four enemies written below are the only ones the
        // level loads and the total is exactly 4.
        level->waveCodes = {};
        datafile::WaveFields enemy;
        enemy.kind = c.enemyKind;
        enemy.size = 1;
        for (std::size_t cell = 0; cell < 4; ++cell)
            level->waveCodes[cell] = static_cast<int>(datafile::encodeWave(enemy));
        // The box is offered for kind 7 alone, and the switch must be on while the level starts.
        // It goes off again before the next ASSERT, which could leave the function and carry the
        // offer into later tests.
        testsupport::offerRewardBox(c.targetKind == 7);
        BoardView* view = playLevel(1);
        testsupport::offerRewardBox(false);
        ASSERT_NE(view, nullptr);
        EnemyBoard* enemies = view->getEnemyBoard();
        ASSERT_EQ(enemies->enemiesAtStartForTarget(c.targetKind), 4) << "kind " << c.targetKind;
        // Runs the simulation for up to 5 seconds until the number of enemies left equals the
        // given one, because a cleared enemy need not leave the count at once.
        auto fell = [enemies, &c](int left) {
            return testsupport::runUntil(
                [enemies, &c, left]() { return enemies->enemiesLeftForTarget(c.targetKind) == left; }, 5.0);
        };
        enemies->getGrid(0)->getEnemyItem()->clear(0);
        ASSERT_TRUE(fell(3)) << "kind " << c.targetKind;
        view->setTarget();
        EXPECT_EQ(view->getValue("targetValue1"), c.shown) << "kind " << c.targetKind;
        if (c.targetKind != 7) continue;
        Board* puzzle = board();
        // checkDropBox stays true while the box is still to come. With 3 of 4 left the settle
        // keeps it; with 2 of 4 left it survives setTarget and turns false at the next
        // onAllActionFinished.
        ASSERT_TRUE(puzzle->checkDropBox());
        puzzle->onAllActionFinished();
        EXPECT_TRUE(puzzle->checkDropBox()) << "3 of 4 crates left is not half-way";
        enemies->getGrid(1)->getEnemyItem()->clear(0);
        ASSERT_TRUE(fell(2));
        view->setTarget();
        EXPECT_TRUE(puzzle->checkDropBox()) << "the display only shows the count";
        puzzle->onAllActionFinished();
        EXPECT_FALSE(puzzle->checkDropBox()) << "2 of 4 is: the settle drops the box";
    }
}

TEST_F(BoardViewTest, APropCanBeUsedThreeTimesALevelThenTheTipShows) {
    BoardView* view = playLevel(1);
    // Four props for three permitted uses: one is left at the end, which shows that the fourth
    // press is refused by the limit and not by an empty stock.
    sandbox.profile()->addProps(2, 4);
    for (int use = 1; use <= 3; ++use) {
        pressProp(view, 2);
        EXPECT_EQ(view->getPropUses(2), use);
        EXPECT_EQ(board()->getPropsStatus(), 2);  // waits for the cell to shield
        ASSERT_NE(view->getChildByTag(BoardView::kTipTag), nullptr);
        EXPECT_FALSE(view->getWidget<Widget>("pause_btn")->isEnabled());
        // These two calls end the use by hand, without choosing a cell. afterUseProps takes the
        // prompt away and frees the pause button; the status goes back to 0 so that the next press
        // starts from an idle board.
        view->afterUseProps();
        board()->setPropsStatus(0);
        EXPECT_EQ(view->getChildByTag(BoardView::kTipTag), nullptr);
        EXPECT_TRUE(view->getWidget<Widget>("pause_btn")->isEnabled());
    }
    // The refused press leaves both the uses and the stock alone. Its tip has the same tag as the
    // prompt of a running use, so the picture tells them apart, and it disappears by itself within
    // 2.1 seconds.
    pressProp(view, 2);
    EXPECT_EQ(view->getPropUses(2), 3);
    EXPECT_EQ(sandbox.profile()->getPropsCnt(2), 1);
    auto* tip = dynamic_cast<Sprite*>(view->getChildByTag(BoardView::kTipTag));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(shows(tip, "UItex/board/tip.png")) << tip->getTexturePath();
    advanceSeconds(2.1);
    EXPECT_EQ(view->getChildByTag(BoardView::kTipTag), nullptr);
}

TEST_F(BoardViewTest, TheLastPropShowsItsBuyMarkAndNoneOpensThePurchase) {
    BoardView* view = playLevel(1);
    int buyWindows = 0;
    // The first argument passed to the factory is the prop to buy; a request for another prop
    // would not be counted. The counter is captured by reference and belongs to this test.
    PublicPopWin::registerWindow(WinKind::BuyProps, [&](int prop, int) -> BaseUI* {
        buyWindows += prop == 4 ? 1 : 0;
        return StandInWin::create();
    });
    sandbox.profile()->addProps(4, 1);
    // The stock was changed directly in the profile, so the view is told to redraw its prop
    // buttons before the buy mark is read.
    view->showPropsUI();
    EXPECT_FALSE(view->getWidgetByName("props_plus_4")->isVisible());
    pressProp(view, 4);
    // The board's status is not the prop's number: prop 4 sets 1, while prop 2 sets 2. The buy
    // mark is already visible at this point, before the use has ended.
    EXPECT_EQ(board()->getPropsStatus(), 1);
    EXPECT_TRUE(view->getWidgetByName("props_plus_4")->isVisible());
    view->afterUseProps();
    board()->setPropsStatus(0);
    pressProp(view, 4);
    EXPECT_EQ(buyWindows, 1);
}

TEST_F(BoardViewTest, WindowOverTheVictoryWindowPausesTheBoardOnceAndRestoresTheMask) {
    playLevel(1);
    BaseUI* victory = PublicPopWin::showVictoryWin(nullptr);
    ASSERT_NE(victory, nullptr);
    ASSERT_NE(victory->getMask(), nullptr);
    // Taken with the victory window already open, so locks held before the second window are part
    // of the base and the difference is that window's own.
    const int paused = board()->state().loopLockCount;
    PublicPopWin::registerWindow(WinKind::Setting, [](int, int) -> BaseUI* {
        StandInWin* win = StandInWin::create();
        win->openPop(true, false);
        return win;
    });
    BaseUI* settings = PublicPopWin::showRegistered(WinKind::Setting);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(board()->state().loopLockCount, paused + 1);
    // Closing must give back exactly the one lock that opening took; a lock left over would keep
    // the board paused. The victory window's mask must be visible again too.
    settings->closePopWin();
    EXPECT_EQ(board()->state().loopLockCount, paused);
    EXPECT_TRUE(victory->getMask()->isVisible());
}

TEST_F(BoardViewTest, BackKeyWaitsForTheTargetWindowThenOpensTheSettings) {
    int settings = 0;
    PublicPopWin::registerWindow(WinKind::Setting, [&](int, int) -> BaseUI* {
        ++settings;
        return StandInWin::create();
    });
    sandbox.profile()->setMapStar(1, 1);
    // Uses startLevel rather than playLevel, which would already have waited the target window
    // away.
    BoardView* view = startLevel(1);
    ASSERT_TRUE(waitForTargetWindow());
    testsupport::pressBackKey();
    advanceSeconds(0.3);
    EXPECT_NE(openWin<TargetPopWin>(), nullptr);  // not closed by the key
    EXPECT_TRUE(view->isStartPending());
    ASSERT_TRUE(waitUntilPlayable());
    // Moves the sandbox clock on, so the earlier key press does not make this one count as a
    // repeat within the same second.
    sandbox.clock.advance(2.0);
    testsupport::pressBackKey();
    EXPECT_EQ(settings, 1);
    testsupport::pressBackKey();  // the same second: ignored
    EXPECT_EQ(settings, 1);
}

TEST_F(BoardViewTest, TouchingTheTargetPanelStartsTheBoardAtOnceAndOnlyOnce) {
    BoardView* view = startLevel(1);
    ASSERT_TRUE(waitForTargetWindow());
    TargetPopWin* win = openWin<TargetPopWin>();
    // Lets the window stand for a moment before the touch. The board's loop must not be scheduled
    // yet, which makes its start after the tap the effect of the touch.
    advanceSeconds(0.7);
    EXPECT_FALSE(board()->isScheduled(&Board::loop));
    tap(worldCentre(win->getWidgetByName("popTarget")));
    EXPECT_EQ(openWin<TargetPopWin>(), nullptr);
    EXPECT_FALSE(view->isStartPending());
    EXPECT_TRUE(board()->isScheduled(&Board::loop));

    // A window touched and then reached by its own timer closes (and starts) once.
    int starts = 0;
    // The RefPtr keeps the window alive after it has closed and left the scene, so isClosed can
    // still be asked. The callback counts the starts: a touch followed by the window's timer must
    // give 1, not 2.
    RefPtr<TargetPopWin> again(TargetPopWin::create(LIMIT_MOVES, [&] { ++starts; }));
    PublicPopWin::openWindow(again, WinKind::Target);
    advanceSeconds(0.7);
    tap(worldCentre(again->getWidgetByName("popTarget")));
    advanceSeconds(2.0);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(again->isClosed());
}

TEST_F(BoardViewTest, TargetWindowOfAOneTargetLevelCentresItsTarget) {
    startLevel(1);
    ASSERT_TRUE(waitForTargetWindow());
    TargetPopWin* win = openWin<TargetPopWin>();
    EXPECT_TRUE(win->getWidgetByName("PT_targetNode_1")->isVisible());
    EXPECT_FALSE(win->getWidgetByName("PT_targetNode_2")->isVisible());
    EXPECT_FLOAT_EQ(win->getWidgetByName("PT_targetNode_1")->getPositionX(), TargetPopWin::kSingleTargetX);
    EXPECT_EQ(win->getValue("PT_targetValue_1"), "3");
    EXPECT_EQ(win->getWidget<Text>("PopTarget_desc_1")->getString(), "Defeat the enemies")
        << "the description is shown whole, never cut inside a word";
}

TEST_F(BoardViewTest, TargetWindowCentresTheRowOfTwoTargets) {
    startLevel(10);  // the enemies and the boss
    ASSERT_TRUE(waitForTargetWindow());
    TargetPopWin* win = openWin<TargetPopWin>();
    ASSERT_TRUE(win->getWidgetByName("PT_targetNode_2")->isVisible());
    // The third target must be hidden, because the middle between the first two is the centre of
    // the row only when there are just two.
    ASSERT_FALSE(win->getWidgetByName("PT_targetNode_3")->isVisible());
    const float left = win->getWidgetByName("PT_targetNode_1")->getPositionX();
    const float right = win->getWidgetByName("PT_targetNode_2")->getPositionX();
    // The two checks together fix both places: the first target stands half a spacing left of the
    // centre and the second half a spacing right of it.
    EXPECT_FLOAT_EQ((left + right) / 2.f, TargetPopWin::kSingleTargetX);
    EXPECT_FLOAT_EQ(right - left, TargetPopWin::kTargetSpacing);
}

}  // namespace
