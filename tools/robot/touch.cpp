#include "robot/touch.h"

#include <cstdint>

#include "board/map_board.h"
#include "engine/director.h"
#include "engine/glview.h"

using namespace engine;

namespace robot {
namespace {

using Feed = void (GLView::*)(int, const intptr_t[], const float[], const float[]);

void finger(Feed feed, Vec2 at) {
    GLView* view = Director::getInstance()->getOpenGLView();
    const Vec2 pixel = view->convertToPixel(at);
    const intptr_t ids[1] = {0};
    const float xs[1] = {pixel.x}, ys[1] = {pixel.y};
    (view->*feed)(1, ids, xs, ys);
}

}  // namespace

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrameSeconds);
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

void dragMove(const MapBoard& board, const Move& move) {
    const Vec2 a = board.convertToWorldSpace(MapBoard::cellPosition(move.from));
    const Vec2 b = board.convertToWorldSpace(MapBoard::cellPosition(move.to));
    drag(a, a + (b - a) * 0.7f);
}

}  // namespace robot
