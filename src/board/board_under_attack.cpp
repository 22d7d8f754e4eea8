/*
 * Gives the enemies' side a board that does nothing, so that code needs no null check before a
 * real one is linked. Queries return fixed answers under which nothing waits: no lock is held, the
 * wave is ready and the level is open.
 */
#include "board/board_under_attack.h"

namespace {

// A puzzle board that is not there: no cells, no locks; banners go straight to what follows.
class IdleBoard : public BoardUnderAttack {
public:
    void setOpLock(float) override {}
    void unsetOpLock(float) override {}
    bool isOpLocked() const override { return false; }
    void addLiveBullet() override {}
    void removeLiveBullet() override {}
    bool checkNextMove() override { return false; }
    bool couldGotoNextWave() const override { return true; }
    bool checkMapTarget() override { return false; }
    bool isLevelOpen() const override { return true; }
    bool isWaveReady() const override { return true; }
    void setWaveReady(bool) override {}
    void walkOn(float) override {}
    void addScore(int) override {}
    void playEnemyBeRescued(engine::Point) override {}
    int getPropsStatus() const override { return 0; }
    void setPropsStatus(int) override {}
    int firstTargetKind() const override { return 0; }
    bool checkDropBox() const override { return false; }
    void setDropBoxPending() override {}
    void playSkillEffect(int, std::function<void()> then) override {
        // The continuation runs inside this call, so a caller must have its own state ready before
        // it. An empty function is skipped because calling one throws.
        if (then) then();
    }
    engine::Node* boardEffectLayer() const override { return nullptr; }
    engine::Point cellWorldPosition(int) const override { return engine::Point(); }
    bool isOccupied(int) const override { return false; }
    bool isEligible(int) const override { return false; }
    engine::Node* pieceNode(int) const override { return nullptr; }
    void hitCell(int, int, int) override {}
};

}  // namespace

BoardUnderAttack& idleBoardUnderAttack() {
    // Built on the first call and shared by all callers, which works because the object has no
    // state.
    static IdleBoard board;
    return board;
}
