// Every swap a level guide teaches, made on the shipped level with a real drag: the board
// accepts it, it makes a line (no swing-back), and the special pieces the later steps point at
// are where the script expects them.

#include <gtest/gtest.h>

#include <string>

#include "board/map_grid.h"
#include "board/map_item.h"
#include "guide/guide_fixture.h"

using namespace engine;
using guidetest::answerGuideStep;
using guidetest::liveGuide;

namespace {

struct TaughtSwap {
    int level;
    int step;
    std::vector<MapItemBuff> tipBuffs;  // what the tip cell may hold when the step shows; empty: anything
};

std::string nameOf(const ::testing::TestParamInfo<TaughtSwap>& info) {
    return "Level" + std::to_string(info.param.level) + "Step" + std::to_string(info.param.step);
}

class GuidedSwapTest : public guidetest::GuideBattleTest, public ::testing::WithParamInterface<TaughtSwap> {
protected:
    // Answers the guide's earlier steps until the wanted one shows and the board takes touches.
    bool reachStep(int step, double limitSeconds = 60.0) {
        const int frames = static_cast<int>(limitSeconds * 60.0);
        for (int f = 0; f < frames; ++f) {
            NewGuild* guide = liveGuide();
            if (!guide) {  // a timed level counts down before its board (and guide) start
                testsupport::advanceFrames(1);
                continue;
            }
            if (guide->getStepNumber() == step && guide->getMask() && isPlayable()) return true;
            if (guide->getStepNumber() == step || !answerGuideStep(isPlayable()))
                testsupport::advanceFrames(1);
        }
        return false;
    }
};

TEST_P(GuidedSwapTest, TheTaughtSwapMakesALine) {
    const TaughtSwap c = GetParam();
    ASSERT_NE(startAndWait(c.level), nullptr);
    ASSERT_TRUE(reachStep(c.step)) << "step " << c.step << " never showed";
    const NewGuideItem& item = *liveGuide()->getCurrentItem();
    ASSERT_EQ(item.kind, FINGER_SWAP);
    MapItem* tip = board()->getGridByPos(item.tipCell)->getItem();
    ASSERT_NE(tip, nullptr);
    if (!c.tipBuffs.empty()) {
        EXPECT_NE(std::find(c.tipBuffs.begin(), c.tipBuffs.end(), tip->getBuff()), c.tipBuffs.end())
            << "cell " << item.tipCell << " holds power " << tip->getBuff();
    }

    sandbox.recordEvents({"MapBoardItemMoved"});
    const int swaps = board()->state().swapCount;
    const int score = board()->state().score;
    guidetest::dragCell(item.tipCell, item.direction);
    ASSERT_EQ(board()->state().swapCount, swaps + 1) << "the board refused the taught swap";
    ASSERT_TRUE(runUntil([this] { return isPlayable() || !liveGuide(); }, 20.0));
    EXPECT_EQ(eventCount("MapBoardItemMoved"), 1) << "a swap that makes no line swings back";
    EXPECT_GT(board()->state().score, score);
}

INSTANTIATE_TEST_SUITE_P(Levels, GuidedSwapTest,
                         ::testing::Values(TaughtSwap{1, 1, {}}, TaughtSwap{4, 2, {}}, TaughtSwap{5, 1, {}},
                                           TaughtSwap{5, 2, {BUFF_ROW, BUFF_COLUMN}}, TaughtSwap{6, 1, {}},
                                           TaughtSwap{6, 2, {}}, TaughtSwap{9, 2, {}},
                                           TaughtSwap{10, 1, {BUFF_RANGE}}, TaughtSwap{11, 2, {}},
                                           TaughtSwap{13, 2, {}}, TaughtSwap{50, 2, {}}),
                         nameOf);

// Level 6's second step swaps the colour piece that its first step made, from the left.
TEST_F(GuidedSwapTest, LevelSixMakesTheColourPieceWhereItsSecondStepPoints) {
    ASSERT_NE(startAndWait(6), nullptr);
    ASSERT_TRUE(reachStep(2));
    MapItem* piece = board()->getGridByPos(19)->getItem();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getBuff(), BUFF_COLOR);
}

}  // namespace
