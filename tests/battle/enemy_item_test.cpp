// Enemies: the damage table, hits and their timing, heals, shields, death and its rewards, and
// the cooldown cycle up to the attack.

#include <gtest/gtest.h>

#include "battle/battle_art.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "battle_fixture.h"
#include "board/map_item.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "support/director_helpers.h"

using battletest::BattleTest;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;

namespace {

// --- Damage table -----------------------------------------------------------------------------------

struct DamageCase {
    // The fields are filled in the order armour, attack, kind, expected, and the first three go to
    // realAtkFor in that same order.
    int armour;
    int attack;
    int kind;
    // The result can be damage above zero, a negative number for a heal, or kImmune for a colour
    // that must not count as a hit.
    int expected;
};

class DamageTable : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTable, ArmourAgainstColour) {
    const DamageCase& c = GetParam();
    EXPECT_EQ(EnemyItem::realAtkFor(c.armour, c.attack, c.kind), c.expected);
}

// The two rows without a note of their own share a factor of 1.2: 100 becomes 120 and 55 becomes
// 66. The last two rows fix the fallback, where an armour class or colour with no entry leaves the
// attack as it was.
INSTANTIATE_TEST_SUITE_P(Cases, DamageTable,
                         ::testing::Values(DamageCase{2, 100, 2, 130},                 // x 1.3
                                           DamageCase{3, 100, 2, 90},                  // x 0.9
                                           DamageCase{3, 100, 3, EnemyItem::kImmune},  // no hit at all
                                           DamageCase{4, 100, 4, EnemyItem::kImmune},
                                           DamageCase{4, 100, 5, -100},  // heals
                                           DamageCase{1, 7, 4, 7},       // 7.7 truncated
                                           DamageCase{1, 100, 5, 120}, DamageCase{3, 55, 1, 66},
                                           DamageCase{0, 100, 3, 100},    // unknown class: x 1
                                           DamageCase{2, 100, 9, 100}));  // unknown colour: x 1

TEST(EnemyClasses, FactoryGivesEachIdItsClassAndArmour) {
    struct Expect {
        int id;
        int armour;
        bool passive;
        bool skips;
        bool hostage;
        bool boss;
    };
    // Ids 8, 9 and 10 share armour 3, are passive and skip the wave check. Id 7 is passive too but
    // does not skip it, so the flags are independent and each has its own column.
    const Expect table[] = {{1, 1, false, false, false, false}, {3, 1, false, false, false, false},
                            {4, 2, false, false, false, false}, {7, 4, true, false, true, false},
                            {8, 3, true, true, false, false},   {9, 3, true, true, false, false},
                            {10, 3, true, true, false, false},  {11, 2, false, false, false, true}};
    for (const Expect& e : table) {
        engine::RefPtr<EnemyItem> item = ItemFactory::createEnemyItem(e.id, 1);
        // A fatal check, because the lines after it read through the pointer.
        ASSERT_TRUE(item) << e.id;
        EXPECT_EQ(item->getEnemyId(), e.id);
        EXPECT_EQ(item->armourClass, e.armour) << e.id;
        EXPECT_EQ(item->passive, e.passive) << e.id;
        EXPECT_EQ(item->skipsWaveCheck, e.skips) << e.id;
        EXPECT_EQ(item->isHostage, e.hostage) << e.id;
        EXPECT_EQ(item->isBoss, e.boss) << e.id;
        EXPECT_TRUE(item->getAlive());
    }
    {
        // An id without a class still gives an object rather than null. It is recognised by id 0
        // and by not being alive.
        engine::RefPtr<EnemyItem> unknown = ItemFactory::createEnemyItem(13, 0);
        EXPECT_EQ(unknown->getEnemyId(), 0);
        EXPECT_FALSE(unknown->getAlive());
    }
    engine::AutoreleasePool::getInstance().clear();  // no Director runs here to drain it
}

