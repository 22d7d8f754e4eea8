// Whole chapter-1 levels through the scene, many seeds: every game reaches the victory or the
// failure window, nothing stays locked, and no window is left behind.

#include <gtest/gtest.h>

#include "battle/enemy_board.h"
#include "board/board.h"
#include "player/user_data.h"
#include "scene/battle_fixture.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/victory_pop_win.h"

using namespace engine;

namespace {

// With twenty games per run the parameter takes the values 0, 20, ... 180, so the suite has ten
// instances.
constexpr int kGames = 200;
constexpr int kGamesPerRun = 20;
constexpr double kGameLimitSeconds = 400.0;

class LevelSoakTest : public testsupport::BattleTest, public ::testing::WithParamInterface<int> {
protected:
    enum class Result { None, Victory, Failure };

    // Looks only at the windows open right now, so it gives None again once the result window has
    // been closed.
    Result result() const {
        if (openWin<VictoryPopWin>()) return Result::Victory;
        if (openWin<FailedPopWin>()) return Result::Failure;
        return Result::None;
    }

    Result lastResult = Result::None;

    // Plays one game; "" when it ended well, else what went wrong.
    std::string playGame(int seed) {
        const int level = 1 + seed % 10;
        sandbox.profile()->addAP(1);
        if (!startLevel(level, static_cast<uint64_t>(seed) * 7919u + 1u)) return "no battle scene";
        const int frames = static_cast<int>(kGameLimitSeconds * 60.0);
        for (int f = 0; f < frames && result() == Result::None; ++f) player.step();
        if (result() == Result::None) {
            Board* b = board();
            return "level " + std::to_string(level) + " never ended: op lock " +
                   std::to_string(b ? b->state().opLockCount : -1) + ", loop lock " +
                   std::to_string(b ? b->state().loopLockCount : -1) + ", windows " +
                   std::to_string(PublicPopWin::getOpenWins().size());
        }
        if (PublicPopWin::getOpenWins().size() != 1) {
            return "level " + std::to_string(level) + " left " +
                   std::to_string(PublicPopWin::getOpenWins().size()) + " windows";
        }
        lastResult = result();
        // Back to the world map: the list must be empty there.
        PublicPopWin::getOpenWins().back()->btBackCallBack();
        testsupport::advanceFrames(2);
        if (!PublicPopWin::getOpenWins().empty()) return "a window outlived the battle scene";
        if (Global::boardView) return "the battle root outlived its scene";
        return "";
    }
};

TEST_P(LevelSoakTest, GamesEndInAResultWindow) {
    int victories = 0, failures = 0;
    for (int seed = GetParam(); seed < GetParam() + kGamesPerRun; ++seed) {
        const std::string problem = playGame(seed);
        // Stops the run at the first bad game, as later games share the same process state.
        ASSERT_EQ(problem, "") << "seed " << seed;
        lastResult == Result::Victory ? ++victories : ++failures;
    }
    EXPECT_EQ(victories + failures, kGamesPerRun);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelSoakTest, ::testing::Range(0, kGames, kGamesPerRun));

}  // namespace
