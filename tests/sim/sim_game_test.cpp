// Whole simulated games: reproducible from their seed whatever ran before and however many ran
// at once, replayable from their trace, and reported as stuck (with level and seed) when they
// cannot finish.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "game_runner.h"
#include "job_pool.h"
#include "robot/bot_player.h"
#include "robot/touch_trace.h"
#include "player/user_data.h"
#include "sim/sim_fixture.h"

namespace {

constexpr int kFirstLevel = 1;  // 30 moves, one wave, dialogue and guide: the whole road

GameSpec specOf(int level, int game, uint64_t runSeed = 7, BotKind bot = BotKind::Greedy) {
    GameSpec spec = makeGameSpec(runSeed, level, game);
    spec.bot = bot;
    spec.maxSeconds = 600.0;
    return spec;
}

GameTrace traceOf(const GameRecord& record) {
    std::vector<GameTrace> games;
    std::string error;
    EXPECT_TRUE(parseTrace(traceFileHeader() + record.trace, games, error)) << error;
    return games.empty() ? GameTrace{} : games.front();
}

class SimGameTest : public simtest::SimTest {};

TEST_F(SimGameTest, AGameEndsCleanlyInAResultWindowAndEverySwapItMadeCounted) {
    for (BotKind bot : {BotKind::Greedy, BotKind::Random}) {
        const GameRecord r = playBotGame(stage(), specOf(kFirstLevel, 0, 7, bot));
        EXPECT_NE(r.outcome, Outcome::Stuck) << botName(bot);
        EXPECT_TRUE(r.problems.empty()) << (r.problems.empty() ? "" : r.problems.front());
        EXPECT_GT(r.movesUsed, 0);
        // The level has 30 moves and takes one for each kept swap: no swap of the bot swung back.
        EXPECT_EQ(r.movesUsed, 30 - r.limitLeft) << botName(bot);
        if (r.outcome == Outcome::Victory) {
            EXPECT_GE(r.stars, 1);
        }
    }
}

TEST_F(SimGameTest, TheSameSeedPlaysTheSameGameWhateverRanBefore) {
    const GameSpec spec = specOf(kFirstLevel, 3);
    RunOptions traced;
    traced.keepTrace = true;
    const GameRecord first = playBotGame(stage(), spec, traced);
    playBotGame(stage(), specOf(kFirstLevel + 1, 0));  // a won level 2 writes stars into the profile
    const GameRecord again = playBotGame(stage(), spec, traced);
    EXPECT_EQ(endStateLine(again), endStateLine(first));
    EXPECT_EQ(again.trace, first.trace);
}

TEST_F(SimGameTest, DifferentSeedsDealDifferentBoards) {
    auto openingBoard = [this](uint64_t seed) {
        EXPECT_TRUE(enterLevel(kFirstLevel, seed));
        std::string pieces;
        for (const MapGrid* cell : Board::getInstance()->state().grids)
            pieces += std::to_string(cell->getItem() ? cell->getItem()->getItemId() : 0);
        stage().endGame();
        return pieces;
    };
    const std::string a = openingBoard(gameSeed(7, 1, 0));
    EXPECT_EQ(openingBoard(gameSeed(7, 1, 0)), a);
    EXPECT_NE(openingBoard(gameSeed(7, 1, 1)), a);
    EXPECT_NE(openingBoard(gameSeed(8, 1, 0)), a);
}

TEST_F(SimGameTest, RecordsDoNotDependOnHowManyGamesRunAtOnce) {
    const std::vector<GameSpec> specs = {specOf(1, 0), specOf(1, 1), specOf(2, 0), specOf(2, 1)};
    RunSetup setup;
    setup.resources = PELLMOOR_SIM_RESOURCES;
    const std::vector<GameRecord> alone = runGames(specs, setup, 1);
    ASSERT_EQ(alone.size(), specs.size());
    // Two workers play two games each, in an order of their own; three leave one to play two.
    for (int jobs : {2, 3}) {
        const std::vector<GameRecord> together = runGames(specs, setup, jobs);
        ASSERT_EQ(together.size(), specs.size());
        for (std::size_t i = 0; i < specs.size(); ++i) {
            EXPECT_EQ(together[i].spec.level, specs[i].level);
            EXPECT_EQ(together[i].spec.game, specs[i].game);
            EXPECT_EQ(endStateLine(together[i]), endStateLine(alone[i])) << jobs << " jobs, game " << i;
            EXPECT_EQ(together[i].problems, alone[i].problems) << jobs << " jobs, game " << i;
        }
    }
}

// The bot's touches, and whether the profile's file was on the disk at any frame.
class ProfileWatcher : public Player {
public:
    ProfileWatcher(const GameSpec& spec, std::string profilePath)
        : _bot(makeBotPlayer(spec)), _path(std::move(profilePath)) {}
    void beforeFrame(uint64_t frame, TouchPad& pad) override {
        std::error_code ec;
        sawFile = sawFile || std::filesystem::exists(_path, ec);
        _bot->beforeFrame(frame, pad);
    }
    bool sawFile = false;

private:
    std::unique_ptr<Player> _bot;
    std::string _path;
};

TEST_F(SimGameTest, AProfileInMemoryOrOnTheDiskPlaysTheSameGameAndOnlyTheDiskOneWritesAFile) {
    const GameSpec spec = specOf(kFirstLevel + 1, 2);  // a win writes the stars into the profile
    std::string endStates[2];
    for (ProfilePlace place : {ProfilePlace::Memory, ProfilePlace::Disk}) {
        SimStage stage(PELLMOOR_SIM_RESOURCES, "", "", place);
        ProfileWatcher player(spec, stage.writablePath() + UserData::kFileName);
        const GameRecord record = playGame(stage, spec, player);
        EXPECT_EQ(record.outcome, Outcome::Victory);
        EXPECT_EQ(player.sawFile, place == ProfilePlace::Disk);
        endStates[place == ProfilePlace::Disk] = endStateLine(record);
    }
    EXPECT_EQ(endStates[0], endStates[1]);
}

TEST_F(SimGameTest, ATraceReplaysToTheSameEndStateAndAChangedOneDoesNot) {
    RunOptions traced;
    traced.keepTrace = true;
    const GameRecord recorded = playBotGame(stage(), specOf(kFirstLevel, 1), traced);
    const GameTrace trace = traceOf(recorded);
    ASSERT_FALSE(trace.touches.empty());
    EXPECT_EQ(trace.endState, endStateLine(recorded));

    std::unique_ptr<Player> replay = makeReplayPlayer(trace.touches);
    const GameRecord replayed = playGame(stage(), trace.spec, *replay);
    EXPECT_EQ(endStateLine(replayed), trace.endState);

    // Every touch a frame later: the bot's timing is part of the game.
    std::vector<TouchEvent> late = trace.touches;
    for (TouchEvent& touch : late) ++touch.frame;
    std::unique_ptr<Player> lateReplay = makeReplayPlayer(late);
    const GameRecord shifted = playGame(stage(), trace.spec, *lateReplay);
    EXPECT_NE(endStateLine(shifted), trace.endState);
}

// The target asks for Archers, but no Archer ever falls and the limit is long: the bot keeps
// playing and the game cannot end inside the simulator's bound.
const char* const kEndlessLevel =
    "limit moves 250\nweights 10 10 0 10 10\nstars 100 200 300\ntarget collect 3*99\n\nboard\n"
    " . . . . . . . .\n . . . . . . . .\n . . . . . . . .\n . . . . . . . .\n"
    " . . . . . . . .\n . . . . . . . .\n . . . . . . . .\n . . . . . . . .\n"
    "\nwave 1\n . . . . . . . .\n . . . . . . . .\n . . . 1l63 . . . .\n";

TEST_F(SimGameTest, AGameThatCannotFinishIsReportedStuckWithItsLevelAndSeed) {
    const int level = installLevel(simtest::kPlainLevelName, kEndlessLevel);
    GameSpec spec = specOf(level, 4);
    spec.maxSeconds = 60.0;
    const GameRecord r = playBotGame(stage(), spec);
    EXPECT_EQ(r.outcome, Outcome::Stuck);
    EXPECT_EQ(r.frames, 60u * 60u);
    ASSERT_FALSE(r.problems.empty());
    const std::string& report = r.problems.front();
    EXPECT_NE(report.find("stuck: level 14 game 4 seed " + std::to_string(spec.seed)), std::string::npos)
        << report;
    EXPECT_GT(r.movesUsed, 0) << report;
}

TEST_F(SimGameTest, ContinuesAreTakenUpToTheNumberAsked) {
    // One move against three strong enemies: the limit runs out again and again.
    const int level = installLevel(
        simtest::kPlainLevelName, simtest::levelText(1, std::vector<int>(64, 0), ". . 1l63 1l63 1l63 . . ."));
    for (int continues : {0, 2}) {
        GameSpec spec = specOf(level, 0);
        spec.continues = continues;
        const GameRecord r = playBotGame(stage(), spec);
        EXPECT_EQ(r.outcome, Outcome::Failure) << continues;
        EXPECT_EQ(r.continuesTaken, continues);
        EXPECT_EQ(r.movesUsed, 1 + 5 * continues);
    }
}

}  // namespace
