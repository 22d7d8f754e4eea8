#pragma once
// A finger on the game, as the desktop front end gives a mouse: touches are handed to the
// engine's view in design points, and frames of 1/60 s run in between as a hand takes them.

#include "engine/types.h"
#include "robot/move.h"

class MapBoard;

namespace robot {

constexpr float kFrameSeconds = 1.f / 60.f;

void frames(int n);                             // n frames of the Director's main loop
void tap(engine::Vec2 at);                      // down, one frame, up
void drag(engine::Vec2 from, engine::Vec2 to);  // down, three moves a frame apart, up
// The move dragged 0.7 of the way from its cell toward the other: far enough to swap, short of
// the neighbour's centre.
void dragMove(const MapBoard& board, const Move& move);

}  // namespace robot
