#pragma once
// Traces. A trace is the text of one or more games: each game's spec, the touches a TouchPad
// kept and the end state it reached, so that a game can be played again touch for touch
// (--replay) and compared.
//
//   pellmoor-sim trace 1
//   game level 3 index 17 run-seed 7 seed 1234567 bot greedy continues 0 max-seconds 900
//   level-file content/levels/1-3.txt          (only when the level came from a text)
//   touch 212 began 0 212 451
//   ...
//   end victory frames 5400 stars 2 score 12345 moves 20 left 8 ...

#include <string>
#include <vector>

#include "robot/game_spec.h"
#include "robot/touch.h"

// One game of a trace.
struct GameTrace {
    GameSpec spec;
    std::string levelFile;  // "" for the shipped level
    std::vector<TouchEvent> touches;
    std::string endState;  // endStateLine of the game when it was recorded
};

// A trace of thousands of games fits well within this; a larger file is refused unread.
constexpr std::size_t kTraceMaxBytes = 64u << 20;

std::string traceFileHeader();                  // the first line of every trace file
std::string traceBlock(const GameTrace& game);  // a game's lines, each ending in '\n'
// The games of a trace file's text in order; false with a message naming the line (and quoting
// at most 80 characters of it) otherwise, and no games. Every value is range-checked: levels
// 1..52, game index 0..999999, continues 0..3, max-seconds above 0 and at most 1000000, finite
// touch points; trailing words are refused.
bool parseTrace(const std::string& text, std::vector<GameTrace>& games, std::string& error);
// The same for a file, read only when it is at most kTraceMaxBytes; messages name the file.
bool readTraceFile(const std::string& path, std::vector<GameTrace>& games, std::string& error);
