// Obstacles: covers taking hits and exposing their cells, the pictures of covers, closed cells
// and rivers, the obstacle pieces' own hits, the spreading of poison and the reward box.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/grid_fence.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "boards.h"
#include "player/user_data.h"
#include "support/board_fixture.h"
#include "support/board_setup.h"
#include "support/director_helpers.h"

using boards::onMetal;
using boards::quietWith;
using testsupport::advanceSeconds;
using testsupport::BoardTest;
using testsupport::runUntil;

namespace {

// Metal everywhere but the cells named, and one move in the bottom-right corner (55 down into
// 63 completes 61-62-63), so that a spread that lands does not start a reshuffle.
std::string onMetalWithAMove(std::map<int, std::string> cells) {
    // The map is a copy, so the caller's cells are untouched. Insert does not replace existing
    // keys, so a test that names 55, 61 or 62 itself keeps its own piece there and may lose the
    // spare move.
    cells.insert({{55, "3"}, {61, "3"}, {62, "3"}});
    return onMetal(cells);
}

class BoardObstacleTest : public BoardTest {
protected:
    // Poison is an ordinary piece with id 10, so counting it means looking at the pieces, not at a
    // cover on the cell.
    int poisonCells() const {
        int n = 0;
        for (int pos = 0; pos < 64; ++pos)
            if (piece(pos) && piece(pos)->getItemId() == 10) ++n;
        return n;
    }
    // A missing sprite reads as an empty string, so a comparison fails with a readable message
    // instead of following a null pointer.
    std::string pictureOf(const BoardSprite* sprite) const { return sprite ? sprite->getPicture() : ""; }
    // A poison spread on a board whose loop is not running: past the first turn, nothing
    // destroyed, and the spread's animation played to its end.
    void spreadPoison() {
        // The turn count starts at 1 and poison does not spread in that turn, so without this step
        // the check below would do nothing.
        board->nextTurn();  // past the first turn
        board->checkVolcanoAndPitch();
        advanceSeconds(0.6);
    }
};

// --- Covers ---------------------------------------------------------------------------------------

TEST_F(BoardObstacleTest, MatchTakesOneLayerOfNeighbouringIceAndFogAndIceOnlyOncePerTick) {
    // Two groups in one tick, 0-1-2 and 4-5-6, both touch the two-layer ice at 3; fog lies under
    // 0 (two layers) and under 4 (one layer).
    testsupport::BoardLevel level;
    // Target kind 8 is met by clearing fogged cells.
    level.targetKinds = {8, 0, 0};
    layOut(onMetal({{0, "1"},
                    {1, "1"},
                    {2, "1"},
                    {3, "5i2"},
                    {4, "2"},
                    {5, "2"},
                    {6, "2"},
                    {8, "3f2"},
                    {12, "4f1"}}),
           level, false);
    // This counts fogged cells, not layers: 8 with two layers and 12 with one make two.
    ASSERT_EQ(board->state().fogCellsLeft, 2);
    EXPECT_FALSE(cell(8)->getView());
    EXPECT_EQ(pictureOf(cell(3)->iceSprite), "res/ice_2.png");
    EXPECT_EQ(pictureOf(cell(8)->fogSprite), "res/fog_2.png");
    // One tick finds and clears both groups. Cell 3 lies between 2 and 4 and is touched twice; 8
    // is below 0 and 12 is below 4, so each fog is touched by one group.
    board->loop(0.05f);
    EXPECT_EQ(cell(3)->ice, 1) << "the second group's touch finds the ice hit in this tick";
    EXPECT_EQ(pictureOf(cell(3)->iceSprite), "res/ice_1.png");
    EXPECT_NE(piece(3), nullptr) << "the piece stays under its ice";
    EXPECT_EQ(cell(8)->fog, 1);
    EXPECT_EQ(pictureOf(cell(8)->fogSprite), "res/fog_1.png");
    EXPECT_EQ(cell(12)->fog, 0);
    EXPECT_EQ(cell(12)->fogSprite, nullptr);
    EXPECT_TRUE(cell(12)->getView()) << "the last fog layer exposes the cell";
    EXPECT_EQ(board->state().fogCellsLeft, 1);
    EXPECT_FALSE(board->isTarget1Done());
    // The ice accepts one hit per tick, so a second tick has to run before it can lose its other
    // layer.
    board->loop(0.05f);
    // Read after the tick, so the difference holds just the points of the two direct clears below.
    const int before = board->state().score;
    cell(3)->clear(0);
    cell(8)->clear(0);
    EXPECT_EQ(cell(3)->ice, 0) << "a new tick, a new layer";
    EXPECT_EQ(cell(3)->iceSprite, nullptr);
    EXPECT_EQ(board->state().score - before, 100 + 60) << "an ice layer and the last fog layer";
    EXPECT_EQ(board->state().fogCellsLeft, 0);
    EXPECT_TRUE(board->isTarget1Done()) << "every fogged cell cleared";
}

TEST_F(BoardObstacleTest, ChainedPieceIsMatchedTwiceBeforeItClears) {
    // Closed cells under the line keep gravity out of it.
    layOut(onMetal({{0, "1"},
                    {1, "1h1"},
                    {2, "1"},
                    {3, "#"},
                    {4, "#"},
                    {5, "#"},
                    {6, "#"},
                    {7, "#"},
                    {8, "#"},
                    {9, "#"},
                    {10, "#"},
                    {11, "#"},
                    {12, "#"},
                    {13, "#"},
                    {14, "#"},
                    {15, "#"}}),
           {}, false);
    // The pointer is kept to show that the same piece survives the first match, rather than a new
    // one with the same id.
    MapItem* chained = piece(1);
    EXPECT_EQ(pictureOf(cell(1)->chainSprite), "res/chain_1.png");
    EXPECT_FALSE(cell(1)->enableMove()) << "a chained piece cannot be swapped";
    // The first match clears 0 and 2, while the piece at 1 pays with its single chain layer and
    // stays.
    board->loop(0.05f);
    EXPECT_EQ(piece(1), chained);
    EXPECT_EQ(cell(1)->chain, 0);
    EXPECT_EQ(cell(1)->chainSprite, nullptr);
    EXPECT_EQ(rowOf(0), ". 1 . # # # # #");
    // New 1s on both sides rebuild the line around the surviving piece, which now has no chain to
    // spend.
    ASSERT_TRUE(cell(0)->addItem(1, BUFF_NONE, 3));
    ASSERT_TRUE(cell(2)->addItem(1, BUFF_NONE, 3));
    board->loop(0.05f);
    EXPECT_EQ(rowOf(0), ". . . # # # # #") << "with no chain left the next match clears it";
}

TEST_F(BoardObstacleTest, EnemyIceHidesThePieceUntilItIsGone) {
    layOut(boards::kQuiet, {}, false);
    // Ice added during play hides the piece, unlike ice from the layout, where the match rules are
    // what the tests look at.
    cell(20)->addIceCnt(2);
    EXPECT_EQ(cell(20)->ice, 2);
    EXPECT_FALSE(cell(20)->getView());
    EXPECT_EQ(pictureOf(cell(20)->iceSprite), "res/ice_2.png");
    const int id = piece(20)->getItemId();
    // The same call further down turns the piece into a 6 once the ice is gone, so the unchanged
    // id here is due to the ice.
    cell(20)->killsItem(6, 0);
    EXPECT_EQ(piece(20)->getItemId(), id) << "a piece under enemy ice is not hit";
    cell(21)->addIceCnt(0);
    EXPECT_EQ(cell(21)->ice, 0);
    EXPECT_TRUE(cell(21)->getView()) << "no layers hide nothing";
    cell(22)->addIceCnt(3);
    // Ice stops at three layers, so a further one is dropped rather than stored.
    cell(22)->addIceCnt(1);
    EXPECT_EQ(cell(22)->ice, 3) << "three layers take no more";
    cell(20)->clear(0);
    // Without a tick between the two clears, the second would find the ice already hit and leave a
    // layer standing.
    board->loop(0.05f);
    cell(20)->clear(0);
    EXPECT_EQ(cell(20)->ice, 0);
    EXPECT_TRUE(cell(20)->getView());
    cell(20)->killsItem(6, 0);
    EXPECT_EQ(piece(20)->getItemId(), 6);
}

TEST_F(BoardObstacleTest, EnemyChainsAndPoisonThatLiftsThem) {
    layOut(boards::kQuiet, {}, false);
    cell(20)->addChain(2);
    EXPECT_EQ(cell(20)->chain, 2);
    EXPECT_EQ(pictureOf(cell(20)->chainSprite), "res/chain_2.png");
    cell(21)->addChain(3);
    // Chains have the same limit of three layers as ice.
    cell(21)->addChain(1);
    EXPECT_EQ(cell(21)->chain, 3);
    const int before = board->state().score;
    // A direct clear takes one chain layer for 100 points and leaves the piece where it is.
    cell(21)->clear(0);
    EXPECT_EQ(cell(21)->chain, 2);
    EXPECT_EQ(board->state().score - before, 100);
    // Poison placed directly on a chained cell removes the whole chain at once, both layers here,
    // and replaces the piece with id 10. Choosing where poison may spread is a separate step,
    // which passes over chained cells.
    cell(20)->addPitch();
    EXPECT_EQ(cell(20)->chain, 0);
    EXPECT_EQ(cell(20)->chainSprite, nullptr);
    ASSERT_NE(piece(20), nullptr);
    EXPECT_EQ(piece(20)->getItemId(), 10);
    EXPECT_TRUE(cell(20)->isWall());
}

TEST_F(BoardObstacleTest, ClosedCellsAndRiversShowTheirPictures) {
    // Rivers at 9, 10 and 17, a ferry at 18: each tile's mask adds 1 up, 2 right, 4 down, 8 left.
    layOut(quietWith({{0, "#"}, {9, "~"}, {10, "~"}, {17, "~"}, {18, "="}}), {}, false);
    EXPECT_EQ(pictureOf(cell(0)->blockSprite), "res/road_block_1.png");
    EXPECT_EQ(cell(0)->blockSprite->getParent(), board->state().coverLayer);
    // The ferry counts as river for its neighbours. Cell 9 has river to the right and below, 2 + 4
    // = 6; cell 10 below and left, 4 + 8 = 12; cell 17 above and right, 1 + 2 = 3; cell 18 above
    // and left, 1 + 8 = 9.
    const std::pair<int, const char*> tiles[] = {
        {9, "res/river_6.png"}, {10, "res/river_12.png"}, {17, "res/river_3.png"}, {18, "res/river_9.png"}};
    for (const auto& [pos, tile] : tiles) {
        EXPECT_EQ(pictureOf(cell(pos)->riverSprite), tile) << "cell " << pos;
        EXPECT_EQ(cell(pos)->riverSprite->getParent(), cell(pos)) << "inside the cell itself";
    }
    // The ferry is drawn as a named child on top of the river tile, so a crossing keeps its normal
    // river picture underneath.
    auto* ferry = dynamic_cast<BoardSprite*>(cell(18)->riverSprite->getChildByName("ferry"));
    ASSERT_NE(ferry, nullptr);
    EXPECT_EQ(ferry->getPicture(), "res/road_pass.png");
    EXPECT_EQ(cell(17)->riverSprite->getChildByName("ferry"), nullptr);
    EXPECT_EQ(cell(1)->riverSprite, nullptr);
}

TEST_F(BoardObstacleTest, FenceShowsItsHitsAndGoesAtTheLast) {
    layOut(boards::kQuiet + std::string("top 20 2\nleft 21 5\n"), {}, false);
    GridFence* top = board->state().topFences[20];
    GridFence* left = board->state().leftFences[21];
    EXPECT_EQ(top->getPicture(), "res/gridfence_2_1.png");
    EXPECT_EQ(left->getPicture(), "res/gridfence_999_0.png");
    EXPECT_EQ(top->getParent(), board->state().coverLayer);
    // The picture changes with the hit itself, without a tick of the board loop.
    top->subIt();
    EXPECT_EQ(top->getPicture(), "res/gridfence_1_1.png");
    top->subIt();
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_TRUE(board->isNearBy(12, 20));
    // Two of five hits leave three, and from there the picture shows the real number instead of
    // 999.
    for (int hit = 0; hit < 2; ++hit) left->subIt();
    EXPECT_EQ(left->getPicture(), "res/gridfence_3_0.png");
}

// --- Obstacle pieces ------------------------------------------------------------------------------

TEST_F(BoardObstacleTest, CratePicturesFollowTheirCountAndTheLastHitScoresNothing) {
    struct Case {
        const char* token;
        std::vector<std::string> pictures;  // at the start, then after each hit that leaves it
    };
    // The number after the star is the count of hits. Piece 8 drops the suffix from its picture at
    // the full count of three, while piece 11 drops it at the last one, so the two names cannot be
    // built by the same rule.
    const Case cases[] = {
        {"8*3", {"res/item_8.png", "res/item_8_2.png", "res/item_8_1.png"}},
        {"8*2", {"res/item_8_2.png", "res/item_8_1.png"}},
        {"11*3", {"res/item_11_3.png", "res/item_11_2.png", "res/item_11.png"}},
        {"11*1", {"res/item_11.png"}},
    };
    for (const Case& c : cases) {
        layOut(onMetal({{27, c.token}}), {}, false);
        const int locks = board->state().opLockCount;
        // There is one hit for each picture: the picture is checked first, then the hit is made,
        // so the last round removes the piece. A crate of three shows three pictures and is gone
        // after the third hit.
        for (std::size_t hit = 0; hit < c.pictures.size(); ++hit) {
            ASSERT_NE(piece(27), nullptr) << c.token << " hit " << hit;
            EXPECT_EQ(piece(27)->viewNode->getPicture(), c.pictures[hit]) << c.token << " hit " << hit;
            EXPECT_TRUE(cell(27)->clear(0));
            EXPECT_NE(board->state().effectLayer->getChildByName("export/item/XiaoChuEffect_MuZhi.csb"), nullptr);
        }
        EXPECT_EQ(piece(27), nullptr) << c.token;
        EXPECT_FALSE(cell(27)->occupied) << c.token << ": emptied at once";
        EXPECT_EQ(board->state().score, 0) << c.token;
        EXPECT_EQ(board->state().opLockCount, locks) << c.token << ": no lock left behind";
        // Detaching the board gives the next token a fresh score and lock count.
        board->removeFromParent();
    }
}

TEST_F(BoardObstacleTest, GranaryBurnsTwiceThenFallsLowersItsTargetAndGivesExperience) {
    testsupport::BoardLevel level;
    // Target kind 6 is met by destroying granaries.
    level.targetKinds = {6, 0, 0};
    layOut(onMetal({{27, "9"}}), level, false);
    ASSERT_EQ(board->state().granaryCount, 1);
    // Experience belongs to the player's data, which outlives the board, so the test compares the
    // gain and not the total.
    const int exp = UserData::getInstance()->getExp();
    // The fire layout loops frames 33..64 after the first hit, 65..96 after the second.
    const std::pair<int, int> clips[] = {{33, 64}, {65, 96}};
    for (const auto& [first, last] : clips) {
        cell(27)->clear(0);
        ASSERT_NE(piece(27), nullptr);
        // After the second hit there are still two children, so the new fire replaces the old one
        // instead of burning beside it.
        EXPECT_EQ(piece(27)->viewNode->getChildrenCount(), 2u) << "the buff overlay and one fire";
        engine::Node* fire = piece(27)->viewNode->getChildByName("fire");
        ASSERT_NE(fire, nullptr);
        engine::ActionTimeline* burning = timelineOf(fire);
        ASSERT_NE(burning, nullptr);
        EXPECT_NE(burning->getTimelineData().source.find("LiangCangFire.csb"), std::string::npos);
        EXPECT_EQ(burning->getStartFrame(), first);
        EXPECT_EQ(burning->getEndFrame(), last);
        EXPECT_TRUE(burning->isLoop());
        EXPECT_NE(fire->seekByName("Sprite_1"), nullptr) << "the loaded layout, not a placeholder";
    }
    EXPECT_FALSE(board->isTarget1Done());
    const int locks = board->state().opLockCount;
    // The cell gives up the granary on the last hit. This reference keeps the object alive so that
    // its scale can still be read while it shrinks.
    engine::RefPtr<MapItem> granary(piece(27));
    cell(27)->clear(0);
    EXPECT_EQ(piece(27), nullptr);
    EXPECT_TRUE(cell(27)->isReserved()) << "the cell waits while the granary shrinks";
    // The extra lock keeps the player from moving while the cell is reserved, and it must be
    // released when the shrinking ends.
    EXPECT_EQ(board->state().opLockCount, locks + 1);
    // After 0.1 seconds the granary is at about half size, and the further 0.12 takes it past the
    // end of the animation. Only then do the cell, the lock, the granary count and the target
    // change.
    advanceSeconds(0.1);
    EXPECT_NEAR(granary->getScale(), 0.5f, 0.1f);
    advanceSeconds(0.12);
    EXPECT_FALSE(cell(27)->occupied);
    EXPECT_EQ(board->state().opLockCount, locks);
    EXPECT_EQ(board->state().granaryCount, 0);
    EXPECT_TRUE(board->isTarget1Done());
    EXPECT_EQ(UserData::getInstance()->getExp(), exp + 5);
    EXPECT_EQ(board->state().score, 0);
    bool award = false;
    // The layer also holds other effects, so the award is recognised by its picture. Once found it
    // stays found, whatever children follow.
    for (engine::Node* child : board->state().effectLayer->getChildren())
        if (auto* s = dynamic_cast<BoardSprite*>(child))
            award = award || s->getPicture() == "res/item_9_award.png";
    EXPECT_TRUE(award) << "the reward rises over the cell";
}

TEST_F(BoardObstacleTest, BlocksAndPoisonPlayTheirEffectsAndScore) {
    struct Case {
        const char* token;
        const char* effect;
        int points;
    };
    const Case cases[] = {
        {"6", "export/item/XiaoChuEffect_JinShu.csb", 60},
        {"7", "export/enemy/XiaoChuEffect_HuoYan.csb", 60},
        {"10", "export/item/XiaoChuEffect_DuShui.csb", 20},
    };
    // Unlike the granary, these pieces leave their cell free at once and hold no lock while their
    // effect plays.
    for (const Case& c : cases) {
        layOut(quietWith({{27, c.token}}), {}, false);
        const int locks = board->state().opLockCount;
        EXPECT_TRUE(cell(27)->clear(0));
        EXPECT_EQ(piece(27), nullptr) << c.token;
        EXPECT_FALSE(cell(27)->occupied) << c.token;
        EXPECT_EQ(board->state().score, c.points) << c.token;
        EXPECT_NE(board->state().effectLayer->getChildByName(c.effect), nullptr) << c.token;
        EXPECT_EQ(board->state().opLockCount, locks) << c.token;
        // Just the poison piece raises the count of poison destroyed.
        EXPECT_EQ(board->state().pitchRemoved, std::string(c.token) == "10" ? 1 : 0) << c.token;
        board->removeFromParent();
    }
}

// --- Poison ---------------------------------------------------------------------------------------

TEST_F(BoardObstacleTest, PoisonSpreadsToItsOnlyFreeNeighbourWithTheEffectOfThatDirection) {
    struct Case {
        int neighbour;
        const char* effect;
    };
    // The neighbours of 36 are 28 above, 37 to the right, 44 below and 35 to the left, so the
    // effect numbers 1 to 4 run clockwise from the top.
    const Case cases[] = {{28, "export/enemy/DuShuiFenLie_1.csb"},
                          {37, "export/enemy/DuShuiFenLie_2.csb"},
                          {44, "export/enemy/DuShuiFenLie_3.csb"},
                          {35, "export/enemy/DuShuiFenLie_4.csb"}};
    for (const Case& c : cases) {
        // The other three neighbours are metal, which poison does not enter, so the direction does
        // not depend on the random order.
        layOut(onMetalWithAMove({{36, "10"}, {c.neighbour, "2"}}), {}, false);
        const int locks = board->state().opLockCount;
        board->nextTurn();
        board->checkVolcanoAndPitch();
        engine::Node* effect = board->state().effectLayer->getChildByName(c.effect);
        ASSERT_NE(effect, nullptr) << c.neighbour;
        EXPECT_EQ(effect->getPosition(), cell(36)->getPosition()) << "played at the poison cell";
        // The spread happens in two steps: the effect starts and locks the board, and the
        // neighbour keeps its own piece until the effect ends. A swap in between could otherwise
        // move the piece about to be replaced.
        EXPECT_EQ(board->state().opLockCount, locks + 1) << "held until the poison lands";
        EXPECT_EQ(piece(c.neighbour)->getItemId(), 2);
        advanceSeconds(0.6);
        EXPECT_EQ(piece(c.neighbour)->getItemId(), 10) << c.neighbour;
        EXPECT_EQ(board->state().opLockCount, locks);
        board->removeFromParent();
    }
}

TEST_F(BoardObstacleTest, PoisonNeverSpreadsIntoCoveredClosedOrObstacleCells) {
    // Every neighbour of each poison cell is iced, chained, fogged, closed or an obstacle.
    layOut(onMetal({{36, "10"},
                    {28, "1i1"},
                    {35, "2h1"},
                    {37, "3f1"},
                    {44, "#"},
                    {9, "10"},
                    {1, "9"},
                    {8, "11*2"},
                    {10, "10"},
                    {17, "8*2"},
                    {18, "7"},
                    {11, "4i2"},
                    {2, "#"}}),
           {}, false);
    // The whole board is compared as text, so a spread into any cell would show, not just one into
    // the cells named above.
    const std::string before = picture();
    spreadPoison();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(board->state().effectLayer->getChildByName("export/enemy/DuShuiFenLie_1.csb"), nullptr);
}

TEST_F(BoardObstacleTest, PoisonTakesASpecialPieceOnlyWhenNoPlainNeighbourIsFreeAnywhere) {
    // Poison at 36 has a row piece above it; poison at 9 a plain piece to its right. Whatever
    // order the shuffles give, the plain piece goes first.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Twelve seeds vary the order in which poison cells and neighbours are tried. A rule that
        // took the first free neighbour would sooner or later pick the row piece at 28.
        seedRandom(seed);
        layOut(onMetalWithAMove({{36, "10"}, {28, "1r"}, {9, "10"}, {10, "2"}}), {}, false);
        spreadPoison();
        EXPECT_EQ(piece(10)->getItemId(), 10) << "seed " << seed;
        EXPECT_EQ(piece(28)->getItemId(), 1) << "seed " << seed;
        // Two poison cells at the start plus one new one make three, although both had a free
        // neighbour.
        EXPECT_EQ(poisonCells(), 3) << "seed " << seed << ": one neighbour per turn";
        board->removeFromParent();
    }
    // Ice now covers the plain piece at 10, which leaves the row piece at 28 as the only one
    // poison can take.
    layOut(onMetalWithAMove({{36, "10"}, {28, "1r"}, {9, "10"}, {10, "2i1"}}), {}, false);
    spreadPoison();
    EXPECT_EQ(piece(28)->getItemId(), 10) << "no plain piece free: the special piece is taken";
    EXPECT_EQ(piece(10)->getItemId(), 2);
}

