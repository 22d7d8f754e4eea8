/*
 * Keeps one board cell consistent while pieces enter, get hit and leave, and answers what that
 * cell allows. A piece arrives through addItem or fill, which set occupied and link it back to the
 * cell; factsOf then derives from piece and covers whether it can move or match, and restartScan
 * and readCellSets pack those answers into bit sets for the board. A hit enters through clear,
 * which spends it on a cover or on the piece and may pass it on to neighbours. The item and
 * occupied fields must be read together: occupied without an item means a piece is still on its
 * way. Changes are reported through noteChanged, and cover pictures follow their counters only
 * when renderGrid runs.
 */
#include "board/map_grid.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/sound_mgr.h"
#include "board/grid_fence.h"
#include "board/map_board.h"
#include "board/map_item.h"
#include "data/sys_map.h"
#include "engine/action.h"
#include "engine/log.h"

namespace {

constexpr int kMaxDraws = 1000;  // a level whose weights allow no other piece must not hang

// Wider than the piece test in isWall, which starts at id 9: pieces 6 to 8 can be moved like
// colour pieces, yet clear breaks them when a neighbour goes. A missing piece gives false, so
// callers need no null test.
bool isObstacle(const MapItem* item) {
    return item && item->getItemId() >= 6 && item->getItemId() <= 11;
}

}  // namespace

MapGrid* MapGrid::create(MapBoard* board, int pos) {
    return engine::createAutoreleased<MapGrid>(board, pos);
}

bool MapGrid::init(MapBoard* owner, int p) {
    if (!initWithPicture("res/grid.png")) return false;
    setContentSize(engine::Size(board::kCellSize, board::kCellSize));
    board = owner;
    pos = p;
    // Cells 56 to 63 are row 7, the bottom one (56 / 8 = 7), so new pieces come in from below and
    // rise.
    entryCell = p >= 56;
    return true;
}

void MapGrid::setFog(int n) {
    // Zero or less is ignored, so fog cannot be lifted here; subFogCnt does that layer by layer.
    // The picture stays as it was until renderGrid runs.
    if (n <= 0) return;
    fog = n;
    view = false;
    noteChanged();
}

// Changes the pointer and nothing else: occupied, the piece's own grid link and the scene stay as
// they are. Passing null while occupied is true therefore leaves the cell reserved, not empty.
void MapGrid::setItem(MapItem* i) {
    item = i;
    noteChanged();
}

void MapGrid::noteChanged() {
    if (board) board->noteCellChanged();
}

// --- Neighbours -----------------------------------------------------------------------------------

MapGrid* MapGrid::at(int p) const {
    return board ? board->getGridByPos(p) : nullptr;
}

MapGrid* MapGrid::up() const {
    return pos < 8 ? nullptr : at(pos - 8);
}
MapGrid* MapGrid::down() const {
    return pos + 8 > 63 ? nullptr : at(pos + 8);
}
// The column test stops the index from wrapping round: without it, cell 8 would take 7, the right
// end of the row above, as its left neighbour.
MapGrid* MapGrid::left() const {
    return board::columnOf(pos) == 0 ? nullptr : at(pos - 1);
}
MapGrid* MapGrid::right() const {
    return board::columnOf(pos) == 7 ? nullptr : at(pos + 1);
}
MapGrid* MapGrid::upleft() const {
    return board::columnOf(pos) == 0 || pos < 9 ? nullptr : at(pos - 9);
}
// Cells 0 to 6 would give a negative index and are caught by pos < 7; cell 7 would give 0, the far
// corner, and is caught by the column test.
MapGrid* MapGrid::upright() const {
    return board::columnOf(pos) == 7 || pos < 7 ? nullptr : at(pos - 7);
}
MapGrid* MapGrid::downleft() const {
    return board::columnOf(pos) == 0 || pos + 7 > 63 ? nullptr : at(pos + 7);
}
MapGrid* MapGrid::downright() const {
    return board::columnOf(pos) == 7 || pos + 9 > 63 ? nullptr : at(pos + 9);
}

