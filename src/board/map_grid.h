#pragma once
// One cell of the 8 x 8 puzzle board: its covers (ice, chain, fog), its block kind, the piece
// standing in it, the result of the match scan, and the operations that hit it. Cell index pos
// = row * 8 + column, row 0 at the top. A cell refers to its piece without owning it.

#include <functional>
#include <string>

#include "board/board_sprite.h"
#include "board/board_types.h"
#include "board/cell_sets.h"

class GridFence;
class MapBoard;
class MapItem;
class SysMap;

class MapGrid : public BoardSprite {
public:
    // --- Creation ---
    static MapGrid* create(MapBoard* board, int pos);  // autoreleased; picture "res/grid.png"
    using engine::Node::init;                          // the plain node init stays reachable
    bool init(MapBoard* board, int pos);

    // --- Accessors (virtual in this order) ---
    virtual MapItem* getItem() const { return item; }
    virtual void setItem(MapItem* i);
    virtual int getFog() const { return fog; }
    virtual void setFog(int n);  // above 0: fog layers, the cell is no longer exposed
    virtual bool getView() const { return view; }
    virtual void setView(bool v) { view = v; }
    virtual int getBlockId() const { return blockId; }
    virtual void setBlockId(int id) { blockId = id; }

    // --- Neighbours (null off the board) ---
    MapGrid* up() const;
    MapGrid* down() const;
    MapGrid* left() const;
    MapGrid* right() const;
    MapGrid* upleft() const;
    MapGrid* upright() const;
    MapGrid* downleft() const;
    MapGrid* downright() const;
    MapGrid* getGridByDir(int dir) const;  // MoveDirection 1..8, else null

    // --- Fences on this cell's edges (null unless one stands there) ---
    GridFence* getUpFence() const;
    GridFence* getRightFence() const;
    GridFence* getDownFence() const;
    GridFence* getLeftFence() const;
    GridFence* getFenceByDir(int dir) const;  // 2, 4, 6, 8; else null

    // --- Capabilities ---
    bool enableMove() const;  // its piece can be swapped
    bool enableShuffle() const { return enableMove(); }
    bool enableMatchClear() const;  // its piece can take part in a line
    bool enableWalkerPass() const;  // a rising piece can enter it
    bool enablePass() const { return enableWalkerPass(); }
    bool isWall() const;                              // nothing rises through it
    bool enablePitchCover() const;                    // poison may spread here
    bool willEnterItem() const { return entryCell; }  // new pieces enter here
    bool isReserved() const;                          // a piece is on its way here

    // --- Pieces ---
    void initFill(SysMap* map);                         // opening piece that makes no line of three
    bool addItem(int id, MapItemBuff buff, int count);  // false when the cell is occupied
    void removeItem();                                  // takes the piece out of the scene
    void fill(MoveDirection dir);                       // refill with a new random piece
    bool checkUpForFall() const;  // no piece can come up into this cell from its own column

    // --- Clearing and scoring ---
    bool clear(int state);  // the one way a piece is removed; see the board's rules
    void addScore(unsigned points);                    // adds to the level score and to this tick's pop-up
    void showScore(int points);                        // the score pop-up over the cell
    void playClearEffect(std::function<void()> done);  // clear particles at the cell
    void playEffectOnce(const std::string& name);      // "export/" + name + ".csb" at the cell
    void setCreateBuff(MapItemBuff b);                 // special piece to create when this cell's piece goes
    // Group, kind and new power cleared for a new match scan.
    void clearScanMarks();

    // --- Covers ---
    bool subIce(int n);     // once per tick; false when there was no ice or it was hit already
    void addIceCnt(int n);  // enemy freeze (when ice is at most 2)
    void subChain(int n);
    void addChain(int n);  // enemy chain (when chain is at most 2)
    void subFogCnt();
    void addPitch();    // poison replaces whatever stands here
    void renderGrid();  // redraw the cover pictures

    // --- Enemy attacks ---
    void killsItem(int type, int value);  // hit a living, exposed, unshielded piece
    void onKilled(int type, int count);   // the piece turns into an obstacle

    // --- Hint and selection ---
    void highlight(int slot);  // hint border and animation, slot 0..2
    void setSelected(bool selected);

    // --- Fields ---
    MapBoard* board = nullptr;
    int pos = 0;
    bool entryCell = false;
    // From here on, what the scans read of every cell shares one cache line.
    int blockKind = 0;  // 0 none, 1 road block, 2 river, 3 river with a ferry crossing
    int ice = 0;
    int chain = 0;
    int fog = 0;
    MapItem* item = nullptr;
    bool view = true;
    int blockId = 0;
    MapItemBuff createBuff = BUFF_NONE;
    int createBuffItemId = 0;
    bool occupied = false;
    int matchGroup = 0;
    int matchKind = 0;  // 0 none, 1 three, 2 four, 3 L/T/cross, 4 five
    int scoreTotal = 0;
    bool iceHitThisTick = false;
    engine::Node* selectionNode = nullptr;
    int lastItemId = 1024;
    int initialBuff = 0;    // power of the level's pieces for this cell
    int initialItemId = 0;  // the level's piece for this cell (0 random, 15 empty)
    int initialCount = 0;   // layers of the wooden crate the level puts here (0 none)

    // Cover pictures now shown (in the board's cover layer, or in the cell for rivers).
    BoardSprite* iceSprite = nullptr;
    BoardSprite* chainSprite = nullptr;
    BoardSprite* fogSprite = nullptr;
    BoardSprite* blockSprite = nullptr;
    BoardSprite* riverSprite = nullptr;

private:
    MapGrid* at(int p) const;
    void noteChanged();  // the board's loop must look at its cells again
    void showCover(BoardSprite*& sprite, const std::string& picture, bool inCell);
    bool wouldMakeLine(int id) const;
};

// Free capability tests that treat a missing cell as closed.
bool enablePassGrid(const MapGrid* grid);  // false for null, else enablePass
bool gridIsWall(const MapGrid* grid);      // true for null, else isWall
