// The match scan: lines of three, four and five, their crossings and the special pieces they make.
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"

namespace {

// Accepts null, so a walk along a row or column can simply run off the board edge and stop there.
bool holdsMatchable(const MapGrid* cell, int id) {
    return cell && cell->enableMatchClear() && cell->getItem()->getItemId() == id;
}

// Kind 3 is missing here because length alone cannot give it: markVerticalRun sets it where a
// column run meets a row run.
int kindOfLength(int length) {
    return length == 3 ? 1 : length == 4 ? 2 : 4;
}

}  // namespace

void MapBoard::clearClearData() {
    for (MapGrid* cell : grids) {
        cell->matchGroup = 0;
        cell->matchKind = 0;
        cell->setCreateBuff(BUFF_NONE);
    }
    matchGroupCount = 0;
}

// Rows must come first: the column scan finds crossings by reading the groups and kinds the row
// scan has left. Nothing is removed here, cells are just marked.
void MapBoard::createClearData() {
    clearClearData();
    scanRows();
    scanColumns();
}

void MapBoard::scanRows() {
    for (int row = 0; row < board::kRows; ++row) {
        int column = 0;
        while (column < board::kColumns) {
            MapGrid* start = grids[row * board::kColumns + column];
            if (!start->enableMatchClear()) {
                ++column;
                continue;
            }
            const int id = start->getItem()->getItemId();
            int length = 1;
            // A run is cut at five, so of seven equal pieces the first five form a group and the
            // last two stay unmarked.
            while (column + length < board::kColumns && length < 5 &&
                   holdsMatchable(grids[start->pos + length], id))
                ++length;
            if (length < 3) {
                ++column;
                continue;
            }
            // Counting up before use makes the first group 1, which leaves 0 to mean that a cell
            // is in no group.
            const int group = ++matchGroupCount;
            for (int i = 0; i < length; ++i) {
                grids[start->pos + i]->matchGroup = group;
                grids[start->pos + i]->matchKind = kindOfLength(length);
            }
            // The new piece appears in the second cell if the last swap touched it, otherwise in
            // the third. For cells 10 to 13 with swappedB at 11 that is 11, else 12.
            if (length == 4) {
                MapGrid* second = grids[start->pos + 1];
                const bool moved = second->pos == swappedA || second->pos == swappedB;
                (moved ? second : grids[start->pos + 2])->setCreateBuff(BUFF_COLUMN);
            } else if (length == 5) {
                grids[start->pos + 2]->setCreateBuff(BUFF_COLOR);
            }
            column += length;
        }
    }
}

void MapBoard::scanColumns() {
    for (int column = 0; column < board::kColumns; ++column) {
        int row = 0;
        while (row < board::kRows) {
            MapGrid* start = grids[row * board::kColumns + column];
            // A cell already in a crossing or a row of five cannot start a column run, but a run
            // starting further along may still pass through one.
            if (!start->enableMatchClear() || start->matchKind == 3 || start->matchKind == 4) {
                ++row;
                continue;
            }
            const int id = start->getItem()->getItemId();
            int length = 1;
            while (row + length < board::kRows && length < 5 &&
                   holdsMatchable(grids[start->pos + board::kColumns * length], id))
                ++length;
            if (length < 3) {
                ++row;
                continue;
            }
            // A piece on its way into the column above might lengthen this line: wait for it.
            bool arriving = false;
            for (const MapGrid* above = start->up(); above && above->occupied; above = above->up()) {
                if (!above->getItem()) {
                    arriving = true;
                    break;
                }
                if (above->getItem()->getItemId() != id) break;
            }
            // The next start sees the same gap, because its walk passes over equal pieces, so the
            // tail of a postponed run is not marked as a shorter line.
            if (arriving) {
                ++row;
                continue;
            }
            markVerticalRun(column, row, length);
            row += length;
        }
    }
}

void MapBoard::markVerticalRun(int column, int top, int length) {
    const int group = ++matchGroupCount;
    const int kind = kindOfLength(length);
    auto cellAt = [this, column, top](int i) { return grids[(top + i) * board::kColumns + column]; };
    const int id = cellAt(0)->getItem()->getItemId();
    // Set before the crossing check, which may take this power away again in favour of BUFF_RANGE.
    if (length == 4) {
        MapGrid* second = cellAt(1);
        const bool moved = second->pos == swappedA || second->pos == swappedB;
        (moved ? second : cellAt(2))->setCreateBuff(BUFF_ROW);
    } else if (length == 5) {
        cellAt(2)->setCreateBuff(BUFF_COLOR);
    }
    int crossingGroup = 0;
    for (int i = 0; i < length; ++i) {
        MapGrid* cell = cellAt(i);
        if (cell->matchKind == 4) continue;  // a cell of a horizontal five keeps its group
        // The first crossing decides the group for the whole run. A column of five skips this and
        // overwrites the row's marks with its own group and kind 4.
        if (crossingGroup == 0 && length != 5 && cell->matchGroup != 0) {
            crossingGroup = cell->matchGroup;
            for (int dir : {MOVE_LEFT, MOVE_RIGHT})
                for (MapGrid* side = cell->getGridByDir(dir); holdsMatchable(side, id);
                     side = side->getGridByDir(dir)) {
                    side->matchKind = 3;
                    side->setCreateBuff(BUFF_NONE);
                }
            // Cells passed earlier in the loop already carry this run's number. If a row is group
            // 1 and the column took 2, they move to 1 here and no cell keeps 2.
            for (MapGrid* above = cell->up(); holdsMatchable(above, id); above = above->up()) {
                above->matchGroup = crossingGroup;
                above->matchKind = 3;
                above->setCreateBuff(BUFF_NONE);
            }
            // A run of four may have put its BUFF_ROW on a cell past the crossing, where the walk
            // upwards does not reach.
            if (length == 4)
                for (MapGrid* below = cell->down(); holdsMatchable(below, id); below = below->down())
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
