#pragma once
// AutoPlayer: plays the running battle scene by itself through the real touch path (the view's
// touches, as a finger or the desktop mouse would give them), one step at a time: it taps
// through the dialogue, follows the tutorial, drags the moves the board offers, taps the win
// overlay, takes the awards and, when asked, turns the continue window down. The headless main
// job and the tests use it; nothing in the game depends on it.

#include <string>

#include "engine/types.h"

class BoardView;
class Board;
class NewGuild;

class AutoPlayer {
public:
    enum class Step { Waited, Dialogue, Guide, Move, WinOverlay, Award, ContinueRefused };

    // --- Playing ---
    Step step();              // acts on what the scene waits for, else lets one frame (1/60 s) pass
    bool isOver() const;      // the victory or the failure window is open
    bool isPlayable() const;  // the board takes a move now
    bool dragAMove();         // one hinted move, or the tutorial's swap; false when none can be made

    // --- Touch path (design points; frames pass as a finger would take them) ---
    static void tap(engine::Vec2 at);
    static void frames(int n);

    // --- What it met ---
    int moves = 0;
    bool refuseContinue = true;  // a continue window is turned down (false: left to the caller)
    static std::string describe(Step step);

private:
    static BoardView* view();
    static Board* board();
    static NewGuild* guide();
    bool followGuide(NewGuild* guide);
    int _frame = 0;
};
