#pragma once
// Who touches the screen during a robot-played game. The bot's player does what a player does,
// and only with touches: it skips the in-level dialogue, closes the target window, plays the
// board with its bot (one drag per move, whenever the board takes one), taps the win overlay
// and the award windows, takes or turns down continues as its game asks, and from the result
// window goes back to the world map. The replay player feeds the touches of a trace at their
// frames.

#include <cstdint>
#include <memory>
#include <vector>

#include "robot/game_spec.h"
#include "robot/touch.h"

class Player {
public:
    virtual ~Player() = default;
    // Runs before frame `frame` (frames run so far); may feed touches through pad.
    virtual void beforeFrame(uint64_t frame, TouchPad& pad) = 0;
};

std::unique_ptr<Player> makeBotPlayer(const GameSpec& spec);
std::unique_ptr<Player> makeReplayPlayer(std::vector<TouchEvent> touches);
