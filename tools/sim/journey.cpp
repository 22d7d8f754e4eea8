#include "journey.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/channel.h"
#include "app/game_application.h"
#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "app/loading.h"
#include "foundation/sound_mgr.h"
#include "board/board_host.h"
#include "board/board.h"
#include "board/random.h"
#include "data/sys.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/file_utils.h"
#include "engine/glview.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/widget.h"
#include "guide/map_guide.h"
#include "guide/strengthen_guide.h"
#include "player/user_data.h"
#include "robot/bot_player.h"
#include "robot/screen.h"
#include "robot/touch.h"
#include "scene/board_view.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/victory_pop_win.h"
#include "sim_stage.h"
#include "sim_types.h"
#include "ui/pop_strengthen_win.h"
#include "ui/public_pop_win.h"
#include "world/check_point.h"
#include "world/ct_page_view.h"
#include "world/main_view.h"
#include "world/story_view.h"

using engine::Director;
using engine::Vec2;

namespace {

using robot::centreOf;
using robot::kFrameSeconds;
using robot::loadingScreen;
using robot::takesTouches;
using robot::worldMapShown;

constexpr double kClockStart = 1'800'000'000.0;  // seconds since the epoch at the play button
constexpr int kReadingFrames = 45;               // a window has come in before it is answered
constexpr int kAfterTouch = 20;                  // frames for the screen to answer a touch
constexpr int kQuietFrames = 30;                 // the map waits for a level this long with nothing to do
constexpr double kMapSeconds = 120.0;            // the map's replay, stories and guides at most
constexpr double kLeaveSeconds = 60.0;           // from the result window back to the map
constexpr int kMaxSwipes = 8;
constexpr int kSwipeSteps = 8;            // frames of movement in a page swipe
constexpr long kLoadingFrames = 60 * 60;  // the loading screen's wait for its images at most (a minute)

uint64_t frameNow() {
    return Director::getInstance()->getTotalFrames();
}

bool resultWindow(Outcome& outcome) {
    for (const auto& win : PublicPopWin::getOpenWins()) {
        if (dynamic_cast<VictoryPopWin*>(win.get())) {
            outcome = Outcome::Victory;
            return true;
        }
        if (dynamic_cast<FailedPopWin*>(win.get())) {
            outcome = Outcome::Failure;
            return true;
        }
    }
    return false;
}

// What the screen shows, for a journey that could not go on.
std::string screenState() {
    std::string windows;
    for (const auto& win : PublicPopWin::getOpenWins())
        windows += (windows.empty() ? "" : ",") + (win->getName().empty() ? "(unnamed)" : win->getName());
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    return "scene tag " + std::to_string(scene ? scene->getTag() : -1) + ", windows " +
           (windows.empty() ? "none" : windows);
}

// What the battle scene's board was doing, for an attempt that reached no result window.
std::string boardState() {
    Board* board = Global::boardView ? Global::boardView->getMapBoard() : nullptr;
    if (!board) return "no board";
    return "board status " + std::to_string(board->getGameStatus()) + " (latched " +
           std::to_string(board->state().statusLatch) + "), limit " + std::to_string(board->state().limitValue) +
           ", idle ticks " + std::to_string(board->state().idleTicks) + ", op lock " +
           std::to_string(board->state().opLockCount) + ", loop lock " + std::to_string(board->state().loopLockCount) +
           (board->enemies().isEnemyBoardBusy() ? ", enemies busy" : "");
}

class Journey {
public:
    explicit Journey(const JourneyOptions& options) : _options(options) {}

    JourneyResult run() {
        startGame();
        if (!throughLoading()) {
            const Loading* screen = loadingScreen();
            stop("the world map never came after the loading screen (" +
                 (screen ? std::to_string(screen->getLoaded()) + " of " + std::to_string(screen->getTotal()) +
                               " images loaded, "
                         : std::string()) +
                 screenState() + ")");
        } else {
            for (int level = 1; level <= _options.lastLevel && _result.stopped.empty(); ++level)
                playLevel(level);
            if (Global::mainView) _result.chaptersShown = Global::mainView->getChapterCount();
        }
        _result.framesPlayed = framesPlayed();
        endGame();
        return _result;
    }

private:
    // --- The game around the journey ---------------------------------------------------------

    // What an earlier game in this process left behind goes, so that every journey starts as a
    // fresh launch: singletons, scene roots, level state and the texture cache (whose loads
    // would otherwise be quicker the second time).
    static void resetGame() {
        resetGameSingletons();
        engine::TextureCache::destroyInstance();
    }

    void startGame() {
        resetGame();
        Director* director = Director::getInstance();
        director->setFrameSize(GameApplication::kWindowWidth, GameApplication::kWindowHeight);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(_options.resources);
        files.setWritablePath(_options.writable);
        engine::setLogSink([](const std::string&) {});  // missing pictures and sounds are expected headless
        engine::setWallClock(
            [this] { return kClockStart + static_cast<double>(framesPlayed()) * kFrameSeconds; });
        _app = std::make_unique<GameApplication>();
        _app->initGLContextAttrs();
        _app->applicationDidFinishLaunching();
    }

