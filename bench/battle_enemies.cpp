// The battle's costly moments: loading a level's three full waves (72 enemies with their
// layouts and listeners), a frame of the enemy board while row blasts hit every column, and
// the damage table.

#include <benchmark/benchmark.h>

#include "battle/enemy_board.h"
#include "battle/enemy_item.h"
#include "data/sys_map.h"
#include "data/formats/level_binary.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"

namespace {

void setUpEngine() {
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance().setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
}

// Every cell of every wave holds an enemy; the kinds cycle through the ordinary ones and the
// passive ones, with skills on the fighters.
SysMap* fullLevel() {
    auto* map = new SysMap();
    for (int i = 0; i < 72; ++i) {
        datafile::WaveFields fields;
        fields.kind = static_cast<unsigned>(1 + i % 10);
        fields.size = 1;
        fields.level = static_cast<unsigned>(i % 20);
        fields.skillId = fields.kind <= 5 ? static_cast<unsigned>(1 + i % 42) : 0;
        map->waveCodes[static_cast<std::size_t>(i)] = static_cast<int>(datafile::encodeWave(fields));
    }
    map->autorelease();
    return map;
}

void BM_LoadThreeFullWaves(benchmark::State& state) {
    setUpEngine();
    for (auto _ : state) {
        EnemyBoard* board = EnemyBoard::create(fullLevel());
        board->loadData();
        benchmark::DoNotOptimize(board->state().normalLeft);
        engine::AutoreleasePool::getInstance().clear();
    }
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_LoadThreeFullWaves);

void BM_FrameWithRowBlasts(benchmark::State& state) {
    setUpEngine();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    EnemyBoard* board = EnemyBoard::create(fullLevel());
    board->loadData();
    scene->addChild(board);
    board->debut(0);
    for (int frame = 0; frame < 240; ++frame) director->mainLoop(1.f / 60.f);
    for (auto _ : state) {
        state.PauseTiming();
        for (int colour = 1; colour <= 5; ++colour) {
            BoardShot shot;
            shot.kind = ShotKind::Row;
            shot.colour = colour;
            shot.attack = 1;
            shot.repeats = 3;
            shot.start = engine::Point(320.f, 990.f);
            board->fire(shot);
        }
        state.ResumeTiming();
        for (int frame = 0; frame < 60; ++frame) director->mainLoop(1.f / 60.f);
    }
    director->reset();
}
BENCHMARK(BM_FrameWithRowBlasts)->Unit(benchmark::kMillisecond);

void BM_DamageTable(benchmark::State& state) {
    for (auto _ : state)
        for (int armour = 1; armour <= 4; ++armour)
            for (int kind = 1; kind <= 5; ++kind)
                benchmark::DoNotOptimize(EnemyItem::realAtkFor(armour, 137, kind));
}
BENCHMARK(BM_DamageTable);

}  // namespace
