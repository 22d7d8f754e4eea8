/*
 * Runs the Director by a fixed time step and feeds its GLView with input. The four touch functions
 * share feedTouch, and the gestures combine them with advanceFrames so that the scene gets frames
 * between the phases.
 */
#include "support/director_helpers.h"

#include <cmath>
#include <cstdint>

#include "engine/director.h"
#include "engine/glview.h"

namespace testsupport {
namespace {

engine::GLView* view() {
    return engine::Director::getInstance()->getOpenGLView();
}

// Feed is a pointer to one of GLView's touch handlers; each call reports a single finger, hence
// the arrays of one.
template <class Feed>
void feedTouch(const engine::Vec2& point, int id, Feed feed) {
    const engine::Vec2 pixel = view()->convertToPixel(point);
    const intptr_t ids[1] = {id};
    const float xs[1] = {pixel.x};
    const float ys[1] = {pixel.y};
    (view()->*feed)(1, ids, xs, ys);
}

}  // namespace

void advanceFrames(int n) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < n; ++i) director->mainLoop(kFrameSeconds);
}

void advanceSeconds(double s) {
    // Rounded, because s * 60.0 can land just below a whole number and a plain cast would lose a
    // frame.
    advanceFrames(static_cast<int>(std::lround(s * 60.0)));
}

bool runUntil(const std::function<bool()>& cond, double limitSeconds) {
    const long frames = std::lround(limitSeconds * 60.0);
    for (long i = 0; i < frames; ++i) {
        if (cond()) return true;
        advanceFrames(1);
    }
    // One more check after the last frame, so a condition met by that frame still counts.
    return cond();
}

void touchBegan(const engine::Vec2& point, int id) {
    feedTouch(point, id, &engine::GLView::handleTouchesBegin);
}
void touchMoved(const engine::Vec2& point, int id) {
    feedTouch(point, id, &engine::GLView::handleTouchesMove);
}
void touchEnded(const engine::Vec2& point, int id) {
    feedTouch(point, id, &engine::GLView::handleTouchesEnd);
}
void touchCancelled(const engine::Vec2& point, int id) {
    feedTouch(point, id, &engine::GLView::handleTouchesCancel);
}

void tap(const engine::Vec2& point, int id) {
    touchBegan(point, id);
    advanceFrames(1);
    touchEnded(point, id);
}

void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int id) {
    touchBegan(from, id);
    // Counting from 1 makes the last move land on to: four steps give 0.25, 0.5, 0.75 and 1.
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