TEST(EnemyClasses, BannerKindOfEverySkillId) {
    // Several pairs probe the edges of a range of ids: 13 and 21 both give 15, while 22 already
    // gives 16. Ids outside the known skills, such as 43, 0 and -3, give 0.
    const std::pair<int, int> table[] = {{1, 11},  {3, 11},  {4, 12},  {12, 14}, {13, 15}, {21, 15}, {22, 16},
                                         {39, 17}, {40, 18}, {42, 18}, {43, 0},  {0, 0},   {-3, 0}};
    for (const auto& [id, kind] : table) EXPECT_EQ(EnemyItem::getTypeBySkill(id), kind) << id;
}

// --- Hits on a board ---------------------------------------------------------------------------------

class EnemyHits : public BattleTest {};

TEST_F(EnemyHits, StaggeredHitsLandEveryThreeTenthsOfASecond) {
    // An entry reads wave, cell, enemy id, then optionally skill and size, so this is enemy 4 of
    // wave 0 on cell 3.
    makeBoardInPlay({{0, 3, 4}});  // base 360 at level 0
    EnemyItem* enemy = enemyAt(3);
    ASSERT_EQ(enemy->getHP(), 360);
    // The second argument is the number of hits, and each takes the full 50: 360, 310, 260, 210.
    enemy->subHp(50, 3);
    EXPECT_EQ(enemy->getHP(), 310);  // the first hit at once
    // Stopping one frame short of the interval shows that the second hit does not come early; the
    // single frame after it shows that it is not late.
    advanceFrames(static_cast<int>(framesOf(0.3)) - 1);
    EXPECT_EQ(enemy->getHP(), 310);
    advanceFrames(1);
    EXPECT_EQ(enemy->getHP(), 260);
    advanceFrames(static_cast<int>(framesOf(0.3)));
    EXPECT_EQ(enemy->getHP(), 210);
    // A further second covers three more intervals, so a fourth hit would show here.
    advanceSeconds(1.0);
    EXPECT_EQ(enemy->getHP(), 210);
}

TEST_F(EnemyHits, AKillStopsTheLaterHits) {
    // Two enemies of the same kind make the counter start at 2, so a death counted twice would
    // leave 0 instead of 1.
    makeBoardInPlay({{0, 3, 1}, {0, 4, 1}});
    EnemyItem* enemy = enemyAt(3);
    // With 90 HP the second of three hits kills: 90 - 50 leaves 40, and the next 50 stops at 0
    // instead of going to -10.
    enemy->setHP(90);
    const int before = board->state().normalLeft;
    enemy->subHp(50, 3);
    advanceFrames(static_cast<int>(framesOf(0.3)));
    EXPECT_EQ(enemy->getHP(), 0);
    EXPECT_FALSE(enemy->getAlive());
    // This runs one frame past the moment the third hit would have been due.
    advanceFrames(static_cast<int>(framesOf(0.3)) + 1);
    EXPECT_EQ(board->state().normalLeft, before - 1);  // counted once
    // The numbers are found by part of their node name. Both must still be on the layer here,
    // about 0.6 s after the first hit.
    int numbers = 0;
    for (engine::Node* child : stage->layer->getChildren())
        if (child->getName().find("reduceHpAnimotion") != std::string::npos) ++numbers;
    EXPECT_EQ(numbers, 2);  // the third hit showed no number
}

TEST_F(EnemyHits, FloatingNumbersShowTheHitAndTheHeal) {
    makeBoardInPlay({{0, 3, 1}, {0, 5, 7}});
    enemyAt(3)->_subhp(42);
    EnemyItem* captive = enemyAt(5);
    // Only 30 HP are missing, so a heal of 100 fills 30 of them, yet the floating number shows the
    // whole +100.
    captive->setHP(captive->maxHp - 30);
    captive->blow(100, 5);                        // armour 4 against colour 5 heals the full attack
    EXPECT_EQ(captive->getHP(), captive->maxHp);  // but never above the maximum
    std::vector<std::string> texts;
    // The texts are collected in the order of the layer's children, so the expected list also
    // relies on the damage being shown before the heal.
    for (engine::Node* child : stage->layer->getChildren())
        if (auto* label = dynamic_cast<engine::TextBMFont*>(child->seekByName("BitmapFontLabel_1")))
            texts.push_back(label->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"-42", "+100"}));
}

