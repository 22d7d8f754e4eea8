/*
 * Walks from the loading screen to level 1's board by looking at what is on screen, queueing one
 * tap, and looking again once those touches are fed and a pause has passed. Frame numbers must
 * rise from call to call, because queued touches, pauses and window ages are all measured against
 * them. When a board view exists and the queue is empty, the bot takes over until a VictoryPopWin
 * is open.
 */
#include "level_one_robot.h"

#include <vector>

#include "foundation/global.h"
#include "app/loading.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "robot/screen.h"
#include "scene/board_view.h"
#include "scene/start_game_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/public_pop_win.h"
#include "world/check_point.h"
#include "world/main_view.h"
#include "world/story_view.h"

using engine::Director;
using engine::Vec2;

namespace {

using robot::centreOf;
using robot::loadingScreen;
using robot::worldMapShown;

constexpr uint64_t kReadingFrames = 45;  // a window has come in before it is answered
constexpr uint64_t kAfterTouch = 20;     // frames for the screen to answer a touch
constexpr int kMapQuietFrames = 30;      // the map has settled when nothing happened this long

bool victoryWindowOpen() {
    for (const auto& win : PublicPopWin::getOpenWins())
        if (dynamic_cast<VictoryPopWin*>(win.get())) return true;
    return false;
}

}  // namespace

LevelOneRobot::LevelOneRobot(uint64_t seed) {
    GameSpec spec = makeGameSpec(seed, 1, 0);
    spec.continues = 0;
    _bot = makeBotPlayer(spec);
}

void LevelOneRobot::beforeFrame(uint64_t frame, TouchPad& pad) {
    if (_done) return;
    // Waiting for an empty queue lets a tap begun on the map feed its last touches before the bot
    // starts its own.
    if (Global::boardView && _steps.empty()) {
        // In the battle the bot touches through the pad itself.
        if (victoryWindowOpen()) {
            _done = true;
        } else {
            _bot->beforeFrame(frame, pad);
        }
        return;
    }
    // Deciding comes before feeding, so a touch queued for this very frame still goes out in it.
    if (_steps.empty() && frame >= _quietUntil) decide(frame);
    while (!_steps.empty() && _steps.front().frame <= frame) {
        pad.feed(_steps.front());
        _steps.pop_front();
    }
}

void LevelOneRobot::decide(uint64_t frame) {
    if (loadingScreen()) {
        onLoadingScreen(frame);
    } else if (worldMapShown() && !Global::mainView->isReplaying()) {
        onWorldMap(frame);
    }
}

void LevelOneRobot::onLoadingScreen(uint64_t frame) {
    Loading* screen = loadingScreen();
    if (screen->getLoaded() < screen->getTotal()) return;
    if (_loadedAt == 0) _loadedAt = frame;
    engine::Node* play = screen->getWidgetByName("Loading_img_btnPlay");
    // With the last image in at frame 100, play is tapped at 145 at the earliest.
    if (!play || frame < _loadedAt + kReadingFrames) return;
    tap(frame, centreOf(play));
}

void LevelOneRobot::onWorldMap(uint64_t frame) {
    BaseUI* top = PublicPopWin::newestWin();
    // A change of newest window, including to none, restarts the reading time.
    if (top != _top) {
        _top = top;
        _topSince = frame;
    }
    if (top) {
        _quietFrames = 0;
        if (frame < _topSince + kReadingFrames) return;
        const char* button = dynamic_cast<StartGamePopWin*>(top) ? "btStart"
                             : dynamic_cast<StoryView*>(top)     ? "storySkip"
                                                                 : "com_back";
        if (engine::Node* node = top->getWidgetByName(button)) {
            tap(frame, centreOf(node));
        } else if (dynamic_cast<StoryView*>(top)) {
            tap(frame, Vec2(320.f, 114.f));  // where the story's skip button sits
        }
        return;
    }
    // Only frames that reach this point count, so the pause after a tap adds nothing; the 30th
    // taps the node.
    if (++_quietFrames < kMapQuietFrames) return;
    _quietFrames = 0;
    if (CheckPoint* node = Global::mainView->getCheckPoint(1)) {
        tap(frame, centreOf(node->getButton()));
    }
}

// Needs at least one touch from tapTouches, the latest last: if that falls at frame 203, the next
// decision waits until 223.
void LevelOneRobot::tap(uint64_t frame, Vec2 at) {
    const std::vector<TouchEvent> touches = robot::tapTouches(frame, at);
    _steps.insert(_steps.end(), touches.begin(), touches.end());
    _quietUntil = touches.back().frame + kAfterTouch;
}
