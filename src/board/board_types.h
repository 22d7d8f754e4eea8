#pragma once
// The small value types every board file shares: directions, powers, timed buffs, limits and
// level status. Cell index = row * 8 + column, rows counted from the top of the board.

namespace board {

constexpr int kColumns = 8;
constexpr int kRows = 8;
constexpr int kCellCount = 64;
constexpr float kCellSize = 72.f;  // design units between two cell centres
constexpr int kNoCell = 127;       // "no cell" in swappedA / swappedB / guideCells

inline int rowOf(int pos) {
    return pos / kColumns;
}
inline int columnOf(int pos) {
    return pos % kColumns;
}

}  // namespace board

// Directions between cells, as stored by the game.
enum MoveDirection : int {
    MOVE_NONE = 0,
    MOVE_UP_LEFT = 1,
    MOVE_UP = 2,
    MOVE_UP_RIGHT = 3,
    MOVE_RIGHT = 4,
    MOVE_DOWN_RIGHT = 5,
    MOVE_DOWN = 6,
    MOVE_DOWN_LEFT = 7,
    MOVE_LEFT = 8,
};

// Which edge of its cell a fence stands on.
enum GridFenceDirection : int {
    FENCE_LEFT_EDGE = 0,
    FENCE_TOP_EDGE = 1,
};

// A piece's special power, as stored by the game and in level files.
enum MapItemBuff : int {
    BUFF_NONE = 0,
    BUFF_ROW = 1,              // clears its row
    BUFF_COLUMN = 2,           // clears its column
    BUFF_CROSS = 3,            // clears its row and its column
    BUFF_RANGE = 4,            // clears the 3 x 3 square around it
    BUFF_COLOR = 5,            // clears every piece of one colour
    BUFF_BIG_RANGE = 6,        // clears the 5 x 5 square around it
    BUFF_ADD_5 = 7,            // adds 5 to the level limit
    BUFF_ADD_10 = 8,           // adds 10 to the level limit
    BUFF_COUNTDOWN_5 = 9,      // countdown piece starting at 5
    BUFF_COUNTDOWN_9 = 10,     // countdown piece starting at 9
    BUFF_TRIPLE_ROW = 11,      // clears three rows
    BUFF_COUNTDOWN_KEEP = 12,  // countdown from the countdown the piece already holds
    BUFF_TRIPLE_COLUMN = 13,   // clears three columns
};

// Timed buffs a living piece can hold.
enum Buffs : int {
    BUFFS_ATTACK_UP = 0,
    BUFFS_SHIELD = 1,
};

// What limits a level.
enum MapLimit : int {
    LIMIT_MOVES = 1,
    LIMIT_TIME = 2,
};

// Level status, as getGameStatus reports it.
enum GameStatus : int {
    STATUS_PLAYING = 0,
    STATUS_LIMIT_USED = 1,
    STATUS_ENEMY_FAILED = 2,
    STATUS_TARGETS_MET = 3,
};

// Pending end-of-level stage of a won level.
enum GameOverStatus : int {
    GAMEOVER_NONE = 0,
    GAMEOVER_BLASTS_BEFORE_BONUS = 1,
    GAMEOVER_BLASTS_AFTER_BONUS = 2,
    GAMEOVER_BONUS_USED = 3,
};

// True for the powers that go off at the end of a won level (1..11).
inline bool checkBuffIsBomb(int buff) {
    return buff >= 1 && buff <= 11;
}
