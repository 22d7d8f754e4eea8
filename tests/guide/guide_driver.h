#pragma once
// Playing through a level guide the way a player does, with real touches: the driver looks at
// the step on show and answers it - the taught drag for a swap step, a tap inside the
// highlight for a tap step, a tap anywhere for the others. Header only, so that any suite that
// plays guided levels through the battle scene can follow the guides.

#include "foundation/global.h"
#include "board/board.h"
#include "engine/clipping_node.h"
#include "engine/types.h"
#include "guide/new_guild.h"
#include "scene/board_view.h"
#include "support/director_helpers.h"

namespace guidetest {

// The level guide on the running battle scene, or null.
inline NewGuild* liveGuide() {
    BoardView* view = Global::boardView;
    return view ? dynamic_cast<NewGuild*>(view->getChildByName("NewGuild")) : nullptr;
}

// The world point of a board cell's centre.
inline engine::Vec2 cellPoint(int cell) {
    Board* board = Board::getInstance();
    return board ? board->cellWorldPosition(cell) : Board::cellPosition(cell);
}

// A real drag of a cell's piece most of the way into its neighbour in direction.
inline void dragCell(int cell, MoveDirection direction) {
    const engine::Vec2 from = cellPoint(cell);
    const engine::Vec2 to = from + NewGuideItem::slideOf(direction) * 0.7f;
    testsupport::drag(from, to, 3);
}

// Answers the step on show, if any; a swap step only when the board takes touches. True when
// it touched the screen.
inline bool answerGuideStep(bool boardTakesTouches) {
    NewGuild* guide = liveGuide();
    if (!guide || !guide->getMask() || !guide->getCurrentItem()) return false;
    const NewGuideItem& step = *guide->getCurrentItem();
    switch (step.kind) {
        case FINGER_SWAP:
            if (!boardTakesTouches) return false;
            dragCell(step.tipCell, step.direction);
            return true;
        case FINGER_TAP_HIGHLIGHT: {
            const engine::Rect& h = step.highlight;
            testsupport::tap(guide->convertToWorldSpace(engine::Vec2(h.getMidX(), h.getMidY())));
            return true;
        }
        case FINGER_TOUCH_ANY:
        case FINGER_RELEASE_ANY:
            testsupport::tap(engine::Vec2(320.f, 568.f));
            return true;
    }
    return false;
}

}  // namespace guidetest