MapGrid* MapGrid::getGridByDir(int dir) const {
    switch (dir) {
        case MOVE_UP_LEFT:
            return upleft();
        case MOVE_UP:
            return up();
        case MOVE_UP_RIGHT:
            return upright();
        case MOVE_RIGHT:
            return right();
        case MOVE_DOWN_RIGHT:
            return downright();
        case MOVE_DOWN:
            return down();
        case MOVE_DOWN_LEFT:
            return downleft();
        case MOVE_LEFT:
            return left();
        default:
            return nullptr;
    }
}

// --- Fences ---------------------------------------------------------------------------------------

namespace {
// A fence that no longer stands reads as no fence at all, so callers only have to test for null.
GridFence* standing(GridFence* fence) {
    return fence && fence->stands() ? fence : nullptr;
}
}  // namespace

GridFence* MapGrid::getUpFence() const {
    return standing(board->topFences[pos]);
}
// Each inner edge is stored once, as the top or left edge of the cell behind it. The lower edge of
// cell 10 is topFences[18], the same entry cell 18 reads as its upper edge, so both sides agree on
// whether it stands. Cells 56 to 63 have no row below to hold an entry.
GridFence* MapGrid::getDownFence() const {
    return pos + 8 > 63 ? nullptr : standing(board->topFences[pos + 8]);
}
GridFence* MapGrid::getLeftFence() const {
    return standing(board->leftFences[pos]);
}
GridFence* MapGrid::getRightFence() const {
    return board::columnOf(pos) == 7 ? nullptr : standing(board->leftFences[pos + 1]);
}

GridFence* MapGrid::getFenceByDir(int dir) const {
    switch (dir) {
        case MOVE_UP:
            return getUpFence();
        case MOVE_RIGHT:
            return getRightFence();
        case MOVE_DOWN:
            return getDownFence();
        case MOVE_LEFT:
            return getLeftFence();
        default:
            return nullptr;
    }
}

// --- Capabilities ---------------------------------------------------------------------------------

namespace {

// The rules of enableMove and enableMatchClear in one look. Inlined always:
// returned from a call, the small struct goes through memory in a way that stalls each read.
// Without moves, only what the match scan needs is worked out (movable stays false).
template <bool withMoves = true>
[[gnu::always_inline]] inline CellFacts factsOf(const MapGrid& cell) {
    CellFacts f;
    const MapItem* piece = cell.item;
    if (!piece) return f;
    f.itemId = piece->itemId;  // the field, not the virtual getter: no piece kind overrides it
    f.buff = piece->getBuff();
    const bool uncovered = cell.ice == 0 && cell.fog == 0 && cell.blockKind == 0;
    // Granaries, poison and wooden crates stay where they are; a chain holds a piece in place.
    if constexpr (withMoves)
        f.movable = uncovered && cell.occupied && cell.chain == 0 && (f.itemId < 9 || f.itemId > 11);
    // Obstacles, activated pieces and colour pieces never form a line.
    f.matchable = uncovered && !piece->activated && f.itemId <= 5 && f.buff != BUFF_COLOR;
    return f;
}

}  // namespace

bool MapGrid::enableMove() const {
    return factsOf(*this).movable;
}

// Differs from enableMove over chains: a chained colour piece cannot be swapped but still counts
// in a line, and the clear that follows takes a chain layer before the piece itself can go.
bool MapGrid::enableMatchClear() const {
    return factsOf<false>(*this).matchable;
}

// Testing both occupied and item closes a reserved cell too, so a second piece cannot be sent to a
// cell that one is already moving into. The chain is not asked, as it only holds a piece that is
// there.
bool MapGrid::enableWalkerPass() const {
    return !occupied && !item && ice == 0 && fog == 0 && blockKind == 0;
}

