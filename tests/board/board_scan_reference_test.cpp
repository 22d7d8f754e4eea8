// The match scan and the move search against plain cell-by-cell versions of the same rules, on
// many random boards: obstacles, covers, closed cells, fences, empty and reserved cells,
// activated and colour pieces, special pieces and moved cells. The board's own versions read
// the cells into sets and look only where those say; every group, kind, new power and hint
// must come out the same, in the same order.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>

#include "board/grid_fence.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "support/board_fixture.h"

using testsupport::BoardTest;

namespace {

// What a scan leaves in the cells.
struct ScanResult {
    // groupCount counts the numbers handed out, not the groups left: a column line that joins a
    // row line takes a number of its own and then gives its cells the row's.
    int groupCount = 0;
    // group 0 means no line. kind is 1 for three, 2 for four, 4 for five and 3 for a crossing.
    // createBuffItemId keeps the item id of the piece in the cell, or 0 for an empty cell.
    std::array<int, 64> group{}, kind{}, createBuff{}, createBuffItemId{};
};

// The scan walked cell by cell, writing into a copy of the cells' scan state.
class ReferenceScan {
public:
    explicit ReferenceScan(const Board& board) : _board(board) {}

    ScanResult run() {
        // Clearing first gives every cell its piece's id, also where no line will pass. Rows must
        // come before columns, because the column pass finds crossings from the groups and kinds
        // that the row pass wrote.
        for (int pos = 0; pos < 64; ++pos) setCreateBuff(pos, BUFF_NONE);
        scanRows();
        scanColumns();
        return _out;
    }

private:
    const MapGrid* cell(int pos) const { return _board.state().grids[static_cast<std::size_t>(pos)]; }
    int idAt(int pos) const { return cell(pos)->getItem()->getItemId(); }
    bool holds(int pos, int id) const { return cell(pos)->enableMatchClear() && idAt(pos) == id; }
    // Expects a length of 3 to 5. The value 3 is not returned, since it marks crossings.
    static int kindOf(int length) { return length == 3 ? 1 : length == 4 ? 2 : 4; }
    void setCreateBuff(int pos, int b) {
        const MapItem* piece = cell(pos)->getItem();
        if (b != BUFF_NONE && !piece) return;
        _out.createBuff[static_cast<std::size_t>(pos)] = b;
        _out.createBuffItemId[static_cast<std::size_t>(pos)] = piece ? piece->getItemId() : 0;
    }
    int& group(int pos) { return _out.group[static_cast<std::size_t>(pos)]; }
    int& kind(int pos) { return _out.kind[static_cast<std::size_t>(pos)]; }
    bool moved(int pos) const { return pos == _board.state().swappedA || pos == _board.state().swappedB; }

    void scanRows() {
        for (int row = 0; row < 8; ++row) {
            int column = 0;
            while (column < 8) {
                const int start = row * 8 + column;
                if (!cell(start)->enableMatchClear()) {
                    ++column;
                    continue;
                }
                const int id = idAt(start);
                // The run stops at the row's edge and at five. Eight equal pieces therefore become
                // a five and, as the walk goes on from there, a three.
                int length = 1;
                while (column + length < 8 && length < 5 && holds(start + length, id)) ++length;
                if (length < 3) {
                    ++column;
                    continue;
                }
                const int g = ++_out.groupCount;
                for (int i = 0; i < length; ++i) {
                    group(start + i) = g;
                    kind(start + i) = kindOf(length);
                }
                // The second cell gets the power if the swap moved it, otherwise the third: a line
                // from 16 uses 17 if 17 was moved, else 18. A row line makes a column power, and a
                // column line a row power.
                if (length == 4) setCreateBuff(moved(start + 1) ? start + 1 : start + 2, BUFF_COLUMN);
                if (length == 5) setCreateBuff(start + 2, BUFF_COLOR);
                column += length;
            }
        }
    }