TEST_F(EnemyHits, ImmuneColourNeverReachesTheEnemy) {
    makeBoardInPlay({{0, 3, 8}});  // a cage: armour 3
    EnemyItem* cage = enemyAt(3);
    const int hp = cage->getHP();
    // Armour 3 against colour 3 is the immune pair of the damage table, so even 500 must leave no
    // trace.
    cage->blow(500, 3);
    advanceFrames(2);
    EXPECT_EQ(cage->getHP(), hp);
    EXPECT_TRUE(stage->layer->getChildren().empty());  // no number either
}

TEST_F(EnemyHits, ShieldedCaptiveTakesNoDamageForTwoSettledMoves) {
    makeBoardInPlay({{0, 3, 7}});
    EnemyItem* captive = enemyAt(3);
    const int full = captive->getHP();
    board->doPropsShieldEffect(captive);
    ASSERT_NE(captive->getChildByName("shield"), nullptr);
    EXPECT_EQ(countSound(37), 1);
    for (int move = 1; move <= 2; ++move) {
        // Colour 1 does an unchanged 100 to this captive, as the last check of the test shows, so
        // any loss of HP here would mean the shield had let it through.
        captive->blow(100, 1);
        EXPECT_EQ(captive->getHP(), full) << "move " << move;
        // Each call uses up one move of the shield. After the second, both the buff and its node
        // are gone, and the next blow counts in full.
        board->updateBuffs();  // the move settles
    }
    EXPECT_EQ(captive->getBuff(), nullptr);
    EXPECT_EQ(captive->getChildByName("shield"), nullptr);
    captive->blow(100, 1);
    EXPECT_EQ(captive->getHP(), full - 100);
}

TEST_F(EnemyHits, ShieldStillLetsAHealThrough) {
    makeBoardInPlay({{0, 3, 7}});
    EnemyItem* captive = enemyAt(3);
    captive->setHP(100);
    board->doPropsShieldEffect(captive);
    // Armour 4 against colour 5 turns 50 into -50, which raises the HP from 100 to 150. The shield
    // holds back damage, not a negative amount.
    captive->blow(50, 5);
    EXPECT_EQ(captive->getHP(), 150);
}

// --- Death ------------------------------------------------------------------------------------------

TEST_F(EnemyHits, DeathFreesTheCellsAtOnceAndEndsAfterAFifthOfASecond) {
    makeBoardInPlay({{0, 9, 1, 0, 2}, {0, 0, 1}});  // a 2 x 2 enemy on cells 9, 10, 17, 18
    EnemyItem* big = enemyAt(9);
    // A large enemy is one object entered in each cell it covers, so its last cell must return the
    // same pointer as its first.
    ASSERT_EQ(enemyAt(18), big);
    const int left = board->state().normalLeft;
    big->_subhp(big->getHP());
    // The cells are released in the same call that kills, while the node stays on the board for
    // the rest of the death. New code must therefore not take a free cell to mean that the dying
    // node has gone.
    for (int cell : {9, 10, 17, 18}) EXPECT_FALSE(board->getGrid(cell)->getHasItem()) << cell;
    EXPECT_FALSE(big->getAlive());
    EXPECT_EQ(board->state().normalLeft, left - 1);
    // The flag that reports a finished death rises only when the 0.2 s are over, together with the
    // removal of the node.
    EXPECT_FALSE(board->state().deathPending);
    EXPECT_NE(big->getParent(), nullptr);
    advanceFrames(static_cast<int>(framesOf(0.2)));
    EXPECT_TRUE(board->state().deathPending);
    // The object is read after it has left its parent, so the test relies on something else still
    // holding a reference to it.
    EXPECT_EQ(big->getParent(), nullptr);
    EXPECT_EQ(stage->targetRechecks, 1);
}

