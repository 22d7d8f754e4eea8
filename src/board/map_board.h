#pragma once
// The puzzle board: 8 x 8 cells built from a level's description, the pieces in them, the
// player's swaps, the match scan, clearing with the special powers, gravity and refill, the
// 0.05 s board loop with its two lock counters, the level's limit and targets, the move search,
// hints and reshuffles, obstacles (poison, the reward box), boosters, the tutorial's one-swap
// restriction and the won level's bonus time. There is one live board at a time (getInstance).
// Everything it asks of the battle around it goes through its BoardHost.
//
// This is the board's implementation, for the board's own sources: everyone else sees the board
// through board.h, so that changing what is here recompiles the board alone.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_host.h"
#include "board/board_state.h"
#include "board/board_types.h"
#include "board/board_under_attack.h"
#include "board/cell_sets.h"
#include "board/target_kind.h"
#include "engine/layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class BoardSprite;
class GridFence;
class MapGrid;
class MapItem;
class SysMap;

// The state is the board's private base: the board's own code names its fields directly, and
// everyone else reads them through state(). The board is final, so its own calls of the
// operations Board declares are direct calls. The static helpers the other files use
// (cellPosition, sweepPath, getBuffPair, ...) are Board's.
class MapBoard final : public Board, private BoardState {
public:
    // --- Creation and life ---
    static MapBoard* create(SysMap* map);  // builds cells and fences; null without a map
    explicit MapBoard(SysMap* map);        // stores the map and becomes the live board
    ~MapBoard() override;
    bool init() override;            // layers, background, cells, touch, profile, bus
    static engine::Node* boardClip();  // the pieces' layer, cut to the board's frame
    void initWithMap(SysMap* map);   // copies the level's settings and builds the cells
    void debut() override;           // opening fill (op-locked until start)
    void start() override;           // releases the lock; the loop (and countdown) run
    static MapBoard* getInstance();  // the live board, or null
    void setHost(BoardHost* host) override;  // the battle around the board; null: no battle
    BoardHost& host() const { return *_host; }
    BoardEnemies& enemies() const override { return _host->enemies(); }  // the enemy half of the host

    // --- Geometry ---
    MapGrid* getGridByPos(int pos) const override;  // null outside 0..63
    bool isNearBy(int a, int b) const override;     // orthogonal neighbours without a fence between

    // --- Random pieces ---
    int getRealItemId(int slot) const override;  // piece id of colour slot 1..5
    int getItemIdByWeight() override;            // a colour by the level's spawn weights
    MapItemBuff getRandBuffByWeight() override;  // a spawn power by the level's chances (per mille)

    // --- Touches (each cell is its own touch target) ---
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // --- Swaps and combinations ---
    bool swapItem(int a, int b, bool back) override;  // false: refused, nothing changed
    void onSwapDone(MapGrid* a, MapGrid* b, bool viaBooster, bool back);
    bool checkPair(MapGrid* a, MapGrid* b);              // true: a combination started
    static MapItemBuff getValidPairBuff(MapItemBuff b);  // 7..10 pair as 0

    // --- Match scan ---
    void createClearData() override;  // match groups, kinds and specials of every cell
    // The scan as the settle after the player's swap of a and b runs it, the pieces already in
    // their new cells; the swap is remembered for the swing-back as after a real one.
    void scanAfterSwap(int a, int b) override;
    void clearClearData();

    // --- Clearing effects ---
    void playSkillEffect(int code, std::function<void()> action) override;  // combination banner, then action
    void colourBlast(MapGrid* at, int itemId) override;  // colour piece of itemId cleared at a cell
    void showPairEffectSingle(MapGrid* target, MapGrid* source, MapItemBuff b);
    void clearAllEffect(MapGrid* a, MapGrid* b);  // colour + colour sweep
    void showPairEffectAll(std::vector<int> path) override;
    void clearBetween(MapGrid* a, MapGrid* b);  // a straight segment, ends included
    void showEffectAllOnEnemyBoard() override;

