#pragma once
// The battle's test bench: a running scene with the game's Resources, a fresh profile, a seeded
// random source, and an enemy board built from wave codes, linked to a small puzzle board and
// battle scene that record what the enemies ask of them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_links.h"
#include "battle/enemy_board.h"
#include "engine/ref.h"
#include "support/engine_test.h"
#include "support/profile_sandbox.h"

class EnemyItem;
class SysMap;

namespace battletest {

// One enemy in a wave code.
struct EnemySpec {
    int wave = 0;  // 0..2
    int cell = 0;  // 0..23
    unsigned kind = 1;
    unsigned skill = 0;
    unsigned size = 1;
    unsigned boss = 0;
    unsigned level = 0;
};

// A hit on a puzzle cell, as the board's killsItem received it.
struct CellHit {
    int cell = 0;
    int type = 0;
    int value = 0;
    uint64_t frame = 0;
};

// The puzzle board as the enemies see it: 64 cells that hold living pieces unless a test says
// otherwise, an op-lock counter, and a record of every call.
class FakeBoard : public BoardUnderAttack {
public:
    explicit FakeBoard(engine::Node* scene);

    // --- Cells ---
    struct Cell {
        bool occupied = true;
        bool eligible = true;
        engine::RefPtr<engine::Node> piece;
    };
    std::array<Cell, 64> cells;
    void clearCells();        // no piece anywhere
    void putPiece(int cell);  // a living piece

    // --- Record ---
    int opLocks = 0;
    int liveBullets = 0;
    int checkNextMoveCalls = 0;
    bool activePiece = false;
    bool levelDecided = false;  // what checkMapTarget answers
    bool levelOpen = true;
    bool waveReady = true;
    int walkOnCalls = 0;
    int score = 0;
    std::vector<engine::Point> rescues;  // where the enemy board asked for a captive's rescue
    int propsStatus = 0;
    int firstTarget = 0;
    bool dropBoxOffered = false;
    bool dropBoxPending = false;
    std::vector<std::pair<int, uint64_t>> skillBanners;  // kind, frame
    std::vector<CellHit> hits;
    engine::Node* layer = nullptr;  // the board's effect layer, in the scene

    // --- BoardUnderAttack ---
    void setOpLock(float) override { ++opLocks; }
    void unsetOpLock(float) override {
        if (opLocks > 0) --opLocks;
    }
    bool isOpLocked() const override { return opLocks > 0; }
    void addLiveBullet() override { ++liveBullets; }
    void removeLiveBullet() override { --liveBullets; }
    bool checkNextMove() override {
        ++checkNextMoveCalls;
        return true;
    }
    bool couldGotoNextWave() const override { return liveBullets == 0 && !activePiece; }
    bool checkMapTarget() override { return levelDecided; }
    bool isWaveReady() const override { return waveReady; }
    void setWaveReady(bool ready) override { waveReady = ready; }
    void walkOn(float) override { ++walkOnCalls; }
    void addScore(int points) override { score += points; }
    bool isLevelOpen() const override { return levelOpen; }
    void playEnemyBeRescued(engine::Point worldPos) override { rescues.push_back(worldPos); }
    int getPropsStatus() const override { return propsStatus; }
    void setPropsStatus(int status) override { propsStatus = status; }
    int firstTargetKind() const override { return firstTarget; }
    bool checkDropBox() const override { return dropBoxOffered; }
    void setDropBoxPending() override { dropBoxPending = true; }
    void playSkillEffect(int kind, std::function<void()> then) override;
    engine::Node* boardEffectLayer() const override { return layer; }
    engine::Point cellWorldPosition(int cell) const override;
    bool isOccupied(int cell) const override { return cell >= 0 && cell < 64 && cells[cell].occupied; }
    bool isEligible(int cell) const override {
        return cell >= 0 && cell < 64 && cells[cell].occupied && cells[cell].eligible;
    }
    engine::Node* pieceNode(int cell) const override {
        return cell >= 0 && cell < 64 ? cells[cell].piece.get() : nullptr;
    }
    void hitCell(int cell, int type, int value) override;
};

class FakeStage : public BattleStage {
public:
    explicit FakeStage(engine::Node* scene);
    engine::Node* layer = nullptr;  // the scene's effect layer
    engine::Node* root = nullptr;
    int targetRechecks = 0;
    int scoreRefreshes = 0;
    int propsUsed = 0;

    engine::Node* effectLayer() override { return layer; }
    engine::Node* sceneRoot() override { return root; }
    void markTargetsChanged() override { ++targetRechecks; }
    void refreshScore() override { ++scoreRefreshes; }
    void afterUseProps() override { ++propsUsed; }
};

class BattleTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A level whose waves hold these enemies (every other cell empty).
    static SysMap* makeLevel(const std::vector<EnemySpec>& enemies);
    // The enemy board of that level, loaded, linked to the fakes and in the scene.
    EnemyBoard* makeBoard(const std::vector<EnemySpec>& enemies);
    // makeBoard, then the first wave enters and every entrance has finished.
    EnemyBoard* makeBoardInPlay(const std::vector<EnemySpec>& enemies);

    EnemyItem* enemyAt(int cell) const;  // the enemy covering a cell of the board, or null
    uint64_t frame() const;              // frames run so far
    static uint64_t framesOf(double seconds);
    // The played sounds (file names, in order) since the last call.
    std::vector<std::string> takeSounds();
    int countSound(int type);  // plays of a sound number since the last takeSounds

    testsupport::ProfileSandbox sandbox;
    FakeBoard* puzzle = nullptr;
    FakeStage* stage = nullptr;
    EnemyBoard* board = nullptr;

private:
    std::unique_ptr<FakeBoard> _puzzle;
    std::unique_ptr<FakeStage> _stage;
};

}  // namespace battletest
