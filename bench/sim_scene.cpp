// The battle scene as the simulator drives it: start-up of the scene up to its filled board, one
// frame while the board waits for a move, the greedy bot's choice of a move, one enemy turn, one
// move from the drag until the board takes the next (enemy turn included), and one whole seeded
// game of level 1 with the greedy bot (its sim_to_real counter is the simulated-to-real ratio),
// then games per second as the simulator plays them: one process with the profile in memory or
// on the disk (by the wall clock, on whatever core it was given), and the worker pool at 1, 2
// and 4 jobs (games_per_s and the efficiency against one job: t1 / (jobs * tN)).
// Allocations are counted with a replaced global operator new: the still frame and the display's
// target refresh report theirs per call.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "allocation_count.h"
#include "foundation/global.h"
#include "battle/enemy_board.h"
#include "battle/enemy_item.h"
#include "board/board.h"
#include "game_runner.h"
#include "robot/bot_player.h"
#include "robot/bots.h"
#include "robot/screen.h"
#include "robot/touch_trace.h"
#include "job_pool.h"
#include "scene/board_view.h"
#include "scene/target_pop_win.h"
#include "sim_stage.h"
#include "ui/public_pop_win.h"

namespace {

constexpr int kFirstLevel = 1;
constexpr int kQuietLevel = 14;  // 2-4: neither dialogue nor guide, enemies with skills
constexpr uint64_t kSeed = 7;

bool targetWindowOpen() {
    for (const auto& win : PublicPopWin::getOpenWins())
        if (dynamic_cast<TargetPopWin*>(win.get())) return true;
    return false;
}

// A level entered and played by the bot's player until its board takes a move; the player
// goes on with the moves that follow.
class LiveLevel {
public:
    LiveLevel() : stage(PELLMOOR_SIM_RESOURCES, "") {}
    ~LiveLevel() { stage.endGame(); }

    bool start(int level, uint64_t seed) {
        const GameSpec spec = makeGameSpec(seed, level, 0);
        player = makeBotPlayer(spec);
        stage.beginGame(spec.seed);
        Global::setCurrMapId(level);
        Global::changeScene(2, 0);
        return runUntilPlayable();
    }
    bool runUntilPlayable(int limitFrames = 3600) {
        for (int f = 0; f < limitFrames; ++f) {
            if (robot::boardTakesAMove(Global::boardView)) return true;
            step();
        }
        return false;
    }
    void step() {
        player->beforeFrame(stage.frameCount(), pad);
        stage.frame();
    }

