#pragma once
// What the puzzle board knows at any moment: the level's settings as the board copied them, the
// cells and layers, the score, the limit and targets, the lock counters and the flags of the turn
// under way. The board keeps it privately and alone changes it, through its own operations;
// everyone else (the display, the simulator, the tests) reads it through Board::state().

#include <array>
#include <cstdint>

#include "board/board_types.h"
#include "engine/types.h"

namespace engine {
class Node;
}

class BoardSprite;
class GridFence;
class MapGrid;
class SysMap;

struct BoardState {
    SysMap* sysMap = nullptr;
    int levelId = 0;
    engine::Node* gridLayer = nullptr;
    engine::Node* itemLayer = nullptr;
    engine::Node* coverLayer = nullptr;
    engine::Node* effectLayer = nullptr;
    std::array<int, 3> targetKinds{};
    std::array<int, 3> rawTargets{};
    std::array<int, 3> targetItemIds{};
    std::array<int, 3> targetCounts{};
    int limitKind = LIMIT_MOVES;
    int limitValue = 0;
    std::array<int, 3> starScores{};
    int score = 0;
    int granaryCount = 0, granaryTotal = 0;
    int fogCellsLeft = 0, fogCellsTotal = 0;
    std::array<GridFence*, 64> topFences{};
    std::array<GridFence*, 64> leftFences{};
    std::array<MapGrid*, 64> grids{};
    BoardSprite* boardBg = nullptr;
    int idleTicks = 10;
    int propsStatus = 0;
    std::array<int, 3> buffValues{};
    std::array<int, 3> buffChances{};
    int clearedCount = 0;
    int turnCount = 1;
    int attackUpTurns = 0;
    std::array<uint8_t, 64> presetCells{};
    int lastTouched = 0;
    bool dragDone = false;
    std::array<int, 5> itemWeights{};
    std::array<int, 5> realItemIds{1, 2, 3, 4, 5};
    std::array<int, 3> hintMove{-1, -1, -1};
    int comboCount = 1;
    int swappedA = board::kNoCell, swappedB = board::kNoCell;
    int opLockCount = 0, loopLockCount = 0;
    bool clockHeld = false;
    bool moveSpent = false;
    MapGrid* selectedGrid = nullptr;
    int gameOverStage = 0;
    int continueCount = 0;
    int pitchRemoved = 0;
    std::array<int, 2> guideCells{board::kNoCell, board::kNoCell};
    std::array<int, 2> guideDirs{};
    int statusLatch = 0;
    int swapCount = 0;
    int matchGroupCount = 0;
    std::array<engine::Node*, 3> hintNodes{};
    engine::Point propsPos;
    int shieldsGiven = 0;
    bool waveReady = true;
    bool ended = false, dropBoxPending = false, boxDropped = false;
    bool activatePending = false, rangeSoundPending = false;
    int pointGiftId = 0;
    int liveBullets = 0;
    bool ready = false;
    bool shuffling = false;                    // a reshuffle is under way (banner, shrink and grow)
    std::array<int, 3> hintShown{-1, -1, -1};  // cells whose hint animation runs
    bool settleDue = false;      // the board changed since the last settle: settle once the locks allow
    bool swapRunning = false;    // two pieces are on their way to each other's cell
    bool piecesMoving = false;   // the last tick filled, moved or cleared: a cascade is under way
    bool turnLockHeld = false;   // the swap's lock that its settle releases
    int clearedAtTurnClose = 0;  // clearedCount when a settle last closed a turn
    bool moveCheckDue = false;   // look for a move (or reshuffle) at the next still, unlocked tick
    bool boardLost = false;      // the level is lost on the board; the status check reports it
    bool winWaiting = false;     // the stars wait for the last straight shots to land

};
