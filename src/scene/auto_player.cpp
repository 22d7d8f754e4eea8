/*
 * Plays a level unattended by feeding touches into the view and running the main loop between
 * them. Each step() looks at the scene in a fixed order (dialogue, overlay, award, continue
 * window, tutorial, ordinary move), takes the first action that applies and otherwise lets one
 * frame pass. Taps and drags enter through GLView as a real finger's would, while the award and
 * continue windows are closed by calling their callbacks. The scene is looked up again at each
 * step, since the frames run in between can change it.
 */
#include "scene/auto_player.h"

#include <algorithm>
#include <cstdint>

#include "app/global.h"
#include "board/map_board.h"
#include "engine/director.h"
#include "engine/glview.h"
#include "guide/new_guide_item.h"
#include "guide/new_guild.h"
#include "scene/board_view.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/public_pop_win.h"
#include "world/dialogue_layer.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
const Vec2 kScreenTap(320.f, 1000.f);  // above the board: nothing there but windows and masks

using Feed = void (GLView::*)(int, const intptr_t[], const float[], const float[]);

// The member pointer chooses begin, move or end. The id is 0 each time, so the calls of one
// gesture belong to the same finger.
void finger(Feed feed, Vec2 at) {
    GLView* glview = Director::getInstance()->getOpenGLView();
    const Vec2 pixel = glview->convertToPixel(at);
    const intptr_t ids[1] = {0};
    const float xs[1] = {pixel.x}, ys[1] = {pixel.y};
    (glview->*feed)(1, ids, xs, ys);
}

template <class T>
T* openWin() {
    // Searched from the back, so of several windows of the type the last in the list is returned.
    const auto& wins = PublicPopWin::getOpenWins();
    for (auto it = wins.rbegin(); it != wins.rend(); ++it)
        if (auto* win = dynamic_cast<T*>(it->get())) return win;
    return nullptr;
}

template <class T>
T* childOf(Node* parent) {
    // A null parent is allowed, which lets guide() ask while there is no board view.
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// Cells run row by row, 8 to a row, from 0 to 63. Up from cell 8 is 0, while right of cell 7 is -1
// because 7 ends its row.
int neighbour(int cell, MoveDirection dir) {
    switch (dir) {
        case MOVE_UP:
            return cell >= 8 ? cell - 8 : -1;
        case MOVE_DOWN:
            return cell < 56 ? cell + 8 : -1;
        case MOVE_LEFT:
            return cell % 8 > 0 ? cell - 1 : -1;
        case MOVE_RIGHT:
            return cell % 8 < 7 ? cell + 1 : -1;
        default:
            return -1;
    }
}

}  // namespace

// --- Touch path -----------------------------------------------------------------------------------------

void AutoPlayer::frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
}

void AutoPlayer::tap(Vec2 at) {
    finger(&GLView::handleTouchesBegin, at);
    // The press lasts one frame, so the game can react to it before the release arrives.
    frames(1);
    finger(&GLView::handleTouchesEnd, at);
}

void AutoPlayer::drag(Vec2 from, Vec2 to) {
    finger(&GLView::handleTouchesBegin, from);
    for (int i = 1; i <= 3; ++i) {
        frames(1);
        // The finger goes a third of the way with each move, and the third one lands exactly on
        // the end point.
        finger(&GLView::handleTouchesMove, from + (to - from) * (static_cast<float>(i) / 3.f));
    }
    frames(1);
    finger(&GLView::handleTouchesEnd, to);
}

// --- Looking at the scene ----------------------------------------------------------------------------------

BoardView* AutoPlayer::view() {
    return Global::boardView;
}

MapBoard* AutoPlayer::board() {
    return view() ? view()->getMapBoard() : nullptr;
}

NewGuild* AutoPlayer::guide() {
    return childOf<NewGuild>(view());
}

bool AutoPlayer::isOver() const {
    return openWin<VictoryPopWin>() || openWin<FailedPopWin>();
}

bool AutoPlayer::isPlayable() const {
    MapBoard* b = board();
    // A board exists only when view() does, so testing b first makes the view() call here valid.
    return b && !view()->isStartPending() && PublicPopWin::getOpenWins().empty() && !b->isOpLocked() &&
           !b->isLoopLocked() && !b->host().isEnemyBoardBusy() && b->getGameStatus() == STATUS_PLAYING &&
           b->isScheduled(&MapBoard::loop);
}

// --- Moves
// --------------------------------------------------------------------------------------------------

