/*
 * Drives the whole game, launched through GameApplication, along one fixed route: loading screen,
 * world map, level 1 and back to the map. Each leg finds a widget by name or lookup, taps it, then
 * runs frames until the result shows. The legs share no state of their own: they read the globals
 * Global::mainView and Global::boardView, whose turning non-null marks the arrival of the map or
 * the battle. A leg that returns false ends the journey with exit code 1, so the legs must run in
 * the order playHeadlessJourney calls them.
 */
#include "headless_journey.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "headless_say.h"

#include "app/game_application.h"
#include "foundation/global.h"
#include "app/loading.h"
#include "board/board.h"
#include "board/random.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "player/user_data.h"
#include "robot/move.h"
#include "robot/screen.h"
#include "robot/touch.h"
#include "scene/board_view.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/public_pop_win.h"
#include "world/check_point.h"
#include "world/main_view.h"

using namespace engine;

namespace {

using robot::centreOf;
using robot::frames;
using robot::loadingScreen;
using robot::tap;

// Frames until cond holds; false after seconds of simulated time.
bool waitFor(const std::function<bool()>& cond, double seconds) {
    // The condition is tested before each frame, so one that already holds costs no simulated
    // time. With seconds = 2.0 the loop runs at most 120 frames.
    for (long f = 0; f < static_cast<long>(seconds * 60.0); ++f) {
        if (cond()) return true;
        frames(1);
    }
    // Tests once more, because the last frame of the loop may be the one that made the condition
    // true.
    return cond();
}

// A widget the journey has to touch is not there (a damaged layout): said, and the journey ends.
bool missing(const std::string& what) {
    // The constant false lets a caller report and give up in one statement, as in "return
    // missing(...)".
    say(what + " is missing; the journey cannot go on");
    return false;
}

// --- The robot's moves on the board --------------------------------------------------------

// The move the tutorial asks for, else the one the board hints.
bool dragHintedMove() {
    // Global::boardView must be set here. When nextMove finds no move nothing is dragged, and the
    // false keeps the caller from counting one.
    Board* board = Global::boardView->getMapBoard();
    const std::optional<robot::Move> move = robot::nextMove(*board);
    if (!move) return false;
    robot::dragMove(*board, *move);
    return true;
}

// --- The journey's legs --------------------------------------------------------------------

bool throughLoading() {
    Loading* screen = loadingScreen();
    if (!screen) return false;
    say("loading screen: " + std::to_string(screen->getTotal()) + " images requested, " + std::to_string(engine::TextureCache::kPacedLoadsPerFrame) + " a frame");
    // Gives the images 60 s, which is 3600 frames, to arrive.
    if (!waitFor([screen] { return screen->getLoaded() == screen->getTotal(); }, 60.0)) return false;
    say("every image is in; the play button appears");
    // Two thirds of a second for the play button to appear before it is looked up and tapped.
    frames(40);
    Node* play = screen->getWidgetByName("Loading_img_btnPlay");
    if (!play) return missing("the loading screen's play button");
    tap(centreOf(play));
    return waitFor([] { return Global::mainView != nullptr; }, 2.0);
}

// Needs a live Global::mainView, which both calls have because the leg before them waited for it.
// The star count is the text the map displays, while the next level and the energy come from the
// profile, so the stars can lag behind until the map's replay has ended.
void describeMap(const std::string& when) {
    MainView* map = Global::mainView;
    const UserData* profile = UserData::getInstance();
    const int chapter = map->getVisibleChapter();
    say(when + ": chapter " + std::to_string(chapter) + " of " + std::to_string(map->getChapterCount()) +
        " shown, " + map->getValue("MV_currStarInfo") + " stars, level " +
        std::to_string(profile->getNextMapId()) + " is the next to win, energy " +
        std::to_string(profile->getAP()));
}

// True once the map is back after a win. Running out of time has no return of its own: the loop
// just ends, no victory window is found below, and that gives the false.
bool playLevelOne(double limitSeconds) {
    CheckPoint* node = Global::mainView->getCheckPoint(1);
    if (!node || !node->getButton()) return missing("level 1's node on the map");
    tap(centreOf(node->getButton()));
    auto* start = PublicPopWin::newestOf<StartGamePopWin>();
    if (!start) return false;
    say("level 1's node: its start window opens");
    frames(30);
    Node* startButton = start->getWidgetByName("btStart");
    if (!startButton) return missing("the start window's start button");
    tap(centreOf(startButton));
    if (!waitFor([] { return Global::boardView != nullptr; }, 3.0)) return false;
    say("battle scene of level " + Global::getChapterAndCheckStr());
    int moves = 0;
    for (long f = 0; f < static_cast<long>(limitSeconds * 60.0); ++f) {
        BoardView* view = Global::boardView;
        if (view && view->getChildByName("mask")) {
            say("won after " + std::to_string(moves) + " moves with " +
                std::to_string(view->getMapBoard()->getStar()) + " stars; tapping the win overlay");
            // The centre of the 640 x 1136 design area; the overlay is tapped at a point, not
            // through a widget.
            tap(Vec2(320.f, 568.f));
            break;
        }
        if (robot::boardTakesAMove(Global::boardView)) {
            moves += dragHintedMove() ? 1 : 0;
        } else {
            frames(1);
        }
    }
    // Award windows are dealt with one after another, newest first, until none is open, so zero,
    // one or two awards all work. The figures are read before the callback, since the window must
    // not be used once it has been closed.
    while (auto* award = PublicPopWin::newestOf<FirstPassPopWin>()) {
        frames(30);
        say(std::string(award->getType() == 1 ? "first-clear award" : "star award") + ": " +
            std::to_string(award->getGold()) + " gold, " + std::to_string(award->getExp()) + " experience");
        award->btBackCallBack();
        frames(2);
    }
    auto* victory = PublicPopWin::newestOf<VictoryPopWin>();
    if (!victory) return false;
    say("victory window; back to the world map");
    // Two and a half seconds for the victory window to play out before its back button is used.
    frames(150);
    Node* back = victory->getWidgetByName("com_back");
    if (!back) return missing("the victory window's back button");
    tap(centreOf(back));
    return waitFor([] { return Global::mainView != nullptr; }, 2.0);
}

}  // namespace