    void scanColumns() {
        for (int column = 0; column < 8; ++column) {
            int row = 0;
            while (row < 8) {
                const int start = row * 8 + column;
                // A cell already in a crossing or a five may not begin a column line, though a
                // line begun above it may still run through it.
                if (!cell(start)->enableMatchClear() || kind(start) == 3 || kind(start) == 4) {
                    ++row;
                    continue;
                }
                const int id = idAt(start);
                int length = 1;
                while (row + length < 8 && length < 5 && holds(start + 8 * length, id)) ++length;
                if (length < 3) {
                    ++row;
                    continue;
                }
                // A column line waits while a piece is still due above it. The walk goes up
                // through pieces of the same id and ends at a different piece or an unoccupied
                // cell; an occupied cell without a piece on the way means one is coming.
                bool arriving = false;
                for (int above = start - 8; above >= 0 && cell(above)->occupied; above -= 8) {
                    if (!cell(above)->getItem()) {
                        arriving = true;
                        break;
                    }
                    if (idAt(above) != id) break;
                }
                if (arriving) {
                    // Going on by one row tests the rest of the line as a new start. For 24, 32,
                    // 40, 48 below a reserved 16, the start at 32 passes 24, which has the same
                    // id, and meets 16 again, so no shorter line slips through.
                    ++row;
                    continue;
                }
                markVertical(start, length, id);
                row += length;
            }
        }
    }

    // Example: the row 16-17-18 is group 1 and the column 2-10-18 gets number 2. Cells 2 and 10
    // are first written as group 2, kind 1; at 18 the row's group is found, so all five cells end
    // as group 1, kind 3, and 18 alone plans a BUFF_RANGE.
    void markVertical(int top, int length, int id) {
        const int g = ++_out.groupCount;
        if (length == 4) setCreateBuff(moved(top + 8) ? top + 8 : top + 16, BUFF_ROW);
        if (length == 5) setCreateBuff(top + 16, BUFF_COLOR);
        // Number of the row group this line has joined, or 0 while it has met none. Once set it
        // stays, so the first crossing from the top decides and later ones add no second range
        // power.
        int crossing = 0;
        for (int i = 0; i < length; ++i) {
            const int pos = top + 8 * i;
            // A cell of a row of five is passed over, so meeting one neither joins the groups nor
            // plans a range power.
            if (kind(pos) == 4) continue;
            // A column of five never crosses: it marks its cells with its own number and kind 4,
            // even a cell that a shorter row line had.
            if (crossing == 0 && length != 5 && group(pos) != 0) {
                crossing = group(pos);
                const int row = pos / 8;
                // The row's cells already have the right group number. Their kind changes to 3,
                // and a power planned by a row of four is withdrawn, so the crossing yields one
                // power in place of two.
                for (int side = pos - 1; side >= row * 8 && holds(side, id); --side) {
                    kind(side) = 3;
                    setCreateBuff(side, BUFF_NONE);
                }
                for (int side = pos + 1; side < row * 8 + 8 && holds(side, id); ++side) {
                    kind(side) = 3;
                    setCreateBuff(side, BUFF_NONE);
                }
                for (int above = pos - 8; above >= 0 && holds(above, id); above -= 8) {
                    group(above) = crossing;
                    kind(above) = 3;
                    setCreateBuff(above, BUFF_NONE);
                }
                // A column of four may have planned its power below the crossing, where the walk
                // upwards does not reach; a column of three plans none. BUFF_RANGE is set after
                // all these resets, so it stays.
                if (length == 4)
                    for (int below = pos + 8; below < 64 && holds(below, id); below += 8)
                        setCreateBuff(below, BUFF_NONE);
                group(pos) = crossing;
                kind(pos) = 3;
                setCreateBuff(pos, BUFF_RANGE);
                continue;
            }
            group(pos) = crossing != 0 ? crossing : g;
            kind(pos) = crossing != 0 ? 3 : kindOf(length);
        }
    }

