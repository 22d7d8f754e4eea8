#pragma once
// A BoardHost for board tests: records every call the board makes to the battle around it and
// answers with values the test sets. The enemies' turn is taken at once (the busy mark is
// recorded and dropped) unless holdEnemyTurn is set.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/board_host.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace testsupport {

class RecordingBoardHost : public BoardHost, public BoardEnemies {
public:
    RecordingBoardHost();

    // --- What the test sets ---
    bool holdEnemyTurn = false;  // keep the enemy board busy after a settle until released
    bool enemyBusy = false;
    bool captiveLost = false;
    std::map<int, int> enemiesLeft;  // by target kind; absent kinds have none left
    std::map<int, int> enemiesAtStart;  // by target kind, as loading left them; absent: none
    std::vector<engine::Point> captives;
    bool holdBonusStrikes = false;  // keep bonus strikes in the air until releaseBonusStrike

    // --- What the board did ---
    std::vector<std::string> calls;  // call names in order ("fire", "updateScore", ...)
    std::vector<BoardShot> shots;
    int lastScore = 0;
    int damageDealt = 0;
    int count(const std::string& call) const;  // how many times the board made that call
    std::vector<engine::Point> bonusTargets;   // where each bonus strike flew (world points)
    bool releaseBonusStrike();                 // lands the oldest strike in the air; false: none

    // Battle-side nodes the board may draw on; the fixture adds them to its scene.
    engine::RefPtr<engine::Node> scene;
    engine::RefPtr<engine::Node> effects;
    engine::RefPtr<engine::Node> enemyEffects;

    // --- BoardHost, with itself as the enemy half ---
    BoardEnemies& enemies() override { return *this; }
    bool isEnemyBoardBusy() const override { return enemyBusy; }
    void markEnemyBoardBusy() override;
    void armEnemyTurn() override { calls.push_back("armEnemyTurn"); }
    void releaseEnemyBoardLocks() override;
    int enemiesLeftForTarget(int targetKind) const override;
    int enemiesAtStartForTarget(int targetKind) const override;
    bool isCaptiveLost() const override { return captiveLost; }
    void updateBuffs() override { calls.push_back("updateBuffs"); }
    void damageAllEnemies(int hitPoints) override;
    void advanceWave() override { calls.push_back("advanceWave"); }
    std::vector<engine::Point> takeCaptivesOff() override;
    engine::Node* getEffectLayer() const override { return enemyEffects; }
    void fire(const BoardShot& shot) override;
    engine::Node* battleScene() override { return scene; }
    engine::Node* battleEffectLayer() override { return effects; }
    void noteBoardChanged() override { ++boardChanges; }
    void updateScore(engine::Point worldPos, int totalScore) override;
    void updateLimitDisplay() override { calls.push_back("updateLimitDisplay"); }
    void playComboAction(int combo) override;
    void stopBattleLoop() override { calls.push_back("stopBattleLoop"); }
    void startBattleLoop() override { calls.push_back("startBattleLoop"); }
    void playBonusTimeAction(std::function<void()> done) override;
    void bonusAction(std::function<void()> arrived, engine::Point worldPos) override;
    void afterUseProps() override { calls.push_back("afterUseProps"); }
    void showContinuePlayWin() override { calls.push_back("showContinuePlayWin"); }
    void showFailWin() override { calls.push_back("showFailWin"); }
    void showBoxWin() override { calls.push_back("showBoxWin"); }
    void showFirstPassWin(int kind) override { calls.push_back("showFirstPassWin:" + std::to_string(kind)); }

    int boardChanges = 0;
    std::vector<int> combos;  // playComboAction arguments

private:
    std::vector<std::function<void()>> _strikesInTheAir;
};

}  // namespace testsupport
