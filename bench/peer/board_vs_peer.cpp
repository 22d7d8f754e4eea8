// Our match scan and move search side by side with another match-3 game's check() and
// solutions(), on the same random boards in one process. The other game's code is not part of
// this repository: it is built only when PELLMOOR_PEER_DIR names a folder holding peer_board.h
// (class peer::Board with squares[column][row], check() and solutions()).
//
// Each timed step takes the next board of a fixed set and runs the operation kRepeats times on
// it; our board is recoloured first (64 id changes, a share of 1/kRepeats in the figures).
// Run pinned to one core, e.g. taskset -c 3 bench_board_vs_peer --benchmark_repetitions=9.
#include <benchmark/benchmark.h>

#include <vector>

#include "board_stage.h"
#include "peer_board.h"
#include "random_boards.h"

namespace {

using benchboards::Pieces;

constexpr int kBoards = 64;
constexpr int kRepeats = 64;

peer::Board peerBoard(const Pieces& pieces) {
    peer::Board b;
    for (int pos = 0; pos < 64; ++pos)
        b.squares[static_cast<std::size_t>(pos % 8)][static_cast<std::size_t>(pos / 8)] =
            static_cast<peer::tSquare>(pieces[static_cast<std::size_t>(pos)]);
    return b;
}

struct BoardSet {
    const char* name;
    std::vector<Pieces> ours;
    std::vector<peer::Board> theirs;
};

BoardSet makeSet(const char* name, unsigned seed, Pieces (benchboards::Maker::*kind)()) {
    BoardSet set{name, benchboards::make(kBoards, seed, kind), {}};
    for (const Pieces& b : set.ours) set.theirs.push_back(peerBoard(b));
    return set;
}

const BoardSet& anyBoards() {
    static const BoardSet set = makeSet("any", 11, &benchboards::Maker::any);
    return set;
}
const BoardSet& lineFreeBoards() {
    static const BoardSet set = makeSet("no line", 12, &benchboards::Maker::withoutLine);
    return set;
}
const BoardSet& noMoveBoards() {
    static const BoardSet set = makeSet("no move", 13, &benchboards::Maker::withoutMove);
    return set;
}
const BoardSet& withMoveBoards() {
    static const BoardSet set = makeSet("with a move", 14, &benchboards::Maker::withMove);
    return set;
}

void perOperation(benchmark::State& state, long allocations) {
    const double operations = static_cast<double>(state.iterations()) * kRepeats;
    state.counters["per_op"] = benchmark::Counter(
        kRepeats, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_op"] = static_cast<double>(allocations) / operations;
}

// Both sides must see the same boards the same way, or the race means nothing.
bool agreeOnLines(benchstage::Stage& stage, const BoardSet& set) {
    for (std::size_t i = 0; i < set.ours.size(); ++i) {
        stage.recolour(set.ours[i]);
        stage.board->createClearData();
        peer::Board theirs = set.theirs[i];
        if ((stage.board->state().matchGroupCount > 0) != !theirs.check().empty()) return false;
    }
    return true;
}
bool agreeOnMoves(benchstage::Stage& stage, const BoardSet& set) {
    for (std::size_t i = 0; i < set.ours.size(); ++i) {
        stage.recolour(set.ours[i]);
        peer::Board theirs = set.theirs[i];
        if (stage.board->findNextMove() == theirs.solutions().empty()) return false;
    }
    return true;
}

// Times op on our board, recoloured as each board of the set in turn.
template <typename Op>
void timeOurs(benchmark::State& state, benchstage::Stage& stage, const BoardSet& set, Op op) {
    std::size_t next = 0;
    long allocations = 0;
    for (auto _ : state) {
        stage.recolour(set.ours[next++ % set.ours.size()]);
        const long before = benchstage::allocations.load();
        for (int r = 0; r < kRepeats; ++r) op(*stage.board);
        allocations += benchstage::allocations.load() - before;
    }
    perOperation(state, allocations);
}

// Times op on the other game's copy of each board of the set in turn.
template <typename Op>
void timePeer(benchmark::State& state, const BoardSet& set, Op op) {
    std::vector<peer::Board> boards = set.theirs;
    std::size_t next = 0;
    long allocations = 0;
    for (auto _ : state) {
        peer::Board& b = boards[next++ % boards.size()];
        const long before = benchstage::allocations.load();
        for (int r = 0; r < kRepeats; ++r) op(b);
        allocations += benchstage::allocations.load() - before;
    }
    perOperation(state, allocations);
}

void oursScan(benchmark::State& state, const BoardSet& set) {
    benchstage::Stage stage(set.ours[0]);
    if (!agreeOnLines(stage, set)) state.SkipWithError("the two scans disagree on a board");
    timeOurs(state, stage, set, [](Board& board) {
        board.createClearData();
        benchmark::DoNotOptimize(board.state().matchGroupCount);
    });
}

void peerCheck(benchmark::State& state, const BoardSet& set) {
    timePeer(state, set, [](peer::Board& b) {
        auto matches = b.check();
        benchmark::DoNotOptimize(matches.data());
    });
}

void oursSearch(benchmark::State& state, const BoardSet& set) {
    benchstage::Stage stage(set.ours[0]);
    if (!agreeOnMoves(stage, set)) state.SkipWithError("the two searches disagree on a board");
    timeOurs(state, stage, set, [](Board& board) {
        const bool found = board.findNextMove();
        benchmark::DoNotOptimize(found);
    });
}

void peerSolutions(benchmark::State& state, const BoardSet& set) {
    timePeer(state, set, [](peer::Board& b) {
        auto found = b.solutions();
        benchmark::DoNotOptimize(found.data());
    });
}

void BM_Scan_Ours_AnyBoard(benchmark::State& s) {
    oursScan(s, anyBoards());
}
void BM_Scan_Peer_AnyBoard(benchmark::State& s) {
    peerCheck(s, anyBoards());
}
void BM_Scan_Ours_NoLine(benchmark::State& s) {
    oursScan(s, lineFreeBoards());
}
void BM_Scan_Peer_NoLine(benchmark::State& s) {
    peerCheck(s, lineFreeBoards());
}
void BM_Search_Ours_NoMove(benchmark::State& s) {
    oursSearch(s, noMoveBoards());
}
void BM_Search_Peer_NoMove(benchmark::State& s) {
    peerSolutions(s, noMoveBoards());
}
void BM_Search_Ours_WithMove(benchmark::State& s) {
    oursSearch(s, withMoveBoards());
}
void BM_Search_Peer_WithMove(benchmark::State& s) {
    peerSolutions(s, withMoveBoards());
}

BENCHMARK(BM_Scan_Ours_AnyBoard);
BENCHMARK(BM_Scan_Peer_AnyBoard);
BENCHMARK(BM_Scan_Ours_NoLine);
BENCHMARK(BM_Scan_Peer_NoLine);
BENCHMARK(BM_Search_Ours_NoMove);
BENCHMARK(BM_Search_Peer_NoMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_Ours_WithMove);
BENCHMARK(BM_Search_Peer_WithMove)->Unit(benchmark::kMicrosecond);

}  // namespace
