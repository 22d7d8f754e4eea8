#pragma once
// BoardTest: a puzzle board laid out by hand (see board_picture.h), in a running scene, with a
// recording battle host, a fresh profile and a seeded random source; driven by real touches and
// simulated time. The board stands at the scene's origin, so board and design points agree.

#include <array>
#include <initializer_list>
#include <string>

#include "board/board_types.h"
#include "data/sys_map.h"
#include "engine/ref.h"
#include "support/board_fake_host.h"
#include "support/board_picture.h"
#include "support/engine_test.h"
#include "support/profile_sandbox.h"

class Board;
class MapGrid;
class MapItem;

namespace testsupport {

// Level settings a test may change; the defaults keep the level going (no star scores reached,
// plenty of moves, no targets).
struct BoardLevel {
    std::array<int, 5> weights{10, 10, 10, 10, 10};
    int limitKind = LIMIT_MOVES;
    int limitValue = 30;
    std::array<int, 3> targetKinds{};
    std::array<int, 3> targetValues{};
    std::array<int, 3> starScores{100000, 200000, 300000};
    std::array<int, 3> buffWeights{};  // buff x 1000 + chance per mille
    int levelId = 1;
};

// The level description a picture stands for (cell codes, fences, settings).
engine::RefPtr<SysMap> makeLevel(const BoardPicture& picture, const BoardLevel& level);

// Rows of tokens with any spacing, as the board's picture() writes them.
std::string rows(std::initializer_list<const char*> lines);

// Files come from the shipped Resources/ (with the game's search paths) and the piece catalogue is
// loaded from there: the effects play their real layouts and each piece has its real attack.
void useShippedArtAndCatalogue();

class BoardTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the board from a picture, fills it (debut) and, with start, starts its loop.
    Board* layOut(const std::string& picture, const BoardLevel& level = {}, bool start = true);
    // The board as tokens: piece id + power letter, covers (i h f), crate layers (*N), "." empty,
    // "+" a cell a piece is on its way to, "!" after an activated piece, # ~ = closed cells.
    std::string picture() const;
    std::string rowOf(int row) const;  // one row of picture()

    MapGrid* cell(int pos) const;
    MapItem* piece(int pos) const;           // null when the cell holds none
    engine::Point cellPoint(int pos) const;  // centre of a cell, in design points

    void tapCell(int pos);
    void dragCell(int pos, MoveDirection dir);  // out of the cell towards dir
    bool settle(double limitSeconds = 15.0);    // until still for three ticks: unlocked, nothing reserved
    bool isStill() const;

    int soundsPlayed(int type) const;  // plays of the sound's first file since the test began
    void clearSounds();

    ProfileSandbox sandbox;
    RecordingBoardHost host;
    Board* board = nullptr;
    engine::RefPtr<SysMap> level;
};

}  // namespace testsupport