TEST_F(BoardObstacleTest, ExactlyOneNeighbourTurnsPerSpread) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        seedRandom(seed);
        layOut(quietWith({{9, "10"}, {20, "10"}, {45, "10"}, {52, "10"}}), {}, false);
        // Each call moves on a turn before spreading, so the four poison cells become five and
        // then six: one more per turn, however many could spread.
        spreadPoison();
        EXPECT_EQ(poisonCells(), 5) << "seed " << seed;
        spreadPoison();
        EXPECT_EQ(poisonCells(), 6) << "seed " << seed;
        board->removeFromParent();
    }
}

TEST_F(BoardObstacleTest, PoisonWaitsForTheSecondClearingTurnAndStopsWhenOneWasDestroyed) {
    layOut(onMetal({{36, "10"}, {28, "2"}}), {}, false);
    // Cell 28 holds a free plain piece throughout, so when nothing spreads below it is because of
    // the turn rules and not for lack of a place to go.
    ASSERT_EQ(board->state().turnCount, 1);
    board->checkVolcanoAndPitch();
    advanceSeconds(0.6);
    EXPECT_EQ(poisonCells(), 1) << "not at the first turn";
    board->nextTurn();
    // This reports a poison piece as destroyed without clearing one, so the poison on the board
    // stays at one and any spread would be visible.
    board->onPitchRemoved();
    board->checkVolcanoAndPitch();
    advanceSeconds(0.6);
    EXPECT_EQ(poisonCells(), 1) << "a poison destroyed in this turn";
}