// An ordinary piece is no wall, since it can move on and let others through. A chain counts only
// with a piece in the cell; on an empty cell it stops nothing.
bool MapGrid::isWall() const {
    if (ice > 0 || fog > 0 || blockKind != 0) return true;
    if (!item) return false;
    const int id = item->getItemId();
    return chain > 0 || id == 9 || id == 10 || id == 11;
}

// An empty cell accepts poison as well as one with a living piece. A reserved cell also passes
// this test, but addPitch turns it down on its own.
bool MapGrid::enablePitchCover() const {
    if (blockKind != 0 || ice != 0 || fog != 0 || chain != 0) return false;
    return !item || item->getAlive();
}

// This is the state fill leaves behind when the new piece slides in: occupied is set at once, item
// not yet.
bool MapGrid::isReserved() const {
    return occupied && !item;
}

bool enablePassGrid(const MapGrid* grid) {
    return grid && grid->enablePass();
}
bool gridIsWall(const MapGrid* grid) {
    return !grid || grid->isWall();
}

// --- Pieces ---------------------------------------------------------------------------------------

bool MapGrid::wouldMakeLine(int id) const {
    auto holds = [id](const MapGrid* g) { return g && g->item && g->item->getItemId() == id; };
    const MapGrid* l = left();
    const MapGrid* r = right();
    const MapGrid* d = down();
    const MapGrid* u = up();
    // The new piece can be the right end, the middle or the left end of a horizontal three, and
    // likewise for a vertical one, which makes six pairs. Longer lines contain one of these pairs.
    // Testing holds(l) first also guarantees that l is not null before l->left() is called.
    return (holds(l) && holds(l->left())) || (holds(l) && holds(r)) || (holds(r) && holds(r->right())) ||
           (holds(d) && holds(d->down())) || (holds(d) && holds(u)) || (holds(u) && holds(u->up()));
}

// The old piece has to go first, because addItem refuses an occupied cell. The line test sees only
// pieces already standing around the cell, so the order in which cells are filled decides which
// neighbours count.
void MapGrid::initFill(SysMap*) {
    removeItem();
    int id = board->getItemIdByWeight();
    int draws = 1;
    // The first draw is included in the count, so at most 1000 ids are drawn. When the limit is
    // reached the last id is placed as it is, even if it completes a line.
    while (wouldMakeLine(id) && draws < kMaxDraws) {
        id = board->getItemIdByWeight();
        ++draws;
    }
    if (draws >= kMaxDraws)
        engine::log("initFill: cell %d gets piece %d in a line, no other piece drawn", pos, id);
    addItem(id, static_cast<MapItemBuff>(initialBuff), 3);
}

// Returns false with the cell untouched when it is occupied or the factory yields no piece. On
// success the item layer holds the piece, with the cell index as its drawing order, while the cell
// keeps a plain pointer.
bool MapGrid::addItem(int id, MapItemBuff b, int count) {
    if (occupied) return false;
    MapItem* piece = ItemFactory::createItem(id, b, count);
    if (!piece) return false;
    piece->setPosition(getPosition());
    piece->grid = this;
    item = piece;
    occupied = true;
    noteChanged();
    if (board->attackUpTurns > 0) piece->gainBuffs(BUFFS_ATTACK_UP, board->attackUpTurns);
    board->itemLayer->addChild(piece, pos);
    // Piece 10 takes the chain off the cell it lands in. addPitch has already done so, but
    // onKilled can arrive here with the chain still on.
    if (id == 10 && chain > 0) {
        chain = 0;
        renderGrid();
    }
    return true;
}

// Leaving the parent can free the piece, so its link to the cell is cut before that, and callers
// that still need it hold a reference. Clearing occupied even without a piece also cancels a
// reservation.
void MapGrid::removeItem() {
    if (item) {
        item->grid = nullptr;
        item->removeFromParent();
    }
    item = nullptr;
    occupied = false;
    noteChanged();
}

