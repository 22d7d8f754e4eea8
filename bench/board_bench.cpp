// Board benchmarks: one loop tick on a still full board (and whether it allocates), the match
// scan on a full board, the move search on a full board without a move, and one settle of a
// typical cascade through the real loop and actions.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/random.h"
#include "data/sys_map.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"

// --- Allocation counting --------------------------------------------------------------------------

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// No line anywhere; swapping 1 and 9 clears the line 0-1-2.
const int kQuiet[64] = {1, 2, 1, 3, 4, 2, 3, 4, 2, 1, 3, 4, 1, 3, 4, 1, 3, 4, 2, 1, 3, 4,
                        1, 2, 4, 1, 3, 2, 4, 1, 2, 3, 1, 2, 4, 3, 1, 2, 3, 4, 2, 3, 1, 4,
                        2, 3, 4, 1, 3, 4, 2, 1, 3, 4, 1, 2, 4, 1, 3, 2, 4, 1, 2, 3};
// No line and no move.
const int kNoMove[64] = {5, 4, 4, 5, 1, 3, 5, 3, 3, 5, 3, 5, 2, 3, 4, 2, 4, 2, 4, 1, 1, 2,
                         5, 4, 4, 2, 5, 3, 4, 5, 1, 1, 1, 3, 5, 1, 4, 3, 4, 3, 1, 1, 4, 2,
                         2, 5, 1, 3, 4, 3, 4, 1, 1, 3, 5, 4, 3, 2, 2, 3, 4, 2, 4, 2};

class Stage {
public:
    explicit Stage(const int (&pieces)[64]) {
        engine::setLogSink([](const std::string&) {});
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        static char dir[] = "/tmp/pellmoor-bench-XXXXXX";
        static const char* made = mkdtemp(dir);
        engine::FileUtils::getInstance().setWritablePath(made ? made : "/tmp");
        seedRandom(7);
        _map = new SysMap();
        _map->levelId = 1;
        _map->limitKind = 1;
        _map->limitValue = 1000;
        _map->itemWeights = {10, 10, 10, 10, 10};
        _map->realItemIds = {1, 2, 3, 4, 5};
        _map->starScores = {100000, 200000, 300000};
        for (int pos = 0; pos < 64; ++pos) _map->cellCodes[pos] = pieces[pos] << 12;
        _scene = engine::Scene::create();
        director->runWithScene(_scene);
        board = MapBoard::create(_map);
        _scene->addChild(board);
        board->debut();
        board->start();
    }
    ~Stage() {
        engine::Director::getInstance()->reset();
        _map->release();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    bool still() const {
        return board->state().opLockCount == 0 && !board->isLoopLocked() && !board->anyCellReserved() &&
               board->state().idleTicks >= 2;
    }

    MapBoard* board = nullptr;

private:
    SysMap* _map = nullptr;
    engine::Scene* _scene = nullptr;
};

void BM_LoopTickStillBoard(benchmark::State& state) {
    Stage stage(kQuiet);
    stage.frames(30);
    long allocations = 0;
    long ticks = 0;
    for (auto _ : state) {
        stage.board->resetNochangeCnt();  // away from the settle, hint and watchdog ticks
        const long before = g_allocations.load();
        stage.board->loop(0.05f);
        allocations += g_allocations.load() - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
}
BENCHMARK(BM_LoopTickStillBoard);

void BM_CreateClearDataFullBoard(benchmark::State& state) {
    Stage stage(kQuiet);
    for (auto _ : state) {
        stage.board->createClearData();
        benchmark::DoNotOptimize(stage.board->state().matchGroupCount);
    }
}
BENCHMARK(BM_CreateClearDataFullBoard);

void BM_FindNextMoveNoMove(benchmark::State& state) {
    Stage stage(kNoMove);
    for (auto _ : state) {
        const bool found = stage.board->findNextMove();
        benchmark::DoNotOptimize(found);
        if (found) state.SkipWithError("the board was meant to have no move");
    }
}
BENCHMARK(BM_FindNextMoveNoMove);

void BM_SettleOfACascade(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* stage = new Stage(kQuiet);
        stage->frames(10);
        state.ResumeTiming();
        stage->board->swapItem(9, 1, false);
        int n = 0;
        int stillFrames = 0;
        while (stillFrames < 10 && n < 6000) {
            stage->frames(1);
            ++n;
            stillFrames = stage->still() ? stillFrames + 1 : 0;
        }
        frames += n;
        state.PauseTiming();
        delete stage;
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SettleOfACascade)->Unit(benchmark::kMicrosecond);

}  // namespace