    const Board& _board;
    ScanResult _out;
};

// The move search tried at every cell in index order with every rule; the hint it would give.
std::array<int, 3> referenceMove(const Board& board) {
    // The result is the hint as {first piece, second piece, piece to move}. The third is -1 for a
    // combination of two neighbours, and all three are -1 when there is no move.
    auto at = [&board](int pos) { return board.getGridByPos(pos); };
    auto holds = [](const MapGrid* c, int id) {
        return c && c->enableMatchClear() && c->getItem()->getItemId() == id;
    };
    auto movable = [](const MapGrid* c) { return c && c->enableMove(); };
    // A fence between the gap and the neighbour bars the swap, so such a neighbour counts as
    // absent. gap must not be null; the callers test it with movable() first.
    auto across = [](const MapGrid* gap, int dir) {
        return gap->getFenceByDir(dir) ? nullptr : gap->getGridByDir(dir);
    };
    auto candidate = [](const MapGrid* c, int id) {
        return c && c->enableMove() && c->enableMatchClear() && c->getItem()->getItemId() == id;
    };
    for (int X = 0; X < 64; ++X) {
        const MapGrid* x = at(X);
        if (!x->enableMatchClear()) continue;
        const int k = x->getItem()->getItemId();
        // Tries the neighbours in the order given and writes out on success alone, so the order of
        // the lists decides which hint is found first.
        auto tryAll = [&](const MapGrid* from, const MapGrid* b, std::initializer_list<int> dirs,
                          std::array<int, 3>& out) {
            for (int dir : dirs) {
                const MapGrid* c = across(from, dir);
                if (candidate(c, k)) {
                    out = {X, b->pos, c->pos};
                    return true;
                }
            }
            return false;
        };
        std::array<int, 3> found{};
        // Two pieces with a gap between. For X = 16 the gap is 17 and the partner 18; the third
        // piece can come from 9 above or 25 below, giving {16, 18, 9} or {16, 18, 25}.
        if (const MapGrid* m = x->right();
            movable(m) && holds(m->right(), k) && tryAll(m, m->right(), {MOVE_UP, MOVE_DOWN}, found))
            return found;
        if (const MapGrid* m = x->down();
            movable(m) && holds(m->down(), k) && tryAll(m, m->down(), {MOVE_LEFT, MOVE_RIGHT}, found))
            return found;
        // Two neighbours with the gap at either end. For 18 and 19 the right gap 20 can be filled
        // from 12, 21 or 28, the left gap 17 from 9, 16 or 25. The direction back to the pair is
        // left out, as it would take a piece of the pair itself.
        if (const MapGrid* y = x->right(); holds(y, k)) {
            if (const MapGrid* a = y->right();
                movable(a) && tryAll(a, y, {MOVE_UP, MOVE_RIGHT, MOVE_DOWN}, found))
                return found;
            if (const MapGrid* b = x->left();
                movable(b) && tryAll(b, y, {MOVE_UP, MOVE_LEFT, MOVE_DOWN}, found))
                return found;
        }
        if (const MapGrid* y = x->down(); holds(y, k)) {
            if (const MapGrid* a = y->down();
                movable(a) && tryAll(a, y, {MOVE_LEFT, MOVE_RIGHT, MOVE_DOWN}, found))
                return found;
            if (const MapGrid* b = x->up();
                movable(b) && tryAll(b, y, {MOVE_UP, MOVE_LEFT, MOVE_RIGHT}, found))
                return found;
        }
    }
    // Reached after no cell gave a line, so a combination is hinted as a last choice. Ids from 6
    // up are obstacles and are passed over.
    for (int G = 0; G < 64; ++G) {
        const MapGrid* g = at(G);
        if (!g->enableMove() || g->getItem()->getItemId() >= 6) continue;
        // Right and down are enough: a pair is met from its left or upper cell, which has the
        // lower index.
        for (int dir : {MOVE_RIGHT, MOVE_DOWN}) {
            const MapGrid* n = g->getGridByDir(dir);
            if (!n || !n->enableMove() || g->getFenceByDir(dir) || n->getItem()->getItemId() > 5) continue;
            if (Board::getBuffPair(g->getItem()->getBuff(), n->getItem()->getBuff()) != 0)
                return {G, n->pos, -1};
        }
    }
    return {-1, -1, -1};
}

// One random cell, as the board picture would write it.
struct CellDress {
    int itemId = 0;  // 0: no piece
    MapItemBuff buff = BUFF_NONE;
    int ice = 0, chain = 0, fog = 0, blockKind = 0;
};

// Random boards of a few colours, so that lines, crossings and fives are common, or the board
// without a move with a few cells spoiled, so that late moves and combinations appear.
class BoardMaker {
public:
    explicit BoardMaker(unsigned seed) : _random(seed) {}