// Does not check for a piece already here, so the cell must be free when this is called. If the
// factory yields nothing, the cell stays free and lastItemId keeps its value.
void MapGrid::fill(MoveDirection dir) {
    int id = board->getItemIdByWeight();
    // From this score on, a cell does not get the same id twice running: after a 3, it draws until
    // another id comes up or the draw limit is reached.
    if (board->score >= board->starScores[2]) {
        for (int draws = 1; id == lastItemId && draws < kMaxDraws; ++draws) id = board->getItemIdByWeight();
    }
    const MapItemBuff b = id <= 5 ? board->getRandBuffByWeight() : BUFF_NONE;
    MapItem* piece = ItemFactory::createItem(id, b, 0);
    if (!piece) return;
    if (board->attackUpTurns > 0) piece->gainBuffs(BUFFS_ATTACK_UP, board->attackUpTurns);
    piece->setPosition(getPosition());
    piece->grid = this;
    occupied = true;
    noteChanged();
    board->itemLayer->addChild(piece, pos);
    // A piece that slides in is not yet the cell's item, so the cell reads as reserved and
    // matching ignores it. For other directions the piece stands here at once.
    if (dir == MOVE_UP || dir == MOVE_RIGHT || dir == MOVE_DOWN || dir == MOVE_LEFT) {
        piece->moveIn(dir, false);
    } else {
        item = piece;
    }
    lastItemId = id;
}

// Walks down from the cell below, and the first cell that decides ends the walk. With 48 empty and
// 56 frozen, cell 40 gets true; with 56 open it gets false, since new pieces enter there. The wall
// test must come first, or a frozen entry cell would count as a source. An occupied cell also
// gives false, as its piece may still rise.
bool MapGrid::checkUpForFall() const {
    for (const MapGrid* cell = down(); cell; cell = cell->down()) {
        if (cell->isWall()) return true;
        if (cell->willEnterItem() || cell->occupied) return false;
    }
    return false;
}

// --- Clearing and scoring -------------------------------------------------------------------------

bool MapGrid::clear(int state) {
    board->host().noteBoardChanged();
    noteChanged();  // covers, fences and neighbours may change even when no piece goes
    // One hit takes a layer from one cover only, in the order ice, fog, chain. Only ice can turn
    // the result false, when it was already hit in this tick.
    bool covered = true;
    bool result = true;
    if (ice > 0) {
        result = subIce(1);
    } else if (fog > 0) {
        subFogCnt();
    } else if (chain > 0) {
        subChain(1);
    } else {
        covered = false;
    }
    // A covered cell spends the hit on its cover and ends here with the piece untouched. An
    // activated piece is the exception: the same hit goes on to clear it.
    if (covered && !(item && item->activated)) {
        ++board->clearedCount;
        playClearEffect({});
        return result;
    }
    if (!item) return false;
    // The reference keeps the piece alive for the length of its own clear, even if that takes it
    // out of the scene.
    engine::RefPtr<MapItem> piece(item);
    if (!piece->clear(state)) return false;
    // The hit spreads to the four straight neighbours unless a fence stands between. Each loses
    // one ice or fog layer, or else has its obstacle hit. Obstacles get state 0, so they do not
    // spread the hit again and the chain ends after one step.
    if (state > 0) {
        for (int dir : {MOVE_UP, MOVE_RIGHT, MOVE_DOWN, MOVE_LEFT}) {
            MapGrid* n = getGridByDir(dir);
            if (!n || getFenceByDir(dir)) continue;
            if (n->ice > 0) {
                n->subIce(1);
            } else if (n->fog > 0) {
                n->subFogCnt();
            } else if (isObstacle(n->item)) {
                n->clear(0);
            }
        }
    }
    ++board->clearedCount;
    return true;
}

void MapGrid::addScore(unsigned points) {
    board->score += static_cast<int>(points);
    scoreTotal += static_cast<int>(points);
    noteChanged();  // the next tick shows it
    board->host().updateScore(board->convertToWorldSpace(getPosition()), board->score);
}

