/*
 * Chooses swaps for the bots by trying them out on the live board. A bot first gathers candidates:
 * each possible swap goes through a preview, which either recognises a combination or scans for
 * lines and counts what they would clear, hit and shoot. The counts land in a SwapOutcome, whose
 * weighted sum ranks swaps for the greedy bot, while the random one ignores it. With no candidate
 * left, both turn to the board's own hint. Each bot draws from its own seeded generator, so the
 * same seed and the same boards give the same choices.
 */
#include "robot/bots.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "battle/enemy_board.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"

using robot::Move;

namespace {

constexpr int kFrontRow = 2;  // the enemy row nearest the puzzle board

// Either slot is enough: the tutorial may use only one of its two guided cells.
bool isGuided(const Board& board) {
    return board.state().guideCells[0] != board::kNoCell || board.state().guideCells[1] != board::kNoCell;
}

// The tutorial lets only its own swaps through (Board::swapItem).
bool guideAllows(const Board& board, const Move& swap) {
    // The swap has a direction here: pressing the guided cell and dragging to its neighbour
    // passes, while the same pair started from the neighbour does not, unless the other slot names
    // it.
    const MoveDirection dir = Board::getMoveDirection(swap.from, swap.to);
    for (int slot = 0; slot < 2; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (board.state().guideCells[i] == swap.from && board.state().guideDirs[i] == dir) return true;
    }
    return false;
}

// Both cells take part in a swap as a finger makes one (Board::onTouchBegan, onTouchMoved).
bool swappable(const Board& board, const Move& swap) {
    const MapGrid* a = board.getGridByPos(swap.from);
    const MapGrid* b = board.getGridByPos(swap.to);
    return a && b && a->enableMove() && b->enableMove() && board.isNearBy(swap.from, swap.to);
}

// An empty cell gives false, so callers may pass a cell's piece without checking it.
bool isObstacle(const MapItem* item) {
    return item && item->getItemId() >= 6 && item->getItemId() <= 11;
}

// Cells a combination clears, roughly: what the greedy bot expects of it.
int combinationCells(int kind) {
    static const int kCells[10] = {0, 0, 10, 24, 24, 14, 25, 20, 20, 40};
    return kind >= 0 && kind <= 9 ? kCells[kind] : 0;
}

// Powers that blow up cells around them when their piece is cleared.
bool firesPower(MapItemBuff buff) {
    switch (buff) {
        case BUFF_ROW:
        case BUFF_COLUMN:
        case BUFF_CROSS:
        case BUFF_RANGE:
        case BUFF_BIG_RANGE:
        case BUFF_TRIPLE_ROW:
        case BUFF_TRIPLE_COLUMN:
            return true;
        default:
            return false;
    }
}

// The result is summed over the cells of a swap and then multiplied by 3.0 in SwapOutcome::value,
// so creating one BUFF_COLOR piece adds 18 to the ranking and one BUFF_RANGE piece adds 12.
int specialWeight(MapItemBuff buff) {
    switch (buff) {
        case BUFF_NONE:
            return 0;
        case BUFF_COLOR:
            return 6;
        case BUFF_RANGE:
            return 4;
        default:
            return 3;
    }
}

// Plain shots fly up their column and stop at the first enemy they reach (ShotKind::Straight).
class ShotTally {
public:
    // Adds one cleared piece's shot to the outcome. Damage is capped at what the enemy has left
    // after the earlier shots of the same swap. For example, an enemy with maxHp 10 and 4 points
    // left, shot for 6, loses 4: damage grows by 0.4 and kills by 1, and a further shot at it adds
    // nothing.
    void shoot(SwapOutcome& out, int column, int colour, int attack) {
        EnemyBoard* enemies = EnemyBoard::getInstance();
        EnemyGrid* front = enemies ? enemies->getGrid(kFrontRow * EnemyGrid::kColumns + column) : nullptr;
        EnemyItem* enemy = front ? front->find(colour) : nullptr;
        if (!enemy || !enemy->getAlive()) return;
        const int damage = enemy->getRealAtk(attack, colour);
        if (damage == EnemyItem::kImmune || damage <= 0) return;
        // Captives are counted per shot and leave before any damage is recorded, so hurting them
        // can never raise the value of a swap.
        if (enemy->isHostage) {
            ++out.captiveHits;
            return;
        }
        int& left = hitPointsLeft(enemy);
        if (left <= 0) return;
        const int taken = std::min(damage, left);
        left -= taken;
        out.damage += static_cast<double>(taken) / static_cast<double>(std::max(1, enemy->maxHp));
        if (left == 0) ++out.kills;
    }

private:
    // Hit points are read from the enemy once, at its first shot, and then tracked here, so the
    // real enemy is not changed. The returned reference points into the vector and holds only
    // until the next enemy is added.
    int& hitPointsLeft(EnemyItem* enemy) {
        for (auto& entry : _left)
            if (entry.first == enemy) return entry.second;
        _left.emplace_back(enemy, enemy->getHP());
        return _left.back().second;
    }
    std::vector<std::pair<EnemyItem*, int>> _left;
};

// A collect target whose count has reached zero no longer matches, so pieces beyond the goal earn
// nothing extra.
bool countsForCollect(const Board& board, int itemId) {
    for (std::size_t slot = 0; slot < board.state().targetKinds.size(); ++slot)
        if (board.state().targetKinds[slot] == 5 && board.state().targetItemIds[slot] == itemId &&
            board.state().targetCounts[slot] > 0)
            return true;
    return false;
}

bool hasTarget(const Board& board, int kind) {
    return std::find(board.state().targetKinds.begin(), board.state().targetKinds.end(), kind) != board.state().targetKinds.end();
}

// Reads the scan of the swapped arrangement into out.
void tallyLines(Board& board, SwapOutcome& out) {
    // One tally per scan: shots of the same swap share the enemies' remaining points, and the next
    // preview starts afresh.
    ShotTally shots;
    std::array<bool, board::kCellCount> hit{};
    for (MapGrid* cell : board.state().grids) {
        // A cell outside the found lines has group 0.
        if (cell->matchGroup == 0) continue;
        MapItem* piece = cell->getItem();
        if (!piece) continue;
        ++out.cleared;
        out.specialsMade += specialWeight(cell->createBuff);
        if (firesPower(piece->getBuff())) ++out.specialsFired;
        if (countsForCollect(board, piece->getItemId())) ++out.targetPieces;
        shots.shoot(out, board::columnOf(cell->pos), piece->getItemId(), piece->getAtk());
        for (int dir : {MOVE_UP, MOVE_RIGHT, MOVE_DOWN, MOVE_LEFT}) {
            MapGrid* n = cell->getGridByDir(dir);
            if (!n || cell->getFenceByDir(dir) || n->matchGroup != 0) continue;
            // The flag depends only on the neighbour itself, so a cell touching two cleared pieces
            // is marked twice but counted once below. Neighbours behind a fence or inside a line
            // are left out above.
            hit[static_cast<std::size_t>(n->pos)] = n->ice > 0 || n->fog > 0 || isObstacle(n->getItem());
        }
    }
    const bool fogTarget = hasTarget(board, 8), granaryTarget = hasTarget(board, 6);
    for (std::size_t pos = 0; pos < hit.size(); ++pos) {
        if (!hit[pos]) continue;
        ++out.coverHits;
        const MapGrid* n = board.state().grids[pos];
        const bool granary = n->getItem() && n->getItem()->getItemId() == 9;
        // A cell that meets both targets still counts once.
        if ((fogTarget && n->fog > 0) || (granaryTarget && granary)) ++out.targetCoverHits;
    }
}

// What a bot may play: the legal swaps; on a guided board with none, the swaps the guide teaches
// (a player does what the finger shows). Those the preview has already refused, so they keep
// their refused outcome, which a bot values at nothing.
std::vector<PreviewedSwap> candidateSwaps(Board& board) {
    std::vector<PreviewedSwap> swaps = previewLegalSwaps(board);
    if (!swaps.empty() || !isGuided(board)) return swaps;
    for (int slot = 0; slot < 2; ++slot) {
        const int cell = board.state().guideCells[static_cast<std::size_t>(slot)];
        const MapGrid* from = board.getGridByPos(cell);
        const MapGrid* to =
            from ? from->getGridByDir(board.state().guideDirs[static_cast<std::size_t>(slot)]) : nullptr;
        if (to && swappable(board, Move{cell, to->pos}))
            swaps.push_back({Move{cell, to->pos}, SwapOutcome{}});
    }
    return swaps;
}

class RandomBot : public Bot {
public:
    explicit RandomBot(uint64_t seed) : _random(seed) {}
    bool chooseSwap(Board& board, Move& swap) override {
        const std::vector<PreviewedSwap> swaps = candidateSwaps(board);
        // The hint is the last resort; a false from it means the bot has nothing to play.
        if (swaps.empty()) return hintedSwap(board, swap);
        swap = swaps[static_cast<std::size_t>(_random.below(static_cast<int>(swaps.size())))].swap;
        return true;
    }

private:
    BotRandom _random;
};

class GreedyBot : public Bot {
public:
    explicit GreedyBot(uint64_t seed) : _random(seed) {}
    bool chooseSwap(Board& board, Move& swap) override {
        const std::vector<PreviewedSwap> swaps = candidateSwaps(board);
        if (swaps.empty()) return hintedSwap(board, swap);
        std::vector<Move> best;
        double bestValue = 0.0;
        for (const PreviewedSwap& s : swaps) {
            const double value = s.outcome.value();
            // The empty check lets the first swap in whatever its value. Values can be negative:
            // three cleared pieces whose shots all land on captives give 3 - 24 = -21, and without
            // the check such a board would leave no swap to pick. The small margin treats rounding
            // differences as ties.
            if (best.empty() || value > bestValue + 1e-9) {
                best.assign(1, s.swap);
                bestValue = value;
            } else if (value > bestValue - 1e-9) {
                best.push_back(s.swap);
            }
        }
        swap = best[static_cast<std::size_t>(_random.below(static_cast<int>(best.size())))];
        return true;
    }

private:
    BotRandom _random;
};

}  // namespace

