// The Director: design resolution, scene changes, the order of one frame, the frame loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/game_thread.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "support/engine_test.h"
#include "support/log_capture.h"

using namespace engine;
using testsupport::advanceFrames;

namespace {

using Log = std::vector<std::string>;

// The log outlives TearDown, where the Director frees what is still running.
class DirectorTest : public testsupport::EngineTest {
protected:
    Log log;
};

// --- Design resolution (hand-worked numbers) --------------------------------------------------

struct ResolutionCase {
    const char* name;
    float frameW, frameH;
    ResolutionPolicy policy;
    Size visible;
    Vec2 origin;
    float scaleX, scaleY;
};

// Each ResolutionCase runs as a separate test with its own fixture set-up, so the frame size of
// one case cannot leak into the next.
class Resolution : public testsupport::EngineTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(Resolution, VisibleSizeAndOriginForTheFrame) {
    const ResolutionCase& c = GetParam();
    Director* director = Director::getInstance();
    director->setFrameSize(c.frameW, c.frameH);
    director->setDesignResolutionSize(640.f, 1136.f, c.policy);
    EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, 1e-3f);
    EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, 1e-3f);
    EXPECT_NEAR(director->getVisibleOrigin().x, c.origin.x, 1e-3f);
    EXPECT_NEAR(director->getVisibleOrigin().y, c.origin.y, 1e-3f);
    EXPECT_NEAR(director->getOpenGLView()->getScaleX(), c.scaleX, 1e-6f);
    EXPECT_NEAR(director->getOpenGLView()->getScaleY(), c.scaleY, 1e-6f);
    // The win size stays the full design under every policy; only the visible part, its origin and
    // the scale depend on the frame.
    EXPECT_EQ(director->getWinSize(), Size(640.f, 1136.f));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Resolution,
    ::testing::Values(
        // 540 × 960: x scale 540/640 = 0.84375, y scale 960/1136 = 60/71 = 0.8450704; NO_BORDER
        // takes the larger, 60/71. Visible: 540 × 71/60 = 639 wide, 960 × 71/60 = 1136 high;
        // origin x = (640 - 639) / 2 = 0.5.
        ResolutionCase{"540x960", 540.f, 960.f, ResolutionPolicy::NO_BORDER, Size(639.f, 1136.f),
                       Vec2(0.5f, 0.f), 60.f / 71.f, 60.f / 71.f},
        // 720 × 1600: x scale 1.125, y scale 1600/1136 = 100/71 = 1.4084507; the larger is 100/71.
        // Visible: 720 × 0.71 = 511.2 wide, 1136 high; origin x = (640 - 511.2) / 2 = 64.4.
        ResolutionCase{"720x1600", 720.f, 1600.f, ResolutionPolicy::NO_BORDER, Size(511.2f, 1136.f),
                       Vec2(64.4f, 0.f), 100.f / 71.f, 100.f / 71.f},
        // 1280 × 1136: x scale 2, y scale 1: NO_BORDER scale 2, so 1136 / 2 = 568 of the height
        // is visible, centred: origin y = (1136 - 568) / 2 = 284.
        ResolutionCase{"1280x1136", 1280.f, 1136.f, ResolutionPolicy::NO_BORDER, Size(640.f, 568.f),
                       Vec2(0.f, 284.f), 2.f, 2.f},
        // SHOW_ALL shows the whole design: scale min(1.125, 1.408) = 1.125, visible = design.
        ResolutionCase{"720x1600 show all", 720.f, 1600.f, ResolutionPolicy::SHOW_ALL, Size(640.f, 1136.f),
                       Vec2(0.f, 0.f), 1.125f, 1.125f},
        ResolutionCase{"720x1600 exact fit", 720.f, 1600.f, ResolutionPolicy::EXACT_FIT, Size(640.f, 1136.f),
                       Vec2(0.f, 0.f), 1.125f, 100.f / 71.f}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "720x1600 show all" becomes "720x1600_show_all". The cast matters because isalnum is
        // undefined for a negative char.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(DirectorTest, UnusableSizesAreRefusedWithALogLine) {
    testsupport::LogCapture logs;
    Director* director = Director::getInstance();
    director->setFrameSize(0.f, 960.f);
    director->setDesignResolutionSize(-1.f, 1136.f, ResolutionPolicy::NO_BORDER);
    // One line for each refused call: a zero width for the frame, a negative width for the design.
    // Both sizes then still read 640 by 1136, so a refused call changes nothing.
    EXPECT_EQ(logs.lines().size(), 2u);
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), Size(640.f, 1136.f));
    EXPECT_EQ(director->getWinSize(), Size(640.f, 1136.f));
}