void MapGrid::showScore(int points) {
    constexpr float kDigitWidth = 12.f, kDigitHeight = 15.f;
    const std::string digits = std::to_string(points);
    auto* popup = engine::Node::create();
    popup->setName("score");
    popup->setPosition(getPosition() + engine::Vec2(-board::kCellSize / 2.f, board::kCellSize / 2.f - 20.f));
    const float width = kDigitWidth * static_cast<float>(digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int d = digits[i] - '0';
        auto* digit = BoardSprite::create("res/num.png");
        digit->setTextureRect(
            engine::Rect(kDigitWidth * static_cast<float>(d), 0.f, kDigitWidth, kDigitHeight));
        digit->setContentSize(engine::Size(kDigitWidth, kDigitHeight));
        // Centres the number on the pop-up: 100 is 36 wide, so its digits sit at -12, 0 and 12.
        // Digit d is cut from the strip at x = 12 * d, which is why points must not be negative.
        digit->setPosition(-width / 2.f + kDigitWidth * (static_cast<float>(i) + 0.5f), 0.f);
        popup->addChild(digit);
    }
    popup->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(0.f, 20.f)),
                                              engine::DelayTime::create(0.5f), engine::RemoveSelf::create()));
    board->effectLayer->addChild(popup);
}

void MapGrid::playClearEffect(std::function<void()> done) {
    playParticlesOnce(board->effectLayer, "res/clear.plist", getPosition(), 0.3f, std::move(done));
}

void MapGrid::playEffectOnce(const std::string& name) {
    playLayoutOnce(board->effectLayer, "export/" + name + ".csb", getPosition(), 0, {});
}

// A power needs a piece to come from, so it is ignored on an empty cell, while BUFF_NONE is
// accepted there and records id 0. The id is stored now because the piece will be gone when its
// successor is made.
void MapGrid::setCreateBuff(MapItemBuff b) {
    if (b != BUFF_NONE && !item) return;
    createBuff = b;
    createBuffItemId = item ? item->getItemId() : 0;
}

namespace {

// Reads the facts and wipes the previous scan's marks in one visit, so restartScan passes over the
// board once. Any createBuff not yet used is lost here.
[[gnu::always_inline]] inline CellFacts restartCell(MapGrid& cell) {
    const CellFacts f = factsOf<false>(cell);
    cell.matchGroup = 0;
    cell.matchKind = 0;
    cell.createBuff = BUFF_NONE;
    cell.createBuffItemId = f.itemId;  // what setCreateBuff(BUFF_NONE) records: 0 without a piece
    return f;
}

}  // namespace

void MapGrid::clearScanMarks() {
    restartCell(*this);
}

namespace {

// One walk over the cells first..last - 1, adding them to the sets as it goes. With moves, for
// the search, the movable sets are gathered; without, for the scan, the ids.
template <bool withMoves, typename Read>
void collectCellSets(const std::array<MapGrid*, board::kCellCount>& grids, int first, int last, Read read,
                     CellSets& sets) {
    // One more set at the end takes the cells that hold no line, so that no test is needed.
    std::array<board::CellMask, CellSets::kColourSets + 1> colours{};
    // Starting from what the sets already hold lets a caller read the board in ranges, such as 0
    // to 32 and then 32 to 64. Bits are only ever added, so cells that changed need sets that
    // start out empty.
    std::copy_n(sets.colours.begin(), CellSets::kColourSets, colours.begin());
    board::CellMask matchable = sets.matchable, movable = sets.movable;
    board::CellMask movableLowIds = sets.movableLowIds, powered = sets.powered;
    for (int pos = first; pos < last; ++pos) {
        const CellFacts f = read(*grids[static_cast<std::size_t>(pos)]);
        const board::CellMask bit = board::cellBit(pos);
        if constexpr (!withMoves) sets.ids[static_cast<std::size_t>(pos)] = f.itemId;
        colours[static_cast<std::size_t>(f.matchable ? CellSets::colourSet(f.itemId)
                                                     : CellSets::kColourSets)] |= bit;
        matchable |= f.matchable ? bit : 0;
        if constexpr (withMoves) {
            const bool low = f.movable && f.itemId <= 5;
            const MapItemBuff b = f.buff;
            // These powers count even where no line is possible: a movable BUFF_COLOR piece is
            // absent from matchable but present in powered.
            const bool combines = b == BUFF_ROW || b == BUFF_COLUMN || b == BUFF_RANGE || b == BUFF_COLOR;
            movable |= f.movable ? bit : 0;
            movableLowIds |= low ? bit : 0;
            powered |= low && combines ? bit : 0;
        }
    }
    std::copy_n(colours.begin(), CellSets::kColourSets, sets.colours.begin());
    sets.matchable = matchable;
    sets.movable = movable;
    sets.movableLowIds = movableLowIds;
    sets.powered = powered;
}

}  // namespace

