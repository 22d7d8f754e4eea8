// Move search, hints and the reshuffle that gives a board without a move a new arrangement.
#include "board/cell_sets.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"

namespace {

constexpr int kShuffleAttempts = 1000;
constexpr board::CellMask kTopRow = 0xFF;

}  // namespace

// Accepts a candidate as the moving third piece and records the find in hintMove: the two pieces
// that stay, then the one that moves. A null candidate is normal, as it stands for a fence or the
// board edge.
bool MapBoard::checkMove(int a, int b, MapGrid* candidate, int itemId) {
    if (!candidate || !candidate->enableMove() || !candidate->enableMatchClear()) return false;
    if (candidate->getItem()->getItemId() != itemId) return false;
    hintMove = {a, b, candidate->pos};
    return true;
}

namespace {

// The cells X at which a line move may begin, by the four shapes the search tries (gap in a row,
// gap in a column, pair in a row, pair in a column). Fences are left out: they only take moves
// away, and each cell found here is tried again in full.
board::CellMask lineMoveStarts(const CellSets& cells) {
    using namespace board;
    CellMask starts = 0;
    for (const CellMask same : cells.colours) {
        if (!same) continue;
        const CellMask candidates = same & cells.movable;  // pieces that could be swapped in
        const CellMask gapInRow =
            cells.movable & withRight(same) & (withAbove(candidates) | withBelow(candidates));
        const CellMask gapInColumn =
            cells.movable & withBelow(same) & (withLeft(candidates) | withRight(candidates));
        const CellMask upOrDown = withAbove(candidates) | withBelow(candidates);
        const CellMask leftOrRight = withLeft(candidates) | withRight(candidates);
        const CellMask rowEnd = cells.movable & (upOrDown | withRight(candidates));
        const CellMask rowStart = cells.movable & (upOrDown | withLeft(candidates));
        const CellMask columnEnd = cells.movable & (leftOrRight | withBelow(candidates));
        const CellMask columnStart = cells.movable & (leftOrRight | withAbove(candidates));
        const CellMask pairInRow = withRight(same) & (withRight(withRight(rowEnd)) | withLeft(rowStart));
        const CellMask pairInColumn =
            withBelow(same) & (withBelow(withBelow(columnEnd)) | withAbove(columnStart));
        starts |= same & (withRight(gapInRow) | withBelow(gapInColumn) | pairInRow | pairInColumn);
    }
    return starts;
}

// The cells G whose swap with the right or lower neighbour may combine two powers: both movable
// pieces of id at most 5, at least one of them with a power that combines.
board::CellMask combinationStarts(const CellSets& cells) {
    using namespace board;
    const CellMask low = cells.movableLowIds;
    const CellMask right = withRight(low) & (cells.powered | withRight(cells.powered));
    const CellMask below = withBelow(low) & (cells.powered | withBelow(cells.powered));
    return low & (right | below);
}

}  // namespace

