#pragma once
// Random 8 x 8 boards of five colours for the board benchmarks, from a fixed seed: any boards,
// boards without a line, and boards without a line that have no move or at least one. Judged on
// the ids alone (every piece plain and free to move), which is what these boards hold.

#include <array>
#include <random>
#include <vector>

namespace benchboards {

using Pieces = std::array<int, 64>;

inline int at(const Pieces& b, int row, int column) {
    return b[static_cast<std::size_t>(row * 8 + column)];
}

// The piece at (row, column) is part of three in a row or a column.
inline bool inLine(const Pieces& b, int row, int column) {
    const int id = at(b, row, column);
    int across = 1, down = 1;
    for (int c = column - 1; c >= 0 && at(b, row, c) == id; --c) ++across;
    for (int c = column + 1; c < 8 && at(b, row, c) == id; ++c) ++across;
    for (int r = row - 1; r >= 0 && at(b, r, column) == id; --r) ++down;
    for (int r = row + 1; r < 8 && at(b, r, column) == id; ++r) ++down;
    return across >= 3 || down >= 3;
}

inline bool hasLine(const Pieces& b) {
    for (int pos = 0; pos < 64; ++pos)
        if (inLine(b, pos / 8, pos % 8)) return true;
    return false;
}

// Swaps with the right and lower neighbour that make a line.
inline int countMoves(Pieces b) {
    int moves = 0;
    for (int pos = 0; pos < 64; ++pos)
        for (const int step : {1, 8}) {
            const int other = pos + step;
            if ((step == 1 && pos % 8 == 7) || other >= 64) continue;
            std::swap(b[static_cast<std::size_t>(pos)], b[static_cast<std::size_t>(other)]);
            if (inLine(b, pos / 8, pos % 8) || inLine(b, other / 8, other % 8)) ++moves;
            std::swap(b[static_cast<std::size_t>(pos)], b[static_cast<std::size_t>(other)]);
        }
    return moves;
}

class Maker {
public:
    explicit Maker(unsigned seed) : _random(seed) {}

    Pieces any() {
        Pieces b{};
        for (int& id : b) id = colour();
        return b;
    }
    // Filled cell by cell, each drawn again while it would close a line.
    Pieces withoutLine() {
        Pieces b{};
        for (int pos = 0; pos < 64; ++pos) {
            do b[static_cast<std::size_t>(pos)] = colour();
            while (closesLine(b, pos));
        }
        return b;
    }
    // A line-free board changed one cell at a time, keeping changes that leave no line and no
    // more moves, until none is left.
    Pieces withoutMove() {
        for (;;) {
            Pieces b = withoutLine();
            int moves = countMoves(b);
            for (int step = 0; step < 20000 && moves > 0; ++step) {
                const std::size_t pos = static_cast<std::size_t>(_random() % 64);
                const int old = b[pos];
                b[pos] = colour();
                // A new line can only run through the changed cell.
                const int now = inLine(b, static_cast<int>(pos) / 8, static_cast<int>(pos) % 8)
                                    ? moves + 1
                                    : countMoves(b);
                if (now <= moves) {
                    moves = now;
                } else {
                    b[pos] = old;
                }
            }
            if (moves == 0) return b;
        }
    }
    Pieces withMove() {
        for (;;) {
            Pieces b = withoutLine();
            if (countMoves(b) > 0) return b;
        }
    }

private:
    int colour() { return static_cast<int>(_random() % 5) + 1; }
    static bool closesLine(const Pieces& b, int pos) {
        const int row = pos / 8, column = pos % 8, id = b[static_cast<std::size_t>(pos)];
        return (column >= 2 && at(b, row, column - 1) == id && at(b, row, column - 2) == id) ||
               (row >= 2 && at(b, row - 1, column) == id && at(b, row - 2, column) == id);
    }
    std::mt19937 _random;
};

inline std::vector<Pieces> make(int count, unsigned seed, Pieces (Maker::*kind)()) {
    Maker maker(seed);
    std::vector<Pieces> boards;
    for (int i = 0; i < count; ++i) boards.push_back((maker.*kind)());
    return boards;
}

}  // namespace benchboards
