// Touches, swaps and the combinations that a swap of two special pieces sets off.
#include <cmath>

#include "base/game_custom_event.h"
#include "foundation/sound_mgr.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "engine/action.h"
#include "engine/event.h"
#include "engine/touch.h"

namespace {

void playSound(Sound sound) {
    SoundMgr::getInstance()->playSound(sound);
}

// Cells run 0 to 63 with eight to a row. The row test comes first because 7 and 8 differ by one
// but lie in different rows, so they are no neighbours; 10 and 18 share a column and are. A cell
// paired with itself gives a difference of 0 and fails.
bool orthogonalNeighbours(int a, int b) {
    const int low = std::min(a, b), high = std::max(a, b);
    if (board::rowOf(a) == board::rowOf(b)) return high - low == 1;
    return board::columnOf(a) == board::columnOf(b) && high - low == 8;
}

engine::Vec2 rotateQuarter(engine::Vec2 p, engine::Vec2 about) {
    const engine::Vec2 d = p - about;
    return about + engine::Vec2(-d.y, d.x);
}

}  // namespace

// --- Touches --------------------------------------------------------------------------------------

// No lock is held between the tick that landed or cleared pieces and the next one, which scans the
// landed pieces and fills the cells the clear emptied: a swap taken in between would have its
// pieces carried off by the rise or the clear, and the swap would never land.
bool MapBoard::refusesTouch() const {
    return enemies().isEnemyBoardBusy() || !isLevelOpen() || isOpLocked() || piecesMoving;
}

// Returns true only when the touch may still become a drag, with dragDone reset for onTouchMoved.
// The two boosters and the second tap of a tap-to-swap are finished here and return false.
bool MapBoard::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (refusesTouch()) return false;
    auto* cell = dynamic_cast<MapGrid*>(event->getCurrentTarget());
    if (!cell) return false;
    // While either guide cell is set, a touch on a cell other than those two is refused.
    const bool guided = guideCells[0] != board::kNoCell || guideCells[1] != board::kNoCell;
    if (guided && cell->pos != guideCells[0] && cell->pos != guideCells[1]) return false;
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    // The touch must fall within 36 units of the cell's position on both axes, a square of 72 by
    // 72 with its edge included. The position is cut to whole units first.
    const float cx = static_cast<float>(static_cast<int>(cell->getPositionX()));
    const float cy = static_cast<float>(static_cast<int>(cell->getPositionY()));
    if (std::fabs(at.x - cx) > 36.f || std::fabs(at.y - cy) > 36.f) return false;
    lastTouched = cell->pos;
    // This comes before the enableMove test, so the shield can be used on a living piece whose
    // cell may not be swapped.
    if (propsStatus == 2) {
        if (!cell->getItem() || !cell->getItem()->getAlive()) return false;
        doPropsShield(cell);
        return false;
    }
    if (!cell->enableMove()) return false;
    if (propsStatus == 1) {
        doPropsSwap(cell);
        return false;
    }
    // A second tap next to the selected cell swaps the two. A tap farther off drops the old
    // selection and goes on below to select the new cell, so the player can change their mind
    // without an extra tap.
    if (MapGrid* selected = selectedGrid) {
        selected->setSelected(false);
        if (isNearBy(selected->pos, cell->pos)) {
            swapItem(selected->pos, cell->pos, false);
            return false;
        }
    }
    if (cell->enableMove()) cell->setSelected(true);
    dragDone = false;
    return true;
}

void MapBoard::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (dragDone) return;
    auto* cell = dynamic_cast<MapGrid*>(event->getCurrentTarget());
    if (!cell) return;
    // In the cell's own space the cell covers 0 to kCellSize on both axes, so a coordinate outside
    // that range tells which side the finger left by.
    const engine::Vec2 at = cell->convertToNodeSpace(touch->getLocation());
    const float size = board::kCellSize;
    if (at.x >= 0.f && at.x <= size && at.y >= 0.f && at.y <= size) return;
    // Set before the checks below, so one drag makes one attempt at most, even when the lock or
    // the neighbour turns it down.
    dragDone = true;
    // The board may have been locked since the finger went down (a wave walking on, an enemy
    // strike, a cascade): the drag then ends without a swap, as a touch that began now would be
    // refused.
    if (refusesTouch()) return;
    // Leaving sideways wins at a corner.
    const int dir = at.x < 0.f ? MOVE_LEFT : at.x > size ? MOVE_RIGHT : at.y < 0.f ? MOVE_DOWN : MOVE_UP;
    MapGrid* neighbour = cell->getGridByDir(dir);
    if (neighbour && neighbour->enableMove() && isNearBy(cell->pos, neighbour->pos))
        swapItem(cell->pos, neighbour->pos, false);
}

