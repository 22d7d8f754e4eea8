/*
 * Supplies do-nothing partners for the enemy board, so that it can call its two links without a
 * null test even before a battle scene installs real ones; queries answer as an unlocked, open
 * level, and node lookups give null.
 */
#include "battle/battle_links.h"

namespace {

// A puzzle board that is not there: no cells, no locks; banners go straight to what follows.
class IdleBoard : public BoardUnderAttack {
public:
    void setOpLock() override {}
    void unsetOpLock() override {}
    bool isOpLocked() override { return false; }
    void addLiveBullet() override {}
    void removeLiveBullet() override {}
    void checkNextMove() override {}
    bool couldGotoNextWave() override { return true; }
    bool checkMapTarget() override { return false; }
    bool isLevelOpen() override { return true; }
    bool isWaveReady() override { return true; }
    void setWaveReady(bool) override {}
    void walkOn() override {}
    void addScore(int) override {}
    void playEnemyBeRescued(engine::Point) override {}
    int getPropsStatus() override { return 0; }
    void setPropsStatus(int) override {}
    int firstTargetKind() override { return 0; }
    bool checkDropBox() override { return false; }
    void setDropBoxPending() override {}
    void playSkillEffect(int, std::function<void()> then) override {
        // Runs inside the call itself, so a skill that waits for its banner still goes on; an
        // empty function is skipped because calling one throws.
        if (then) then();
    }
    engine::Node* effectLayer() override { return nullptr; }
    engine::Point cellWorldPosition(int) override { return engine::Point(); }
    bool isOccupied(int) override { return false; }
    bool isEligible(int) override { return false; }
    engine::Node* pieceNode(int) override { return nullptr; }
    void hitCell(int, int, int) override {}
};

class IdleStage : public BattleStage {
public:
    engine::Node* effectLayer() override { return nullptr; }
    engine::Node* sceneRoot() override { return nullptr; }
    void markTargetsChanged() override {}
    void refreshScore() override {}
    void afterUseProps() override {}
};

}  // namespace

BoardUnderAttack& idleBoardUnderAttack() {
    // Built on the first call and shared from then on, so a stored address holds until the program
    // ends.
    static IdleBoard board;
    return board;
}

BattleStage& idleBattleStage() {
    static IdleStage stage;
    return stage;
}