    SimStage stage;
    std::unique_ptr<Player> player;
    TouchPad pad;
};

void BM_BattleSceneStartUp(benchmark::State& state) {
    SimStage stage(PELLMOOR_SIM_RESOURCES, "");
    for (auto _ : state) {
        stage.beginGame(kSeed);
        Global::setCurrMapId(kFirstLevel);
        Global::changeScene(2, 0);
        while (!targetWindowOpen() && stage.frameCount() < 600) stage.frame();
        benchmark::DoNotOptimize(Global::boardView);
    }
    stage.endGame();
}
BENCHMARK(BM_BattleSceneStartUp)->Unit(benchmark::kMillisecond);

void BM_SceneFrameWhileTheBoardWaits(benchmark::State& state) {
    LiveLevel live;
    if (!live.start(kQuietLevel, kSeed)) {
        state.SkipWithError("the board never took a move");
        return;
    }
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        live.stage.frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_SceneFrameWhileTheBoardWaits)->Unit(benchmark::kMicrosecond);

// The display's refresh of its three target slots and the limit counter, as the scene's loop
// runs it every 0.05 s while nothing on the boards changes.
void BM_TargetDisplayRefresh(benchmark::State& state) {
    LiveLevel live;
    if (!live.start(kQuietLevel, kSeed)) {
        state.SkipWithError("the board never took a move");
        return;
    }
    BoardView* view = Global::boardView;
    view->setTarget();
    const long before = g_allocations.load();
    long calls = 0;
    for (auto _ : state) {
        view->setTarget();
        ++calls;
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(calls));
}
BENCHMARK(BM_TargetDisplayRefresh)->Unit(benchmark::kMicrosecond);

void BM_GreedyChoosesAMove(benchmark::State& state) {
    LiveLevel live;
    if (!live.start(kFirstLevel, kSeed)) {
        state.SkipWithError("the board never took a move");
        return;
    }
    std::unique_ptr<Bot> bot = makeBot(BotKind::Greedy, kSeed);
    Board& board = *Board::getInstance();
    for (auto _ : state) {
        robot::Move swap;
        benchmark::DoNotOptimize(bot->chooseSwap(board, swap));
    }
}
BENCHMARK(BM_GreedyChoosesAMove)->Unit(benchmark::kMicrosecond);

void BM_EnemyTurn(benchmark::State& state) {
    LiveLevel live;
    if (!live.start(kQuietLevel, kSeed)) {
        state.SkipWithError("the board never took a move");
        return;
    }
    EnemyBoard& enemies = *EnemyBoard::getInstance();
    long attacks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& enemy : enemies.state().liveEnemies) enemy->setSkillCDTime(1);  // everyone strikes now
        enemies.armEnemyTurn();
        state.ResumeTiming();
        enemies.checkEnemyAttack();
        attacks += enemies.state().attacksInFlight;
        for (int f = 0; f < 600 && (enemies.state().attacksInFlight > 0 || enemies.isOpLocked()); ++f)
            live.stage.frame();
    }
    state.counters["attacks"] =
        benchmark::Counter(static_cast<double>(attacks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnemyTurn)->Unit(benchmark::kMillisecond);

void BM_OneMoveToTheNext(benchmark::State& state) {
    LiveLevel live;
    uint64_t seed = kSeed;
    bool playing = live.start(kQuietLevel, seed);
    uint64_t frames = 0;
    for (auto _ : state) {
        if (!playing) {
            state.PauseTiming();
            playing = live.start(kQuietLevel, ++seed);
            state.ResumeTiming();
        }
        const uint64_t before = live.stage.frameCount();
        live.step();  // the drag begins
        playing = live.runUntilPlayable();
        frames += live.stage.frameCount() - before;
    }
    state.counters["simulated_s"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneMoveToTheNext)->Unit(benchmark::kMillisecond);

void BM_WholeGameOfLevelOneGreedy(benchmark::State& state) {
    SimStage stage(PELLMOOR_SIM_RESOURCES, "");
    int game = 0;
    double simulated = 0.0, real = 0.0;
    for (auto _ : state) {
        const GameRecord record = playBotGame(stage, makeGameSpec(kSeed, kFirstLevel, game++ % 8));
        simulated += static_cast<double>(record.framesRun) / 60.0;
        real += record.cpuSeconds;
        benchmark::DoNotOptimize(record.score);
    }
    state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["sim_to_real"] = real > 0.0 ? simulated / real : 0.0;
}
BENCHMARK(BM_WholeGameOfLevelOneGreedy)->Unit(benchmark::kMillisecond);

constexpr int kLevels = 52;

double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Every level in turn, one game each, on one stage: range(0) 0 keeps the profile in memory (the
// simulator's way), 1 saves it to the disk as the game does. wall_ratio is simulated seconds per
// wall-clock second, cpu_ratio the same per processor second.
void BM_GamesPerSecondInOneProcess(benchmark::State& state) {
    const ProfilePlace place = state.range(0) == 0 ? ProfilePlace::Memory : ProfilePlace::Disk;
    SimStage stage(PELLMOOR_SIM_RESOURCES, "", "", place);
    int game = 0;
    double simulated = 0.0, cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const GameSpec spec = makeGameSpec(kSeed, 1 + game % kLevels, game / kLevels);
        ++game;
        const double started = wallNow();
        const GameRecord record = playBotGame(stage, spec);
        wall += wallNow() - started;
        simulated += static_cast<double>(record.framesRun) / 60.0;
        cpu += record.cpuSeconds;
        benchmark::DoNotOptimize(record.score);
    }
    state.counters["games_per_s"] = benchmark::Counter(static_cast<double>(game), benchmark::Counter::kIsRate);
    state.counters["wall_ratio"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["cpu_ratio"] = cpu > 0.0 ? simulated / cpu : 0.0;
}
// Two games of every level, so that each run weighs the levels alike.
BENCHMARK(BM_GamesPerSecondInOneProcess)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2 * kLevels);

// The worker pool on 4 games of each level (208 games), by the wall clock from the first fork to
// the last record: games_per_s, and efficiency against the one-job run measured first.
void BM_GamesPerSecondWithJobs(benchmark::State& state) {
    static double oneJobSeconds = 0.0;  // the first run of range(0) == 1
    const int jobs = static_cast<int>(state.range(0));
    std::vector<GameSpec> specs;
    for (int level = 1; level <= kLevels; ++level)
        for (int game = 0; game < 4; ++game) specs.push_back(makeGameSpec(kSeed, level, game));
    RunSetup setup;
    setup.resources = PELLMOOR_SIM_RESOURCES;
    double wall = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double started = wallNow();
        const std::vector<GameRecord> records = runGames(specs, setup, jobs);
        wall += wallNow() - started;
        ++runs;
        benchmark::DoNotOptimize(records.data());
    }
    const double perRun = wall / runs;
    if (jobs == 1) oneJobSeconds = perRun;
    state.counters["games_per_s"] = static_cast<double>(specs.size()) / perRun;
    if (oneJobSeconds > 0.0) state.counters["efficiency"] = oneJobSeconds / (jobs * perRun);
}
BENCHMARK(BM_GamesPerSecondWithJobs)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
