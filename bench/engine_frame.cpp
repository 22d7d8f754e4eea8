// One engine frame (Director::mainLoop) over a large tree, headless and with a renderer that
// walks the tree (and draws nothing), and custom-event dispatch. Allocations are counted with a
// replaced global operator new and reported per frame: the idle frame must report 0.

#include <benchmark/benchmark.h>

#include <memory>

#include "allocation_count.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace {

using namespace engine;

constexpr int kNodes = 1000;
constexpr float kFrame = 1.f / 60.f;

Scene* freshScene() {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    return scene;
}

// Nodes in a few rows under a board, as the puzzle board holds its pieces.
void addNodes(Scene* scene, bool withActions) {
    Node* board = Node::create();
    scene->addChild(board);
    for (int i = 0; i < kNodes; ++i) {
        Node* piece = Node::create();
        piece->setContentSize(Size(70.f, 70.f));
        piece->setAnchorPoint(Vec2(0.5f, 0.5f));
        piece->setPosition(Vec2(static_cast<float>(i % 8) * 70.f, static_cast<float>(i / 8) * 70.f));
        board->addChild(piece, i % 3);
        if (withActions) {
            piece->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.12f, Vec2(0.f, -70.f)), DelayTime::create(0.06f),
                                 ScaleTo::create(0.1f, 1.2f), MoveBy::create(0.12f, Vec2(0.f, 70.f)),
                                 ScaleTo::create(0.1f, 1.f), CallFunc::create([] {}))));
        }
    }
}

void runFrames(benchmark::State& state) {
    Director* director = Director::getInstance();
    for (int i = 0; i < 120; ++i) director->mainLoop(kFrame);  // warm up: pools and vectors at size
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        director->mainLoop(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
    director->reset();
}

void BM_FrameThousandNodesEachRunningASequence(benchmark::State& state) {
    addNodes(freshScene(), true);
    runFrames(state);
}
BENCHMARK(BM_FrameThousandNodesEachRunningASequence);

void BM_FrameThousandIdleNodes(benchmark::State& state) {
    addNodes(freshScene(), false);
    runFrames(state);
}
BENCHMARK(BM_FrameThousandIdleNodes);

// The walk a drawing front end pays for each frame, which headless frames skip.
void BM_FrameThousandIdleNodesWalkedForDrawing(benchmark::State& state) {
    addNodes(freshScene(), false);
    Director::getInstance()->setRenderer(std::make_unique<Renderer>());
    runFrames(state);
}
BENCHMARK(BM_FrameThousandIdleNodesWalkedForDrawing);

void BM_CustomEventToFiftyListeners(benchmark::State& state) {
    freshScene();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    long heard = 0;
    for (int i = 0; i < 50; ++i)
        dispatcher->addCustomEventListener("MapBoardAllActionFinished", [&heard](EventCustom*) { ++heard; });
    for (int i = 0; i < 50; ++i) dispatcher->addCustomEventListener("other", [](EventCustom*) {});
    const long before = g_allocations.load();
    long events = 0;
    for (auto _ : state) {
        dispatcher->dispatchCustomEvent("MapBoardAllActionFinished");
        ++events;
    }
    state.counters["allocs_per_event"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(events));
    benchmark::DoNotOptimize(heard);
    Director::getInstance()->reset();
}
BENCHMARK(BM_CustomEventToFiftyListeners);

}  // namespace
