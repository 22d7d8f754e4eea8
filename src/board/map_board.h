#pragma once
// The puzzle board: 8 x 8 cells built from a level's description, the pieces in them, the
// player's swaps, the match scan, clearing with the special powers, gravity and refill, the
// 0.05 s board loop with its two lock counters, the level's limit and targets, the move search,
// hints and reshuffles, obstacles (poison, the reward box), boosters, the tutorial's one-swap
// restriction and the won level's bonus time. There is one live board at a time (getInstance).
// Everything it asks of the battle around it goes through its BoardHost.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/board_host.h"
#include "board/board_types.h"
#include "board/cell_sets.h"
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

class MapBoard : public engine::Layer {
public:
    // --- Creation and life ---
    static MapBoard* create(SysMap* map);  // builds cells and fences; null without a map
    explicit MapBoard(SysMap* map);        // stores the map and becomes the live board
    ~MapBoard() override;
    bool init() override;            // layers, background, cells, touch, profile, bus
    static engine::Node* boardClip();  // the pieces' layer, cut to the board's frame
    void initWithMap(SysMap* map);   // copies the level's settings and builds the cells
    void debut();                    // opening fill (op-locked until start)
    void start();                    // releases the lock; the loop (and countdown) run
    static MapBoard* getInstance();  // the live board, or null
    void setHost(BoardHost* host);   // the battle around the board; null: no battle
    BoardHost& host() const { return *_host; }

    // --- Geometry ---
    MapGrid* getGridByPos(int pos) const;        // null outside 0..63
    static engine::Point cellPosition(int pos);  // centre of a cell in board units
    bool isNearBy(int a, int b) const;           // orthogonal neighbours without a fence between
    static MoveDirection getMoveDirection(int from, int to);
    static float getAngle(engine::Point a, engine::Point b);  // degrees, for turning effects

    // --- Random pieces ---
    int getRealItemId(int slot) const;  // piece id of colour slot 1..5
    int getItemIdByWeight();            // a colour by the level's spawn weights
    MapItemBuff getRandBuffByWeight();  // a spawn power by the level's chances (per mille)

    // --- Touches (each cell is its own touch target) ---
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // --- Swaps and combinations ---
    bool swapItem(int a, int b, bool back);  // false: refused, nothing changed
    void onSwapDone(MapGrid* a, MapGrid* b, bool viaBooster, bool back);
    bool checkPair(MapGrid* a, MapGrid* b);                // true: a combination started
    static int getBuffPair(MapItemBuff a, MapItemBuff b);  // combination kind 0, 2..9
    static MapItemBuff getValidPairBuff(MapItemBuff b);    // 7..10 pair as 0
    static int pairBannerCode(int kind);                   // banner of a combination kind

    // --- Match scan ---
    void createClearData();  // match groups, kinds and specials of every cell
    void clearClearData();

    // --- Clearing effects ---
    void playSkillEffect(int code, std::function<void()> action);  // combination banner, then action
    void colourBlast(MapGrid* at, int itemId);                     // colour piece of itemId cleared at a cell
    void showPairEffectSingle(MapGrid* target, MapGrid* source, MapItemBuff b);
    void clearAllEffect(MapGrid* a, MapGrid* b);  // colour + colour sweep
    void showPairEffectAll(std::vector<int> path);
    void clearBetween(MapGrid* a, MapGrid* b);  // a straight segment, ends included
    void showEffectAllOnEnemyBoard();
    static std::vector<int> sweepPath(int cell);  // the cells where the sweep from cell turns

    // --- Loop and locks ---
    void loop(float dt);       // one tick, every 0.05 s
    void countdown(float dt);  // timed levels, every second
    // A guide step on screen holds a timed level's clock: the player is reading, not playing.
    void holdClock(bool held) { clockHeld = held; }
    bool isClockHeld() const { return clockHeld; }
    void setOpLock(float = 0.f) { ++opLockCount; }
    void unsetOpLock(float dt = 0.f);
    bool isOpLocked() const { return opLockCount > 0; }
    void pauseLoop(float = 0.f) { ++loopLockCount; }
    void resumeLoop(float dt = 0.f);
    bool isLoopLocked() const { return loopLockCount > 0; }
    void resetNochangeCnt(float = 0.f) { idleTicks = 0; }
    void onAllActionFinished();                       // the board has settled
    void requestMoveCheck() { moveCheckDue = true; }  // cells changed outside a turn: look again when still
    bool anyCellReserved() const;
    void noteCellChanged() { ++_cellChanges; }  // a cell, its piece or its covers changed

