// Construction, geometry, random pieces and the opening of the board.
#include "board/map_board.h"

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "board/grid_fence.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "data/sys.h"
#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "data/sys_map.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/log.h"
#include "player/user_data.h"

namespace {

// Set by the constructor and cleared by the destructor of the same board.
MapBoard* s_instance = nullptr;

constexpr int kMaxOpeningFills = 1000;  // a level that can never offer a move must not hang
constexpr float kBoardBgHeight = 600.f;
constexpr float kBoardBottom = 112.f + 24.f;  // the board's frame stands on the booster bar

}  // namespace

// --- Creation and life ----------------------------------------------------------------------------

MapBoard* MapBoard::create(SysMap* map) {
    if (!map) {
        engine::log("MapBoard::create: no level description");
        return nullptr;
    }
    // The constructor already publishes the instance, and init depends on that: setGridFence
    // reaches the board through getInstance while the level is being read. When init fails, the
    // destructor takes the pointer back.
    auto* board = new MapBoard(map);
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

Board* Board::create(SysMap* map) {
    return MapBoard::create(map);
}

MapBoard::MapBoard(SysMap* map) : Board(this), _host(&battlelessBoardHost()) {
    s_instance = this;
    sysMap = map;
    levelId = map ? map->levelId : 0;
    pointGiftId = Global::getPointGiftId(levelId, 2);
}

MapBoard::~MapBoard() {
    // The bus callback holds a plain this, so it must go before the board does.
    GameCustomEvent::getInstance()->removeEventListener(this, "CheckGameOver");
    unschedule(&MapBoard::loop);
    unschedule(&MapBoard::countdown);
    UserData::getInstance()->saveData();
    // Balances the retain calls in init. Entries can still be null when init stopped before
    // creating the fences.
    for (GridFence* fence : topFences)
        if (fence) fence->release();
    for (GridFence* fence : leftFences)
        if (fence) fence->release();
    if (_touchListener) _touchListener->release();
    // A newer board may have taken over the pointer before this one dies; its registration must
    // survive.
    if (s_instance == this) s_instance = nullptr;
}

// The pieces are cut to the board's frame: new ones slide in from its edge, never over the
// panels around it.
engine::Node* MapBoard::boardClip() {
    // The stencil is a 600 x 600 square centred across the window and reaching from y 136 to 736.
    // In a window 640 wide it starts at x 20.
    const float left = engine::Director::getInstance()->getWinSize().width / 2.f - kBoardBgHeight / 2.f;
    auto* frame = engine::DrawNode::create();
    frame->drawSolidRect(engine::Vec2(left, kBoardBottom), engine::Vec2(left + kBoardBgHeight, kBoardBottom + kBoardBgHeight),
                         engine::Color4F(1.f, 1.f, 1.f, 1.f));
    return engine::ClippingNode::create(frame);
}

// The order matters: fences and layers must exist before initWithMap fills them, and the cells
// must exist before touch listeners are attached to them.
bool MapBoard::init() {
    if (!Layer::init()) return false;
    for (int pos = 0; pos < board::kCellCount; ++pos) {
        topFences[pos] = GridFence::create(pos, FENCE_TOP_EDGE, 0);
        // A fence without hits has no parent, so without this reference the autorelease pool would
        // free it.
        topFences[pos]->retain();
        leftFences[pos] = GridFence::create(pos, FENCE_LEFT_EDGE, 0);
        leftFences[pos]->retain();
    }
    engine::Node** layers[] = {&gridLayer, &itemLayer, &coverLayer, &effectLayer};
    const char* names[] = {"gridLayer", "itemLayer", "coverLayer", "effectLayer"};
    // The z order is the index plus 1, so pieces lie over cells, covers over pieces and effects on
    // top. Only the item layer is clipped.
    for (int i = 0; i < 4; ++i) {
        *layers[i] = i == 1 ? boardClip() : engine::Node::create();
        addChild(*layers[i], i + 1, names[i]);
    }
    boardBg = BoardSprite::create("UItex/board/board_bg.png");
    boardBg->setContentSize(engine::Size(kBoardBgHeight, kBoardBgHeight));
    boardBg->setPosition(engine::Director::getInstance()->getWinSize().width / 2.f,
                         kBoardBgHeight / 2.f + kBoardBottom);
    gridLayer->addChild(boardBg, -1);
    initWithMap(sysMap);

    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Clones are what gets registered, one for each cell, so the callbacks have to be set on the
    // original before this loop.
    for (MapGrid* cell : grids)
        dispatcher->addEventListenerWithSceneGraphPriority(_touchListener->clone(), cell);

    UserData::getInstance()->setOpenMapId(levelId);
    listenToBus();
    return true;
}

void MapBoard::listenToBus() {
    GameCustomEvent::getInstance()->addEventListener(this, "CheckGameOver",
                                                     [this](const GameEvent&) { checkGameOver(); });
}

void MapBoard::initWithMap(SysMap* map) {
    targetKinds = map->targetKinds;
    rawTargets = map->targetValues;
    targetItemIds = map->targetItemIds;
    targetCounts = map->targetItemCounts;
    limitKind = map->limitKind;
    limitValue = map->limitValue;
    starScores = map->starScores;
    itemWeights = map->itemWeights;
    realItemIds = map->realItemIds;
    buffValues = map->buffIds;
    buffChances = map->buffWeightsPerMille;

    // Only cells and their covers are made here. The level's pieces are noted in the initial
    // fields, and debut turns them into real ones.
    for (int pos = 0; pos < board::kCellCount; ++pos) {
        const SysMapGrid* code = SysMapGrid::create(static_cast<unsigned>(map->cellCodes[pos]));
        MapGrid* cell = MapGrid::create(this, pos);
        grids[pos] = cell;
        gridLayer->addChild(cell, 0);
        cell->setPosition(cellPosition(pos));
        cell->blockKind = static_cast<int>(code->blockKind);
        cell->setBlockId(cell->blockKind);
        if (code->fogCount > 0) {
            cell->setFog(static_cast<int>(code->fogCount));
            // Counts cells, not layers: a cell with fogCount 3 adds 1.
            ++fogCellsLeft;
        }
        cell->ice = static_cast<int>(code->iceCount);
        cell->chain = static_cast<int>(code->chainCount);
        cell->initialItemId = static_cast<int>(code->itemId);
        cell->initialBuff = static_cast<int>(code->itemBuff);
        cell->initialCount = static_cast<int>(code->counterValue);
        if (code->itemId == 9) ++granaryCount;
        presetCells[pos] = 0;
    }
    // Covers are drawn once every cell exists: a river tile depends on its neighbours.
    for (MapGrid* cell : grids) cell->renderGrid();
    fogCellsTotal = fogCellsLeft;
    granaryTotal = granaryCount;

    // Runs after the cell loop because a fence takes its position from its cell. Cell 9 stands at
    // (140, 616), so its top fence lands at (140, 652) and its left fence at (104, 616).
    for (int pos = 0; pos < board::kCellCount; ++pos) {
        const int top = static_cast<int>(
            SysMapGridFence::create(static_cast<unsigned>(map->topFenceCodes[pos]))->strength);
        const int left = static_cast<int>(
            SysMapGridFence::create(static_cast<unsigned>(map->leftFenceCodes[pos]))->strength);
        if (top > 0) topFences[pos]->setGridFence(0, top);
        if (left > 0) leftFences[pos]->setGridFence(1, left);
    }
}

// Call once before start: the lock taken here is the one start releases. The level's own pieces
// are placed first, then the free cells are filled at random until a move exists.
void MapBoard::debut() {
    setOpLock();
    for (MapGrid* cell : grids) {
        if (cell->blockKind != 0) continue;
        // A counter above 0 wins over the item id: the cell then gets piece 11 whatever
        // initialItemId says.
        if (cell->initialCount > 0) {
            cell->addItem(11, static_cast<MapItemBuff>(cell->initialBuff), cell->initialCount);
            if (auto* crate = dynamic_cast<MapItem_11*>(cell->getItem())) crate->setCnt(cell->initialCount);
            presetCells[cell->pos] = 1;
        } else if (cell->initialItemId != 0) {
            presetCells[cell->pos] = 1;
            // Id 15 marks the cell as preset but adds no piece, so the cell opens empty and the
            // random fill passes over it.
            if (cell->initialItemId != 15)
                cell->addItem(cell->initialItemId, static_cast<MapItemBuff>(cell->initialBuff), 3);
        }
    }
    fillOpeningPieces();
    int fills = 1;
    // Each retry redraws only the random cells; the level's own pieces stay. The first fill is
    // already counted, so at most 999 more follow.
    while (!findNextMove() && fills < kMaxOpeningFills) {
        fillOpeningPieces();
        ++fills;
    }
    if (fills >= kMaxOpeningFills)
        engine::log("MapBoard::debut: level %d offers no move after %d fills", levelId, fills);
    ready = true;
}

// Can be called repeatedly: cells with a block or a presetCells flag are skipped, the others are
// filled anew, bottom row first.
void MapBoard::fillOpeningPieces() {
    for (int row = board::kRows - 1; row >= 0; --row)
        for (int column = 0; column < board::kColumns; ++column) {
            MapGrid* cell = grids[row * board::kColumns + column];
            if (cell->blockKind == 0 && !presetCells[cell->pos]) cell->initFill(sysMap);
        }
}

void MapBoard::start() {
    unsetOpLock();
    // The opening fill may have found no move (a level of few free cells): the board then
    // reshuffles once it is still, as after any settle.
    requestMoveCheck();
    // The loop ticks 20 times a second; the countdown runs once a second and only in levels
    // limited by time.
    schedule(&MapBoard::loop, 0.05f);
    if (limitKind == LIMIT_TIME) schedule(&MapBoard::countdown, 1.f);
}

MapBoard* MapBoard::getInstance() {
    return s_instance;
}

Board* Board::getInstance() {
    return s_instance;
}

void MapBoard::setHost(BoardHost* host) {
    _host = host ? host : &battlelessBoardHost();
}

// --- Geometry -------------------------------------------------------------------------------------

MapGrid* MapBoard::getGridByPos(int pos) const {
    // Positions off the board give null, which includes kNoCell (127).
    if (pos < 0 || pos >= board::kCellCount) return nullptr;
    return grids[pos];
}

// Rows count downwards while y grows upwards, so y falls with the row: cell 0 is at (68, 688),
// cell 10 at (212, 616) and cell 63 at (572, 184).
engine::Point Board::cellPosition(int pos) {
    return engine::Point(68.f + board::kCellSize * board::columnOf(pos),
                         688.f - board::kCellSize * board::rowOf(pos));
}

bool MapBoard::isNearBy(int a, int b) const {
    if (a < 0 || a > 63 || b < 0 || b > 63) return false;
    const int low = std::min(a, b), high = std::max(a, b);
    // The fence between two cells belongs to the one with the higher index: between 10 and 11 it
    // is the left fence of 11, between 10 and 18 the top fence of 18. The row test keeps 7 and 8
    // apart, which differ by 1 but lie on different rows.
    if (board::rowOf(a) == board::rowOf(b) && high - low == 1) return leftFences[high]->getCnt() == 0;
    if (board::columnOf(a) == board::columnOf(b) && high - low == 8) return topFences[high]->getCnt() == 0;
    return false;
}

// Goes by index difference alone, so 8 to 7 reads as MOVE_LEFT across a row end; whether the cells
// touch has to be tested separately, as isNearBy does.
MoveDirection Board::getMoveDirection(int from, int to) {
    if (from == to + 1) return MOVE_LEFT;
    if (to == from + 1) return MOVE_RIGHT;
    if (from == to + 8) return MOVE_UP;
    if (to == from + 8) return MOVE_DOWN;
    return MOVE_NONE;
}

// Direction from b to a in degrees, clockwise from straight up, from -90 up to but not including
// 270. For a one right and one below b, atan gives -45 and the correction makes it 135; for a one
// left and one below, 45 becomes 225.
float Board::getAngle(engine::Point a, engine::Point b) {
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    const double dx = a.x - b.x, dy = a.y - b.y;
    double angle = dy == 0.0 ? (dx > 0.0 ? 90.0 : dx < 0.0 ? -90.0 : 0.0) : std::atan(dx / dy) * kDegrees;
    if ((angle > 0.0 && b.x > a.x) || (angle < 0.0 && b.x < a.x)) angle += 180.0;
    // Zero arises both straight up and straight down, so y decides; equal points give 180.
    if (angle == 0.0) return a.y > b.y ? 0.f : 180.f;
    return static_cast<float>(angle);
}

// --- Random pieces --------------------------------------------------------------------------------

int MapBoard::getRealItemId(int slot) const {
    // Slots 1 to 5 go through the level's own table, higher ids pass unchanged and anything below
    // 1 gives 0.
    if (slot < 1) return 0;
    if (slot > 5) return slot;
    return realItemIds[static_cast<std::size_t>(slot - 1)];
}

int MapBoard::getItemIdByWeight() {
    int sum = 0;
    for (int w : itemWeights) sum += std::max(0, w);
    if (sum <= 0) {
        engine::log("MapBoard: level %d gives no piece a spawn weight; piece 1 used", levelId);
        return getRealItemId(1);
    }
    // Weights 10, 20, 0, 30, 40 add up to 100; r = 25 passes 10 and stops at 30, giving slot 2. A
    // slot of weight 0 leaves the running sum unchanged and is never chosen. Negative weights
    // count as 0 in both loops, so the two sums agree.
    const int r = random(1, sum);
    int running = 0;
    for (int slot = 1; slot <= 5; ++slot) {
        running += std::max(0, itemWeights[static_cast<std::size_t>(slot - 1)]);
        if (running >= r) return getRealItemId(slot);
    }
    return getRealItemId(5);
}

MapItemBuff MapBoard::getRandBuffByWeight() {
    // Chances are parts of 1000 and need not fill it. With 50, 30 and 20, r = 60 picks the second
    // power, and r above 100 gives none.
    const int r = random(1, 1000);
    int running = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        running += buffChances[i];
        if (running >= r) return static_cast<MapItemBuff>(buffValues[i]);
    }
    return BUFF_NONE;
}

int MapBoard::sumOfPieceAttacks() const {
    int sum = 0;
    // Takes ids 1 to 5 directly, not through realItemIds; an id without a record adds nothing.
    for (int id = 1; id <= 5; ++id)
        if (const SysPiece* piece = Sys::getInstance()->getPieceById(id)) sum += piece->hurts;
    return sum;
}
