// The pellmoor executable. By default it plays the game headless from launch through the
// world map into level 1 and back ("--seed N"); "--level N" plays one chapter-1 level from its
// start window to its result, printing what happened; "--engine-demo"
// runs the engine's own demonstration: nodes running actions for three simulated seconds.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "headless_journey.h"
#include "headless_level.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFrames = 180;  // three seconds

double now() {
    return static_cast<double>(Director::getInstance()->getTotalFrames()) / 60.0;
}

void report(const std::string& what) {
    std::printf("t=%.3f s  %s\n", now(), what.c_str());
}

std::string at(const Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
    return text;
}

Scene* buildScene(int* ticks) {
    Scene* scene = Scene::create();

    // A piece slides one cell to the right in 0.12 s, then drops a row and bounces to rest.
    Node* piece = Node::create();
    piece->setName("piece");
    piece->setContentSize(Size(70.f, 70.f));
    piece->setAnchorPoint(Vec2(0.5f, 0.5f));
    piece->setPosition(Vec2(285.f, 500.f));
    scene->addChild(piece, 1);
    piece->runAction(Sequence::create(
        MoveTo::create(0.12f, Vec2(355.f, 500.f)),
        CallFuncN::create([](Node* n) { report("piece slid to " + at(n->getPosition())); }),
        EaseBounceOut::create(MoveBy::create(0.4f, Vec2(0.f, -70.f))),
        CallFuncN::create([](Node* n) { report("piece came to rest at " + at(n->getPosition())); })));

    // A banner fades in, stays a second, fades out and removes itself.
    LayerColor* banner = LayerColor::create(Color4B(20, 20, 60, 0), 640.f, 120.f);
    banner->setName("banner");
    banner->setPosition(Vec2(0.f, 800.f));
    scene->addChild(banner, 2);
    banner->runAction(Sequence::create(
        FadeTo::create(0.3f, 200), CallFunc::create([] { report("banner shown"); }), DelayTime::create(1.f),
        FadeOut::create(0.3f), CallFunc::create([] { report("banner faded out; removing it"); }),
        RemoveSelf::create()));

    // A spinner turns forever, one turn a second.
    Node* spinner = Node::create();
    spinner->setName("spinner");
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));

    // A 0.05 s tick, like the board loop.
    scene->schedule(
        [ticks](float) {
            if (++*ticks % 20 == 0) report("tick " + std::to_string(*ticks));
        },
        0.05f, "tick");
    return scene;
}

}  // namespace

int runEngineDemo() {
    Director* director = Director::getInstance();
    director->setFrameSize(540.f, 960.f);
    director->setDesignResolutionSize(640.f, 1136.f, ResolutionPolicy::NO_BORDER);
    director->setAnimationInterval(1.0 / 60.0);
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    std::printf(
        "Pellmoor engine demo: frame 540 x 960, design 640 x 1136 (no border), visible %.1f x %.1f at (%.1f, "
        "%.1f)\n",
        visible.width, visible.height, origin.x, origin.y);

    int ticks = 0;
    director->runWithScene(buildScene(&ticks));
    for (int i = 0; i < kFrames; ++i) director->mainLoop(kFrame);

    Scene* scene = director->getRunningScene();
    const Node* spinner = scene->getChildByName("spinner");
    report("spinner at " + std::to_string(static_cast<int>(spinner->getRotation() + 0.5f)) + " degrees, " +
           std::to_string(ticks) + " ticks, banner " +
           (scene->getChildByName("banner") ? "still there" : "gone"));
    director->reset();
    return 0;
}

namespace {

// A fresh folder for the profile of one headless run.
std::string freshWritableFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pellmoor-play-XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern + "/";
}

}  // namespace

int main(int argc, char** argv) {
    HeadlessLevelOptions options;
    options.resources = PELLMOOR_RESOURCES_DIR;
    bool levelAsked = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--engine-demo") == 0) return runEngineDemo();
        if (std::strcmp(argv[i], "--level") == 0 && hasValue) {
            options.level = std::atoi(argv[++i]);
            levelAsked = true;
        }
        if (std::strcmp(argv[i], "--seed") == 0 && hasValue)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
    }
    if (options.level < 1 || options.level > 10) {
        std::printf("--level takes a chapter-1 level, 1..10\n");
        return 2;
    }
    options.writable = freshWritableFolder();
    if (!levelAsked) {
        // The whole loop: launch, the loading screen, the map, level 1 and back to the map.
        HeadlessJourneyOptions journey;
        journey.seed = options.seed;
        journey.resources = options.resources;
        journey.writable = options.writable;
        std::printf("Pellmoor: launch to the map, level 1 and back, headless (seed %llu), profile in %s\n",
                    static_cast<unsigned long long>(journey.seed), journey.writable.c_str());
        return playHeadlessJourney(journey);
    }
    std::printf("Pellmoor: level %d played headless (seed %llu), profile in %s\n", options.level,
                static_cast<unsigned long long>(options.seed), options.writable.c_str());
    return playHeadlessLevel(options);
}
