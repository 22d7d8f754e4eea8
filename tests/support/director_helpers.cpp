/*
 * Advances simulated time in whole frames and sends input between them. Touches go through
 * feedTouch and time through advanceFrames, both handing over to the robot, while keys go straight
 * to the view. Gestures are built from these parts.
 */
#include "support/director_helpers.h"

#include <cmath>

#include "engine/director.h"
#include "engine/glview.h"
#include "robot/touch.h"

namespace testsupport {
namespace {

engine::GLView* view() {
    return engine::Director::getInstance()->getOpenGLView();
}

// Through the robot's finger: the same conversion to pixels and the same view calls a player's
// touches take.
void feedTouch(const engine::Vec2& point, int id, TouchPhase phase) {
    TouchEvent touch;
    touch.phase = phase;
    touch.id = id;
    touch.x = point.x;
    touch.y = point.y;
    robot::feed(touch);
}

}  // namespace

void advanceFrames(int n) {
    robot::frames(n);
}

void advanceSeconds(double s) {
    // Rounds to the nearest frame: 0.1 s runs 6 frames and 0.005 s runs none.
    advanceFrames(static_cast<int>(std::lround(s * 60.0)));
}

bool runUntil(const std::function<bool()>& cond, double limitSeconds) {
    const long frames = std::lround(limitSeconds * 60.0);
    for (long i = 0; i < frames; ++i) {
        if (cond()) return true;
        advanceFrames(1);
    }
    // Checked again after the last frame, so a limit of N frames allows N + 1 checks and a limit
    // of 0 still makes one.
    return cond();
}

void touchBegan(const engine::Vec2& point, int id) {
    feedTouch(point, id, TouchPhase::Began);
}
void touchMoved(const engine::Vec2& point, int id) {
    feedTouch(point, id, TouchPhase::Moved);
}
void touchEnded(const engine::Vec2& point, int id) {
    feedTouch(point, id, TouchPhase::Ended);
}
void touchCancelled(const engine::Vec2& point, int id) {
    feedTouch(point, id, TouchPhase::Cancelled);
}

// No frame runs after the lift, so a test advances time itself before looking for delayed effects.
void tap(const engine::Vec2& point, int id) {
    touchBegan(point, id);
    advanceFrames(1);
    touchEnded(point, id);
}

// With steps at 3 the moves land at 1/3, 2/3 and the full distance, and 4 frames pass in all. With
// steps at 0 the finger lifts at the end point without a move.
void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int id) {
    touchBegan(from, id);
    for (int i = 1; i <= steps; ++i) {
        advanceFrames(1);
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMoved(from + (to - from) * t, id);
    }
    advanceFrames(1);
    touchEnded(to, id);
}

void pressKey(engine::EventKeyboard::KeyCode key) {
    view()->handleKey(key, true);
    advanceFrames(1);
    view()->handleKey(key, false);
}

void pressBackKey() {
    pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
}

}  // namespace testsupport
