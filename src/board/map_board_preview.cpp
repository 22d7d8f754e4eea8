// Looking ahead for robots and tools: what a swap would match and which move the board would
// hint, with the board put back exactly as it was afterwards.
#include <array>

#include "board/map_board.h"
#include "board/map_grid.h"

namespace {

// What the match scan keeps in the cells and the board; a preview puts it back.
class ScanSnapshot {
public:
    // Takes the counters by reference so that the destructor can write back to the board's own
    // fields; their values are copied here, before a scan changes them.
    ScanSnapshot(const std::array<MapGrid*, 64>& grids, int& groupCount, int& swappedA, int& swappedB)
        : _grids(grids), _groupCount(groupCount), _swappedA(swappedA), _swappedB(swappedB),
          _savedGroupCount(groupCount), _savedA(swappedA), _savedB(swappedB) {
        for (std::size_t i = 0; i < _cells.size(); ++i) {
            const MapGrid* cell = grids[i];
            _cells[i] = {cell->matchGroup, cell->matchKind, cell->createBuff, cell->createBuffItemId};
        }
    }
    ~ScanSnapshot() {
        for (std::size_t i = 0; i < _cells.size(); ++i) {
            MapGrid* cell = _grids[i];
            cell->matchGroup = _cells[i].group;
            cell->matchKind = _cells[i].kind;
            cell->createBuff = _cells[i].createBuff;
            cell->createBuffItemId = _cells[i].createBuffItemId;
        }
        _groupCount = _savedGroupCount;
        _swappedA = _savedA;
        _swappedB = _savedB;
    }
    // A copy would put the old marks back a second time, when it went out of scope.
    ScanSnapshot(const ScanSnapshot&) = delete;
    ScanSnapshot& operator=(const ScanSnapshot&) = delete;

private:
    struct Cell {
        int group;
        int kind;
        MapItemBuff createBuff;
        int createBuffItemId;
    };
    const std::array<MapGrid*, 64>& _grids;
    int& _groupCount;
    int& _swappedA;
    int& _swappedB;
    const int _savedGroupCount, _savedA, _savedB;
    std::array<Cell, board::kCellCount> _cells{};
};

}  // namespace

// The swapped cells must be set first, because the scan reads them to place a new power: a row of
// four from 16 gets it at 17 if 17 was swapped, otherwise at 18.
void MapBoard::scanAfterSwap(int a, int b) {
    swappedA = a;
    swappedB = b;
    createClearData();
}

// The search writes its result into hintMove, so the previous value is kept and put back. Without
// a move, hint is {-1, -1, -1}; pieces at 10 and 12 with a match above the gap give {10, 12, 3}.
bool MapBoard::previewNextMove(std::array<int, 3>& hint) {
    const std::array<int, 3> shown = hintMove;
    const bool found = findNextMove();
    hint = hintMove;
    hintMove = shown;
    return found;
}

// The scan's marks last only while look runs, so it must read what it needs there. With an invalid
// cell, look is not called.
void MapBoard::previewSwapScan(int a, int b, const std::function<void()>& look) {
    MapGrid* cellA = getGridByPos(a);
    MapGrid* cellB = getGridByPos(b);
    if (!cellA || !cellB) return;
    MapItem* pieceA = cellA->getItem();
    MapItem* pieceB = cellB->getItem();
    {
        // Must be made before the scan; the marks go back at the end of this block, after the
        // pieces.
        const ScanSnapshot saved(grids, matchGroupCount, swappedA, swappedB);
        cellA->setItem(pieceB);
        cellB->setItem(pieceA);
        scanAfterSwap(a, b);
        if (look) look();
        cellA->setItem(pieceA);
        cellB->setItem(pieceB);
    }
}
