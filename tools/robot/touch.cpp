/*
 * Turns taps, drags and board moves into lists of timed touches and delivers them to the engine's
 * view. The builders only compute touches; play walks such a list, running the Director's main
 * loop between touches, and feed hands over one touch at once. TouchPad goes through the same feed
 * but leaves running the frames to its caller.
 */
#include "robot/touch.h"

#include <cstdint>

#include "board/board.h"
#include "engine/director.h"
#include "engine/glview.h"

using namespace engine;

namespace {

using Feed = void (GLView::*)(int, const intptr_t[], const float[], const float[]);

Feed feedOf(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return &GLView::handleTouchesBegin;
        case TouchPhase::Moved:
            return &GLView::handleTouchesMove;
        case TouchPhase::Ended:
            return &GLView::handleTouchesEnd;
        case TouchPhase::Cancelled:
            return &GLView::handleTouchesCancel;
    }
    // Reached only by a value outside the four enumerators, which is then treated as Began;
    // phaseName falls back the same way.
    return &GLView::handleTouchesBegin;
}

TouchEvent touchAt(uint64_t frame, TouchPhase phase, Vec2 at) {
    TouchEvent touch;
    touch.frame = frame;
    touch.phase = phase;
    touch.x = at.x;
    touch.y = at.y;
    return touch;
}

}  // namespace

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "began";
}

// Compares against phaseName itself, so a name written to a trace reads back as the same phase. An
// unknown name leaves `phase` as it was.
bool parsePhaseName(const std::string& name, TouchPhase& phase) {
    for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
        if (name == phaseName(p)) {
            phase = p;
            return true;
        }
    }
    return false;
}

void TouchPad::feed(const TouchEvent& touch) {
    // The robot:: qualifier is needed: a plain feed(touch) would find this member and call itself
    // without end.
    robot::feed(touch);
    _touches.push_back(touch);
}

namespace robot {

std::vector<TouchEvent> tapTouches(uint64_t frame, Vec2 at) {
    return {touchAt(frame, TouchPhase::Began, at), touchAt(frame + 1, TouchPhase::Ended, at)};
}

// With frame 10 and 3 steps the touches fall on frames 10 (down), 11, 12, 13 (a third, two thirds,
// all of the way) and 14 (up). With 0 steps the loop, and so its division, is skipped and the
// finger lifts at `to` on the next frame.
std::vector<TouchEvent> dragTouches(uint64_t frame, Vec2 from, Vec2 to, int steps) {
    std::vector<TouchEvent> touches{touchAt(frame, TouchPhase::Began, from)};
    for (int i = 1; i <= steps; ++i)
        touches.push_back(touchAt(frame + static_cast<uint64_t>(i), TouchPhase::Moved,
                                  from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))));
    touches.push_back(touchAt(frame + static_cast<uint64_t>(steps) + 1, TouchPhase::Ended, to));
    return touches;
}

std::vector<TouchEvent> moveTouches(uint64_t frame, const Board& board, const Move& move) {
    const Vec2 a = board.convertToWorldSpace(Board::cellPosition(move.from));
    const Vec2 b = board.convertToWorldSpace(Board::cellPosition(move.to));
    // If the two centres are at x 100 and 200, the finger lifts at x 170.
    return dragTouches(frame, a, a + (b - a) * kDragReach);
}

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrameSeconds);
}

void feed(const TouchEvent& touch) {
    GLView* view = Director::getInstance()->getOpenGLView();
    const Vec2 pixel = view->convertToPixel(Vec2(touch.x, touch.y));
    const intptr_t ids[1] = {touch.id};
    const float xs[1] = {pixel.x};
    const float ys[1] = {pixel.y};
    (view->*feedOf(touch.phase))(1, ids, xs, ys);
}

void play(const std::vector<TouchEvent>& gesture) {
    for (std::size_t i = 0; i < gesture.size(); ++i) {
        // Only differences of frames count, so a gesture may start at any frame number. They are
        // unsigned, so frames must not decrease; two touches on one frame run no frame between
        // them. No frame is run after the last touch.
        if (i > 0) frames(static_cast<int>(gesture[i].frame - gesture[i - 1].frame));
        feed(gesture[i]);
    }
}

void tap(Vec2 at) {
    play(tapTouches(0, at));
}

void drag(Vec2 from, Vec2 to, int steps) {
    play(dragTouches(0, from, to, steps));
}

void dragMove(const Board& board, const Move& move) {
    play(moveTouches(0, board, move));
}

}  // namespace robot