double SwapOutcome::value() const {
    // A combination is valued by its table entry alone, because its preview stops before the lines
    // are tallied. A line of three that also hits one ice cell and beats one enemy from full
    // health gives 3 + 1.5 + 10 + 5 = 19.5.
    if (!kept) return 0.0;
    return combinationCells(combination) + 1.0 * cleared + 3.0 * specialsMade + 4.0 * specialsFired +
           2.0 * targetPieces + 1.5 * coverHits + 4.0 * targetCoverHits + 10.0 * damage + 5.0 * kills -
           8.0 * captiveHits;
}

std::vector<PreviewedSwap> previewLegalSwaps(Board& board) {
    std::vector<PreviewedSwap> swaps;
    // On a guided board all four directions are tried, since the allowed swap may start from the
    // lower or right cell of its pair.
    const bool guided = isGuided(board);
    for (MapGrid* cell : board.state().grids) {
        if (!cell->enableMove()) continue;
        for (int dir : {MOVE_UP, MOVE_RIGHT, MOVE_DOWN, MOVE_LEFT}) {
            // Unguided, each pair is tried once, from its upper or left cell.
            if (!guided && (dir == MOVE_UP || dir == MOVE_LEFT)) continue;
            const MapGrid* n = cell->getGridByDir(dir);
            if (!n) continue;
            const Move swap{cell->pos, n->pos};
            if (guided && !guideAllows(board, swap)) continue;
            const SwapOutcome outcome = previewSwap(board, swap);
            if (outcome.kept) swaps.push_back({swap, outcome});
        }
    }
    return swaps;
}