bool MapBoard::findNextMove() {
    hintMove = {-1, -1, -1};
    auto holds = [](const MapGrid* cell, int id) {
        return cell && cell->enableMatchClear() && cell->getItem()->getItemId() == id;
    };
    auto movable = [](const MapGrid* cell) { return cell && cell->enableMove(); };
    // A candidate counts only when no fence stands between it and the cell it would move into.
    auto across = [](MapGrid* gap, int dir) {
        return gap->getFenceByDir(dir) ? nullptr : gap->getGridByDir(dir);
    };
    auto lineMoveAt = [&](MapGrid* x) {
        if (!x->enableMatchClear()) return false;
        const int k = x->getItem()->getItemId();
        const int X = x->pos;
        // 1. Gap in a row: X _ Z.
        if (MapGrid* m = x->right(); movable(m)) {
            MapGrid* z = m->right();
            if (holds(z, k) && (checkMove(X, z->pos, across(m, MOVE_UP), k) ||
                                checkMove(X, z->pos, across(m, MOVE_DOWN), k)))
                return true;
        }
        // 2. Gap in a column.
        if (MapGrid* m = x->down(); movable(m)) {
            MapGrid* z = m->down();
            if (holds(z, k) && (checkMove(X, z->pos, across(m, MOVE_LEFT), k) ||
                                checkMove(X, z->pos, across(m, MOVE_RIGHT), k)))
                return true;
        }
        // 3. Pair in a row: X Y, completed at either end.
        if (MapGrid* y = x->right(); holds(y, k)) {
            if (MapGrid* a = y->right(); movable(a)) {
                for (int dir : {MOVE_UP, MOVE_RIGHT, MOVE_DOWN})
                    if (checkMove(X, y->pos, across(a, dir), k)) return true;
            }
            if (MapGrid* b = x->left(); movable(b)) {
                for (int dir : {MOVE_UP, MOVE_LEFT, MOVE_DOWN})
                    if (checkMove(X, y->pos, across(b, dir), k)) return true;
            }
        }
        // 4. Pair in a column.
        if (MapGrid* y = x->down(); holds(y, k)) {
            if (MapGrid* a = y->down(); movable(a)) {
                for (int dir : {MOVE_LEFT, MOVE_RIGHT, MOVE_DOWN})
                    if (checkMove(X, y->pos, across(a, dir), k)) return true;
            }
            if (MapGrid* b = x->up(); movable(b)) {
                for (int dir : {MOVE_UP, MOVE_LEFT, MOVE_RIGHT})
                    if (checkMove(X, y->pos, across(b, dir), k)) return true;
            }
        }
        return false;
    };
    auto combinationAt = [&](MapGrid* g) {
        if (!g->enableMove() || g->getItem()->getItemId() >= 6) return false;
        for (int dir : {MOVE_RIGHT, MOVE_DOWN}) {
            MapGrid* n = g->getGridByDir(dir);
            if (!n || !n->enableMove() || g->getFenceByDir(dir) || n->getItem()->getItemId() > 5) continue;
            if (getBuffPair(g->getItem()->getBuff(), n->getItem()->getBuff()) != 0) {
                hintMove = {g->pos, n->pos, -1};
                return true;
            }
        }
        return false;
    };
    // The sets say where a move may be; the cells there are tried in index order with every rule.
    // A move that begins in the top row needs only the four rows below it to be seen, and most
    // boards have one there: those are read first.
    CellSets cells;
    constexpr int kTopRows = 4 * board::kColumns;
    readCellSets(grids, 0, kTopRows, cells);
    board::CellMask tried = 0;
    for (board::CellMask at = lineMoveStarts(cells) & kTopRow; at; at &= at - 1)
        if (lineMoveAt(grids[board::firstCell(at)])) return true;
    tried = kTopRow;
    readCellSets(grids, kTopRows, board::kCellCount, cells);
    for (board::CellMask at = lineMoveStarts(cells) & ~tried; at; at &= at - 1)
        if (lineMoveAt(grids[board::firstCell(at)])) return true;
    // No line move: a swap of two pieces that combine.
    for (board::CellMask at = combinationStarts(cells); at; at &= at - 1)
        if (combinationAt(grids[board::firstCell(at)])) return true;
    return false;
}

bool MapBoard::checkNextMove() {
    // Strikes may still be on their way when the last attack ends: look once they have landed.
    if (isOpLocked() || enemies().isEnemyBoardBusy()) {
        requestMoveCheck();
        return false;
    }
    if (findNextMove()) return true;
    shuffle(true);
    return false;
}

// Runs a full scan, so the match marks and planned powers of the whole board are rewritten as a
// side effect.
bool MapBoard::haveClearableGrids() {
    createClearData();
    return matchGroupCount > 0;
}

// --- Hints ----------------------------------------------------------------------------------------

void MapBoard::showHint() {
    if (!findNextMove()) return;
    for (int slot = 0; slot < 3; ++slot) {
        const int cell = hintMove[static_cast<std::size_t>(slot)];
        if (cell < 0) continue;
        grids[static_cast<std::size_t>(cell)]->highlight(slot);
        // Kept apart from hintMove, which the next findNextMove overwrites, so that removeHint
        // still knows which cells were lit.
        hintShown[static_cast<std::size_t>(slot)] = cell;
    }
}

// Can be called with no hint showing: nodes are set to null and cells to -1 as they are handled,
// so a second call finds nothing to do.
void MapBoard::removeHint() {
    for (engine::Node*& node : hintNodes) {
        if (node) node->removeFromParent();
        node = nullptr;
    }
    for (int& cell : hintShown) {
        if (cell < 0) continue;
        MapItem* piece = grids[static_cast<std::size_t>(cell)]->getItem();
        // Forgotten before the test below, so the slot is freed even when the cell is empty or its
        // piece has no hint action.
        cell = -1;
        if (!piece || !piece->viewNode->getActionByTag(MapItem::kTagHint)) continue;
        piece->viewNode->stopActionByTag(MapItem::kTagHint);
        // Stopping the action may leave the piece on a middle frame, so its resting picture is put
        // back: the first frame for ids 1 to 5, a single picture for the others.
        const std::string id = std::to_string(piece->getItemId());
        if (piece->getItemId() >= 1 && piece->getItemId() <= 5) {
            piece->viewNode->showFirstFrame("item_" + id + "_");
        } else {
            piece->viewNode->setPicture("res/item_" + id + ".png");
        }
    }
}