// --- Scene changes ------------------------------------------------------------------------------

class RecordingScene : public Scene {
public:
    // Logs its life-cycle calls under its own name, so two scenes can share one log and their
    // interleaving can be compared. The log is borrowed and must outlive the scene, whose
    // destructor still writes to it.
    RecordingScene(std::string name, std::vector<std::string>* log) : _name(std::move(name)), _log(log) {}
    static RecordingScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* s = new RecordingScene(name, log);
        s->init();
        // The reference from new passes to the pool, so the scene lives past the end of the frame
        // only if something else, here the Director, has retained it by then.
        s->autorelease();
        return s;
    }
    ~RecordingScene() override { _log->push_back(_name + ".destroyed"); }
    void onEnter() override {
        // The base runs first in this and the other hooks, so an entry means that step of the
        // scene is complete, not just begun.
        Scene::onEnter();
        _log->push_back(_name + ".onEnter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        _log->push_back(_name + ".onEnterTransitionDidFinish");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        _log->push_back(_name + ".onExitTransitionDidStart");
    }
    void onExit() override {
        Scene::onExit();
        _log->push_back(_name + ".onExit");
    }
    void cleanup() override {
        Scene::cleanup();
        _log->push_back(_name + ".cleanup");
    }

private:
    std::string _name;
    std::vector<std::string>* _log;
};

TEST_F(DirectorTest, ReplaceSceneExitsTheOldThenEntersTheNewAndFreesTheOldAtFrameEnd) {
    Director* director = Director::getInstance();
    director->replaceScene(RecordingScene::create("map", &log));
    // This frame drains the pool's reference to "map". Without it, the later "map.destroyed" could
    // be put down to that leftover reference instead of the scene change. Clearing the log then
    // drops the entries for entering "map".
    advanceFrames(1);
    log.clear();

    // Asked for from inside a timer of the old scene: the old scene must outlive the call-back.
    Scene* old = director->getRunningScene();
    // Declared outside the callback, which captures it by reference, so that the new scene can be
    // compared with the running one after the frame.
    Scene* battle = nullptr;
    old->scheduleOnce(
        [&](float) {
            battle = RecordingScene::create("battle", &log);
            director->replaceScene(battle);
            log.push_back("callback returns");
        },
        0.f, "change");
    // An action that never ends by itself: the count of zero at the end can only come from the old
    // scene being cleaned up.
    old->runAction(RepeatForever::create(RotateBy::create(1.f, 10.f)));
    advanceFrames(1);
    // The whole exchange happens inside replaceScene, before "callback returns", while
    // "map.destroyed" comes last. The old scene has left the tree by then, but its memory must
    // remain valid because its own timer callback is still executing.
    EXPECT_EQ(log, (Log{"map.onExitTransitionDidStart", "map.onExit", "map.cleanup", "battle.onEnter",
                        "battle.onEnterTransitionDidFinish", "callback returns", "map.destroyed"}));
    EXPECT_EQ(director->getRunningScene(), battle);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, ChildrenEnterAndExitWithTheirScene) {
    Director* director = Director::getInstance();
    Scene* next = Scene::create();
    Node* child = Node::create();
    next->addChild(child);
    EXPECT_FALSE(child->isRunning());
    director->replaceScene(next);
    // No frame has run since replaceScene: outside a frame too, the change takes effect at once
    // and reaches the children.
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(child->getScene(), next);
    // Holds the child beyond the life of its scene, so that isRunning() below reads a live object
    // whenever the old scene is freed.
    RefPtr<Node> keep(child);
    director->replaceScene(Scene::create());
    EXPECT_FALSE(child->isRunning());
}

