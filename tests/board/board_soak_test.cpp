// Soak: random legal swaps, made with real touches, on random seeded boards with mixed specials,
// covers, obstacles, rivers and fences, through the real loop; between swaps, boosters of every
// kind and enemy strikes that freeze, chain, poison or turn pieces into obstacles. After every
// swap, booster and strike the board must settle in bounded simulated time with no lock held (and
// none left for the idle watchdog to clear), no cell reserved, no booster mode left armed and
// every piece in exactly one cell.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>

#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "robot/move.h"
#include "support/board_fixture.h"
#include "support/director_helpers.h"

using testsupport::BoardTest;

namespace {

constexpr int kBoardsPerRun = 4;
constexpr int kSwapsPerBoard = 50;  // 10 runs x 4 boards x 50 swaps = 2000 swaps
constexpr double kSettleLimit = 60.0;

// A random board picture from the shuffle source (so that the layout does not move the game's
// own draws): mostly random pieces, some specials, covers, obstacles, closed cells and fences.
std::string randomPicture() {
    auto roll = []() { return shuffleRandom() % 1000; };
    const char* specials[] = {"r", "c", "b", "o", "x", "B", "R", "C", "p"};
    std::ostringstream out;
    for (int pos = 0; pos < 64; ++pos) {
        const int r = roll();
        std::string token;
        if (r < 40) {
            token = std::to_string(1 + shuffleRandom() % 5) + specials[shuffleRandom() % 9];
        } else if (r < 60) {
            token = "6";
        } else if (r < 70) {
            token = "7";
        } else if (r < 80) {
            token = "8*" + std::to_string(1 + shuffleRandom() % 3);
        } else if (r < 86) {
            token = "9";
        } else if (r < 92) {
            token = "10";
        } else if (r < 98) {
            token = "11*" + std::to_string(1 + shuffleRandom() % 3);
        } else if (r < 106) {
            token = "#";
        } else if (r < 112) {
            token = "~";
        } else if (r < 116) {
            token = "=";
        } else {
            token = "?";
        }
        const int cover = roll();
        if (token == "?" || token.size() == 2) {
            if (cover < 60)
                token += "i" + std::to_string(1 + shuffleRandom() % 2);
            else if (cover < 100)
                token += "h" + std::to_string(1 + shuffleRandom() % 2);
            else if (cover < 130)
                token += "f" + std::to_string(1 + shuffleRandom() % 2);
        }
        out << token << (pos % 8 == 7 ? "\n" : " ");
    }
    for (int i = 0; i < 8; ++i)
        out << (i % 2 ? "top " : "left ") << shuffleRandom() % 64 << " " << 1 + shuffleRandom() % 3 << "\n";
    return out.str();
}

class BoardSoakTest : public BoardTest, public ::testing::WithParamInterface<int> {
protected:
    // A swap the board accepts: the hinted move half of the time, else a random neighbour pair.
    bool pickSwap(int& from, MoveDirection& dir) {
        if (shuffleRandom() % 2 == 0) {
            if (const std::optional<robot::Move> move = robot::hintedMove(*board)) {
                from = move->from;
                dir = Board::getMoveDirection(move->from, move->to);
                return true;
            }
        }
        for (int tries = 0; tries < 500; ++tries) {
            const int a = shuffleRandom() % 64;
            const MoveDirection d = shuffleRandom() % 2 ? MOVE_RIGHT : MOVE_DOWN;
            MapGrid* n = cell(a)->getGridByDir(d);
            if (!n || !cell(a)->enableMove() || !n->enableMove() || !board->isNearBy(a, n->pos)) continue;
            from = a;
            dir = d;
            return true;
        }
        return false;
    }

    // A random cell that passes the test, or -1.
    template <class Test>
    int randomCell(Test test) const {
        const int start = shuffleRandom() % 64;
        for (int i = 0; i < 64; ++i) {
            const int pos = (start + i) % 64;
            if (test(cell(pos))) return pos;
        }
        return -1;
    }

    // One booster of a random kind, its target cells tapped as a player would. A mode whose
    // target was tapped must be used up; one without a target is given up, as the battle
    // scene's cancel would.
    void useRandomBooster(const std::string& where) {
        const int usedBefore = host.count("afterUseProps");
        bool tapped = false;
        board->setUsePropsPos(engine::Point(static_cast<float>(100 + shuffleRandom() % 440), 60.f));
        switch (1 + shuffleRandom() % 5) {
            case 1:
                boostersUsed += board->usePropsBuffLine();
                break;
            case 2: {
                if (!board->usePropsBuffShield()) break;
                const int target =
                    randomCell([](const MapGrid* g) { return g->getItem() && g->getItem()->getAlive(); });
                if (target >= 0) {
                    tapCell(target);
                    tapped = true;
                }
                break;
            }
            case 3:
                boostersUsed += board->usePropsBuffColor();
                break;
            case 4: {
                if (!board->usePropsSwap()) break;
                const int a = randomCell([](const MapGrid* g) { return g->enableMove(); });
                const int b = randomCell([a](const MapGrid* g) { return g->enableMove() && g->pos != a; });
                if (a >= 0 && b >= 0) {
                    tapCell(a);
                    tapCell(b);
                    tapped = true;
                }
                break;
            }
            default:
                boostersUsed += board->usePropsBuffAttackUp();
                break;
        }
        if (tapped) {
            ASSERT_EQ(host.count("afterUseProps"), usedBefore + 1) << where;
            ++boostersUsed;
        }
        if (!tapped) board->setPropsStatus(0);
        ASSERT_EQ(board->getPropsStatus(), 0) << where;
    }