// --- Reshuffle ------------------------------------------------------------------------------------

void MapBoard::shuffle(bool) {
    // This lock spans the banner and both animations. It is released at the end of
    // onShuffleClearDone, or in doShuffle when no arrangement is found.
    setOpLock();
    shuffling = true;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    auto* banner = BoardSprite::create("UItex/board/czqg.png");
    banner->setName("shuffleBanner");
    banner->setPosition(origin.x + visible.width / 2.f, origin.y - 52.f);
    banner->setOpacity(0);
    // The pieces change places after 1.5 + 0.32 + 0.96 + 0.2 = 2.98 seconds, when the banner has
    // left at the top.
    banner->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f),
        engine::Spawn::create(
            engine::MoveTo::create(0.32f, engine::Vec2(origin.x + visible.width / 2.f,
                                                       origin.y + visible.height * 5.f / 9.f + 70.f)),
            engine::FadeIn::create(0.32f)),
        engine::DelayTime::create(0.96f),
        engine::Spawn::create(engine::MoveTo::create(0.2f, engine::Vec2(origin.x + visible.width / 2.f,
                                                                        origin.y + visible.height + 52.f)),
                              engine::FadeOut::create(0.2f)),
        engine::CallFunc::create([this]() { doShuffle(); }), engine::RemoveSelf::create()));
    addChild(banner, 3);
}

// Tries arrangements on the real cells, without moving any sprite, until one offers a move and has
// no ready line. The sprites follow later in onShuffleClearDone. Cells and pieces share an index,
// and the references keep the pieces alive while cells are reassigned.
void MapBoard::doShuffle() {
    std::vector<MapGrid*> cells;
    std::vector<engine::RefPtr<MapItem>> pieces;
    for (MapGrid* cell : grids)
        if (cell->enableShuffle()) {
            cells.push_back(cell);
            pieces.emplace_back(cell->getItem());
        }
    const std::vector<engine::RefPtr<MapItem>> original = pieces;
    auto place = [&cells](const std::vector<engine::RefPtr<MapItem>>& order) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Cell and piece point at each other, so both links must change together.
            cells[i]->setItem(order[i]);
            order[i]->grid = cells[i];
        }
    };
    bool arranged = false;
    for (int attempt = 0; attempt < kShuffleAttempts && !arranged; ++attempt) {
        shuffleList(pieces);
        place(pieces);
        // The cheaper order for a dead board: the line scan is skipped if there is no move. An
        // accepted arrangement had no groups, so it also leaves the match marks cleared.
        arranged = findNextMove() && !haveClearableGrids();
    }
    if (!arranged) {
        engine::log("MapBoard::doShuffle: no arrangement of %zu pieces offers a move", pieces.size());
        // Puts the pieces back in the cells where their sprites still stand, as no sprite has
        // moved yet.
        place(original);
        shuffling = false;
        unsetOpLock();  // the reshuffle's lock: the level is lost through the status check
        loseLevel();
        return;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->playClearEffect({});
        MapItem* piece = pieces[i];
        // All pieces shrink for the same 0.2 seconds, so one callback on the first is enough; one
        // on each would run the second half many times.
        if (i == 0) {
            piece->runAction(
                engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.f),
                                         engine::CallFunc::create([this]() { onShuffleClearDone(); })));
        } else {
            piece->runAction(engine::ScaleTo::create(0.2f, 0.f));
        }
    }
    // With no cell to shuffle there is no piece to carry the callback, and without this call the
    // lock would stay.
    if (cells.empty()) onShuffleClearDone();
}

// Second half of the reshuffle: the pieces are at scale 0, so they can jump to their new cells
// unseen and then grow back.
void MapBoard::onShuffleClearDone() {
    for (MapGrid* cell : grids) {
        if (!cell->enableShuffle()) continue;
        MapItem* piece = cell->getItem();
        piece->stopAllActions();
        piece->setPosition(cell->getPosition());
        // Drawing order follows the cell number, so it has to be renewed after a change of cell.
        itemLayer->reorderChild(piece, cell->pos);
        piece->setScale(0.f);
        piece->runAction(engine::ScaleTo::create(0.2f, 1.f));
    }
    // Waits as long as the pieces take to grow, so that play resumes with the board at full size.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([this]() {
                                           shuffling = false;
                                           unsetOpLock();
                                       })));
}
