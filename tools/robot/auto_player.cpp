/*
 * Drives a running game by looking at the scene and answering it with touches or window callbacks.
 * Each step() tries its cases in a fixed order, from dialogue, win mask and pop-up windows to the
 * tutorial and then a free move, and returns after the first one that acts. When none does, it
 * lets one frame pass, so a caller that keeps stepping also keeps the game running. The scene is
 * looked up afresh through Global::boardView, which may be null between boards.
 */
#include "robot/auto_player.h"

#include <optional>

#include "foundation/global.h"
#include "board/board.h"
#include "engine/director.h"
#include "guide/new_guide_item.h"
#include "guide/new_guild.h"
#include "robot/move.h"
#include "robot/screen.h"
#include "robot/touch.h"
#include "scene/board_view.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/public_pop_win.h"
#include "scene/dialogue_layer.h"

using namespace engine;

namespace {

const Vec2 kScreenTap(320.f, 1000.f);  // above the board: nothing there but windows and masks

using robot::childOf;

}  // namespace

// --- Touch path -----------------------------------------------------------------------------------------

void AutoPlayer::frames(int n) {
    robot::frames(n);
}

void AutoPlayer::tap(Vec2 at) {
    robot::tap(at);
}

// --- Looking at the scene ----------------------------------------------------------------------------------

BoardView* AutoPlayer::view() {
    return Global::boardView;
}

Board* AutoPlayer::board() {
    return view() ? view()->getMapBoard() : nullptr;
}

NewGuild* AutoPlayer::guide() {
    return childOf<NewGuild>(view());
}

bool AutoPlayer::isOver() const {
    return PublicPopWin::newestOf<VictoryPopWin>() || PublicPopWin::newestOf<FailedPopWin>();
}

bool AutoPlayer::isPlayable() const {
    return robot::boardTakesAMove(view());
}

// --- Moves
// --------------------------------------------------------------------------------------------------

bool AutoPlayer::dragAMove() {
    // False means no touch was made, because there is no board or nextMove found nothing; moves
    // goes up only once a move is found, tutorial swaps included.
    Board* b = board();
    if (!b) return false;
    const std::optional<robot::Move> move = robot::nextMove(*b);
    if (!move) return false;
    ++moves;
    robot::dragMove(*b, *move);
    return true;
}

// Returns false when it did nothing, so that step() can go on to its later cases.
bool AutoPlayer::followGuide(NewGuild* g) {
    NewGuideItem* item = g->getCurrentItem();
    if (!item || !g->getMask()) return false;
    switch (item->kind) {
        case FINGER_TOUCH_ANY:
        case FINGER_RELEASE_ANY:
            tap(kScreenTap);
            return true;
        case FINGER_TAP_HIGHLIGHT:
            tap(g->convertToWorldSpace(Vec2(item->highlight.getMidX(), item->highlight.getMidY())));
            return true;
        case FINGER_SWAP:
            // A swap needs a board that takes moves; until then the step is given up and tried
            // again later.
            if (!isPlayable()) return false;
            return dragAMove();
    }
    return false;
}

// --- One step
// -----------------------------------------------------------------------------------------------

AutoPlayer::Step AutoPlayer::step() {
    // Counts steps, not drawn frames: a step that waits 30 frames for the award still adds one.
    ++_frame;
    BoardView* v = view();
    // Taps only on every sixth step, such as 6, 12 and 18; on the steps between, the later cases
    // still get their turn.
    if (v && childOf<DialogueLayer>(v) && _frame % 6 == 0) {
        tap(kScreenTap);
        return Step::Dialogue;
    }
    if (v && v->getChildByName("mask")) {
        tap(Vec2(320.f, 568.f));
        return Step::WinOverlay;
    }
    if (auto* award = PublicPopWin::newestOf<FirstPassPopWin>()) {
        frames(30);
        award->btBackCallBack();
        return Step::Award;
    }
    if (auto* more = PublicPopWin::newestOf<ContinuePlayPopWin>(); more && refuseContinue) {
        frames(20);
        more->btBackCallBack();
        return Step::ContinueRefused;
    }
    if (NewGuild* g = guide(); g && _frame % 6 == 0 && followGuide(g)) return Step::Guide;
    // While the tutorial's mask is up no free move is made: with _frame at 7, the step just waits,
    // and followGuide is next tried at 12.
    if (isPlayable() && !(guide() && guide()->getMask()) && dragAMove()) return Step::Move;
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
