#pragma once
// A finger on the game, as a front end gives one: touches are handed to the engine's view in
// design points (converted to screen pixels, dispatched by the EventDispatcher), and frames of
// 1/60 s run in between as a hand takes them. A gesture is its touches by frame; it is either
// played at once (tap, drag: the frames run here) or fed by a player before each frame
// (TouchPad, which keeps every touch with its frame for a trace).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/types.h"
#include "robot/move.h"

class Board;

// --- Touches ---
enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase phase);                          // "began", "moved", ...
bool parsePhaseName(const std::string& name, TouchPhase& phase);  // false for an unknown name

// One touch as fed to the view: before frame `frame` ran, at a design-space point.
struct TouchEvent {
    uint64_t frame = 0;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;  // finger
    float x = 0.f, y = 0.f;
};

// Feeds touches through the view and remembers them.
class TouchPad {
public:
    void feed(const TouchEvent& touch);  // through the view now; remembered
    const std::vector<TouchEvent>& touches() const { return _touches; }
    void clear() { _touches.clear(); }

private:
    std::vector<TouchEvent> _touches;
};

namespace robot {

constexpr float kFrameSeconds = 1.f / 60.f;
constexpr int kDragSteps = 3;       // frames of movement in a drag
constexpr float kDragReach = 0.7f;  // a move is dragged this share of the way to the neighbour's centre

// --- Gestures as touches, the first at `frame` ---
std::vector<TouchEvent> tapTouches(uint64_t frame, engine::Vec2 at);  // down, up a frame later
// Down, `steps` moves a frame apart evenly up to `to`, up a frame after the last.
std::vector<TouchEvent> dragTouches(uint64_t frame, engine::Vec2 from, engine::Vec2 to,
                                    int steps = kDragSteps);
// The move dragged kDragReach of the way from its cell toward the other: far enough to swap,
// short of the neighbour's centre.
std::vector<TouchEvent> moveTouches(uint64_t frame, const Board& board, const Move& move);

// --- Played at once ---
void frames(int n);                  // n frames of the Director's main loop
void feed(const TouchEvent& touch);  // one touch through the view now (its frame is not looked at)
void play(const std::vector<TouchEvent>& gesture);  // its touches, with the frames between them run
void tap(engine::Vec2 at);                          // tapTouches, played
void drag(engine::Vec2 from, engine::Vec2 to, int steps = kDragSteps);  // dragTouches, played
void dragMove(const Board& board, const Move& move);                 // moveTouches, played

}  // namespace robot