int AutoPlayer::gapNextTo(int cell, int a, int b) {
    // Tries the four neighbours of cell for one that makes three in a line with a and b. For cell
    // 20 with the pair 10 and 11, the cell above is 12, which completes the row 10, 11, 12.
    for (int off : {-8, 8, -1, 1}) {
        const int n = cell + off;
        // The last test stops sideways steps from wrapping: 7 + 1 is 8, which starts the next row.
        if (n < 0 || n > 63 || n == a || n == b || ((off == 1 || off == -1) && n / 8 != cell / 8)) continue;
        const int lo = std::min({a, b, n}), hi = std::max({a, b, n});
        const bool row = lo / 8 == hi / 8 && hi - lo == 2;
        // The ends must be two rows apart and the sum puts the third cell midway: 3, 11 and 19 add
        // up to 33, which is 3 times 11.
        const bool column = hi - lo == 16 && a + b + n == 3 * (lo + 8);
        if (row || column) return n;
    }
    return -1;
}

void AutoPlayer::dragCells(int from, int to) {
    MapBoard* b = board();
    const Vec2 a = b->convertToWorldSpace(MapBoard::cellPosition(from));
    const Vec2 c = b->convertToWorldSpace(MapBoard::cellPosition(to));
    // Counts drags attempted, whether or not the board accepts the swap.
    ++moves;
    drag(a, a + (c - a) * 0.7f);
}

bool AutoPlayer::dragAMove() {
    MapBoard* b = board();
    if (!b) return false;
    if (b->guideCells[0] != board::kNoCell) {  // the tutorial allows one swap only
        const int to = neighbour(b->guideCells[0], static_cast<MoveDirection>(b->guideDirs[0]));
        if (to < 0) return false;
        dragCells(b->guideCells[0], to);
        return true;
    }
    if (!b->findNextMove()) return false;
    int from = b->hintMove[0], to = b->hintMove[1];
    // A third entry of zero or more marks a line move; otherwise the first two entries are the
    // swap itself.
    if (b->hintMove[2] >= 0) {
        // A line move: the hinted piece steps into the cell that completes the line with the pair.
        from = b->hintMove[2];
        to = gapNextTo(from, b->hintMove[0], b->hintMove[1]);
    }
    // gapNextTo() gives -1 when no neighbour fits; no drag is made then and step() just waits.
    if (from < 0 || to < 0) return false;
    dragCells(from, to);
    return true;
}

bool AutoPlayer::followGuide(NewGuild* g) {
    NewGuideItem* item = g->getCurrentItem();
    if (!item || !g->getMask()) return false;
    switch (item->kind) {
        case FINGER_TOUCH_ANY:
        case FINGER_RELEASE_ANY:
            tap(kScreenTap);
            return true;
        case FINGER_TAP_HIGHLIGHT:
            // The highlight is in the guide's own coordinates, so its centre is converted before
            // the tap.
            tap(g->convertToWorldSpace(Vec2(item->highlight.getMidX(), item->highlight.getMidY())));
            return true;
        case FINGER_SWAP:
            // The guide's mask is not part of isPlayable(), so a swap the tutorial asks for can
            // pass this test while the mask is up.
            if (!isPlayable()) return false;
            return dragAMove();
    }
    return false;
}

// --- One step
// -----------------------------------------------------------------------------------------------

AutoPlayer::Step AutoPlayer::step() {
    ++_frame;
    BoardView* v = view();
    // _frame counts calls of step(), not rendered frames. The dialogue is tapped on every sixth
    // call, and on the others the checks below still run.
    if (v && childOf<DialogueLayer>(v) && _frame % 6 == 0) {
        tap(kScreenTap);
        return Step::Dialogue;
    }
    if (v && v->getChildByName("mask")) {
        tap(Vec2(320.f, 568.f));
        return Step::WinOverlay;
    }
    if (auto* award = openWin<FirstPassPopWin>()) {
        // Gives the window 30 frames, half a second of game time, before it is closed.
        frames(30);
        award->btBackCallBack();
        return Step::Award;
    }
    // With refuseContinue off the window is left to someone else; while it is open isPlayable() is
    // false, so no move is made behind it.
    if (auto* more = openWin<ContinuePlayPopWin>(); more && refuseContinue) {
        frames(20);
        more->btBackCallBack();
        return Step::ContinueRefused;
    }
    // followGuide() comes last in the condition because it acts; when it returns false the step
    // goes on to the next choice.
    if (NewGuild* g = guide(); g && _frame % 6 == 0 && followGuide(g)) return Step::Guide;
    // While the guide shows its mask, ordinary moves are held back and only followGuide() may act.
    if (isPlayable() && !(guide() && guide()->getMask()) && dragAMove()) return Step::Move;
    // Time has to pass even when nothing was done, or falling pieces and animations would never
    // finish.
    frames(1);
    return Step::Waited;
}

std::string AutoPlayer::describe(Step step) {
    switch (step) {
        case Step::Waited:
            return "waited";
        case Step::Dialogue:
            return "tapped the dialogue on";
        case Step::Guide:
            return "followed the tutorial";
        case Step::Move:
            return "dragged a move";
        case Step::WinOverlay:
            return "tapped the win overlay";
        case Step::Award:
            return "took the award";
        case Step::ContinueRefused:
            return "turned the continue window down";
    }
    return "";
}
