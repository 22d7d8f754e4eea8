#pragma once
// Sets of cells as 64-bit masks (bit = cell index, row * 8 + column, rows counted from the top),
// the shifts that look one cell across without wrapping round the board's edge, and what the
// match scan and the move search read of the whole board in one walk.

#include <array>
#include <bit>
#include <cstdint>

#include "board/board_types.h"

class MapGrid;

namespace board {

using CellMask = std::uint64_t;

constexpr CellMask kLeftColumn = 0x0101010101010101ull;
constexpr CellMask kRightColumn = kLeftColumn << 7;

constexpr CellMask cellBit(int pos) {
    return CellMask{1} << pos;
}
// Cells from pos to the end of the board (none when pos is past it).
constexpr CellMask cellsFrom(int pos) {
    return pos >= kCellCount ? 0 : ~CellMask{0} << pos;
}
constexpr CellMask columnCells(int column) {
    return kLeftColumn << column;
}
inline int firstCell(CellMask cells) {
    return std::countr_zero(cells);
}

// The cells whose neighbour on that side is in the set.
constexpr CellMask withRight(CellMask cells) {
    return (cells >> 1) & ~kRightColumn;
}
constexpr CellMask withLeft(CellMask cells) {
    return (cells << 1) & ~kLeftColumn;
}
constexpr CellMask withBelow(CellMask cells) {
    return cells >> 8;
}
constexpr CellMask withAbove(CellMask cells) {
    return cells << 8;
}

// The cells that begin three of the set in a row (going right) or in a column (going down).
constexpr CellMask rowTriples(CellMask cells) {
    return cells & withRight(cells) & withRight(withRight(cells));
}
constexpr CellMask columnTriples(CellMask cells) {
    return cells & withBelow(cells) & withBelow(withBelow(cells));
}

}  // namespace board

// What a cell offers the scans, read in one look: its piece's id (0 without one) and power,
// and whether the piece can be swapped (enableMove) and take part in a line (enableMatchClear).
struct CellFacts {
    int itemId = 0;
    MapItemBuff buff = BUFF_NONE;
    bool movable = false;
    bool matchable = false;
};

// The board's cells as sets. Pieces that can take part in a line are sorted by colour: ids 1..5
// each have their own set; any other id shares set 0, so that set only says where to look.
struct CellSets {
    static constexpr int kColourSets = 6;

    std::array<board::CellMask, kColourSets> colours{};  // matchable pieces by colour
    board::CellMask matchable = 0;
    board::CellMask movable = 0;
    board::CellMask movableLowIds = 0;         // movable pieces of id at most 5: combination partners
    board::CellMask powered = 0;               // those with a power that combines (line, 3 x 3, colour)
    std::array<int, board::kCellCount> ids{};  // of every cell's piece, 0 without one (scan only)

    static constexpr int colourSet(int id) { return static_cast<unsigned>(id - 1) < 5u ? id : 0; }
    // The cell holds a piece of this id that can take part in a line.
    bool holds(int pos, int id) const {
        return (matchable & board::cellBit(pos)) && ids[static_cast<std::size_t>(pos)] == id;
    }
};

// Adds the cells first..last - 1 to the sets, so that a search can look at the top of the board
// before it reads the rest; ids are left out. (Defined with the cells, so that reading one is
// inlined.)
void readCellSets(const std::array<MapGrid*, board::kCellCount>& grids, int first, int last, CellSets& sets);
// Reads every cell for the match scan, first clearing its match group, kind and new power; the
// movable sets stay empty.
CellSets restartScan(const std::array<MapGrid*, board::kCellCount>& grids);
