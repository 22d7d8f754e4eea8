/*
 * Connects the enemy board to the battle scene by implementing two interfaces on top of one
 * BoardView. PuzzleLink passes calls on to the puzzle board, and StageLink passes them to the
 * scene itself. Neither stores a board: each call asks the view for its current one, so a board
 * that is replaced or gone is noticed at the next call. Without a board, commands do nothing and
 * questions get false, 0, null or a default point. Both hold a plain reference to the view, which
 * therefore has to outlive them.
 */
#include "scene/board_view_links.h"

#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "scene/board_view.h"

using namespace engine;

namespace board_view_links {

namespace {

class PuzzleLink : public BoardUnderAttack {
public:
    explicit PuzzleLink(BoardView& view) : _view(view) {}

    void setOpLock() override {
        if (MapBoard* b = board()) b->setOpLock();
    }
    void unsetOpLock() override {
        if (MapBoard* b = board()) b->unsetOpLock();
    }
    // Without a board this says "not locked", so a caller cannot take the answer as proof that a
    // board exists.
    bool isOpLocked() override { return board() && board()->isOpLocked(); }
    void addLiveBullet() override {
        if (MapBoard* b = board()) b->addLiveBullet();
    }
    void removeLiveBullet() override {
        if (MapBoard* b = board()) b->removeLiveBullet();
    }
    void checkNextMove() override {
        if (MapBoard* b = board()) b->checkNextMove();
    }
    bool couldGotoNextWave() override { return board() && board()->couldGotoNextWave(); }
    bool checkMapTarget() override { return board() && board()->checkMapTarget(); }
    bool isLevelOpen() override { return board() && board()->isLevelOpen(); }
    bool isWaveReady() override { return board() && board()->isWaveReady(); }
    void setWaveReady(bool ready) override {
        if (MapBoard* b = board()) b->setWaveReady(ready);
    }
    void walkOn() override {
        if (MapBoard* b = board()) b->walkOn();
    }
    void addScore(int points) override {
        if (MapBoard* b = board()) b->addScore(points);
    }
    void playEnemyBeRescued(Point worldPos) override {
        if (MapBoard* b = board()) b->playEnemyBeRescued(worldPos);
    }
    // 0 is also the value at which BoardView::onPropButton treats a prop as finished, so a missing
    // board reads as no prop under way.
    int getPropsStatus() override { return board() ? board()->getPropsStatus() : 0; }
    void setPropsStatus(int status) override {
        if (MapBoard* b = board()) b->setPropsStatus(status);
    }
    // Looks at the first of the three target slots; 0 is the kind of an empty slot, and also the
    // answer without a board.
    int firstTargetKind() override { return board() ? board()->state().targetKinds[0] : 0; }
    bool checkDropBox() override { return board() && board()->checkDropBox(); }
    void setDropBoxPending() override {
        if (MapBoard* b = board()) b->setDropBoxPending();
    }
    // The caller's next step hangs on the callback. With a board it is handed over to
    // playSkillEffect; without one it runs at once, so the sequence does not stall on an effect
    // that cannot play. An empty callback is not called.
    void playSkillEffect(int kind, std::function<void()> then) override {
        if (MapBoard* b = board()) {
            b->playSkillEffect(kind, std::move(then));
        } else if (then) {
            then();
        }
    }
    Node* effectLayer() override { return board() ? board()->state().effectLayer : nullptr; }
    // cellPosition gives a place in the board's own coordinates, so the board converts it to world
    // space for nodes that live elsewhere.
    Point cellWorldPosition(int cell) override {
        MapBoard* b = board();
        return b ? b->convertToWorldSpace(MapBoard::cellPosition(cell)) : Point();
    }
    // A reserved cell counts as occupied even while it holds no piece.
    bool isOccupied(int cell) override {
        MapGrid* grid = gridAt(cell);
        return grid && (grid->getItem() || grid->isReserved());
    }
    // Stricter than isOccupied: the cell needs a living piece with an item id from 1 to 5, both
    // ends included. A reserved but empty cell is occupied and yet not eligible.
    bool isEligible(int cell) override {
        MapGrid* grid = gridAt(cell);
        MapItem* piece = grid ? grid->getItem() : nullptr;
        return piece && piece->getAlive() && piece->getItemId() >= 1 && piece->getItemId() <= 5;
    }
    Node* pieceNode(int cell) override {
        MapGrid* grid = gridAt(cell);
        return grid ? grid->getItem() : nullptr;
    }
    // A cell without a grid swallows the hit; otherwise type and value reach killsItem unchanged.
    void hitCell(int cell, int type, int value) override {
        if (MapGrid* grid = gridAt(cell)) grid->killsItem(type, value);
    }

private:
    // Fetched anew for each use rather than kept, so no pointer to a former board can linger here.
    MapBoard* board() const { return _view.getMapBoard(); }
    MapGrid* gridAt(int cell) const { return board() ? board()->getGridByPos(cell) : nullptr; }
    BoardView& _view;
};

class StageLink : public BattleStage {
public:
    explicit StageLink(BoardView& view) : _view(view) {}
    // This is the view's own layer, while PuzzleLink::effectLayer returns the one in the puzzle
    // board's state.
    Node* effectLayer() override { return _view.getEffectLayer(); }
    Node* sceneRoot() override { return &_view; }
    void markTargetsChanged() override { _view.noteBoardChanged(); }
    void refreshScore() override {
        // updateScore ignores its point argument, so an empty one will do. Only the total matters,
        // and the display counts up to it from what it shows.
        if (MapBoard* b = _view.getMapBoard()) _view.updateScore(Point(), b->state().score);
    }
    void afterUseProps() override { _view.afterUseProps(); }

private:
    BoardView& _view;
};

}  // namespace

std::unique_ptr<BoardUnderAttack> makePuzzleLink(BoardView& view) {
    return std::make_unique<PuzzleLink>(view);
}

std::unique_ptr<BattleStage> makeStageLink(BoardView& view) {
    return std::make_unique<StageLink>(view);
}

}  // namespace board_view_links