    // --- Limit ---
    void subLimitValue();
    void addLimitValueAndUpdate(int n);  // +5 / +10 pieces; nothing once the level ended
    void addLimitValue(int n);           // continue after running out

    // --- Level status ---
    int getGameStatus();  // GameStatus
    bool isTarget1Done() { return isTargetDone(0); }
    bool isTarget2Done() { return isTargetDone(1); }
    bool isTarget3Done() { return isTargetDone(2); }
    bool isTargetDone(int slot);
    bool isTargetFailed();
    bool checkMapTarget();  // latches the status; true when the level is decided
    void loseLevel();       // a countdown ran out or no arrangement has a move: lost once still
    bool isLevelOpen() const { return statusLatch == STATUS_PLAYING && !boardLost; }  // moves allowed
    void showGameOver(int status);
    void showGameFailed();
    void showGameDone(int stage);
    void checkGameOver();  // on "CheckGameOver"

    // --- Won level: rescue, last blasts, bonus time, stars ---
    void startWonLevel();                             // targets met: rescue captives, then the banner
    void playEnemyBeRescued(engine::Point worldPos);  // a captive saved (also for the enemy board): +1000
    void showDoneBanner(float dt = 0.f);              // bonus-time banner, then the last blasts
    void clearAllBuffedItem();                        // last blasts before bonus time
    void clearAllBuffedItem2();                       // last blasts after bonus time
    void showBonusTime();
    void showBonusAction();  // one unit of limit becomes a line piece
    void onShowBonusActionDone(MapGrid* grid);
    void showWin();             // the stars, once the last straight shots have landed (5 s at most)
    void showGameDoneEffect();  // the win overlay; a tap opens the award window
    int getStar() const;        // 0..3 by the score

    // --- Battle hand-over ---
    bool couldGotoNextWave() const;
    bool checkActiveBullet() const { return liveBullets > 0; }
    bool checkActiveItem() const;  // a piece is activated
    void walkOn(float dt = 0.f);

    // --- What the enemy side asks of the board ---
    void addLiveBullet() { ++liveBullets; }  // a straight bullet is flying
    void removeLiveBullet();                 // it is gone (never below 0)
    bool isWaveReady() const { return waveReady; }
    void setWaveReady(bool isReady) { waveReady = isReady; }
    void addScore(int points);  // points won on the enemy side; the score display is refreshed
    engine::Point cellWorldPosition(int cell) const;  // centre of a cell in world units
    void hitCell(int cell, int type, int value);      // an enemy strike on a cell (MapGrid::killsItem)

    // --- Move search, hints, shuffle ---
    bool findNextMove();
    bool checkMove(int a, int b, MapGrid* candidate, int itemId);
    bool checkNextMove();  // a move, or a shuffle started
    bool haveClearableGrids();
    void showHint();
    void removeHint();
    void shuffle(bool flag);
    void doShuffle();
    void onShuffleClearDone();

    // --- Obstacles ---
    void checkVolcanoAndPitch();  // at a clearing settle: poison takes one neighbour
    bool checkDropBox() const { return pointGiftId != 0 && !boxDropped; }  // a reward box may still drop
    void setDropBoxPending();               // an enemy fell: the box drops at the next settle
    void boxDropAnimation(float dt = 0.f);  // the box falls; its window opens at the end

