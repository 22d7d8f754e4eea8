/*
 * Keeps a fence's hit count, its picture and its place on the cover layer in step. setGridFence
 * gives hits and shows the node, and subIt takes hits away until the node leaves its parent; the
 * count alone decides whether the fence stands.
 */
#include "board/grid_fence.h"

#include "board/map_board.h"
#include "board/map_grid.h"

GridFence* GridFence::create(int pos, GridFenceDirection dir, int cnt) {
    return engine::createAutoreleased<GridFence>(pos, dir, cnt);
}

bool GridFence::init(int p, GridFenceDirection d, int n) {
    if (!initWithPicture("")) return false;
    pos = p;
    dir = d;
    cnt = n;
    return true;
}

std::string GridFence::pictureName() const {
    if (cnt <= 0) return "";
    // Counts above 3 share one picture: 5 hits with dir 1 give "res/gridfence_999_1.png".
    const int shown = cnt > 3 ? 999 : cnt;
    return "res/gridfence_" + std::to_string(shown) + "_" + std::to_string(static_cast<int>(dir)) + ".png";
}

void GridFence::setGridFence(int side, int n) {
    cnt = n;
    if (cnt < 1) return;
    setPicture(pictureName());
    MapBoard* board = MapBoard::getInstance();
    if (!board) return;
    if (MapGrid* grid = board->getGridByPos(pos)) setPosition(grid->getPosition());
    // side runs opposite to GridFenceDirection: 0 is the top edge here, while FENCE_TOP_EDGE is 1.
    if (side == 0) {
        setPosition(getPosition() + engine::Vec2(0.f, 36.f));
    } else {
        setPosition(getPosition() - engine::Vec2(36.f, 0.f));
    }
    if (!getParent() && board->state().coverLayer) board->state().coverLayer->addChild(this);
}

void GridFence::subIt() {
    if (cnt <= 0) return;
    --cnt;
    // A fallen fence lets pieces rise and swap across its edge: the board's loop looks again.
    if (MapBoard* board = MapBoard::getInstance()) board->noteCellChanged();
    if (cnt == 0) {
        setPicture("");
        // The board's own reference keeps the object alive, so it can be given hits again.
        removeFromParent();
    } else {
        setPicture(pictureName());
    }
}
