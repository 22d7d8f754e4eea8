#include "headless_journey.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/game_application.h"
#include "app/global.h"
#include "app/loading.h"
#include "board/map_board.h"
#include "board/random.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/glview.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "player/user_data.h"
#include "scene/board_view.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/public_pop_win.h"
#include "world/check_point.h"
#include "world/main_view.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

double now() {
    return static_cast<double>(Director::getInstance()->getTotalFrames()) / 60.0;
}

void say(const std::string& what) {
    std::printf("t=%7.2f s  %s\n", now(), what.c_str());
}

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
}

// Frames until cond holds; false after seconds of simulated time.
bool waitFor(const std::function<bool()>& cond, double seconds) {
    for (long f = 0; f < static_cast<long>(seconds * 60.0); ++f) {
        if (cond()) return true;
        frames(1);
    }
    return cond();
}

// One finger through the view, as the desktop front end feeds a mouse.
void finger(void (GLView::*feed)(int, const intptr_t[], const float[], const float[]), Vec2 at) {
    GLView* view = Director::getInstance()->getOpenGLView();
    const Vec2 pixel = view->convertToPixel(at);
    const intptr_t ids[1] = {0};
    const float xs[1] = {pixel.x}, ys[1] = {pixel.y};
    (view->*feed)(1, ids, xs, ys);
}

void tap(Vec2 at) {
    finger(&GLView::handleTouchesBegin, at);
    frames(1);
    finger(&GLView::handleTouchesEnd, at);
}

void drag(Vec2 from, Vec2 to) {
    finger(&GLView::handleTouchesBegin, from);
    for (int i = 1; i <= 3; ++i) {
        frames(1);
        finger(&GLView::handleTouchesMove, from + (to - from) * (static_cast<float>(i) / 3.f));
    }
    frames(1);
    finger(&GLView::handleTouchesEnd, to);
}

Vec2 centreOf(Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

template <class T>
T* openWin() {
    const auto& wins = PublicPopWin::getOpenWins();
    for (auto it = wins.rbegin(); it != wins.rend(); ++it)
        if (auto* win = dynamic_cast<T*>(it->get())) return win;
    return nullptr;
}

Loading* loadingScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    for (Node* child : scene ? scene->getChildren() : std::vector<Node*>{})
        if (auto* screen = dynamic_cast<Loading*>(child)) return screen;
    return nullptr;
}

// --- The robot's moves on the board --------------------------------------------------------

bool boardTakesAMove() {
    BoardView* view = Global::boardView;
    MapBoard* board = view ? view->getMapBoard() : nullptr;
    return board && !view->isStartPending() && PublicPopWin::getOpenWins().empty() && !board->isOpLocked() &&
           !board->isLoopLocked() && !board->host().isEnemyBoardBusy() &&
           board->getGameStatus() == STATUS_PLAYING && board->isScheduled(&MapBoard::loop);
}

// The cell next to the moving piece that completes the line with the hinted pair.
int gapNextTo(int c, int a, int b) {
    for (int off : {-8, 8, -1, 1}) {
        const int n = c + off;
        if (n < 0 || n > 63 || n == a || n == b || ((off == 1 || off == -1) && n / 8 != c / 8)) continue;
        const int lo = std::min({a, b, n}), hi = std::max({a, b, n});
        const bool row = lo / 8 == hi / 8 && hi - lo == 2;
        const bool column = hi - lo == 16 && (a + b + n) == 3 * (lo + 8);
        if (row || column) return n;
    }
    return -1;
}

// The neighbour of cell in a direction of the tutorial (row 0 at the top); -1 off the board.
int neighbourTowards(int cell, int direction) {
    const int row = cell / 8, column = cell % 8;
    switch (direction) {
        case MOVE_UP:
            return row > 0 ? cell - 8 : -1;
        case MOVE_DOWN:
            return row < 7 ? cell + 8 : -1;
        case MOVE_LEFT:
            return column > 0 ? cell - 1 : -1;
        case MOVE_RIGHT:
            return column < 7 ? cell + 1 : -1;
        default:
            return -1;
    }
}