    std::array<CellDress, 64> any() {
        std::array<CellDress, 64> cells{};
        const int colours = 2 + chance(3);  // 2..4
        for (CellDress& c : cells) c = dress(colours, 8);
        return cells;
    }
    std::array<CellDress, 64> nearlyStuck() {
        static const int kNoMove[64] = {5, 4, 4, 5, 1, 3, 5, 3, 3, 5, 3, 5, 2, 3, 4, 2, 4, 2, 4, 1, 1, 2,
                                        5, 4, 4, 2, 5, 3, 4, 5, 1, 1, 1, 3, 5, 1, 4, 3, 4, 3, 1, 1, 4, 2,
                                        2, 5, 1, 3, 4, 3, 4, 1, 1, 3, 5, 4, 3, 2, 2, 3, 4, 2, 4, 2};
        std::array<CellDress, 64> cells{};
        for (int pos = 0; pos < 64; ++pos) cells[static_cast<std::size_t>(pos)].itemId = kNoMove[pos];
        for (int n = chance(4); n > 0; --n) cells[static_cast<std::size_t>(chance(64))] = dress(5, 40);
        return cells;
    }
    // n must be above 0; the result runs from 0 to n - 1. Taking the remainder gives the same
    // sequence with any standard library, which std::uniform_int_distribution does not promise.
    int chance(int n) { return static_cast<int>(_random() % static_cast<unsigned>(n)); }

private:
    // powered: percent of pieces with a line, 3 x 3 or colour power.
    CellDress dress(int colours, int powered) {
        CellDress c;
        const int roll = chance(100);
        if (roll < 4) {
            c.itemId = 6 + chance(6);  // an obstacle
            return c;
        }
        if (roll < 6) {
            c.blockKind = 1 + chance(3);  // road block, river, ferry crossing
            return c;
        }
        if (roll < 8) return c;  // empty
        c.itemId = 1 + chance(colours);
        static const MapItemBuff kPowers[] = {BUFF_ROW, BUFF_COLUMN, BUFF_RANGE, BUFF_COLOR};
        static const MapItemBuff kOthers[] = {BUFF_ADD_5, BUFF_COUNTDOWN_5, BUFF_CROSS, BUFF_BIG_RANGE};
        // With powered at 8, rolls 0-7 give a power from the first list, 8-10 one from the second
        // and the rest none; at 40 the ranges are 0-39 and 40-42.
        const int power = chance(100);
        if (power < powered)
            c.buff = kPowers[chance(4)];
        else if (power < powered + 3)
            c.buff = kOthers[chance(4)];
        const int cover = chance(100);
        if (cover < 4)
            c.ice = 1 + chance(2);
        else if (cover < 7)
            c.chain = 1;
        else if (cover < 9)
            c.fog = 1;
        return c;
    }

    std::mt19937 _random;
};

class BoardScanReferenceTest : public BoardTest {
protected:
    // Puts the random cells on the board in place of what stands there, with fences on random
    // edges, then pieces on their way (reserved cells), activated pieces and the swap's cells.
    void dressBoard(const std::array<CellDress, 64>& cells, BoardMaker& maker) {
        for (int pos = 0; pos < 64; ++pos) {
            const CellDress& d = cells[static_cast<std::size_t>(pos)];
            MapGrid* c = cell(pos);
            // The same board is dressed again for each round, so the old piece goes and covers and
            // fences are written even when they are 0; otherwise leftovers of the last board would
            // mix in.
            c->removeItem();
            c->ice = d.ice;
            c->chain = d.chain;
            c->fog = d.fog;
            c->blockKind = d.blockKind;
            if (d.itemId != 0) c->addItem(d.itemId, d.buff, 3);
            board->state().topFences[static_cast<std::size_t>(pos)]->setCnt(maker.chance(12) == 0 ? 1 : 0);
            board->state().leftFences[static_cast<std::size_t>(pos)]->setCnt(maker.chance(12) == 0 ? 1 : 0);
        }
        for (int n = maker.chance(4); n > 0; --n) {
            MapGrid* c = cell(maker.chance(64));
            // Removes the piece but keeps the cell occupied, the state that the column pass reads
            // as a piece on its way.
            if (c->getItem() && c->occupied) c->setItem(nullptr);
        }
        for (int n = maker.chance(3); n > 0; --n)
            if (MapItem* p = piece(maker.chance(64))) p->setActive();
        const int a = maker.chance(3) == 0 ? board::kNoCell : maker.chance(64);
        const int b = maker.chance(3) == 0 ? board::kNoCell : maker.chance(64);
        board->scanAfterSwap(a, b);  // the scan to test reads the swapped pair the board keeps
    }

