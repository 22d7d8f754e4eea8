// Board benchmarks: one loop tick on a still full board (and whether it allocates), the match
// scan on a full board, the move search on a full board without a move, and one settle of a
// typical cascade through the real loop and actions.
#include <benchmark/benchmark.h>

#include "board_stage.h"

namespace {

using benchstage::Pieces;
using benchstage::Stage;

// No line anywhere; swapping 1 and 9 clears the line 0-1-2.
const Pieces kQuiet = {1, 2, 1, 3, 4, 2, 3, 4, 2, 1, 3, 4, 1, 3, 4, 1, 3, 4, 2, 1, 3, 4,
                       1, 2, 4, 1, 3, 2, 4, 1, 2, 3, 1, 2, 4, 3, 1, 2, 3, 4, 2, 3, 1, 4,
                       2, 3, 4, 1, 3, 4, 2, 1, 3, 4, 1, 2, 4, 1, 3, 2, 4, 1, 2, 3};
// No line and no move.
const Pieces kNoMove = {5, 4, 4, 5, 1, 3, 5, 3, 3, 5, 3, 5, 2, 3, 4, 2, 4, 2, 4, 1, 1, 2,
                        5, 4, 4, 2, 5, 3, 4, 5, 1, 1, 1, 3, 5, 1, 4, 3, 4, 3, 1, 1, 4, 2,
                        2, 5, 1, 3, 4, 3, 4, 1, 1, 3, 5, 4, 3, 2, 2, 3, 4, 2, 4, 2};

void BM_LoopTickStillBoard(benchmark::State& state) {
    Stage stage(kQuiet);
    stage.frames(30);
    long allocations = 0;
    long ticks = 0;
    for (auto _ : state) {
        stage.board->resetNochangeCnt();  // the stillness count starts again: no hint or watchdog tick comes
        const long before = benchstage::allocations.load();
        stage.board->loop(0.05f);
        allocations += benchstage::allocations.load() - before;
        ++ticks;
        if (stage.board->state().piecesMoving) state.SkipWithError("the board was meant to stand still");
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
        // A search that finds a move can stop early and would time less than the full scan, so
        // such a run is reported as an error.
        if (found) state.SkipWithError("the board was meant to have no move");
    }
}
BENCHMARK(BM_FindNextMoveNoMove);

void BM_SettleOfACascade(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // On the heap so that the delete below falls in the paused part; a local would be
        // destroyed after timing resumes.
        auto* stage = new Stage(kQuiet);
        stage->frames(10);
        state.ResumeTiming();
        // Cell 1 holds a 2 and cell 9 a 1, so the swap makes cells 0 to 2 read 1, 1, 1.
        stage->board->swapItem(9, 1, false);
        int n = 0;
        int stillFrames = 0;
        // Ten still frames in a row end the settle; one busy frame sets the count back to 0, so a
        // short lull between two falls does not. The 6000 cap, 100 s of game time, ends a board
        // that never rests. The reported frames include those ten.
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