void readCellSets(const std::array<MapGrid*, board::kCellCount>& grids, int first, int last, CellSets& sets) {
    collectCellSets<true>(
        grids, first, last, [](const MapGrid& cell) { return factsOf(cell); }, sets);
}

// Not a plain read: the scan marks of all cells are reset on the way. The movable sets keep their
// starting values, since only readCellSets fills them.
CellSets restartScan(const std::array<MapGrid*, board::kCellCount>& grids) {
    CellSets sets;
    collectCellSets<false>(
        grids, 0, board::kCellCount, [](MapGrid& cell) { return restartCell(cell); }, sets);
    return sets;
}

// --- Covers ---------------------------------------------------------------------------------------

bool MapGrid::subIce(int n) {
    // The flag makes several hits in one tick cost a single layer, for example when two pieces
    // beside the same frozen cell are cleared together.
    if (ice <= 0 || iceHitThisTick) return false;
    iceHitThisTick = true;
    noteChanged();
    playEffectOnce("enemy/XiaoChuEffect_BingKuai");
    ice -= n;
    addScore(100);
    if (ice <= 0) {
        ice = 0;
        // Fog may still lie on the cell, so losing the last ice layer exposes it only when fog is
        // 0 as well. subFogCnt makes the matching test for ice.
        view = fog == 0;
    }
    renderGrid();
    return true;
}

void MapGrid::addIceCnt(int n) {
    // No layers would hide the piece for good: nothing would ever expose the cell again.
    if (ice > 2 || n <= 0) return;
    // The count is replaced, not added to: a cell with one layer frozen with n = 2 ends up with
    // two layers, not three.
    ice = n;
    view = false;
    renderGrid();
}

void MapGrid::subChain(int n) {
    if (n <= 0 || chain <= 0) return;
    // Taking 3 from a chain of 2 leaves 0. The score is 100 for each call, however many layers go,
    // and view is untouched because a chain does not hide its piece.
    chain = std::max(0, chain - n);
    playEffectOnce("item/XiaoChuEffect_JinShu");
    addScore(100);
    renderGrid();
}

void MapGrid::addChain(int n) {
    if (chain > 2) return;
    chain = n;
    renderGrid();
}

void MapGrid::subFogCnt() {
    if (fog <= 0) return;
    --fog;
    // Points and the board's count come with the last layer only, because fogCellsLeft counts
    // cells, not layers. Going from 2 to 1 just redraws the cover.
    if (fog == 0) {
        playParticlesOnce(board->effectLayer, "res/clear.plist", getPosition(), 0.3f);
        view = ice == 0;
        addScore(60);
        --board->fogCellsLeft;
    }
    renderGrid();
}

void MapGrid::addPitch() {
    // A piece on its way here would land on the poison; closed cells hold no piece.
    if (isReserved() || blockKind != 0) return;
    chain = 0;
    // The old piece must leave first, or addItem would find the cell occupied and place no poison.
    if (item) removeItem();
    addItem(10, BUFF_NONE, 0);
    renderGrid();
}