void MapBoard::onTouchEnded(engine::Touch*, engine::Event*) {}

// --- Swaps ----------------------------------------------------------------------------------------

bool MapBoard::swapItem(int a, int b, bool back) {
    // The range test has to come before grids is indexed. The refusals from here down to the guide
    // test return before anything on the board has changed, so a caller that gets false has
    // nothing to undo.
    if (a < 0 || a > 63 || b < 0 || b > 63 || a == b) return false;
    // The swap booster may join two cells that are not neighbours. The value is kept for the
    // callback, so the landing is handled the way the swap began even if propsStatus changes while
    // the pieces move.
    const bool viaBooster = propsStatus == 1;
    if (!viaBooster && !orthogonalNeighbours(a, b)) return false;
    MapGrid* cellA = grids[a];
    MapGrid* cellB = grids[b];
    if (!cellA->getItem() || !cellB->getItem()) return false;
    const bool guided = guideCells[0] != board::kNoCell || guideCells[1] != board::kNoCell;
    // A guided swap must start from a guide cell and go in the direction stored with it. Once
    // accepted, the guide is wiped, so it restricts a single swap.
    if (guided) {
        const MoveDirection dir = getMoveDirection(a, b);
        const bool allowed =
            (a == guideCells[0] && dir == guideDirs[0]) || (a == guideCells[1] && dir == guideDirs[1]);
        if (!allowed) return false;
        guideCells = {board::kNoCell, board::kNoCell};
        guideDirs = {0, 0};
    }
    if (selectedGrid) selectedGrid->setSelected(false);
    removeHint();
    // This lock makes refusesTouch turn touches away during the movement; onSwapDone releases it.
    setOpLock();
    swapRunning = true;
    // A swap is activity: a stillness count left near the watchdog's (a player who waited, a
    // window that was open) would otherwise clear the swap's lock while the pieces are on their way.
    idleTicks = 0;
    // Counters of the new turn. checkVolcanoAndPitch spreads poison only if pitchRemoved is still
    // 0, so a count left from the turn before would hold the poison back wrongly.
    clearedCount = 0;
    clearedAtTurnClose = 0;
    pitchRemoved = 0;
    MapItem* pieceA = cellA->getItem();
    MapItem* pieceB = cellB->getItem();
    auto done = [this, cellA, cellB, viaBooster, back]() { onSwapDone(cellA, cellB, viaBooster, back); };
    // Both moves take equally long and only the second carries the callback, so onSwapDone runs
    // once for the pair. Until then each cell still owns its old piece.
    if (viaBooster) {
        runBoosterSwapMove(pieceA, cellA, cellB, {});
        runBoosterSwapMove(pieceB, cellB, cellA, done);
    } else {
        runSwapMove(pieceA, cellB, {});
        runSwapMove(pieceB, cellA, done);
    }
    playSound(Sound::ExchangeItem);
    if (!back) ++swapCount;
    return true;
}

// The piece reaches its new place after 0.12 s, but the small bounce adds 0.14 s, so done runs
// after 0.26 s.
void MapBoard::runSwapMove(MapItem* piece, MapGrid* to, std::function<void()> done) {
    piece->setScale(1.2f);
    piece->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveTo::create(0.12f, to->getPosition()),
                                                       engine::ScaleTo::create(0.12f, 1.f)),
                                 engine::DelayTime::create(0.06f), engine::ScaleTo::create(0.01f, 0.9f),
                                 engine::DelayTime::create(0.06f), engine::ScaleTo::create(0.01f, 1.f),
                                 engine::CallFunc::create([done]() {
                                     // The first piece of a pair is given an empty function, and
                                     // calling an empty std::function throws.
                                     if (done) done();
                                 })));
}

// The control points are the two ends turned a quarter about the middle. From (0,0) to (100,0)
// they are (50,-50) and (50,50). The other piece travels with the ends exchanged and gets the same
// points in reverse order, so the two curve to opposite sides instead of sliding through each
// other.
void MapBoard::runBoosterSwapMove(MapItem* piece, MapGrid* from, MapGrid* to, std::function<void()> done) {
    const engine::Vec2 start = from->getPosition(), end = to->getPosition();
    const engine::Vec2 middle = (start + end) * 0.5f;
    engine::BezierConfig curve;
    curve.controlPoint_1 = rotateQuarter(start, middle);
    curve.controlPoint_2 = rotateQuarter(end, middle);
    curve.endPosition = end;
    piece->runAction(
        engine::Sequence::create(engine::BezierTo::create(0.25f, curve), engine::CallFunc::create([done]() {
                                     if (done) done();
                                 })));
}

