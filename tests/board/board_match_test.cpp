// The match scan: which cells form groups, of which kind, and which special pieces they make.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "support/board_fixture.h"

using testsupport::BoardTest;

namespace {

using boards::onMetal;

// One row of the scan table: the pieces to lay on a metal board, the two swapped cells handed to
// the scan, and the text scanReport should give. Cells are numbered 0 to 63 in rows of eight, so
// 18 is directly below 10. Rows without a swap pass 127 twice, a number outside the board that
// matches no cell.
struct ScanCase {
    const char* name;
    std::map<int, std::string> cells;
    int swappedA, swappedB;
    const char* expected;  // "group: cell/kind ...; ..." then "| cell=power ..."
};

class BoardMatchTest : public BoardTest {
protected:
    // Non-empty groups in number order, each as its cells with their kinds, then the specials.
    std::string scanReport() const {
        // The scan result is flattened to one string, so a single comparison covers group
        // membership, match kinds and special pieces, and a failure prints all of it.
        std::ostringstream out;
        bool firstGroup = true;
        // Groups are numbered from 1. A cell in no group has matchGroup 0, which this loop never
        // asks for.
        for (int g = 1; g <= board->state().matchGroupCount; ++g) {
            std::string cells;
            for (int pos = 0; pos < 64; ++pos)
                if (cell(pos)->matchGroup == g)
                    cells += (cells.empty() ? "" : " ") + std::to_string(pos) + "/" +
                             std::to_string(cell(pos)->matchKind);
            // A number with no cells left prints nothing. The separator therefore depends on what
            // has been printed, not on the group number.
            if (cells.empty()) continue;
            out << (firstGroup ? "" : "; ") << cells;
            firstGroup = false;
        }
        // The bar is printed even when there are no groups, so a board without matches or specials
        // reads " |".
        out << " |";
        // Specials are listed in cell order, whichever group they come from.
        for (int pos = 0; pos < 64; ++pos)
            if (cell(pos)->createBuff != BUFF_NONE)
                out << " " << pos << "=" << testsupport::buffLetter(cell(pos)->createBuff);
        return out.str();
    }
};

TEST_F(BoardMatchTest, ScanTable) {
    // The number after the slash is the match kind: 1 for a plain three, 2 for a four, 3 for
    // crossing lines and 4 for a five. A four puts its special on the moved cell if that is one of
    // the middle two, otherwise on the third cell: moving 11 gives 11=c, moving 10 gives 12=c.
    // When a five crosses a three, the five keeps the shared cell 19, and 11 and 27 stay behind as
    // a group of two with kind 1.
    const ScanCase cases[] = {
        {"horizontal three", {{10, "1"}, {11, "1"}, {12, "1"}}, 127, 127, "10/1 11/1 12/1 |"},
        {"horizontal four made by a fall",
         {{10, "2"}, {11, "2"}, {12, "2"}, {13, "2"}},
         127,
         127,
         "10/2 11/2 12/2 13/2 | 12=c"},
        {"horizontal four, second cell moved",
         {{10, "2"}, {11, "2"}, {12, "2"}, {13, "2"}},
         11,
         3,
         "10/2 11/2 12/2 13/2 | 11=c"},
        {"horizontal four, third cell moved",
         {{10, "2"}, {11, "2"}, {12, "2"}, {13, "2"}},
         4,
         12,
         "10/2 11/2 12/2 13/2 | 12=c"},
        {"horizontal four, first cell moved",
         {{10, "2"}, {11, "2"}, {12, "2"}, {13, "2"}},
         10,
         9,
         "10/2 11/2 12/2 13/2 | 12=c"},
        {"horizontal five",
         {{9, "3"}, {10, "3"}, {11, "3"}, {12, "3"}, {13, "3"}},
         127,
         127,
         "9/4 10/4 11/4 12/4 13/4 | 11=o"},
        {"a sixth piece stays out",
         {{0, "3"}, {1, "3"}, {2, "3"}, {3, "3"}, {4, "3"}, {5, "3"}},
         127,
         127,
         "0/4 1/4 2/4 3/4 4/4 | 2=o"},
        {"vertical four", {{2, "4"}, {10, "4"}, {18, "4"}, {26, "4"}}, 127, 127, "2/2 10/2 18/2 26/2 | 18=r"},
        {"vertical four, second cell moved",
         {{2, "4"}, {10, "4"}, {18, "4"}, {26, "4"}},
         9,
         10,
         "2/2 10/2 18/2 26/2 | 10=r"},
        {"vertical five",
         {{3, "5"}, {11, "5"}, {19, "5"}, {27, "5"}, {35, "5"}},
         127,
         127,
         "3/4 11/4 19/4 27/4 35/4 | 19=o"},
        {"L of three and three",
         {{18, "1"}, {19, "1"}, {20, "1"}, {26, "1"}, {34, "1"}},
         127,
         127,
         "18/3 19/3 20/3 26/3 34/3 | 18=b"},
        {"T of a horizontal four and a three",
         {{17, "2"}, {18, "2"}, {19, "2"}, {20, "2"}, {26, "2"}, {34, "2"}},
         127,
         127,
         "17/3 18/3 19/3 20/3 26/3 34/3 | 18=b"},
        {"T of a vertical four and a three",
         {{10, "3"}, {18, "3"}, {26, "3"}, {34, "3"}, {25, "3"}, {27, "3"}},
         127,
         127,
         "10/3 18/3 25/3 26/3 27/3 34/3 | 26=b"},
        {"cross",
         {{19, "4"}, {26, "4"}, {27, "4"}, {28, "4"}, {35, "4"}},
         127,
         127,
         "19/3 26/3 27/3 28/3 35/3 | 27=b"},
        {"five crossing three",
         {{17, "5"}, {18, "5"}, {19, "5"}, {20, "5"}, {21, "5"}, {11, "5"}, {27, "5"}},
         127,
         127,
         "17/4 18/4 19/4 20/4 21/4; 11/1 27/1 | 19=o"},
        {"colour piece in the middle", {{10, "1"}, {11, "1o"}, {12, "1"}}, 127, 127, " |"},
        {"colour piece at the end", {{10, "1"}, {11, "1"}, {12, "1o"}}, 127, 127, " |"},
        {"chained piece matches", {{10, "1"}, {11, "1h1"}, {12, "1"}}, 127, 127, "10/1 11/1 12/1 |"},
        {"iced piece does not", {{10, "1"}, {11, "1i1"}, {12, "1"}}, 127, 127, " |"},
        {"two groups in order",
         {{0, "1"}, {1, "1"}, {2, "1"}, {61, "2"}, {62, "2"}, {63, "2"}},
         127,
         127,
         "0/1 1/1 2/1; 61/1 62/1 63/1 |"},
    };
    for (const ScanCase& c : cases) {
        // The last argument leaves the board unstarted, so nothing falls or clears between laying
        // out and scanning.
        layOut(onMetal(c.cells), {}, false);
        board->scanAfterSwap(c.swappedA, c.swappedB);
        EXPECT_EQ(scanReport(), c.expected) << c.name;
        // Each row lays out its own board, so the old one is detached first.
        board->removeFromParent();
    }
}

TEST_F(BoardMatchTest, VerticalLineWaitsForAPieceArrivingAbove) {
    layOut(onMetal({{24, "2"}, {32, "1"}, {40, "1"}, {48, "1"}}), {}, false);
    board->createClearData();
    EXPECT_EQ(cell(32)->matchGroup, 1);
    // A piece on its way to the cell above the line: the line waits for it.
    cell(24)->removeItem();
    // An occupied cell without a piece is one reserved for a piece still travelling. That piece
    // could be a 1 and turn this three into a four.
    cell(24)->occupied = true;
    board->createClearData();
    // The new scan also drops the group found by the previous one, so cell 32 goes back to 0.
    EXPECT_EQ(board->state().matchGroupCount, 0);
    EXPECT_EQ(cell(32)->matchGroup, 0);
    // Above another kind the line is accepted at once.
    cell(24)->occupied = false;
    // With a 2 back in 24, the reservation moves one cell further up to 16. Whatever lands there
    // cannot lengthen the line, so there is nothing to wait for.
    cell(24)->addItem(2, BUFF_NONE, 3);
    cell(16)->removeItem();
    cell(16)->occupied = true;
    board->createClearData();
    EXPECT_EQ(cell(32)->matchGroup, 1);
}

TEST_F(BoardMatchTest, SpecialPieceIsRecordedOnlyOnACellWithAPiece) {
    layOut(onMetal({{10, "1"}}), {}, false);
    // The power is stored together with the id of the piece on the cell, here 1.
    cell(10)->setCreateBuff(BUFF_ROW);
    EXPECT_EQ(cell(10)->createBuff, BUFF_ROW);
    EXPECT_EQ(cell(10)->createBuffItemId, 1);
    cell(10)->removeItem();
    cell(10)->setCreateBuff(BUFF_COLUMN);
    EXPECT_EQ(cell(10)->createBuff, BUFF_ROW) << "no piece, no new power";
    // Clearing the record works without a piece; setting a new power does not.
    cell(10)->setCreateBuff(BUFF_NONE);
    EXPECT_EQ(cell(10)->createBuff, BUFF_NONE);
}

}  // namespace
