#include "board/board_host.h"

#include "engine/log.h"

namespace {

// No battle around the board: nothing to hit, nothing to show, nothing ever busy.
class BattlelessBoardHost : public BoardHost {
public:
    bool isEnemyBoardBusy() override { return false; }
    void markEnemyBoardBusy() override { noteOnce(); }
    void armEnemyTurn() override {}
    void releaseEnemyBoardLocks() override {}
    int enemiesLeftForTarget(int) override { return 0; }
    int enemiesAtStartForTarget(int) override { return 0; }
    bool isCaptiveLost() override { return false; }
    void updateEnemyBuffs() override {}
    void damageAllEnemies(int) override {}
    void advanceEnemyWave() override {}
    std::vector<engine::Point> takeCaptivesOffEnemyBoard() override { return {}; }
    engine::Node* enemyEffectLayer() override { return nullptr; }
    void fire(const BoardShot&) override {}
    engine::Node* battleScene() override { return nullptr; }
    engine::Node* battleEffectLayer() override { return nullptr; }
    void noteBoardChanged() override {}
    void updateScore(engine::Point, int) override {}
    void updateLimitDisplay() override {}
    void playComboAction(int) override {}
    void stopBattleLoop() override {}
    void startBattleLoop() override {}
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
    void noteOnce() {
        if (_noted) return;
        _noted = true;
        engine::log("MapBoard: running without a battle scene");
    }
    bool _noted = false;
};

}  // namespace

BoardHost& battlelessBoardHost() {
    static BattlelessBoardHost host;
    return host;
}