    std::string describe() const {
        std::ostringstream out;
        out << picture() << "swapped " << board->state().swappedA << " " << board->state().swappedB << "; fences:";
        for (int pos = 0; pos < 64; ++pos) {
            if (board->state().topFences[static_cast<std::size_t>(pos)]->stands()) out << " top " << pos;
            if (board->state().leftFences[static_cast<std::size_t>(pos)]->stands()) out << " left " << pos;
        }
        return out.str() + "\n";
    }

    ScanResult boardScan() {
        board->createClearData();
        ScanResult out;
        out.groupCount = board->state().matchGroupCount;
        for (int pos = 0; pos < 64; ++pos) {
            const MapGrid* c = cell(pos);
            out.group[static_cast<std::size_t>(pos)] = c->matchGroup;
            out.kind[static_cast<std::size_t>(pos)] = c->matchKind;
            out.createBuff[static_cast<std::size_t>(pos)] = c->createBuff;
            out.createBuffItemId[static_cast<std::size_t>(pos)] = c->createBuffItemId;
        }
        return out;
    }

    void expectSame(const ScanResult& want, const ScanResult& got, const std::string& where) {
        // A failed ASSERT returns from this helper alone, so the test has to ask HasFatalFailure()
        // afterwards to stop as well.
        ASSERT_EQ(got.groupCount, want.groupCount) << where;
        for (std::size_t pos = 0; pos < 64; ++pos) {
            ASSERT_EQ(got.group[pos], want.group[pos]) << where << "cell " << pos;
            ASSERT_EQ(got.kind[pos], want.kind[pos]) << where << "cell " << pos;
            ASSERT_EQ(got.createBuff[pos], want.createBuff[pos]) << where << "cell " << pos;
            ASSERT_EQ(got.createBuffItemId[pos], want.createBuffItemId[pos]) << where << "cell " << pos;
        }
    }
};

TEST_F(BoardScanReferenceTest, ScanAndSearchMatchTheCellByCellRulesOnRandomBoards) {
    BoardMaker maker(20240101u);
    layOut(boards::kQuiet, {}, false);
    int withGroups = 0, withCrossings = 0, withFives = 0, withHints = 0, combinationHints = 0;
    for (int i = 0; i < 600; ++i) {
        dressBoard(i % 3 == 2 ? maker.nearlyStuck() : maker.any(), maker);
        const std::string where = "board " + std::to_string(i) + ":\n" + describe();
        // The reference goes first and writes only to its own copy, so the board's scan starts
        // from the same cells.
        const ScanResult want = ReferenceScan(*board).run();
        expectSame(want, boardScan(), where);
        if (HasFatalFailure()) return;
        const std::array<int, 3> hint = referenceMove(*board);
        EXPECT_EQ(board->findNextMove(), hint[0] >= 0) << where;
        EXPECT_EQ(board->state().hintMove, hint) << where;

        // A true comparison adds 1, so these totals count boards, not groups.
        withGroups += want.groupCount > 0;
        bool crossing = false, five = false;
        for (const int k : want.kind) {
            crossing = crossing || k == 3;
            five = five || k == 4;
        }
        withCrossings += crossing;
        withFives += five;
        withHints += hint[0] >= 0;
        combinationHints += hint[0] >= 0 && hint[2] < 0;
    }
    // The boards must have tried the rare paths, or the comparison proves little.
    EXPECT_GT(withGroups, 300);
    EXPECT_GT(withCrossings, 60);
    EXPECT_GT(withFives, 30);
    EXPECT_GT(withHints, 300);
    EXPECT_GT(combinationHints, 10);
    // At most 589 hints in 600 boards leaves at least 11 without a move.
    EXPECT_LT(withHints, 590) << "some boards must have no move at all";
}

}  // namespace