TEST_F(DirectorTest, PushAndPopSceneKeepTheSceneBelowAlive) {
    Director* director = Director::getInstance();
    director->replaceScene(RecordingScene::create("map", &log));
    director->pushScene(RecordingScene::create("popup", &log));
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    director->popScene();
    advanceFrames(1);
    // Pushing makes "map" exit without a cleanup, which is what lets it enter again after the pop.
    // The popped scene does get its cleanup, before "map" re-enters, and is destroyed only during
    // the frame that follows.
    EXPECT_EQ(log, (Log{"map.onEnter", "map.onEnterTransitionDidFinish", "map.onExitTransitionDidStart",
                        "map.onExit", "popup.onEnter", "popup.onEnterTransitionDidFinish",
                        "popup.onExitTransitionDidStart", "popup.onExit", "popup.cleanup", "map.onEnter",
                        "map.onEnterTransitionDidFinish", "popup.destroyed"}));
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

// --- One frame ------------------------------------------------------------------------------------

class RecordingRenderer : public Renderer {
public:
    // Writes one "render" entry per frame drawn, which marks where drawing falls among the other
    // steps. It counts as a renderer that draws, so the scene tree is visited while it is
    // installed.
    explicit RecordingRenderer(Log* log) : _log(log) {}
    void beginFrame(const Size&, const Rect&) override { _log->push_back("render"); }

private:
    Log* _log;
};

class Marker : public Ref {
public:
    // Put in the autorelease pool with no other owner, it dies when the pool is drained, and its
    // destructor records that moment.
    explicit Marker(Log* log) : _log(log) {}
    ~Marker() override { _log->push_back("pool"); }

private:
    Log* _log;
};

TEST_F(DirectorTest, MainLoopRunsTimersActionsPostedWorkRenderingThenDrainsThePool) {
    Director* director = Director::getInstance();
    director->setRenderer(std::make_unique<RecordingRenderer>(&log));
    // The action is registered before the timer, yet the timer must log first. The expected order
    // therefore comes from the main loop and not from the order of these lines.
    scene()->runAction(CallFunc::create([&] { log.push_back("action"); }));
    scene()->scheduleOnce([&](float) { log.push_back("timer"); }, 0.f, "t");
    GameThread::post([&] { log.push_back("posted"); });
    (new Marker(&log))->autorelease();
    advanceFrames(1);
    EXPECT_EQ(log, (Log{"timer", "action", "posted", "render", "pool"}));
    EXPECT_EQ(director->getTotalFrames(), 1u);
    EXPECT_EQ(director->getDeltaTime(), 1.f / 60.f);
}

TEST_F(DirectorTest, StoppedAnimationOnlyDrainsPostedWorkAndThePool) {
    Director* director = Director::getInstance();
    director->setRenderer(std::make_unique<RecordingRenderer>(&log));
    int ticks = 0;
    scene()->schedule([&](float) { ++ticks; }, "tick");
    director->stopAnimation();
    GameThread::post([&] { log.push_back("posted"); });
    (new Marker(&log))->autorelease();
    // Three frames, but one "posted" and one "pool": both are one-time work, finished in the first
    // pass. There is no "render" entry, and neither the tick nor the frame count moves until
    // startAnimation().
    advanceFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_EQ(log, (Log{"posted", "pool"}));
    director->startAnimation();
    advanceFrames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(director->getTotalFrames(), 2u);
}

TEST_F(DirectorTest, PausedDirectorStopsTimeButKeepsDrawing) {
    Director* director = Director::getInstance();
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    director->pause();
    advanceFrames(10);
    EXPECT_EQ(node->getPositionX(), 0.f);
    // The frame count goes on while paused, as opposed to stopAnimation(), where it stands still
    // along with the drawing.
    EXPECT_EQ(director->getRenderer()->getFrameCount(), 10u);
    director->resume();
    advanceFrames(10);
    // At 60 units a second, 10 frames of 1/60 s give 10 units. Had the paused frames been made up
    // for, the node would be at 20.
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);
}

// --- Headless drawing ------------------------------------------------------------------------------

// Counts the frames its draw hook runs in.
class DrawCounter : public Node {
public:
    // The counter belongs to the test and must outlive the node, since each draw writes through
    // this pointer.
    explicit DrawCounter(int* draws) : _draws(draws) {}
    void draw(Renderer&, const AffineTransform&, uint8_t, const Color3B&) override { ++*_draws; }

private:
    int* _draws;
};

struct DrawCase {
    const char* label;
    bool recording;  // a renderer that draws, or the headless one
    int draws;       // draw hook calls over 5 frames
};