TEST_F(EnemyHits, EachKindLowersItsOwnCounter) {
    // One enemy for each counter, on cells 0 to 5: normal, cage, granary, wooden, boss and
    // hostage.
    makeBoardInPlay({{0, 0, 1}, {0, 1, 8}, {0, 2, 9}, {0, 3, 10}, {0, 4, 11, 0, 1, 1}, {0, 5, 7}});
    // Calling clear directly kills without a hit, so the counters are tested apart from the damage
    // rules.
    for (int cell = 0; cell < 6; ++cell) enemyAt(cell)->clear(0);
    EXPECT_EQ(board->state().normalLeft, 0);
    EXPECT_EQ(board->state().cageLeft, 0);
    EXPECT_EQ(board->state().granaryLeft, 0);
    EXPECT_EQ(board->state().woodenLeft, 0);
    EXPECT_EQ(board->state().bossLeft, 0);
    EXPECT_EQ(board->state().hostagesLeft[0], 0);
    EXPECT_EQ(board->state().hostageTotal, 1);  // keeps its loaded value
    EXPECT_TRUE(board->isCaptiveLost());
    EXPECT_EQ(countSound(67), 1);
}

TEST_F(EnemyHits, BrokenCageRescuesItsCaptiveForPoints) {
    makeBoardInPlay({{0, 3, 8}});
    enemyAt(3)->clear(0);
    // The rescue arrives some time after the cage breaks, so the test waits for it with a limit
    // instead of counting frames.
    EXPECT_TRUE(testsupport::runUntil([this]() { return !puzzle->rescues.empty(); }, 5.0))
        << "the puzzle board plays the rescue and counts its points";
    EXPECT_EQ(puzzle->rescues.size(), 1u);
}

TEST_F(EnemyHits, GranaryPaysFiveGoldWhenItsDeathEnds) {
    makeBoardInPlay({{0, 3, 9}});
    UserData* profile = sandbox.profile();
    const int gold = profile->getGold();
    enemyAt(3)->clear(0);
    // Nothing is paid at the moment of the kill; the gold comes with the end of the death, 0.2 s
    // later.
    EXPECT_EQ(profile->getGold(), gold);
    advanceFrames(static_cast<int>(framesOf(0.2)));
    EXPECT_EQ(profile->getGold(), gold + 5);
}

TEST_F(EnemyHits, GranaryKilledAtAWaveChangeStillPays) {
    // Enemy 1 on cell 4 is what holds wave 0 open, and the third entry gives the board a wave 1 to
    // change to.
    makeBoardInPlay({{0, 3, 9}, {0, 4, 1}, {1, 0, 1}});
    UserData* profile = sandbox.profile();
    const int gold = profile->getGold();
    enemyAt(4)->clear(0);
    // The pause outlasts the 0.2 s death, so that the loop step after it finds the death finished.
    advanceSeconds(0.25);
    board->loop(0.05f);
    ASSERT_TRUE(board->state().nextWaveReady);  // the granary does not hold the wave up
    ASSERT_TRUE(board->canChangeWave());
    EXPECT_EQ(board->changeWave(), WaveChange::Started);
    // No blow ever touches the granary: the wave change is what kills it, and its gold still takes
    // the length of a death to arrive.
    advanceSeconds(0.25);
    EXPECT_EQ(profile->getGold(), gold + 5);
    EXPECT_EQ(board->state().granaryLeft, 0);
}

TEST_F(EnemyHits, RewardBoxDropsWhenTheOnlyBossFallsBelowHalf) {
    makeBoardInPlay({{0, 3, 11, 0, 1, 1}});
    // The fake puzzle board must both report this first target and offer the box, or no loss of HP
    // would make it pending.
    puzzle->firstTarget = 2;
    puzzle->dropBoxOffered = true;
    EnemyItem* boss = enemyAt(3);
    // With a maximum of 100, this takes 49 and leaves 51, just above half. The next 2 leave 49,
    // which is below it.
    boss->_subhp(boss->maxHp / 2 - 1);
    EXPECT_FALSE(puzzle->dropBoxPending);  // still at half
    boss->_subhp(2);
    EXPECT_TRUE(puzzle->dropBoxPending);
}