// The resource and writable paths and the seed are set before the launch, so that the game starts
// with them in place. On the early returns the unique_ptr still destroys the app.
int playHeadlessJourney(const HeadlessJourneyOptions& options) {
    Director* director = Director::getInstance();
    director->setFrameSize(540.f, 960.f);
    FileUtils& files = FileUtils::getInstance();
    files.setDefaultResourceRootPath(options.resources);
    files.setWritablePath(options.writable);

    auto app = std::make_unique<GameApplication>();
    seedRandom(options.seed);
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    say("launched: design 640 x 1136, " + std::to_string(files.getSearchPaths().size()) + " search paths");

    if (!throughLoading()) {
        say("the world map did not come");
        return 1;
    }
    describeMap("world map");
    // The story is skipped only if its window is open, so a run in which it does not open goes
    // straight on to the level.
    if (PublicPopWin::isOpen("storyView")) {
        say("chapter 1's story opens; skipping it");
        tap(Vec2(320.f, 114.f));
        frames(12);
    }
    if (!playLevelOne(options.limitSeconds)) {
        say("the level did not end on the world map");
        return 1;
    }
    // The map is fetched again because the game has left the map for the battle and come back
    // since the first description.
    MainView* map = Global::mainView;
    say("back on the world map: the new stars shine and fly into the star bar");
    // The result is not checked: if the stars are still replaying after 600 frames, the journey
    // goes on and describes the map as it stands.
    waitFor([map] { return !map->isReplaying(); }, 10.0);
    frames(120);
    describeMap("progress shown");
    say(std::string("level 2 ") +
        (map->getCheckPoint(2)->isNowPass() ? "is open and marked current" : "is still locked"));
    // The teardown saves the same profile again; this save's answer is the one reported.
    const bool saved = UserData::getInstance()->saveData();
    // Copied into a string of its own because the failure message needs the path after the app is
    // gone.
    const std::string file = UserData::getInstance()->getFilePath();
    if (saved) say("teardown: the profile is saved to " + file);
    // Destroyed by hand so that the teardown is finished before the outcome is reported and
    // returned.
    app.reset();
    if (!saved)
        std::fprintf(stderr, "pellmoor: the profile could not be saved to %s; this run's progress is lost\n",
                     file.c_str());
    return saved ? 0 : 1;
}