TEST_F(DirectorTest, OnlyARendererThatDrawsVisitsTheTree) {
    const DrawCase cases[] = {{"headless", false, 0}, {"drawing", true, 5}};
    for (const DrawCase& c : cases) {
        Director* director = Director::getInstance();
        if (c.recording)
            director->setRenderer(std::make_unique<RecordingRenderer>(&log));
        else
            director->setRenderer(nullptr);
        int draws = 0;
        RefPtr<Node> counter(new DrawCounter(&draws));
        // new gives one reference and the RefPtr adds a second. Dropping the first leaves the
        // RefPtr as sole owner outside the tree, so the node needs no autorelease pool.
        counter->release();
        scene()->addChild(counter);
        advanceFrames(5);
        EXPECT_EQ(draws, c.draws) << c.label;
        EXPECT_EQ(director->getRenderer()->drawsAnything(), c.recording) << c.label;
        // Takes the node out before its draw count goes out of scope; otherwise it would stay in
        // the scene for the next case and write to a dead variable.
        counter->removeFromParent();
    }
    EXPECT_EQ(Director::getInstance()->getRenderer()->getFrameCount(), 5u) << "headless frames still count";
}

// What the game asks of positions between frames does not wait for a drawing walk: world
// transforms and the front-most order come from the tree as it is now.
TEST_F(DirectorTest, HeadlessTouchesHitWhereNodesAreNowWithoutADrawingWalk) {
    ASSERT_FALSE(Director::getInstance()->getRenderer()->drawsAnything());
    Node* holder = Node::create();
    holder->setPosition(100.f, 100.f);
    scene()->addChild(holder);
    std::vector<std::string> heard;
    // Builds a 50 by 50 pad at (10, 10) inside the holder, with a listener that accepts a touch
    // only within the pad. Both pads cover the same square, so z order alone decides which is
    // asked first.
    const auto pad = [&](const std::string& name, int z) {
        Node* node = Node::create();
        node->setContentSize(Size(50.f, 50.f));
        node->setPosition(10.f, 10.f);
        holder->addChild(node, z);
        auto* l = EventListenerTouchOneByOne::create();
        // The pad that accepts a touch keeps it from the one behind, so a tap on both adds a
        // single name to the list.
        l->setSwallowTouches(true);
        // The node and name are captured by value because the listener outlives this call of pad;
        // the list is captured by reference because it lives for the whole test.
        l->onTouchBegan = [&heard, node, name](Touch* t, Event*) {
            const Vec2 p = node->convertTouchToNodeSpace(t);
            if (!Rect(0.f, 0.f, 50.f, 50.f).containsPoint(p)) return false;
            heard.push_back(name);
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return node;
    };
    Node* low = pad("low", 0);
    pad("high", 1);
    advanceFrames(1);

    holder->setPosition(300.f, 500.f);  // no frame in between
    // (135, 135) is the centre of the pads' old square, 110 to 160 on both axes, and must now
    // miss. After the move they span 310 to 360 by 510 to 560, so (335, 535) is the new centre.
    testsupport::tap(Vec2(135.f, 135.f));
    testsupport::tap(Vec2(335.f, 535.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"high"})) << "only the new place is hit, front-most first";

    holder->setScale(2.f);
    holder->reorderChild(low, 2);
    heard.clear();
    // The touch is at (410, 610). Less the holder's position that is 110, halved by the scale to
    // 55, and less the pad's offset of 10 it is 45 on both axes, inside the 50-unit pad. The
    // doubled pads begin at (320, 520), which is why (315, 515) misses.
    testsupport::tap(Vec2(300.f + 2.f * 55.f, 500.f + 2.f * 55.f));
    testsupport::tap(Vec2(315.f, 515.f));  // inside the pads before they doubled, outside now
    EXPECT_EQ(heard, (std::vector<std::string>{"low"}));
}

// --- Ownership ------------------------------------------------------------------------------------

class Counted : public Node {
public:
    // The counter is borrowed and must outlive the object, whose destructor increments it.
    explicit Counted(int* destroyed) : _destroyed(destroyed) {}
    ~Counted() override { ++*_destroyed; }

private:
    int* _destroyed;
};

