#pragma once
// The robots' players of the puzzle board. A bot only chooses a swap (a Move: press on `from`,
// drag toward its neighbour `to`); its player makes the choice with a real drag. Legal swaps and
// their immediate outcome come from the board's own rules: a swap is previewed by exchanging the
// two pieces in their cells, running the board's match scan (Board::createClearData) and
// putting everything back exactly as it was.

#include <cstdint>
#include <memory>
#include <vector>

#include "robot/game_spec.h"
#include "robot/move.h"

class Board;

// What a swap would do at once.
struct SwapOutcome {
    bool kept = false;        // the board keeps it (a line or a combination), else it swings back
    int combination = 0;      // combination kind (Board::getBuffPair) it sets off, 0 none
    int cleared = 0;          // pieces in the lines it makes
    int specialsMade = 0;     // special pieces those lines create
    int specialsFired = 0;    // special pieces caught in those lines
    int targetPieces = 0;     // cleared pieces a collect target counts
    int coverHits = 0;        // ice, fog and obstacles next to the lines (they take a hit)
    int targetCoverHits = 0;  // of those, the ones a fog or granary target counts
    double damage = 0.0;      // enemy hit points the lines' shots take, in whole enemies
    int kills = 0;            // enemies those shots beat
    int captiveHits = 0;      // shots that land on captives (they must survive)
    double value() const;     // the greedy bot's ranking: higher is better
};

// --- Looking at the board (the board is left exactly as it was) ---
// Every swap the board keeps, by cell, with what it would do: each swap is previewed once.
struct PreviewedSwap {
    robot::Move swap;
    SwapOutcome outcome;
};
std::vector<PreviewedSwap> previewLegalSwaps(Board& board);
std::vector<robot::Move> legalSwaps(Board& board);               // every swap the board keeps, by cell
SwapOutcome previewSwap(Board& board, const robot::Move& swap);  // kept == false for a refused swap
// The board's own hint as a swap: a line's mover goes to its first neighbour (up, right, down,
// left) outside the pair whose swap the board keeps. False when none.
bool hintedSwap(Board& board, robot::Move& swap);

// --- The bots' own generator (never the game's: a bot must not change the game's draws) ---
class BotRandom {
public:
    explicit BotRandom(uint64_t seed) : _state(seed) {}
    uint64_t next();   // 64 random bits
    int below(int n);  // uniform in [0, n); 0 when n < 1

private:
    uint64_t _state;
};

// --- Bots ---
class Bot {
public:
    virtual ~Bot() = default;
    virtual bool chooseSwap(Board& board, robot::Move& swap) = 0;  // false: nothing to play now
};

// random: a uniformly chosen legal swap. greedy: the legal swap of highest SwapOutcome::value,
// ties broken uniformly. Both fall back on the board's hint when they find no legal swap.
std::unique_ptr<Bot> makeBot(BotKind kind, uint64_t seed);
