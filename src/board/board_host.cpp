/*
 * Neutral implementations of the battle interfaces, which let the puzzle board run with no battle
 * around it. Queries answer false, 0, null or an empty list, and commands do nothing or write a
 * log line. Calls that take a callback run it at once, so a sequence waiting for a banner or a
 * strike still goes on. The host hands out the same enemy object that noEnemies() returns to
 * direct callers.
 */
#include "board/board_host.h"

#include "engine/log.h"

namespace {

// No enemy board: nothing to hit, nothing ever busy.
class NoEnemies : public BoardEnemies {
public:
    bool isEnemyBoardBusy() const override { return false; }
    void markEnemyBoardBusy() override {}
    void armEnemyTurn() override {}
    void releaseEnemyBoardLocks() override {}
    int enemiesLeftForTarget(int) const override { return 0; }
    int enemiesAtStartForTarget(int) const override { return 0; }
    bool isCaptiveLost() const override { return false; }
    void updateBuffs() override {}
    void damageAllEnemies(int) override {}
    void advanceWave() override {}
    std::vector<engine::Point> takeCaptivesOff() override { return {}; }
    engine::Node* getEffectLayer() const override { return nullptr; }
    void fire(const BoardShot&) override {}
};

// No battle around the board: nothing to show, no windows.
class BattlelessBoardHost : public BoardHost {
public:
    BoardEnemies& enemies() override {
        noteOnce();
        return noEnemies();
    }
    engine::Node* battleScene() override { return nullptr; }
    engine::Node* battleEffectLayer() override { return nullptr; }
    void noteBoardChanged() override {}
    void updateScore(engine::Point, int) override {}
    void updateLimitDisplay() override {}
    void playComboAction(int) override {}
    void stopBattleLoop() override {}
    void startBattleLoop() override {}
    // The callback runs before this call returns, so the caller's state must be ready beforehand.
    // An empty function is skipped, because calling one throws.
    void playBonusTimeAction(std::function<void()> done) override {
        if (done) done();
    }
    void bonusAction(std::function<void()> arrived, engine::Point) override {
        if (arrived) arrived();
    }
    void afterUseProps() override {}
    void showContinuePlayWin() override { engine::log("MapBoard: no battle scene to offer a continue"); }
    void showFailWin() override { engine::log("MapBoard: no battle scene to show the failure"); }
    void showBoxWin() override {}
    void showFirstPassWin(int) override {}

private:
    // Called on the first request for the enemies, not on creation; the flag lives in the one
    // shared host, so later requests stay silent.
    void noteOnce() {
        if (_noted) return;
        _noted = true;
        engine::log("MapBoard: running without a battle scene");
    }
    bool _noted = false;
};

}  // namespace

BoardEnemies& noEnemies() {
    // Built on the first call and kept until the program exits; callers borrow it and must not
    // delete it.
    static NoEnemies enemies;
    return enemies;
}

BoardHost& battlelessBoardHost() {
    static BattlelessBoardHost host;
    return host;
}