// An empty name takes the picture down and, through the reference, resets the caller's field, so
// the next call builds a new sprite. An existing sprite just changes its picture. Sprites inside
// the cell use its local centre; those in the cover layer use the cell's own position.
void MapGrid::showCover(BoardSprite*& sprite, const std::string& picture, bool inCell) {
    if (picture.empty()) {
        if (sprite) sprite->removeFromParent();
        sprite = nullptr;
        return;
    }
    if (!sprite) {
        sprite = BoardSprite::create(picture);
        if (inCell) {
            sprite->setPosition(board::kCellSize / 2.f, board::kCellSize / 2.f);
            addChild(sprite);
        } else {
            sprite->setPosition(getPosition());
            board->coverLayer->addChild(sprite, pos);
        }
    }
    sprite->setPicture(picture);
}

void MapGrid::renderGrid() {
    noteChanged();  // covers are drawn again whenever they change
    auto numbered = [](const char* name, int n) {
        return n > 0 ? std::string("res/") + name + "_" + std::to_string(n) + ".png" : std::string();
    };
    showCover(iceSprite, numbered("ice", ice), false);
    showCover(chainSprite, numbered("chain", chain), false);
    showCover(fogSprite, numbered("fog", fog), false);
    showCover(blockSprite, blockKind == 1 ? numbered("road_block", blockId) : std::string(), false);
    std::string river;
    if (blockKind == 2 || blockKind == 3) {
        auto isRiver = [](const MapGrid* g) { return g && (g->blockKind == 2 || g->blockKind == 3); };
        // Each river neighbour adds its own bit: up 1, right 2, down 4, left 8. A river running
        // straight down the board has 1 + 4 = 5 and shows river_5. Cells off the board add
        // nothing.
        const int mask = (isRiver(up()) ? 1 : 0) + (isRiver(right()) ? 2 : 0) + (isRiver(down()) ? 4 : 0) +
                         (isRiver(left()) ? 8 : 0);
        river = "res/river_" + std::to_string(mask) + ".png";
    }
    showCover(riverSprite, river, true);
    if (riverSprite) {
        // Taken off before it is added again, or each redraw would stack another ferry picture on
        // the river.
        removeNamedChild(riverSprite, "ferry");
        if (blockKind == 3) riverSprite->addChild(BoardSprite::create("res/road_pass.png"), 1, "ferry");
    }
}

// --- Enemy attacks --------------------------------------------------------------------------------

void MapGrid::killsItem(int type, int value) {
    // A hidden piece cannot be struck: view is false under ice or fog, so those covers shield it
    // without losing a layer. A chain gives no such protection.
    if (!item || item->getShield() || !item->getAlive() || !view) return;
    noteChanged();
    SoundMgr::getInstance()->playSound(Sound::ItemPtmz);
    engine::RefPtr<MapItem> piece(item);
    piece->getKilled(type, value);
    // A strike lands after the settle that found the move; it may have taken that move away.
    if (board) board->requestMoveCheck();
}

void MapGrid::onKilled(int type, int count) {
    // Frees the cell so that the addItem at the end is not refused. The obstacle is in place at
    // once; the growing and shrinking picture only plays above it for about a third of a second.
    removeItem();
    auto* picture = BoardSprite::create("res/item_" + std::to_string(type) + ".png");
    picture->setPosition(getPosition());
    const engine::Point at = getPosition();
    engine::Node* layer = board->effectLayer;
    picture->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.16f, 1.4f), engine::ScaleTo::create(0.08f, 0.8f),
                                 engine::CallFunc::create([layer, at]() {
                                     playLayoutOnce(layer, "export/item/item_0_9.csb", at, 0, {});
                                 }),
                                 engine::ScaleTo::create(0.08f, 1.f), engine::RemoveSelf::create()));
    layer->addChild(picture);
    addItem(type, BUFF_NONE, count);
}

// --- Hint and selection ---------------------------------------------------------------------------