TEST_F(EnemyHits, RewardBoxDropsOnADeathWhenThereAreSeveralBosses) {
    makeBoardInPlay({{0, 3, 11, 0, 1, 1}, {0, 5, 11, 0, 1, 1}});
    puzzle->firstTarget = 2;
    puzzle->dropBoxOffered = true;
    EnemyItem* boss = enemyAt(3);
    // One HP is left, far below half, which would have dropped the box if this were the only boss.
    boss->_subhp(boss->maxHp - 1);
    EXPECT_FALSE(puzzle->dropBoxPending);  // one of several: only a death counts
    boss->_subhp(1);
    EXPECT_TRUE(puzzle->dropBoxPending);
}

// --- Cooldown cycle ---------------------------------------------------------------------------------

TEST_F(EnemyHits, BossWarnsTheTurnBeforeItStrikes) {
    makeBoardInPlay({{0, 3, 11, 4, 1, 1}});  // skill 4 has a cooldown of 3
    EnemyItem* boss = enemyAt(3);
    ASSERT_EQ(boss->getSkillCDTime(), 3);
    // One enemies' turn by hand. The turn is armed first, then checked, and each pass lowers the
    // cooldown by one.
    auto turn = [this]() {
        board->armEnemyTurn();
        board->checkEnemyAttack();
    };
    // Starting at 3, the first turn leaves 2 without a sign, the second leaves 1 and shows the
    // tip, and the third strikes and removes the tip.
    turn();
    EXPECT_EQ(boss->getChildByName("attackTip"), nullptr);
    EXPECT_EQ(boss->getSkillCDTime(), 2);
    turn();
    EXPECT_NE(boss->getChildByName("attackTip"), nullptr);
    EXPECT_EQ(boss->getSkillCDTime(), 1);
    EXPECT_TRUE(puzzle->skillBanners.empty());
    turn();
    EXPECT_EQ(boss->getChildByName("attackTip"), nullptr);
    advanceFrames(2);
    ASSERT_EQ(puzzle->skillBanners.size(), 1u);
    // Banner kind 12 is what getTypeBySkill gives for skill 4.
    EXPECT_EQ(puzzle->skillBanners[0].first, 12);
    EXPECT_EQ(boss->getSkillCDTime(), 3);  // reloaded from the skill
    EXPECT_TRUE(testsupport::runUntil([this]() { return !puzzle->hits.empty(); }, 5.0));
    EXPECT_EQ(puzzle->hits[0].type, 6);
    // The remainder by 8 is the column, so the strike must land in the boss's own column 3,
    // whatever the row.
    EXPECT_EQ(puzzle->hits[0].cell % 8, 3);
}

TEST_F(EnemyHits, CooldownOfZeroNeverFires) {
    makeBoardInPlay({{0, 3, 1, 4}});
    EnemyItem* enemy = enemyAt(3);
    enemy->setSkillCDTime(0);
    // Five turns are more than the skill's cooldown of 3, so a zero that was reloaded and counted
    // down again would have fired by now.
    for (int turn = 0; turn < 5; ++turn) {
        board->armEnemyTurn();
        board->checkEnemyAttack();
    }
    advanceSeconds(1.0);
    EXPECT_TRUE(puzzle->skillBanners.empty());
}

TEST_F(EnemyHits, PassiveEnemiesNeverAttack) {
    makeBoardInPlay({{0, 3, 8, 4}});
    EnemyItem* cage = enemyAt(3);
    // A cooldown of 1 is the value at which an attacking enemy strikes on its next turn, so only
    // being passive can hold the cage back.
    cage->setSkillCDTime(1);
    EXPECT_FALSE(cage->checkAttack());
    // Even when called directly, past the check, the attack must not be counted or lock the puzzle
    // board.
    cage->attacking();
    EXPECT_EQ(board->state().attacksInFlight, 0);
    EXPECT_EQ(puzzle->opLocks, 0);
}

}  // namespace