    // --- Loop and locks ---
    void loop(float dt) override;       // one tick, every 0.05 s
    void countdown(float dt) override;  // timed levels, every second
    bool isLoopRunning() const override { return isScheduled(&MapBoard::loop); }
    // A guide step on screen holds a timed level's clock: the player is reading, not playing.
    void holdClock(bool held) override { clockHeld = held; }
    bool isClockHeld() const { return clockHeld; }
    void setOpLock(float = 0.f) override { ++opLockCount; }
    void unsetOpLock(float dt = 0.f) override;
    bool isOpLocked() const override { return opLockCount > 0; }
    void pauseLoop(float = 0.f) override { ++loopLockCount; }
    void resumeLoop(float dt = 0.f) override;
    bool isLoopLocked() const override { return loopLockCount > 0; }
    void resetNochangeCnt(float = 0.f) override { idleTicks = 0; }
    void onAllActionFinished() override;              // the board has settled
    void requestMoveCheck() { moveCheckDue = true; }  // cells changed outside a turn: look again when still
    bool anyCellReserved() const override;
    void noteCellChanged() { ++_cellChanges; }  // a cell, its piece or its covers changed

    // --- Limit ---
    void subLimitValue() override;
    void addLimitValueAndUpdate(int n) override;  // +5 / +10 pieces; nothing once the level ended
    void addLimitValue(int n) override;           // continue after running out

    // --- Level status ---
    int getGameStatus() override;                    // GameStatus
    bool isTargetDone(int slot) override;            // isTarget1Done .. isTarget3Done are Board's
    TargetFigures targetFigures(int slot) override;  // slot 0..2; kind None for an unused slot
    bool isTargetFailed();
    bool checkMapTarget() override;  // latches the status; true when the level is decided
    void loseLevel() override;       // a countdown ran out or no arrangement has a move: lost once still
    bool isLevelOpen() const override { return statusLatch == STATUS_PLAYING && !boardLost; }  // moves allowed
    void showGameOver(int status) override;
    void showGameFailed();
    void showGameDone(int stage);
    void checkGameOver();  // on "CheckGameOver"

    // --- Won level: rescue, last blasts, bonus time, stars ---
    void startWonLevel();                             // targets met: rescue captives, then the banner
    void playEnemyBeRescued(engine::Point worldPos) override;  // a captive saved (also for the enemy board): +1000
    void showDoneBanner(float dt = 0.f);              // bonus-time banner, then the last blasts
    void clearAllBuffedItem();                        // last blasts before bonus time
    void clearAllBuffedItem2();                       // last blasts after bonus time
    void showBonusTime();
    void showBonusAction() override;  // one unit of limit becomes a line piece
    void onShowBonusActionDone(MapGrid* grid);
    void showWin();             // the stars, once the last straight shots have landed (5 s at most)
    void showGameDoneEffect() override;  // the win overlay; a tap opens the award window
    int getStar() const override;        // 0..3 by the score

    // --- Battle hand-over ---
    bool couldGotoNextWave() const override;
    bool checkActiveBullet() const { return liveBullets > 0; }
    bool checkActiveItem() const;  // a piece is activated
    void walkOn(float dt = 0.f) override;

    // --- What the enemies ask of the board (BoardUnderAttack) ---
    void addLiveBullet() override { ++liveBullets; }  // a straight bullet is flying
    void removeLiveBullet() override;                 // it is gone (never below 0)
    bool isWaveReady() const override { return waveReady; }
    void setWaveReady(bool isReady) override { waveReady = isReady; }
    void addScore(int points) override;  // points won on the enemy side; the score display is refreshed
    engine::Point cellWorldPosition(int cell) const override;  // centre of a cell in world units
    void hitCell(int cell, int type, int value) override;      // an enemy strike on a cell (MapGrid::killsItem)
    int firstTargetKind() const override { return targetKinds[0]; }
    engine::Node* boardEffectLayer() const override { return effectLayer; }
    bool isOccupied(int cell) const override;    // a piece stands or is arriving there
    bool isEligible(int cell) const override;    // a living coloured piece stands there
    engine::Node* pieceNode(int cell) const override;

    // --- Move search, hints, shuffle ---
    bool findNextMove() override;
    bool checkMove(int a, int b, MapGrid* candidate, int itemId);
    bool checkNextMove() override;  // a move, or a shuffle started
    bool haveClearableGrids() override;
    void showHint();
    void removeHint() override;
    void shuffle(bool flag);
    void doShuffle();
    void onShuffleClearDone();

    // --- Looking ahead (robots and tools): the board is left exactly as it was ---
    bool previewNextMove(std::array<int, 3>& hint) override;  // the move findNextMove would hint, if any
    // Swaps the pieces of a and b, scans as if the player had swapped them, lets look read the
    // cells' match data, then puts the pieces and the scan back.
    void previewSwapScan(int a, int b, const std::function<void()>& look) override;