    // An enemy strike on a random cell, then the enemies' look for the next move.
    void strikeRandomCell() {
        static const int kTypes[] = {3, 4, 5, 6, 7, 8, 10};
        const int type = kTypes[shuffleRandom() % 7];
        board->hitCell(shuffleRandom() % 64, type, 1 + shuffleRandom() % 3);
        board->checkNextMove();
    }

    int boostersUsed = 0;
    int swapsMade = 0;

    // Every piece in the item layer stands in exactly one cell, and every cell agrees with it.
    void expectConsistent(const std::string& where) {
        // The watchdog clears stuck locks after 3 s of stillness; a soak that needed it leaked one.
        ASSERT_EQ(host.count("releaseEnemyBoardLocks"), 0) << where << ": a lock was left for the watchdog";
        ASSERT_EQ(board->state().opLockCount, 0) << where;
        ASSERT_EQ(board->state().loopLockCount, 0) << where;
        std::set<const MapItem*> inCells;
        for (int pos = 0; pos < 64; ++pos) {
            const MapGrid* g = cell(pos);
            ASSERT_FALSE(g->isReserved()) << where << " cell " << pos;
            const MapItem* p = g->getItem();
            ASSERT_EQ(g->occupied, p != nullptr) << where << " cell " << pos;
            if (!p) continue;
            ASSERT_EQ(p->grid, g) << where << " cell " << pos;
            ASSERT_EQ(p->getParent(), board->state().itemLayer) << where << " cell " << pos;
            ASSERT_TRUE(inCells.insert(p).second) << where << " piece in two cells, at " << pos;
            ASSERT_EQ(p->getPosition(), g->getPosition()) << where << " cell " << pos;
        }
        std::size_t inLayer = 0;
        for (engine::Node* child : board->state().itemLayer->getChildren())
            if (dynamic_cast<MapItem*>(child)) ++inLayer;
        ASSERT_EQ(inLayer, inCells.size()) << where << ": a piece in the layer belongs to no cell";
    }
};

TEST_P(BoardSoakTest, RandomSwapsAlwaysSettleCleanly) {
    const int run = GetParam();
    testsupport::BoardLevel level;
    level.limitValue = 100000;
    level.buffWeights = {1010, 2010, 4005};
    for (int b = 0; b < kBoardsPerRun; ++b) {
        const uint64_t seed = static_cast<uint64_t>(run * 100 + b);
        seedRandom(seed);
        layOut(randomPicture(), level);
        ASSERT_TRUE(settle(kSettleLimit)) << "seed " << seed << " opening\n" << picture();
        expectConsistent("seed " + std::to_string(seed) + " opening");
        for (int swap = 0; swap < kSwapsPerBoard; ++swap) {
            if (host.count("showFailWin") > 0) break;  // a board that can never offer a move again
            const std::string step = "seed " + std::to_string(seed) + " step " + std::to_string(swap);
            const int extra = shuffleRandom() % 10;
            if (extra < 2) {
                useRandomBooster(step + " booster");
                if (HasFatalFailure()) return;
            } else if (extra < 3) {
                strikeRandomCell();
            }
            if (extra < 3) {
                ASSERT_TRUE(settle(kSettleLimit)) << step << "\n" << picture();
                expectConsistent(step);
                if (HasFatalFailure()) return;
                if (host.count("showFailWin") > 0) break;
            }
            int from = 0;
            MoveDirection dir = MOVE_NONE;
            if (!pickSwap(from, dir)) break;
            const int swapsBefore = board->state().swapCount;
            const std::string before = picture();
            dragCell(from, dir);
            const std::string where = "seed " + std::to_string(seed) + " swap " + std::to_string(swap) +
                                      " from " + std::to_string(from) + " dir " + std::to_string(dir);
            ASSERT_EQ(board->state().swapCount, swapsBefore + 1) << where << "\n" << before;
            ++swapsMade;
            ASSERT_TRUE(settle(kSettleLimit)) << where << "\n" << before << "\n" << picture();
            expectConsistent(where);
            if (HasFatalFailure()) return;
        }
        board->removeFromParent();
        host.calls.clear();
    }
    EXPECT_GT(boostersUsed, 0) << "boosters were in play";
}

INSTANTIATE_TEST_SUITE_P(TenRuns, BoardSoakTest, ::testing::Range(1, 11));

}  // namespace