// The move the tutorial asks for, else the one the board hints.
bool dragHintedMove() {
    MapBoard* board = Global::boardView->getMapBoard();
    int from = -1, to = -1;
    if (board->guideCells[0] != board::kNoCell) {
        from = board->guideCells[0];
        to = neighbourTowards(from, board->guideDirs[0]);
    } else if (!board->findNextMove()) {
        return false;
    } else {
        from = board->hintMove[0];
        to = board->hintMove[1];
    }
    if (board->guideCells[0] == board::kNoCell && board->hintMove[2] >= 0) {
        from = board->hintMove[2];
        to = gapNextTo(from, board->hintMove[0], board->hintMove[1]);
    }
    if (from < 0 || to < 0) return false;
    const Vec2 a = board->convertToWorldSpace(MapBoard::cellPosition(from));
    const Vec2 b = board->convertToWorldSpace(MapBoard::cellPosition(to));
    drag(a, a + (b - a) * 0.7f);
    return true;
}

// --- The journey's legs --------------------------------------------------------------------

bool throughLoading() {
    Loading* screen = loadingScreen();
    if (!screen) return false;
    say("loading screen: " + std::to_string(screen->getTotal()) + " images requested, " + std::to_string(engine::TextureCache::kPacedLoadsPerFrame) + " a frame");
    if (!waitFor([screen] { return screen->getLoaded() == screen->getTotal(); }, 60.0)) return false;
    say("every image is in; the play button appears");
    frames(40);
    tap(centreOf(screen->getWidgetByName("Loading_img_btnPlay")));
    return waitFor([] { return Global::mainView != nullptr; }, 2.0);
}

void describeMap(const std::string& when) {
    MainView* map = Global::mainView;
    const UserData* profile = UserData::getInstance();
    const int chapter = map->getVisibleChapter();
    say(when + ": chapter " + std::to_string(chapter) + " of " + std::to_string(map->getChapterCount()) +
        " shown, " + map->getValue("MV_currStarInfo") + " stars, level " +
        std::to_string(profile->getNextMapId()) + " is the next to win, energy " +
        std::to_string(profile->getAP()));
}

bool playLevelOne(double limitSeconds) {
    CheckPoint* node = Global::mainView->getCheckPoint(1);
    tap(centreOf(node->getButton()));
    auto* start = openWin<StartGamePopWin>();
    if (!start) return false;
    say("level 1's node: its start window opens");
    frames(30);
    tap(centreOf(start->getWidgetByName("btStart")));
    if (!waitFor([] { return Global::boardView != nullptr; }, 3.0)) return false;
    say("battle scene of level " + Global::getChapterAndCheckStr());
    int moves = 0;
    for (long f = 0; f < static_cast<long>(limitSeconds * 60.0); ++f) {
        BoardView* view = Global::boardView;
        if (view && view->getChildByName("mask")) {
            say("won after " + std::to_string(moves) + " moves with " +
                std::to_string(view->getMapBoard()->getStar()) + " stars; tapping the win overlay");
            tap(Vec2(320.f, 568.f));
            break;
        }
        if (boardTakesAMove()) {
            moves += dragHintedMove() ? 1 : 0;
        } else {
            frames(1);
        }
    }
    while (auto* award = openWin<FirstPassPopWin>()) {
        frames(30);
        say(std::string(award->getType() == 1 ? "first-clear award" : "star award") + ": " +
            std::to_string(award->getGold()) + " gold, " + std::to_string(award->getExp()) + " experience");
        award->btBackCallBack();
        frames(2);
    }
    auto* victory = openWin<VictoryPopWin>();
    if (!victory) return false;
    say("victory window; back to the world map");
    frames(150);
    tap(centreOf(victory->getWidgetByName("com_back")));
    return waitFor([] { return Global::mainView != nullptr; }, 2.0);
}

}  // namespace

int playHeadlessJourney(const HeadlessJourneyOptions& options) {
    Director* director = Director::getInstance();
    director->setFrameSize(540.f, 960.f);
    FileUtils& files = FileUtils::getInstance();
    files.setDefaultResourceRootPath(options.resources);
    files.setWritablePath(options.writable);
    setLogSink([](const std::string&) {});  // missing pictures and sounds are expected headless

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
    if (PublicPopWin::isOpen("storyView")) {
        say("chapter 1's story opens; skipping it");
        tap(Vec2(320.f, 114.f));
        frames(12);
    }
    if (!playLevelOne(options.limitSeconds)) {
        say("the level did not end on the world map");
        return 1;
    }
    MainView* map = Global::mainView;
    say("back on the world map: the new stars shine and fly into the star bar");
    waitFor([map] { return !map->isReplaying(); }, 10.0);
    frames(120);
    describeMap("progress shown");
    say(std::string("level 2 ") +
        (map->getCheckPoint(2)->isNowPass() ? "is open and marked current" : "is still locked"));
    say("teardown: the profile is saved to " + options.writable + "user.xml");
    app.reset();
    return 0;
}
