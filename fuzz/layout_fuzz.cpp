// Layout reader on arbitrary bytes: building the tree and the timeline must never crash, and a
// tree that was built must survive running its timeline for a few frames in a scene.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/action_timeline.h"
#include "engine/director.h"
#include "engine/layout_loader.h"
#include "engine/log.h"
#include "engine/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    const char* bytes = reinterpret_cast<const char*>(data);
    engine::Node* node = engine::LayoutLoader::createNodeFromData(bytes, size, "fuzz");
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimelineFromData(bytes, size, "fuzz");
    if (node && timeline) {
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        scene->addChild(node);
        node->runAction(timeline);
        timeline->setFrameEventCallFunc([](engine::Frame* frame) { (void)frame->getNode(); });
        timeline->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 4; ++i) director->mainLoop(0.25f);
    }
    director->reset();
    return 0;
}