// Makes the swap real: the cells exchange pieces, and each piece's own grid pointer and drawing
// order follow its new cell. Both directions of the link must change together. A piece may be null
// here, hence the separate tests.
void MapBoard::onSwapDone(MapGrid* a, MapGrid* b, bool viaBooster, bool back) {
    MapItem* pieceA = a->getItem();
    MapItem* pieceB = b->getItem();
    a->setItem(pieceB);
    b->setItem(pieceA);
    if (pieceA) {
        pieceA->grid = b;
        itemLayer->reorderChild(pieceA, b->pos);
    }
    if (pieceB) {
        pieceB->grid = a;
        itemLayer->reorderChild(pieceB, a->pos);
    }
    idleTicks = 0;
    swapRunning = false;
    unsetOpLock();
    // A booster swap stops here: it takes no turn lock, marks no move as spent and starts no
    // combination.
    if (viaBooster) {
        // The tutorial hears every player swap once it has moved, a booster's as well.
        GameCustomEvent::getInstance()->dispatch("MapBoardItemMoved");
        return;
    }
    // Held until the board settles.
    setOpLock();
    turnLockHeld = true;
    // A swap back records no swapped cells, costs no move and sets off no pair.
    if (!back) {
        swappedA = a->pos;
        swappedB = b->pos;
        if (limitKind == LIMIT_MOVES) moveSpent = true;
        checkPair(a, b);
    }
    GameCustomEvent::getInstance()->dispatch("MapBoardItemMoved");
}

// --- Combinations ---------------------------------------------------------------------------------

MapItemBuff MapBoard::getValidPairBuff(MapItemBuff b) {
    // Pieces with a buff in this range count as plain for pairing, so a colour piece swapped with
    // one of them still gives kind 2.
    return b >= BUFF_ADD_5 && b <= BUFF_COUNTDOWN_9 ? BUFF_NONE : b;
}

// The order of the two pieces does not matter. The result is the kind that startCombination
// switches on and pairBannerCode looks up; 0 means the pair has no combination. Two line pieces
// give 5 whichever way each points, while a line with a range piece keeps row (7) and column (8)
// apart.
int Board::getBuffPair(MapItemBuff first, MapItemBuff second) {
    const MapItemBuff a = MapBoard::getValidPairBuff(first), b = MapBoard::getValidPairBuff(second);
    auto pair = [a, b](MapItemBuff x, MapItemBuff y) { return (a == x && b == y) || (a == y && b == x); };
    auto isLine = [](MapItemBuff x) { return x == BUFF_ROW || x == BUFF_COLUMN; };
    if (pair(BUFF_COLOR, BUFF_NONE)) return 2;
    if ((isLine(a) && b == BUFF_COLOR) || (isLine(b) && a == BUFF_COLOR)) return 3;
    if (pair(BUFF_RANGE, BUFF_COLOR)) return 4;
    if (isLine(a) && isLine(b)) return 5;
    if (pair(BUFF_RANGE, BUFF_RANGE)) return 6;
    if (pair(BUFF_ROW, BUFF_RANGE)) return 7;
    if (pair(BUFF_COLUMN, BUFF_RANGE)) return 8;
    if (pair(BUFF_COLOR, BUFF_COLOR)) return 9;
    return 0;
}

// Kinds 7 and 8 share banner 3. A kind outside 0 to 9 gives 0 instead of reading past the table.
int Board::pairBannerCode(int kind) {
    static const int kCodes[10] = {0, 0, 4, 7, 6, 1, 2, 3, 3, 5};
    return kind >= 0 && kind <= 9 ? kCodes[kind] : 0;
}

bool MapBoard::checkPair(MapGrid* a, MapGrid* b) {
    MapItem* pieceA = a->getItem();
    MapItem* pieceB = b->getItem();
    if (!pieceA || !pieceB || !pieceA->getAlive() || !pieceB->getAlive()) return false;
    const int kind = getBuffPair(pieceA->getBuff(), pieceB->getBuff());
    if (kind == 0) return false;
    // The combination starts from the banner's callback. Cells are captured, not pieces, so
    // startCombination looks up what stands there at that later moment.
    playSkillEffect(pairBannerCode(kind), [this, kind, a, b]() { startCombination(kind, a, b); });
    return true;
}