std::vector<Move> legalSwaps(Board& board) {
    std::vector<Move> swaps;
    for (const PreviewedSwap& s : previewLegalSwaps(board)) swaps.push_back(s.swap);
    return swaps;
}

SwapOutcome previewSwap(Board& board, const Move& swap) {
    SwapOutcome out;
    // This check must come first: it refuses cells that are missing, cannot move or are not
    // neighbours, and the direct indexing below relies on it.
    if (!swappable(board, swap)) return out;
    MapGrid* a = board.state().grids[static_cast<std::size_t>(swap.from)];
    MapGrid* b = board.state().grids[static_cast<std::size_t>(swap.to)];
    MapItem* pieceA = a->getItem();
    MapItem* pieceB = b->getItem();
    if (pieceA->getAlive() && pieceB->getAlive()) {
        // A combination needs no line, so it is kept at once and the scan is skipped.
        out.combination = Board::getBuffPair(pieceA->getBuff(), pieceB->getBuff());
        if (out.combination != 0) {
            out.kept = true;
            return out;
        }
    }
    // The outcome is read inside the callback because the line marks describe the exchanged
    // pieces, which are put back afterwards.
    board.previewSwapScan(swap.from, swap.to, [&] {
        // One of the two swapped cells must be part of a line; a line elsewhere does not make the
        // board keep the swap.
        out.kept = a->matchGroup != 0 || b->matchGroup != 0;
        if (out.kept) tallyLines(board, out);
    });
    return out;
}

bool hintedSwap(Board& board, Move& swap) {
    const std::optional<robot::Hint> hint = robot::boardHint(board);
    if (!hint) return false;
    int from = hint->pair.from, to = hint->pair.to;
    // A line hint names the piece to move but not where to, so its neighbours are previewed in
    // turn. With the pair 10 and 11 and the mover 20 on the 8-wide board, up leads to 12, which
    // completes the row. A combination hint is used as it stands.
    if (hint->mover >= 0) {
        from = hint->mover;
        to = -1;
        for (int dir : {MOVE_UP, MOVE_RIGHT, MOVE_DOWN, MOVE_LEFT}) {
            const MapGrid* n = board.state().grids[static_cast<std::size_t>(from)]->getGridByDir(dir);
            if (n && n->pos != hint->pair.from && n->pos != hint->pair.to &&
                previewSwap(board, Move{from, n->pos}).kept) {
                to = n->pos;
                break;
            }
        }
    }
    // No neighbour gave a kept swap, or the hint named no cell; the caller's swap is left
    // untouched.
    if (from < 0 || to < 0) return false;
    swap = Move{from, to};
    return true;
}

uint64_t BotRandom::next() {
    // Only this addition changes the state; the mixing below works on a copy, so the sequence
    // depends on the seed alone.
    _state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int BotRandom::below(int n) {
    if (n < 1) return 0;
    const uint64_t range = static_cast<uint64_t>(n);
    // For n = 10, UINT64_MAX leaves remainder 5, so the limit is a multiple of 10 and the six
    // highest draws are thrown away. Each remainder then has equally many draws behind it.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;  // rejection keeps the draw uniform
    uint64_t draw = next();
    while (draw >= limit) draw = next();
    return static_cast<int>(draw % range);
}

std::unique_ptr<Bot> makeBot(BotKind kind, uint64_t seed) {
    // Every kind other than Random gets the greedy bot.
    if (kind == BotKind::Random) return std::make_unique<RandomBot>(seed);
    return std::make_unique<GreedyBot>(seed);
}