namespace {
// The animation atlas of a plain piece (ids 1..5), spelt once: the hint comes back every few
// seconds on a still board, and a still board's frames allocate nothing.
const std::string& pieceAtlas(int id) {
    static const std::array<std::string, 6> atlases = [] {
        std::array<std::string, 6> names;
        for (std::size_t i = 0; i < names.size(); ++i) names[i] = "res/item_" + std::to_string(i) + ".plist";
        return names;
    }();
    return atlases[static_cast<std::size_t>(std::clamp(id, 0, 5))];
}
}  // namespace

void MapGrid::highlight(int slot) {
    if (slot < 0 || slot > 2) return;
    if (item && item->getItemId() < 6 && item->getBuff() != BUFF_COLOR &&
        !item->viewNode->getActionByTag(MapItem::kTagSelection)) {
        BoardSprite* view = item->viewNode;
        view->stopAllActions();
        // Stopping a bounce or a pulse half-way must not leave the picture off its place.
        view->setPosition(board::kCellSize / 2.f, board::kCellSize / 2.f);
        view->setOpacity(255);
        const std::string id = std::to_string(item->getItemId());
        view->loopFrames(pieceAtlas(item->getItemId()), "item_" + id + "_", 0.1f, 0.f, MapItem::kTagHint);
    }
    // A reference into the board's table, so storing the new border below updates the slot itself.
    // Each slot also has its own node name, which lets up to three hints show side by side.
    engine::Node*& shown = board->hintNodes[static_cast<std::size_t>(slot)];
    const std::string name = "grid_board_" + std::to_string(slot);
    // The same hint shown again over a board that has not moved: its border starts over where it
    // stands, as a new one would, without building the layout again.
    if (shown && shown->getParent() == board->effectLayer && board->effectLayer->getChildByName(name) == shown) {
        if (engine::ActionTimeline* timeline = timelineOf(shown)) {
            shown->setPosition(getPosition());
            board->effectLayer->reorderChild(shown, 0);  // drawn last among equals, as a new one
            timeline->gotoFrameAndPlay(0, true);
            return;
        }
    }
    removeNamedChild(board->effectLayer, name);
    engine::Node* border = loopLayout("export/item/grid_border.csb");
    border->setPosition(getPosition());
    board->effectLayer->addChild(border, 0, name);
    shown = border;
}

void MapGrid::setSelected(bool selected) {
    if (selected) {
        board->selectedGrid = this;
        // A piece already playing its hint keeps that animation and gets no selection border,
        // though the cell still becomes the board's selected one.
        if (item && !item->viewNode->getActionByTag(MapItem::kTagHint)) {
            BoardSprite* view = item->viewNode;
            view->stopActionByTag(MapItem::kTagIdle);
            if (selectionNode) selectionNode->removeFromParent();
            engine::Node* border = loopLayout("export/item/grid_border.csb");
            border->setPosition(getPosition());
            board->effectLayer->addChild(border, 0, "selection");
            selectionNode = border;
            if (item->getItemId() < 6 && item->getBuff() == BUFF_NONE) {
                view->stopActionByTag(MapItem::kTagSelection);
                view->stopActionByTag(MapItem::kTagHint);
                const std::string id = std::to_string(item->getItemId());
                view->loopFrames(pieceAtlas(item->getItemId()), "item_" + id + "_", 0.1f, 0.f,
                                 MapItem::kTagSelection);
            }
        }
        SoundMgr::getInstance()->playSound(Sound::SelectItem);
        return;
    }
    // Cleared only if it still points here, so a late deselect cannot drop a selection that has
    // moved to another cell.
    if (board->selectedGrid == this) board->selectedGrid = nullptr;
    if (selectionNode) selectionNode->removeFromParent();
    selectionNode = nullptr;
    // Only a running selection animation is stopped and put back to its first frame. Without that
    // test, deselecting would also reset a piece that is playing its hint.
    if (item && item->getItemId() < 6 && item->getBuff() == BUFF_NONE &&
        item->viewNode->getActionByTag(MapItem::kTagSelection)) {
        item->viewNode->stopActionByTag(MapItem::kTagSelection);
        item->viewNode->showFirstFrame("item_" + std::to_string(item->getItemId()) + "_");
    }
}
