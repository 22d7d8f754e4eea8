// The battle scene as the simulator drives it: start-up of the scene up to its filled board, one
// frame while the board waits for a move, the greedy bot's choice of a move, one enemy turn, one
// move from the drag until the board takes the next (enemy turn included), and one whole seeded
// game of level 1 with the greedy bot (its sim_to_real counter is the simulated-to-real ratio).
// Allocations are counted with a replaced global operator new: the still frame and the display's
// target refresh report theirs per call.

#include <benchmark/benchmark.h>

#include <memory>

#include "allocation_count.h"
#include "foundation/global.h"
#include "battle/enemy_board.h"
#include "battle/enemy_item.h"
#include "board/map_board.h"
#include "game_runner.h"
#include "robot/bot_player.h"
#include "robot/bots.h"
#include "robot/screen.h"
#include "robot/touch_trace.h"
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
    MapBoard& board = *MapBoard::getInstance();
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

}  // namespace