TEST_F(BoardObstacleTest, PoisonThatTakesTheLastMoveStartsAShuffle) {
    // The only move is 17 (a 3) up into 9; the poison at 25, its other neighbours iced, takes 17.
    layOut(boards::with(boards::kNoMove, {{17, "3"}, {25, "10"}, {24, "4i1"}, {26, "5i1"}, {33, "3i1"}}));
    // This board is started, since the reshuffle is carried out by the running loop. It must be at
    // rest, with its one move still there, before the poison takes it.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(board->findNextMove());
    board->nextTurn();
    board->checkVolcanoAndPitch();
    // Waiting for the poison to land avoids relying on the exact length of its animation.
    ASSERT_TRUE(runUntil([this]() { return piece(17) && piece(17)->getItemId() == 10; }, 1.0));
    advanceSeconds(0.1);
    EXPECT_TRUE(board->state().shuffling);
    ASSERT_TRUE(settle());
    // The shuffle must leave a possible move, or the player would be stuck again.
    EXPECT_TRUE(board->findNextMove());
}

// --- Reward box -----------------------------------------------------------------------------------

TEST_F(BoardObstacleTest, RewardBoxDropsOnceEvenWhenAskedAgainBeforeItFalls) {
    // The offer matters while the board is laid out. Switching it off straight afterwards does not
    // take the gift away from this board.
    testsupport::offerRewardBox(true);
    layOut(boards::kQuiet);
    testsupport::offerRewardBox(false);
    board->setDropBoxPending();
    ASSERT_TRUE(board->state().dropBoxPending);
    // The pending box is not dropped by the request itself. The swap gives the board something to
    // clear, and the box follows, announced by the host call stopBattleLoop.
    board->swapItem(9, 1, false);
    ASSERT_TRUE(runUntil([this]() { return host.count("stopBattleLoop") > 0; }, 10.0));
    EXPECT_FALSE(board->checkDropBox()) << "on its way";
    // Another enemy falls, and another clear settles, before the box has fallen.
    board->setDropBoxPending();
    EXPECT_FALSE(board->state().dropBoxPending) << "the box on its way is not asked for again";
    // Another clear gives the board a fresh chance to drop a box while the first is still on its
    // way.
    cell(63)->clear(0);
    advanceSeconds(3.0);
    // The count must still be one: a second stop would mean that a second box had been sent.
    EXPECT_EQ(host.count("stopBattleLoop"), 1);
    ASSERT_TRUE(runUntil([this]() { return host.count("showBoxWin") > 0; }, 3.0));
    // Once the win has been shown the gift is used up, so a new request is refused for a different
    // reason than before.
    board->setDropBoxPending();
    EXPECT_FALSE(board->state().dropBoxPending) << "no gift left to drop";
    cell(62)->clear(0);
    advanceSeconds(5.0);
    EXPECT_EQ(host.count("stopBattleLoop"), 1);
    EXPECT_EQ(host.count("showBoxWin"), 1);
    // The locks taken during the drop must all be released by now, or the board would no longer
    // accept moves.
    EXPECT_FALSE(board->isOpLocked());
}

TEST_F(BoardObstacleTest, LevelWithoutAGiftDropsNoBox) {
    testsupport::offerRewardBox(false);
    layOut(boards::kQuiet);
    // A gift id of 0 means the level has none, and a request for the box then leaves nothing
    // pending.
    ASSERT_EQ(board->state().pointGiftId, 0);
    board->setDropBoxPending();
    EXPECT_FALSE(board->state().dropBoxPending);
}

}  // namespace
