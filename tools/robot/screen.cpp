/*
 * Answers a robot's questions from the live scene, the globals and the open windows. Nothing is
 * cached, so an answer holds only until the next frame or touch changes the game.
 */
#include "robot/screen.h"

#include "foundation/global.h"
#include "app/loading.h"
#include "board/board.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/widget.h"
#include "scene/board_view.h"
#include "ui/public_pop_win.h"
#include "world/main_view.h"

using namespace engine;

namespace robot {

Vec2 centreOf(Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

bool takesTouches(Node* node) {
    auto* widget = dynamic_cast<Widget*>(node);
    // Casting a null node gives a null widget, so the null test can wait until here. A node that
    // is no Widget only has to be visible.
    return node && node->isVisible() && (!widget || (widget->isEnabled() && widget->isTouchEnabled()));
}

Loading* loadingScreen() {
    return childOf<Loading>(Director::getInstance()->getRunningScene());
}

bool worldMapShown() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getTag() == MainView::kSceneTag && Global::mainView && !Global::boardView;
}

bool boardTakesAMove(const BoardView* view) {
    // A null view gives a null board, and the board is tested first below, so the calls on the
    // view never run on null.
    Board* board = view ? view->getMapBoard() : nullptr;
    return board && !view->isStartPending() && PublicPopWin::getOpenWins().empty() && !board->isOpLocked() &&
           !board->isLoopLocked() && !board->enemies().isEnemyBoardBusy() &&
           board->state().statusLatch == STATUS_PLAYING && board->getGameStatus() == STATUS_PLAYING &&
           board->isLoopRunning();
}

}  // namespace robot
