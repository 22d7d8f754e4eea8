#pragma once
// A move on the puzzle board as a finger makes it, and the moves the board itself offers: the
// tutorial's one allowed swap and the board's hint.

#include <optional>

class Board;

namespace robot {

// Press on cell `from`, drag toward its neighbour `to` (cells 0..63, row 0 at the top).
struct Move {
    int from = 0;
    int to = 0;
};

// The swap the tutorial allows (its first guided cell toward its direction); none when the
// board is not guided or that neighbour is off the board.
std::optional<Move> guidedMove(const Board& board);

// The board's hint (findNextMove) as the cells it names. None when the board has no move; the
// board's hint is left as it was.
struct Hint {
    Move pair;       // the two pieces of a combination, or the pair a line move completes
    int mover = -1;  // for a line move, the piece that steps into the gap next to the pair; else -1
};
std::optional<Hint> boardHint(Board& board);

// The board's hint as a move: the two pieces of a combination, or the mover toward the gap
// that lines it up with the pair. None when the board has no move or the gap is off the board.
std::optional<Move> hintedMove(Board& board);

// The tutorial's swap when the board is guided, else the hint.
std::optional<Move> nextMove(Board& board);

}  // namespace robot
