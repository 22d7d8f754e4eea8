#pragma once
// A fence on one edge of a cell: on its left edge or its top edge. It blocks swaps, rises and a
// match's side effects across that edge while it has hits left (cnt above 0). The board keeps
// one fence object for each of the 128 edges; a fence with cnt 0 is absent.

#include <string>

#include "board/board_sprite.h"
#include "board/board_types.h"

class MapGrid;

class GridFence : public BoardSprite {
public:
    // --- Creation ---
    static GridFence* create(int pos, GridFenceDirection dir, int cnt);  // autoreleased
    using engine::Node::init;  // the plain node init stays reachable
    bool init(int pos, GridFenceDirection dir, int cnt);

    // --- Accessors ---
    virtual int getCnt() const { return cnt; }  // hits left; 0 = no fence
    virtual void setCnt(int n) { cnt = n; }
    virtual int getPos() const { return pos; }  // cell index
    virtual void setPos(int p) { pos = p; }
    virtual MapGrid* getFgrid() const { return fgrid; }
    virtual void setFgrid(MapGrid* g) { fgrid = g; }
    virtual MapGrid* getSgrid() const { return sgrid; }
    virtual void setSgrid(MapGrid* g) { sgrid = g; }
    GridFenceDirection getDirection() const { return dir; }
    bool stands() const { return cnt > 0; }

    // --- Level set-up and hits ---
    // Sets the hits; above 0 also shows the fence on the live board's cover layer, moved 36 up
    // from the cell's centre (side 0, top edge) or 36 left (side 1, left edge).
    void setGridFence(int side, int n);
    void subIt();  // one hit: one less; at 0 the picture goes

    // "res/gridfence_" + n + "_" + dir + ".png", n = cnt or 999 above 3; "" when cnt is 0.
    std::string pictureName() const;

private:
    int cnt = 0;
    int pos = 0;
    MapGrid* fgrid = nullptr;  // always null
    MapGrid* sgrid = nullptr;  // always null
    GridFenceDirection dir = FENCE_TOP_EDGE;
};
