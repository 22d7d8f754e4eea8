/*
 * Turns what the board offers into a press cell and a drag target. A guided board yields the
 * tutorial's swap; otherwise the board's hint is read, and for a line the target is worked out
 * from cell numbers alone, without previewing the swap. Each step returns nothing when it finds no
 * valid cell.
 */
#include "robot/move.h"

#include <algorithm>
#include <array>

#include "board/board.h"

namespace robot {
namespace {

constexpr int kSide = 8;

// Returns -1 at the board's edge, so a step never wraps into the next row.
int neighbourTowards(int cell, int direction) {
    const int row = cell / kSide, column = cell % kSide;
    switch (direction) {
        case MOVE_UP:
            return row > 0 ? cell - kSide : -1;
        case MOVE_DOWN:
            return row < kSide - 1 ? cell + kSide : -1;
        case MOVE_LEFT:
            return column > 0 ? cell - 1 : -1;
        case MOVE_RIGHT:
            return column < kSide - 1 ? cell + 1 : -1;
        default:
            return -1;
    }
}

// The neighbour of the moving piece that completes a line with the hinted pair; -1 if none.
int gapNextTo(int cell, int a, int b) {
    for (int off : {-kSide, kSide, -1, 1}) {
        const int n = cell + off;
        if (n < 0 || n >= kSide * kSide || n == a || n == b) continue;
        // Guards against wrapping: cell 8 minus 1 is 7, the far end of the row above.
        if ((off == 1 || off == -1) && n / kSide != cell / kSide) continue;
        const int lo = std::min({a, b, n}), hi = std::max({a, b, n});
        const bool row = lo / kSide == hi / kSide && hi - lo == 2;
        // The sum puts the third cell exactly in the middle: 3, 11 and 19 span 16 and add up to 33
        // = 3 * 11. The gap may also lie between the pair.
        const bool column = hi - lo == 2 * kSide && a + b + n == 3 * (lo + kSide);
        if (row || column) return n;
    }
    return -1;
}

// Looks at the first slot only, the one guidedMove uses.
bool isGuided(const Board& board) {
    return board.state().guideCells[0] != board::kNoCell;
}

}  // namespace

std::optional<Move> guidedMove(const Board& board) {
    if (!isGuided(board)) return std::nullopt;
    const int from = board.state().guideCells[0];
    const int to = neighbourTowards(from, board.state().guideDirs[0]);
    if (to < 0) return std::nullopt;
    return Move{from, to};
}

std::optional<Hint> boardHint(Board& board) {
    // The hint names the pair {0, 1} and, for a line, the piece {2} that completes it (-1 else).
    std::array<int, 3> hint{};
    const bool found = board.previewNextMove(hint);
    if (!found) return std::nullopt;
    return Hint{Move{hint[0], hint[1]}, hint[2] < 0 ? -1 : hint[2]};
}

std::optional<Move> hintedMove(Board& board) {
    const std::optional<Hint> hint = boardHint(board);
    if (!hint) return std::nullopt;
    // A combination needs no gap: its two pieces are swapped with each other.
    if (hint->mover < 0) return hint->pair;
    const int to = gapNextTo(hint->mover, hint->pair.from, hint->pair.to);
    if (to < 0) return std::nullopt;
    return Move{hint->mover, to};
}

std::optional<Move> nextMove(Board& board) {
    return isGuided(board) ? guidedMove(board) : hintedMove(board);
}

}  // namespace robot
