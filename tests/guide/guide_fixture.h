#pragma once
// GuideBattleTest: guided levels played through the real battle scene (the battle fixture of
// the scene suite) with the level guide on top, answered by real touches.

#include "guide/guide_driver.h"
#include "guide/map_guide.h"
#include "player/user_data.h"
#include "scene/battle_fixture.h"
#include "world/main_view.h"

namespace guidetest {

class GuideBattleTest : public testsupport::BattleTest {
protected:
    // Starts a level and waits until its target window has closed and the board has started.
    BoardView* startAndWait(int level, uint64_t seed = 7) {
        BoardView* view = startLevel(level, seed);
        if (!view) return nullptr;
        return runUntil([view] { return !view->isStartPending(); }, 15.0) ? view : nullptr;
    }

    // Until the board takes a touch (the guide's mask may be up: it is not a window).
    bool waitForBoard(double seconds = 10.0) {
        return runUntil([this] { return isPlayable(); }, seconds);
    }

    // Until the guide shows a step (its mask is up).
    bool waitForStep(double seconds = 10.0) {
        return runUntil([] { return liveGuide() && liveGuide()->getMask(); }, seconds);
    }

    // Plays as a player who follows the guide: its steps are answered, otherwise a move the
    // board offers is made. False when pred never held.
    template <class Pred>
    bool playFollowingGuide(Pred pred, double limitSeconds = 240.0) {
        const int frames = static_cast<int>(limitSeconds * 60.0);
        for (int f = 0; f < frames; ++f) {
            if (pred()) return true;
            if (answerGuideStep(isPlayable())) continue;
            if (isPlayable()) {
                dragAMove();
            } else {
                testsupport::advanceFrames(1);
            }
        }
        return pred();
    }

    static bool runUntil(const std::function<bool()>& cond, double seconds) {
        return testsupport::runUntil(cond, seconds);
    }
};

// GuideGameTest: the whole game around the guides - the real world map and windows, the guides
// hooked in as the game launches them, and the battle scene.
class GuideGameTest : public GuideBattleTest {
protected:
    void SetUp() override {
        GuideBattleTest::SetUp();
        Global::setWorldMapBuilder({});
        PublicPopWin::registerEconomyWindows();
        MapGuide::install();
    }
    void TearDown() override {
        MapGuide::uninstall();
        GuideBattleTest::TearDown();
    }

    UserData* profile() { return sandbox.profile(); }

    // Enters the world map as after playing level (no chapter story in the way), and lets its
    // windows finish their pop animation.
    MainView* enterMap(int level) {
        profile()->setChapterStoryStatus({1, 1, 1, 1});
        Global::currMapId = level;
        Global::changeScene(1, 0);
        testsupport::advanceSeconds(0.4);
        return Global::mainView;
    }
};

}  // namespace guidetest