TEST_F(DirectorTest, AutoreleasePoolIsDrainedAtTheEndOfEveryFrame) {
    int destroyed = 0;
    auto* loose = new Counted(&destroyed);
    loose->autorelease();
    auto* held = new Counted(&destroyed);
    held->autorelease();
    RefPtr<Node> owner(held);
    // Autorelease leaves the count unchanged and only puts off a release: one reference from new
    // and one from the RefPtr make 2. The drain at frame end then brings it to 1.
    EXPECT_EQ(held->getReferenceCount(), 2u);
    advanceFrames(1);
    // From here on "loose" points to freed memory and must not be used; "held" can still be read
    // because a RefPtr owns it.
    EXPECT_EQ(destroyed, 1);  // the loose one
    EXPECT_EQ(held->getReferenceCount(), 1u);
    RefPtr<Node> copy = owner;
    EXPECT_EQ(held->getReferenceCount(), 2u);
    // The copy holds the remaining reference, so giving up the first owner destroys nothing. Only
    // copy.reset() takes the count from 1 to 0.
    owner = nullptr;
    EXPECT_EQ(destroyed, 1);
    copy.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(DirectorTest, ResetLeavesNothingBehind) {
    Director* director = Director::getInstance();
    // The RefPtr keeps the node alive through the reset, so its running state can still be asked
    // for afterwards.
    RefPtr<Node> node(Node::create());
    scene()->addChild(node);
    node->runAction(RepeatForever::create(RotateBy::create(1.f, 1.f)));
    node->schedule([](float) {}, 0.1f, "tick");
    auto* l = EventListenerCustom::create("e", [](EventCustom*) {});
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    int posted = 0;
    GameThread::post([&] { ++posted; });
    // Moves the frame away from 640 by 1136, so that finding this size after the reset proves it
    // was restored.
    director->setFrameSize(720.f, 1600.f);
    advanceFrames(3);

    director->reset();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), Size(640.f, 1136.f));
    EXPECT_FALSE(node->isRunning());
    // The action manager still runs after a reset.
    Scene* fresh = Scene::create();
    // The reset left no running scene, so a new one has to be started before any node can run
    // actions again.
    director->runWithScene(fresh);
    Node* mover = Node::create();
    fresh->addChild(mover);
    mover->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    advanceFrames(1);
    // One frame of 1/60 s at 60 units a second moves it by 1, which shows that time and actions
    // work again.
    EXPECT_NEAR(mover->getPositionX(), 1.f, 1e-4f);
    // The posted work ran once in the frames before the reset and was not repeated by the frame
    // after it.
    EXPECT_EQ(posted, 1);
}

TEST_F(DirectorTest, LayersFillTheDesignAndSceneTheVisibleArea) {
    Director* director = Director::getInstance();
    director->setFrameSize(720.f, 1600.f);
    director->setDesignResolutionSize(640.f, 1136.f, ResolutionPolicy::NO_BORDER);
    Scene* s = Scene::create();
    // The scale is the larger of 720/640 and 1600/1136, that is 100/71, so 720 × 71/100 = 511.2
    // units are visible across. The layer below takes the full 640 all the same.
    EXPECT_NEAR(s->getContentSize().width, 511.2f, 1e-3f);
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 128));
    EXPECT_EQ(shade->getContentSize(), Size(640.f, 1136.f));
    EXPECT_EQ(shade->getOpacity(), 128);
    EXPECT_EQ(shade->getBoundingBox(), Rect(0.f, 0.f, 640.f, 1136.f));
    shade->setScale(0.5f);  // pivots on the centre while the position keeps the corner
    // The centre stays at (320, 568); half the size is 320 by 568, so the corner lies at (320 -
    // 160, 568 - 284) = (160, 284).
    EXPECT_EQ(shade->getBoundingBox(), Rect(160.f, 284.f, 320.f, 568.f));
    LayerColor* bar = LayerColor::create(Color4B(255, 0, 0, 255), 100.f, 20.f);
    EXPECT_EQ(bar->getContentSize(), Size(100.f, 20.f));
    EXPECT_EQ(bar->getColor(), Color3B(255, 0, 0));
}

}  // namespace

namespace {

TEST_F(DirectorTest, RunUntilStopsAtTheConditionOrAtTheLimit) {
    Director* director = Director::getInstance();
    // The limit of one second allows 60 frames, so the condition is met first, and the loop stops
    // at exactly the seventh frame.
    EXPECT_TRUE(testsupport::runUntil([&] { return director->getTotalFrames() >= 7; }, 1.0));
    EXPECT_EQ(director->getTotalFrames(), 7u);
    EXPECT_FALSE(testsupport::runUntil([] { return false; }, 0.5));
    EXPECT_EQ(director->getTotalFrames(), 37u);  // 30 more frames, no more
    // 0.26 s is 15.6 frames of 1/60 s; rounded to 16, the total goes from 37 to 53.
    testsupport::advanceSeconds(0.26);           // rounds to 16 frames
    EXPECT_EQ(director->getTotalFrames(), 53u);
}

}  // namespace