    void endGame() {
        _app.reset();  // saves the profile and takes the game's singletons down
        resetGame();
        engine::setWallClock({});
        engine::setLogSink({});
    }

    void stop(const std::string& why) {
        if (_result.stopped.empty()) _result.stopped = why;
    }

    // --- Time and touches ----------------------------------------------------------------------

    void frames(int n) { robot::frames(n); }

    bool waitFor(const std::function<bool()>& done, double seconds) {
        for (long f = 0; f < static_cast<long>(seconds * 60.0); ++f) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    void tap(Vec2 at) {
        robot::tap(at);
        frames(kAfterTouch);
    }

    void swipe(Vec2 from, Vec2 to) {
        robot::drag(from, to, kSwipeSteps);
        frames(kAfterTouch);
    }

    void pressBackKey() {
        engine::GLView* view = Director::getInstance()->getOpenGLView();
        view->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        frames(1);
        view->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
        frames(kAfterTouch);
    }

    // Taps a window's button when it takes touches; false when it has none such.
    bool press(BaseUI* win, const std::string& name) {
        engine::Node* button = win->getWidgetByName(name);
        if (!takesTouches(button)) return false;
        tap(centreOf(button));
        return true;
    }

    // --- Launch --------------------------------------------------------------------------------

    // The cache serves a few images a frame, so the loading screen takes the same frames on
    // any machine.
    bool waitForImages() {
        for (long f = 0; f < kLoadingFrames; ++f) {
            const Loading* screen = loadingScreen();
            if (screen && screen->getLoaded() == screen->getTotal()) return true;
            frames(1);
        }
        return false;
    }

    bool throughLoading() {
        if (!waitForImages()) return false;
        frames(kReadingFrames);
        engine::Node* play = loadingScreen()->getWidgetByName("Loading_img_btnPlay");
        if (!play) return false;
        // From the play button on, the course of the game depends on the seed alone.
        _playFrom = frameNow();
        seedRandom(_options.seed);
        tap(centreOf(play));
        return waitFor(worldMapShown, 5.0);
    }

    // --- The world map -------------------------------------------------------------------------

    // Answers what the map shows - its replay, stories, guides and windows - until it waits for
    // the player to choose a level; false (the journey stopped) when it never does.
    bool settleMap() {
        int quiet = 0;
        const uint64_t bound = frameNow() + static_cast<uint64_t>(kMapSeconds * 60.0);
        while (frameNow() < bound) {
            if (!worldMapShown() || Global::mainView->isReplaying()) {
                quiet = 0;
                frames(1);
            } else if (BaseUI* win = PublicPopWin::newestWin()) {
                quiet = 0;
                frames(kReadingFrames);
                if (win == PublicPopWin::newestWin()) answerWindow(win);
            } else if (Global::mainView->getChildByName(MapGuide::kStrengthenName)) {
                quiet = 0;
                frames(kReadingFrames);
                // The guide stays until a touch inside its hole comes up.
                const engine::Rect hole = MapGuide::strengthenHole();
                if (worldMapShown() && Global::mainView->getChildByName(MapGuide::kStrengthenName))
                    tap(Global::mainView->convertToWorldSpace(Vec2(hole.getMidX(), hole.getMidY())));
            } else if (++quiet >= kQuietFrames) {
                return true;
            } else {
                frames(1);
            }
        }
        stop("the world map never waited for a level (" + screenState() + ")");
        return false;
    }

    // A story is skipped; the strengthening window's guide is followed (its last touch closes
    // the window); any other window on the map (a start window that opened by itself, an offer)
    // is closed with its back button, or with the back key when it has none to touch.
    void answerWindow(BaseUI* win) {
        if (dynamic_cast<StoryView*>(win)) {
            if (engine::Node* skip = win->getWidgetByName("storySkip"))
                tap(centreOf(skip));
            else
                tap(Vec2(320.f, 114.f));  // the skip button's place
            return;
        }
        if (auto* strengthen = dynamic_cast<PopStrengthenWin*>(win)) {
            if (auto* guide = dynamic_cast<StrengthenGuide*>(strengthen->getChildByName("strengthenGuide"))) {
                const engine::Rect r = guide->currentRect();
                tap(strengthen->convertToWorldSpace(Vec2(r.getMidX(), r.getMidY())));
                return;
            }
        }
        if (!press(win, "com_back")) pressBackKey();
    }

    // Swipes the pages until the level's chapter shows; false when it would not turn.
    bool showPageOf(int level) {
        const int chapter = Global::getCurrChapter(level);
        for (int swipes = 0; swipes < kMaxSwipes; ++swipes) {
            MainView* map = Global::mainView;
            if (!map) return false;
            const int shown = map->getVisibleChapter();
            if (shown == chapter) return true;
            // Between the star bar and the nodes' paths: the lower middle of the page.
            const Vec2 right(560.f, 470.f), left(80.f, 470.f);
            if (shown < chapter)
                swipe(right, left);
            else
                swipe(left, right);
            waitFor([map] { return !map->getPageView()->isScrolling(); }, 3.0);
            if (!settleMap()) return false;
        }
        return Global::mainView && Global::mainView->getVisibleChapter() == chapter;
    }

    // Between attempts: the energy a start takes and the props the continues spend, which a
    // player would have bought or waited for.
    void topUp() {
        UserData* profile = UserData::getInstance();
        if (profile->getAP() < 1) {
            _result.energyAdded += 1 - profile->getAP();
            profile->addAP(1 - profile->getAP());
        }
        const int held = profile->getPropsCnt(ContinuePlayPopWin::kContinueProp);
        if (held < _options.continues) {
            _result.propsAdded += _options.continues - held;
            profile->addProps(ContinuePlayPopWin::kContinueProp, _options.continues - held);
        }
    }

    // From the map: the level's node, its start window, and the battle scene.
    bool enterLevel(int level) {
        if (!settleMap() || !showPageOf(level)) return false;
        CheckPoint* node = Global::mainView->getCheckPoint(level);
        if (!node || !node->isTouchable()) {
            stop("level " + name(level) + ": its node on the map is " + (node ? "locked" : "missing"));
            return false;
        }
        topUp();
        tap(centreOf(node->getButton()));
        StartGamePopWin* start = nullptr;
        waitFor(
            [&start] {
                start = dynamic_cast<StartGamePopWin*>(PublicPopWin::newestWin());
                return start != nullptr;
            },
            3.0);
        if (!start) {
            stop("level " + name(level) + ": touching its node opened no start window (" + screenState() +
                 ")");
            return false;
        }
        frames(kReadingFrames);
        if (!press(start, "btStart") || !waitFor([] { return Global::boardView != nullptr; }, 5.0)) {
            stop("level " + name(level) + ": the start window did not lead to the battle (" + screenState() +
                 ")");
            return false;
        }
        return true;
    }

    // --- A level -------------------------------------------------------------------------------

    static std::string name(int level) {
        return Global::getSpecificChapterAndCheckStr(level) + " (" + std::to_string(level) + ")";
    }

    void playLevel(int level) {
        LevelRun run;
        run.level = level;
        while (!run.won && run.tries < _options.maxTries && _result.stopped.empty()) {
            ++run.tries;
            if (!enterLevel(level)) break;
            playAttempt(run);
        }
        if (run.won && settleMap()) run.pagesAfter = Global::mainView->getChapterCount();
        if (!run.won && _result.stopped.empty())
            stop("level " + name(level) + ": not won in " + std::to_string(run.tries) + " tries (" +
                 std::to_string(run.continues) + " continues)");
        _result.levels.push_back(run);
        if (_options.report) _options.report(levelRunLine(run));
    }

    // The bot plays the battle scene to its result window, then goes on with its touches until
    // the map is back.
    void playAttempt(LevelRun& run) {
        GameSpec spec = makeGameSpec(_options.seed, run.level, run.tries - 1);
        spec.continues = _options.continues;
        std::unique_ptr<Player> bot = makeBotPlayer(spec);
        _pad.clear();
        Outcome outcome = Outcome::Stuck;
        const uint64_t bound = frameNow() + static_cast<uint64_t>(_options.trySeconds * 60.0);
        while (Global::boardView && !resultWindow(outcome) && frameNow() < bound) {
            bot->beforeFrame(frameNow(), _pad);
            frames(1);
        }
        if (outcome == Outcome::Stuck) {
            stop("level " + name(run.level) + ": try " + std::to_string(run.tries) +
                 " reached no result window in " + std::to_string(static_cast<long>(_options.trySeconds)) +
                 " s (" + boardState() + ", " + screenState() + ")");
            return;
        }
        if (Board* board = Global::boardView ? Global::boardView->getMapBoard() : nullptr)
            run.continues += board->state().continueCount;
        if (outcome == Outcome::Victory) {
            run.won = true;
            run.stars = UserData::getInstance()->getMapStar(run.level);
        }
        const uint64_t leave = frameNow() + static_cast<uint64_t>(kLeaveSeconds * 60.0);
        while (!worldMapShown() && frameNow() < leave) {
            bot->beforeFrame(frameNow(), _pad);
            frames(1);
        }
        if (!worldMapShown())
            stop("level " + name(run.level) + ": the " + outcomeName(outcome) +
                 " window did not lead back to the world map (" + screenState() + ")");
    }

    // Frames since the play button was pressed; the wall clock stands still until then.
    uint64_t framesPlayed() const { return frameNow() > _playFrom ? frameNow() - _playFrom : 0; }

    JourneyOptions _options;
    JourneyResult _result;
    uint64_t _playFrom = UINT64_MAX;
    std::unique_ptr<GameApplication> _app;
    TouchPad _pad;
};

}  // namespace

JourneyResult playJourney(const JourneyOptions& options) {
    Journey journey(options);
    return journey.run();
}

std::string levelRunLine(const LevelRun& run) {
    return "level " + Global::getSpecificChapterAndCheckStr(run.level) + " (" + std::to_string(run.level) +
           "): tries " + std::to_string(run.tries) + ", continues " + std::to_string(run.continues) +
           ", stars " + (run.won ? std::to_string(run.stars) : std::string("-"));
}