    // --- Obstacles ---
    void checkVolcanoAndPitch() override;      // at a clearing settle: poison takes one neighbour
    void nextTurn() override { ++turnCount; }  // a clearing turn has closed; poison spreads from the second
    bool checkDropBox() const override { return pointGiftId != 0 && !boxDropped; }  // a reward box may still drop
    bool isFirstTargetHalfDone();           // a countable first target is half-way: the box may drop
    void setDropBoxPending() override;            // an enemy fell: the box drops at the next settle
    void boxDropAnimation(float dt = 0.f);  // the box falls; its window opens at the end
    void onGranaryCleared() { --granaryCount; }
    void onPitchRemoved() override { ++pitchRemoved; }  // a poison destroyed: it spreads no further this turn

    // --- Boosters (false: refused, nothing changed) ---
    bool initUseProps() override;          // no lock held and no mode armed; deselects
    bool usePropsBuffLine() override;      // up to two plain pieces become line pieces
    bool usePropsBuffColor() override;     // one plain piece becomes a colour piece
    bool usePropsBuffShield() override;    // arms shield mode: the next tap shields a piece
    bool usePropsSwap() override;          // arms swap mode: the next two taps swap any two pieces
    bool usePropsBuffAttackUp() override;  // every living piece, and those entering for 2 turns, attack up
    int getPropsStatus() const override { return propsStatus; }  // 0 none, 1 swap mode, 2 shield mode
    void setPropsStatus(int status) override { propsStatus = status; }
    void setUsePropsPos(engine::Point worldPos) override;  // the pressed button's centre; arrows start there
    void doPropsSwap(MapGrid* grid);              // swap mode: a tapped cell
    void doPropsShield(MapGrid* grid);            // shield mode: a tapped cell
    // An arrow flies from one board point to another in 0.2 s, hits, then action runs.
    void showEffectArrow(engine::Point from, engine::Point to, std::function<void()> action);

    // --- Tutorial restriction ---
    bool setOnlyEnableGrid(int cell, MoveDirection dir) override;  // false when both slots are taken

private:
    // The cells and their pieces are part of the board: they keep its counters as they change.
    friend class MapGrid;
    friend class MapItem;

    // --- Touches ---
    // The enemies' turn, a decided level, a lock held or a cascade under way: no touch is taken.
    bool refusesTouch() const;

    // --- Loop phases ---
    bool gravityPhase();      // true when anything was filled or moved
    bool clearMatchGroups();  // true when anything was cleared
    void showTickScores();
    bool clearActivatedPieces();  // settle step 1; true: stop the settle here
    void countDownPieces(bool& lost);
    void closeClearingTurn();      // settle step 6 after the countdowns: poison, turn count, buffs
    void checkMoveWhenUnlocked();  // the deferred move check and the deferred loss
    void releaseTurnLock();        // the swap's lock, if it is still held
    void fillOpeningPieces();

    // --- Won level ---
    void showWinOnceShotsLanded(int checksLeft);  // looks again every 0.1 s while shots fly
    void showStars();                             // the win overlay, or the failure window at 0 stars

    // --- Swap pieces ---
    void runSwapMove(MapItem* piece, MapGrid* to, std::function<void()> done);
    void runBoosterSwapMove(MapItem* piece, MapGrid* from, MapGrid* to, std::function<void()> done);
    void startCombination(int kind, MapGrid* a, MapGrid* b);
    void raisePairAttack(MapItem* a, MapItem* b, int sameFactor, int sumFactor);

    // --- Match scan helpers ---
    void scanRows(const CellSets& cells, board::CellMask starts);
    void scanColumns(const CellSets& cells, board::CellMask starts);
    void markVerticalRun(const CellSets& cells, int column, int top, int length);

    // --- Boosters ---
    std::vector<MapGrid*> cellsWithPlainPieces() const;
    void givePowerByArrow(MapGrid* cell, MapItemBuff power);

    int targetCounter(TargetCounter counter, TargetKind kind, int slot);
    int sumOfPieceAttacks() const;  // the five catalogue attack values
    void shakeBattleScene();        // the colour blast shakes the screen (0.5 s, 8 units)
    void listenToBus();

    BoardHost* _host = nullptr;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;  // retained template
    std::array<GridFence*, 128> _groupFences{};                    // fences gathered by one match group
    // A tick in which nothing fell, filled or matched notes the change count (and whether a
    // piece was on its way); until the count moves on, the next ticks would find the same and
    // walk no cell.
    std::uint64_t _cellChanges = 1, _quietAtChange = 0;
    bool _reservedWhenQuiet = false;
};