    // --- Boosters (false: refused, nothing changed) ---
    bool initUseProps();          // no lock held and no mode armed; deselects
    bool usePropsBuffLine();      // up to two plain pieces become line pieces
    bool usePropsBuffColor();     // one plain piece becomes a colour piece
    bool usePropsBuffShield();    // arms shield mode: the next tap shields a piece
    bool usePropsSwap();          // arms swap mode: the next two taps swap any two pieces
    bool usePropsBuffAttackUp();  // every living piece, and those entering for 2 turns, attack up
    int getPropsStatus() const { return propsStatus; }  // 0 none, 1 swap mode, 2 shield mode
    void setPropsStatus(int status) { propsStatus = status; }
    void setUsePropsPos(engine::Point worldPos);  // the pressed button's centre; arrows start there
    void doPropsSwap(MapGrid* grid);              // swap mode: a tapped cell
    void doPropsShield(MapGrid* grid);            // shield mode: a tapped cell
    // An arrow flies from one board point to another in 0.2 s, hits, then action runs.
    void showEffectArrow(engine::Point from, engine::Point to, std::function<void()> action);

    // --- Tutorial restriction ---
    bool setOnlyEnableGrid(int cell, MoveDirection dir);  // false when both slots are taken

    // --- Fields ---
    SysMap* sysMap = nullptr;
    int levelId = 0;
    engine::Node* gridLayer = nullptr;
    engine::Node* itemLayer = nullptr;
    engine::Node* coverLayer = nullptr;
    engine::Node* effectLayer = nullptr;
    std::array<int, 3> targetKinds{};
    std::array<int, 3> rawTargets{};
    std::array<int, 3> targetItemIds{};
    std::array<int, 3> targetCounts{};
    int limitKind = LIMIT_MOVES;
    int limitValue = 0;
    std::array<int, 3> starScores{};
    int score = 0;
    int granaryCount = 0, granaryTotal = 0;
    int fogCellsLeft = 0, fogCellsTotal = 0;
    std::array<GridFence*, 64> topFences{};
    std::array<GridFence*, 64> leftFences{};
    std::array<MapGrid*, 64> grids{};
    BoardSprite* boardBg = nullptr;
    int idleTicks = 10;
    int propsStatus = 0;
    std::array<int, 3> buffValues{};
    std::array<int, 3> buffChances{};
    int clearedCount = 0;
    int turnCount = 1;
    int attackUpTurns = 0;
    std::array<uint8_t, 64> presetCells{};
    int lastTouched = 0;
    bool dragDone = false;
    std::array<int, 5> itemWeights{};
    std::array<int, 5> realItemIds{1, 2, 3, 4, 5};
    std::array<int, 3> hintMove{-1, -1, -1};
    int comboCount = 1;
    int swappedA = board::kNoCell, swappedB = board::kNoCell;
    int opLockCount = 0, loopLockCount = 0;
    bool clockHeld = false;
    bool moveSpent = false;
    MapGrid* selectedGrid = nullptr;
    int gameOverStage = 0;
    int continueCount = 0;
    int pitchRemoved = 0;
    std::array<int, 2> guideCells{board::kNoCell, board::kNoCell};
    std::array<int, 2> guideDirs{};
    int statusLatch = 0;
    int swapCount = 0;
    int matchGroupCount = 0;
    std::array<engine::Node*, 3> hintNodes{};
    engine::Point propsPos;
    int shieldsGiven = 0;
    bool waveReady = true;
    bool ended = false, dropBoxPending = false, boxDropped = false;
    bool activatePending = false, rangeSoundPending = false;
    int pointGiftId = 0;
    int liveBullets = 0;
    bool ready = false;
    bool shuffling = false;                    // a reshuffle is under way (banner, shrink and grow)
    std::array<int, 3> hintShown{-1, -1, -1};  // cells whose hint animation runs
    bool settleDue = false;      // the board changed since the last settle: settle once the locks allow
    bool swapRunning = false;    // two pieces are on their way to each other's cell
    bool piecesMoving = false;   // the last tick filled, moved or cleared: a cascade is under way
    bool turnLockHeld = false;   // the swap's lock that its settle releases
    int clearedAtTurnClose = 0;  // clearedCount when a settle last closed a turn
    bool moveCheckDue = false;   // look for a move (or reshuffle) at the next still, unlocked tick
    bool boardLost = false;      // the level is lost on the board; the status check reports it
    bool winWaiting = false;     // the stars wait for the last straight shots to land

private:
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
