#pragma once
// A whole battle without the battle scene: a level's puzzle board and enemy board, joined by a
// host whose enemy half is the enemy board and the real Board struck by the enemies, with the
// battle loop's enemy steps (wave check, wave change, enemies' turn) run every 0.05 s as the
// scene runs them. Moves are made with real drags on the board's cells.

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_links.h"
#include "board/board_host.h"
#include "board/board_types.h"
#include "engine/ref.h"
#include "support/engine_test.h"
#include "support/profile_sandbox.h"

class EnemyBoard;
class Board;

namespace battletest {

// The real puzzle board as the enemies see it, with the strikes of their skills on its cells
// counted on the way.
class StrikeCountingBoard : public BoardUnderAttack {
public:
    Board* board = nullptr;
    int strikes = 0;

    void setOpLock(float dt) override;
    void unsetOpLock(float dt) override;
    bool isOpLocked() const override;
    void addLiveBullet() override;
    void removeLiveBullet() override;
    bool checkNextMove() override;
    bool couldGotoNextWave() const override;
    bool checkMapTarget() override;
    bool isLevelOpen() const override;
    bool isWaveReady() const override;
    void setWaveReady(bool ready) override;
    void walkOn(float dt) override;
    void addScore(int points) override;
    void playEnemyBeRescued(engine::Point worldPos) override;
    int getPropsStatus() const override;
    void setPropsStatus(int status) override;
    int firstTargetKind() const override;
    bool checkDropBox() const override;
    void setDropBoxPending() override;
    void playSkillEffect(int kind, std::function<void()> then) override;
    engine::Node* boardEffectLayer() const override;
    engine::Point cellWorldPosition(int cell) const override;
    bool isOccupied(int cell) const override;
    bool isEligible(int cell) const override;
    engine::Node* pieceNode(int cell) const override;
    void hitCell(int cell, int type, int value) override;
};

// The battle around the puzzle board: its enemy half is the live enemy board, the scene's
// displays are nodes of the test's scene, windows are counted.
class LiveHost : public BoardHost {
public:
    EnemyBoard* enemyBoard = nullptr;
    engine::Node* scene = nullptr;
    engine::Node* effects = nullptr;
    int failWindows = 0;
    int continueWindows = 0;
    bool loopStopped = false;

    BoardEnemies& enemies() override;
    engine::Node* battleScene() override { return scene; }
    engine::Node* battleEffectLayer() override { return effects; }
    void noteBoardChanged() override {}
    void updateScore(engine::Point, int) override {}
    void updateLimitDisplay() override {}
    void playComboAction(int) override {}
    void stopBattleLoop() override { loopStopped = true; }
    void startBattleLoop() override { loopStopped = false; }
    void playBonusTimeAction(std::function<void()> done) override;
    void bonusAction(std::function<void()> arrived, engine::Point worldPos) override;
    void afterUseProps() override {}
    void showContinuePlayWin() override { ++continueWindows; }
    void showFailWin() override { ++failWindows; }
    void showBoxWin() override {}
    void showFirstPassWin(int) override {}
};

class LiveStage : public BattleStage {
public:
    engine::Node* layer = nullptr;
    engine::Node* root = nullptr;
    engine::Node* effectLayer() override { return layer; }
    engine::Node* sceneRoot() override { return root; }
    void markTargetsChanged() override {}
    void refreshScore() override {}
    void afterUseProps() override {}
};

class LiveBattleTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds both boards for a level file of chapter 1 (seeded), fills the puzzle board, lets
    // the first wave enter and starts the puzzle board and the battle loop.
    void startLevel(int levelId, uint64_t seed);
    // The board and the enemies are done with the last move: nothing locked, nothing flying,
    // no attack under way, the enemies' turn taken, the board still.
    bool atRest() const;
    bool waitForRest(double limitSeconds = 30.0);
    // A swap the board accepts (the hinted move, or a random legal pair); false when none.
    bool pickMove(int& from, MoveDirection& dir, bool preferHint);
    void drag(int from, MoveDirection dir);  // a finger drag out of the cell
    // The enemy board's counters agree with the enemies still alive, and every enemy cell
    // with the enemy standing there.
    void expectEnemiesConsistent(const std::string& where);
    std::string state() const;  // one line for failure messages

    testsupport::ProfileSandbox sandbox;
    LiveHost host;
    StrikeCountingBoard link;
    LiveStage stage;
    Board* board = nullptr;
    EnemyBoard* enemies = nullptr;

private:
    void battleLoop();
};

}  // namespace battletest
