// Whole battles through the real puzzle board: a chapter-1 level played with real drags until
// its first wave is beaten and the second has entered, and a soak of random swaps with enemies
// and their skills in play. After every move both boards must come to rest: no lock held, no
// bullet flying, no attack under way, and the enemy counters true to the enemies left.

#include <gtest/gtest.h>

#include "base/game_custom_event.h"
#include "battle/battle_art.h"
#include "battle/enemy_board.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "battle/enemy_wave.h"
#include "battle/skill.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "live_battle.h"
#include "support/director_helpers.h"

using battletest::LiveBattleTest;

namespace {

// The second wave has entered (its debut has ended) and every enemy stands in its cell.
bool secondWaveIn(EnemyBoard* enemies, bool secondDebutEnded) {
    if (enemies->state().currentWave != 1 || !secondDebutEnded) return false;
    for (const auto& enemy : enemies->state().liveEnemies)
        if (!enemy->getEnemyGrid() || enemy->getEnemyGrid()->getEnemyItem() != enemy.get()) return false;
    return !enemies->state().liveEnemies.empty();
}

class HeadlessBattle : public LiveBattleTest {};

TEST_F(HeadlessBattle, FirstWaveBeatenAndSecondEnteredWithEverythingAtRestAfterEachMove) {
    startLevel(5, 1);  // 1-5: two waves, a frost caster in each
    const int firstWaveEnemies = enemies->state().normalLeft;
    ASSERT_TRUE(waitForRest()) << state();
    bool secondDebutEnded = false;
    GameCustomEvent::getInstance()->addEventListener(this, "EnemyDebut", [&](const GameEvent& e) {
        if (e.param == 2) secondDebutEnded = true;
    });
    int moves = 0;
    while (!secondWaveIn(enemies, secondDebutEnded) && moves < 120) {
        int from = 0;
        MoveDirection dir = MOVE_NONE;
        ASSERT_TRUE(pickMove(from, dir, true)) << "no move after " << moves;
        drag(from, dir);
        ++moves;
        const std::string where = "move " + std::to_string(moves);
        ASSERT_TRUE(waitForRest()) << where << ": " << state();
        expectEnemiesConsistent(where);
        ASSERT_EQ(host.failWindows, 0) << where;
    }
    GameCustomEvent::getInstance()->removeEventListener(this, "EnemyDebut");
    ASSERT_TRUE(secondWaveIn(enemies, secondDebutEnded)) << "after " << moves << " moves: " << state();
    EXPECT_EQ(enemies->state().normalLeft, firstWaveEnemies - 4);  // wave 1's four are gone, wave 2's four remain
    EXPECT_TRUE(board->state().waveReady);
    EXPECT_FALSE(enemies->state().nextWaveReady);
    EXPECT_GT(link.strikes, 0) << "the frost casters never struck in " << moves << " moves";
}

TEST_F(HeadlessBattle, ShieldedAndFoggedPiecesIgnoreAStrikeWhoseEffectStillPlays) {
    startLevel(5, 3);
    ASSERT_TRUE(waitForRest()) << state();
    EnemyItem* caster = nullptr;
    for (const auto& enemy : enemies->state().liveEnemies)
        if (enemy->getAlive()) caster = enemy.get();
    ASSERT_NE(caster, nullptr);
    // Every piece of the caster's column is protected: shields on even rows, fog on odd ones.
    const int column = caster->getPosX();
    std::vector<int> ids;
    for (int row = 0; row < 8; ++row) {
        MapGrid* grid = board->getGridByPos(row * 8 + column);
        MapItem* piece = grid->getItem();
        ids.push_back(piece ? piece->getItemId() : 0);
        if (!piece) continue;
        if (row % 2 == 0)
            piece->gainBuffs(BUFFS_SHIELD, 5);
        else
            grid->setFog(1);
    }
    auto strike = [caster]() {
        engine::RefPtr<Skill> skill = SkillFactory::createSkill(22);  // petrify one piece
        skill->setItem(caster);
        skill->attack();
    };
    strike();
    bool effectShown = false;
    for (int frame = 0; frame < 30 && !effectShown; ++frame) {
        testsupport::advanceFrames(1);
        for (engine::Node* child : board->state().effectLayer->getChildren())
            effectShown |= child->getName() == "export/enemy/ShiHuaEffect.csb";
    }
    EXPECT_TRUE(effectShown);
    ASSERT_TRUE(waitForRest()) << state();
    EXPECT_EQ(link.strikes, 1);
    for (int row = 0; row < 8; ++row) {
        MapItem* piece = board->getGridByPos(row * 8 + column)->getItem();
        EXPECT_EQ(piece ? piece->getItemId() : 0, ids[static_cast<std::size_t>(row)]) << "row " << row;
    }
    // The same strike on an unprotected column turns a piece into a crate.
    const int open = (column + 4) % 8;
    caster->setPosX(open);
    strike();
    ASSERT_TRUE(waitForRest()) << state();
    int crates = 0;
    for (int row = 0; row < 8; ++row)
        if (MapItem* piece = board->getGridByPos(row * 8 + open)->getItem())
            crates += piece->getItemId() == 8;
    EXPECT_EQ(crates, 1);
}

// Random swaps on the chapter's levels with enemies firing every move.
class BattleSoak : public LiveBattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(BattleSoak, EveryMoveComesToRest) {
    const int levelId = GetParam();
    constexpr int kMoves = 40;
    for (uint64_t seed = 1; seed <= 2; ++seed) {
        if (enemies) {
            enemies->removeFromParent();
            board->removeFromParent();
            scene()->unschedule("battle loop");
            host.loopStopped = false;
        }
        startLevel(levelId, seed * 31 + static_cast<uint64_t>(levelId));
        ASSERT_TRUE(waitForRest()) << "level " << levelId << " opening: " << state();
        for (int move = 0; move < kMoves && !host.loopStopped; ++move) {
            // Every enemy with a skill strikes on every move.
            for (const auto& enemy : enemies->state().liveEnemies)
                if (enemy->getAlive() && enemy->getSkill() != 0) enemy->setSkillCDTime(1);
            int from = 0;
            MoveDirection dir = MOVE_NONE;
            if (!pickMove(from, dir, move % 2 == 0)) break;
            drag(from, dir);
            const std::string where = "level " + std::to_string(levelId) + " seed " + std::to_string(seed) +
                                      " move " + std::to_string(move);
            ASSERT_TRUE(waitForRest()) << where << ": " << state();
            expectEnemiesConsistent(where);
            if (host.failWindows > 0) break;  // the board offers no move any more
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ChapterOne, BattleSoak, ::testing::Values(3, 5, 6, 7, 8, 9, 10));

}  // namespace