// With attacks 10 and 20 and factors 3 and 1, two pieces of the same id become 30 and 60, while
// different ids both become (10 + 20) * 1 = 30. Both attacks are read first, since the second sum
// would otherwise include the value just raised.
void MapBoard::raisePairAttack(MapItem* a, MapItem* b, int sameFactor, int sumFactor) {
    const int atkA = a->getBaseAtk(), atkB = b->getBaseAtk();
    if (a->getItemId() == b->getItemId()) {
        a->setBaseAtk(atkA * sameFactor);
        b->setBaseAtk(atkB * sameFactor);
    } else {
        a->setBaseAtk((atkA + atkB) * sumFactor);
        b->setBaseAtk((atkA + atkB) * sumFactor);
    }
}

void MapBoard::startCombination(int kind, MapGrid* a, MapGrid* b) {
    MapItem* pieceA = a->getItem();
    MapItem* pieceB = b->getItem();
    if (!pieceA || !pieceB) return;  // something cleared them while the banner played
    switch (kind) {
        case 2: {
            MapGrid* colour = pieceA->getBuff() == BUFF_COLOR ? a : b;
            MapGrid* other = colour == a ? b : a;
            // The colour piece must take the other's id before clear runs on it.
            colour->getItem()->setItemId(other->getItem()->getItemId());
            colour->clear(0);
            break;
        }
        case 3:
        case 4: {
            MapGrid* colour = pieceA->getBuff() == BUFF_COLOR ? a : b;
            MapGrid* other = colour == a ? b : a;
            // Copied now because the blast's callback runs later, when the other piece may have
            // changed or gone.
            const int otherKind = other->getItem()->getItemId();
            const MapItemBuff otherBuff = other->getItem()->getBuff();
            // The loop stays paused until afterBlast resumes it, so a path that skips that
            // callback would leave the board standing still.
            pauseLoop();
            colour->getItem()->setBuff(BUFF_NONE);
            // Multiplying before dividing matters in whole numbers: a sum of 101 gives 303 / 5 =
            // 60, whereas 3 / 5 on its own would be 0.
            const int raised = sumOfPieceAttacks() * 3 / 5;
            auto afterBlast = [this, colour, otherKind, otherBuff, raised]() {
                for (MapGrid* cell : grids) {
                    MapItem* piece = cell->getItem();
                    if (!cell->occupied || !piece || !piece->getAlive() || !cell->getView()) continue;
                    // The swapped partner is a target too, as its own id matches; the colour cell
                    // and other colour pieces are left out.
                    if (piece->getItemId() != otherKind || piece->getBuff() == BUFF_COLOR || cell == colour)
                        continue;
                    piece->setBaseAtk(raised);
                    showPairEffectSingle(cell, colour, otherBuff);
                }
                resumeLoop();
            };
            playLayoutOnce(effectLayer, "export/item/item_0_10.csb", colour->getPosition(), 0, afterBlast,
                           atFirstEvent([this]() { shakeBattleScene(); }));
            break;
        }
        case 5:
            raisePairAttack(pieceA, pieceB, 3, 1);
            a->clear(0);
            b->clear(0);
            break;
        case 6: {
            raisePairAttack(pieceA, pieceB, 9, 3);
            // Only the lower-numbered cell gets the big blast, so the pair makes one and not two:
            // of cells 10 and 11 it is 10. The other piece is stripped of its power before it is
            // cleared.
            MapGrid* low = a->pos < b->pos ? a : b;
            MapGrid* high = low == a ? b : a;
            low->getItem()->setBuff(BUFF_BIG_RANGE);
            high->getItem()->setBuff(BUFF_NONE);
            low->clear(0);
            high->clear(0);
            break;
        }
        case 7:
        case 8:
            raisePairAttack(pieceA, pieceB, 3, 1);
            pieceA->setBuff(kind == 7 ? BUFF_TRIPLE_COLUMN : BUFF_TRIPLE_ROW);
            pieceB->setBuff(kind == 7 ? BUFF_TRIPLE_ROW : BUFF_TRIPLE_COLUMN);
            b->clear(0);
            break;
        case 9:
            clearAllEffect(a, b);
            break;
        default:
            break;
    }
}
