#pragma once
// A live puzzle board for the board benchmarks: a level of plain pieces laid out from 64 ids in a
// running scene, with every allocation of the program counted. Include it from one file of a
// benchmark program only: it replaces the program's operator new.

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "data/sys_map.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace benchstage {
inline std::atomic<long> allocations{0};
}  // namespace benchstage

void* operator new(std::size_t size) {
    ++benchstage::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace benchstage {

using Pieces = std::array<int, 64>;  // piece id of each cell, row by row from the top

class Stage {
public:
    explicit Stage(const Pieces& pieces) {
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
        for (int pos = 0; pos < 64; ++pos) _map->cellCodes[pos] = pieces[static_cast<std::size_t>(pos)] << 12;
        _scene = engine::Scene::create();
        director->runWithScene(_scene);
        board = Board::create(_map);
        _scene->addChild(board);
        board->debut();
        board->start();
    }
    ~Stage() {
        engine::Director::getInstance()->reset();
        _map->release();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
    }
    bool still() const {
        return board->state().opLockCount == 0 && !board->isLoopLocked() && !board->anyCellReserved() &&
               board->state().idleTicks >= 2;
    }
    // Gives the standing pieces other colours (no picture is redrawn): another board at no cost.
    void recolour(const Pieces& pieces) {
        for (int pos = 0; pos < 64; ++pos)
            board->state().grids[static_cast<std::size_t>(pos)]->getItem()->setItemId(
                pieces[static_cast<std::size_t>(pos)]);
    }

    Board* board = nullptr;

private:
    SysMap* _map = nullptr;
    engine::Scene* _scene = nullptr;
};

}  // namespace benchstage
