// The match scan: lines of three, four and five, their crossings and the special pieces they make.
// The cells are read once into sets by colour; three in a line is found by shifting those sets,
// and a board without one (nearly every tick) is done there. Lines are then taken in the order
// the rules give: rows top to bottom, each left to right; then columns left to right, each top
// to bottom.
#include "board/cell_sets.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"

namespace {

// Kind 3 is missing here because length alone cannot give it: markVerticalRun sets it where a
// column run meets a row run.
int kindOfLength(int length) {
    return length == 3 ? 1 : length == 4 ? 2 : 4;
}

// Cells of the same piece going on from pos in steps of step (1 or 8), pos included, at most 5.
int lineLength(const CellSets& cells, int pos, int step, int cellsLeft) {
    const int id = cells.ids[static_cast<std::size_t>(pos)];
    int length = 1;
    while (length < cellsLeft && length < 5 && cells.holds(pos + step * length, id)) ++length;
    return length;
}

}  // namespace

void MapBoard::clearClearData() {
    for (MapGrid* cell : grids) cell->clearScanMarks();
    matchGroupCount = 0;
}

void MapBoard::createClearData() {
    const CellSets cells = restartScan(grids);
    matchGroupCount = 0;
    board::CellMask rowStarts = 0, columnStarts = 0;
    for (const board::CellMask colour : cells.colours) {
        rowStarts |= board::rowTriples(colour);
        columnStarts |= board::columnTriples(colour);
    }
    if ((rowStarts | columnStarts) == 0) return;
    scanRows(cells, rowStarts);
    scanColumns(cells, columnStarts);
}

// starts: the cells that begin three of one colour going right (set 0 may mix ids: checked here).
void MapBoard::scanRows(const CellSets& cells, board::CellMask starts) {
    while (starts) {
        const int pos = board::firstCell(starts);
        const int length = lineLength(cells, pos, 1, board::kColumns - board::columnOf(pos));
        if (length < 3) {
            starts &= starts - 1;
            continue;
        }
        const int group = ++matchGroupCount;
        for (int i = 0; i < length; ++i) {
            grids[pos + i]->matchGroup = group;
            grids[pos + i]->matchKind = kindOfLength(length);
        }
        if (length == 4) {
            const bool moved = pos + 1 == swappedA || pos + 1 == swappedB;
            grids[moved ? pos + 1 : pos + 2]->setCreateBuff(BUFF_COLUMN);
        } else if (length == 5) {
            grids[pos + 2]->setCreateBuff(BUFF_COLOR);
        }
        // A sixth equal piece is not part of this line; the scan goes on after it.
        starts &= board::cellsFrom(pos + length);
    }
}

// starts: the cells that begin three of one colour going down.
void MapBoard::scanColumns(const CellSets& cells, board::CellMask starts) {
    for (int column = 0; column < board::kColumns; ++column) {
        board::CellMask inColumn = starts & board::columnCells(column);
        while (inColumn) {
            const int pos = board::firstCell(inColumn);
            inColumn &= inColumn - 1;
            MapGrid* start = grids[pos];
            // Already in an L, T or cross, or in a horizontal five: no vertical line starts here.
            if (start->matchKind == 3 || start->matchKind == 4) continue;
            const int row = board::rowOf(pos);
            const int length = lineLength(cells, pos, board::kColumns, board::kRows - row);
            if (length < 3) continue;
            // A piece on its way into the column above might lengthen this line: wait for it.
            const int id = cells.ids[static_cast<std::size_t>(pos)];
            bool arriving = false;
            for (const MapGrid* above = start->up(); above && above->occupied; above = above->up()) {
                if (!above->getItem()) {
                    arriving = true;
                    break;
                }
                if (above->getItem()->getItemId() != id) break;
            }
            if (arriving) continue;
            markVerticalRun(cells, column, row, length);
            inColumn &= board::cellsFrom(pos + board::kColumns * length);
        }
    }
}

void MapBoard::markVerticalRun(const CellSets& cells, int column, int top, int length) {
    const int group = ++matchGroupCount;
    const int kind = kindOfLength(length);
    auto cellAt = [this, column, top](int i) { return grids[(top + i) * board::kColumns + column]; };
    const int id = cells.ids[static_cast<std::size_t>(cellAt(0)->pos)];
    if (length == 4) {
        MapGrid* second = cellAt(1);
        const bool moved = second->pos == swappedA || second->pos == swappedB;
        (moved ? second : cellAt(2))->setCreateBuff(BUFF_ROW);
    } else if (length == 5) {
        cellAt(2)->setCreateBuff(BUFF_COLOR);
    }
    auto holds = [&cells, id](const MapGrid* cell) { return cell && cells.holds(cell->pos, id); };
    int crossingGroup = 0;
    for (int i = 0; i < length; ++i) {
        MapGrid* cell = cellAt(i);
        if (cell->matchKind == 4) continue;  // a cell of a horizontal five keeps its group
        if (crossingGroup == 0 && length != 5 && cell->matchGroup != 0) {
            crossingGroup = cell->matchGroup;
            for (int dir : {MOVE_LEFT, MOVE_RIGHT})
                for (MapGrid* side = cell->getGridByDir(dir); holds(side); side = side->getGridByDir(dir)) {
                    side->matchKind = 3;
                    side->setCreateBuff(BUFF_NONE);
                }
            for (MapGrid* above = cell->up(); holds(above); above = above->up()) {
                above->matchGroup = crossingGroup;
                above->matchKind = 3;
                above->setCreateBuff(BUFF_NONE);
            }
            if (length == 4)
                for (MapGrid* below = cell->down(); holds(below); below = below->down())
                    below->setCreateBuff(BUFF_NONE);
            cell->matchGroup = crossingGroup;
            cell->matchKind = 3;
            cell->setCreateBuff(BUFF_RANGE);
            continue;
        }
        cell->matchGroup = crossingGroup != 0 ? crossingGroup : group;
        cell->matchKind = crossingGroup != 0 ? 3 : kind;
    }
}
