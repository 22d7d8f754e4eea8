#pragma once
// A player for recording: it plays a fresh profile's level 1 from launch with touches only, as a
// person would - the loading screen's play button, the chapter's story skipped, level 1's node
// on the world map, the start window, then in the battle the target window, the guided swaps and
// the board played by the greedy bot - and stops touching once the victory window
// is open. Run with --record, what it touched becomes a trace that replays from launch.

#include <cstdint>
#include <deque>
#include <memory>

#include "robot/bot_player.h"
#include "robot/touch.h"

class BaseUI;

class LevelOneRobot {
public:
    explicit LevelOneRobot(uint64_t seed);  // the bot's own draws

    // Before frame `frame` (1 for the first) runs: feeds the touches due then through pad.
    void beforeFrame(uint64_t frame, TouchPad& pad);
    bool isDone() const { return _done; }  // the victory window is open

private:
    void decide(uint64_t frame);
    void onLoadingScreen(uint64_t frame);
    void onWorldMap(uint64_t frame);
    void tap(uint64_t frame, engine::Vec2 at);

    std::deque<TouchEvent> _steps;  // touches still to come, by frame
    uint64_t _quietUntil = 0;       // no new decision before this frame
    uint64_t _loadedAt = 0;         // frame the last image arrived (0: not yet)
    BaseUI* _top = nullptr;         // the newest window on the map, only compared
    uint64_t _topSince = 0;
    int _quietFrames = 0;          // frames the map has shown nothing to answer
    std::unique_ptr<Player> _bot;  // plays the battle scene
    bool _done = false;
};
