// Timers and per-frame updates, through nodes on the running scene and on a bare Scheduler.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/director.h"
#include "engine/game_thread.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "support/engine_test.h"
#include "support/log_capture.h"

using namespace engine;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;

namespace {

// Used inside callbacks to note the frame they ran in. The tests expect counting to start at 0 and
// 60 frames per second, so 0.5 seconds is frame 30.
uint64_t frameNow() {
    return Director::getInstance()->getTotalFrames();
}

class SchedulerTest : public testsupport::EngineTest {
protected:
    // Adding the node to the running scene is what lets its timers tick, and the scene keeps it
    // alive while the test uses the plain pointer.
    Node* addNode() {
        Node* n = Node::create();
        scene()->addChild(n);
        return n;
    }
};

// Pairs an interval in seconds with the number of calls expected after exactly one second.
struct IntervalCase {
    float interval;
    int callsInOneSecond;
};

// The value parameter is mixed into the fixture, so the table of cases runs with the same scene
// setup as the other tests.
class IntervalCount : public SchedulerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalCount, FiresAsOftenAsTheIntervalFitsInOneSecond) {
    Node* node = addNode();
    int calls = 0;
    std::vector<float> waited;
    node->schedule(
        [&](float dt) {
            ++calls;
            waited.push_back(dt);
        },
        GetParam().interval, "tick");
    advanceSeconds(1.0);
    EXPECT_EQ(calls, GetParam().callsInOneSecond);
    // A timed callback receives its interval, not the time since the last frame, and the
    // comparison is exact. Interval 0 is left out because it has no interval to hand over.
    if (GetParam().interval > 0.f) {
        for (float dt : waited) EXPECT_EQ(dt, GetParam().interval);
    }
}

// Intervals need not divide the second evenly: 0.3 fires at 0.3, 0.6 and 0.9, making 3. With 0.01,
// 100 calls must fit into 60 frames, so a late timer catches up within one update.
INSTANTIATE_TEST_SUITE_P(Intervals, IntervalCount,
                         ::testing::Values(IntervalCase{0.05f, 20}, IntervalCase{0.1f, 10},
                                           IntervalCase{1.f / 60.f, 60}, IntervalCase{0.3f, 3},
                                           IntervalCase{0.5f, 2}, IntervalCase{1.f, 1}, IntervalCase{2.f, 0},
                                           IntervalCase{0.f, 60},       // every frame
                                           IntervalCase{0.01f, 100}));  // several calls in one frame

TEST_F(SchedulerTest, RepeatAndDelayGiveRepeatPlusOneCallsAfterTheDelay) {
    Node* node = addNode();
    std::vector<uint64_t> frames;
    // The arguments after the callback are interval, repeat and delay. The first call comes at 0.5
    // seconds, frame 30, and two repeats follow 6 frames apart, after which the timer removes
    // itself.
    node->schedule([&](float) { frames.push_back(frameNow()); }, 0.1f, 2, 0.5f, "three");
    advanceSeconds(2.0);
    EXPECT_EQ(frames, (std::vector<uint64_t>{30, 36, 42}));
    EXPECT_FALSE(node->isScheduled("three"));
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    Node* node = addNode();
    std::vector<uint64_t> later, next;
    std::vector<float> waited;
    node->scheduleOnce(
        [&](float dt) {
            later.push_back(frameNow());
            waited.push_back(dt);
        },
        0.25f, "later");
    // A delay of 0 does not call back on the spot; it waits for the next update, which is frame 1.
    node->scheduleOnce([&](float) { next.push_back(frameNow()); }, 0.f, "next");
    EXPECT_TRUE(node->isScheduled("later"));
    advanceSeconds(1.0);
    EXPECT_EQ(later, (std::vector<uint64_t>{15}));
    // The callback is told its nominal delay of 0.25, reached at frame 15.
    EXPECT_EQ(waited, (std::vector<float>{0.25f}));
    EXPECT_EQ(next, (std::vector<uint64_t>{1}));
    EXPECT_FALSE(node->isScheduled("later"));
}

TEST_F(SchedulerTest, PauseHoldsTimersAndResumeGoesOnWhereItStopped) {
    Node* node = addNode();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.05f, "tick");
    advanceSeconds(0.5);
    EXPECT_EQ(calls, 10);
    node->pause();
    EXPECT_TRUE(Director::getInstance()->getScheduler()->isTargetPaused(node));
    advanceSeconds(1.0);
    // Time spent paused is not saved up: after resuming, half a second brings just the 10 calls
    // that belong to it.
    EXPECT_EQ(calls, 10);
    node->resume();
    advanceSeconds(0.5);
    EXPECT_EQ(calls, 20);
}

TEST_F(SchedulerTest, NodesOutsideTheRunningSceneDoNotTick) {
    // No parent holds this node at first or after its removal, so the RefPtr keeps it alive
    // between those steps.
    RefPtr<Node> node(Node::create());
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.1f, "tick");
    advanceSeconds(1.0);
    EXPECT_EQ(calls, 0);
    scene()->addChild(node);
    advanceSeconds(1.0);
    // Exactly 10, not 20: the second spent outside the scene is not made up for once the node
    // enters it.
    EXPECT_EQ(calls, 10);
    // Without cleanup the timer stays registered but stands still, so the node can be put back and
    // carry on.
    node->removeFromParentAndCleanup(false);
    advanceSeconds(1.0);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(node->isScheduled("tick"));
    scene()->addChild(node);
    // The default removal does clean up, which drops the timers for good.
    node->removeFromParent();  // with cleanup
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(SchedulerTest, UnschedulingInsideTheCallbackIsSafe) {
    Node* node = addNode();
    int self = 0, victim = 0, afterAll = 0;
    node->schedule(
        [&](float) {
            // The timer removes itself from within its own call, so the scheduler must not use it
            // as if still registered when the callback returns.
            if (++self == 3) node->unschedule("self");
        },
        0.05f, "self");
    // Scheduled after "killer", so in the update where killer removes it, it is not called.
    node->schedule(
        [&](float) {
            // "self" runs earlier in the same update, so this sees the count just raised. On the
            // second firing it is 2, and "victim" goes before its turn.
            if (self == 2) node->unschedule("victim");
        },
        0.05f, "killer");
    node->schedule([&](float) { ++victim; }, 0.05f, "victim");
    Node* other = addNode();
    other->schedule(
        [&](float) {
            ++afterAll;
            // Without this, interval 0 would call back on each of the 60 frames, so a count of 1
            // proves the removal took hold at once.
            other->unscheduleAllCallbacks();
        },
        0.f, "all");
    advanceSeconds(1.0);
    EXPECT_EQ(self, 3);
    // The victim was called on the first firing only, when the count was still 1.
    EXPECT_EQ(victim, 1);
    EXPECT_EQ(afterAll, 1);
    EXPECT_FALSE(node->isScheduled("self"));
    EXPECT_TRUE(node->isScheduled("killer"));
}

TEST_F(SchedulerTest, CallbackCanRescheduleItsOwnKeyAndScheduleNewTimers) {
    Node* node = addNode();
    std::vector<uint64_t> first, second, spawned;
    node->scheduleOnce(
        [&](float) {
            first.push_back(frameNow());
            // Same key again from inside its own call: a fresh one-shot.
            node->scheduleOnce([&](float) { second.push_back(frameNow()); }, 0.1f, "chain");
            // Interval 0, one repeat and no delay make two calls on consecutive frames.
            node->schedule([&](float) { spawned.push_back(frameNow()); }, 0.f, 1, 0.f, "spawned");
        },
        0.1f, "chain");
    advanceSeconds(1.0);
    EXPECT_EQ(first, (std::vector<uint64_t>{6}));
    // The new one-shot starts counting at frame 6 and fires 6 frames later. The end of the old
    // timer with the same key must not take the new one with it.
    EXPECT_EQ(second, (std::vector<uint64_t>{12}));
    EXPECT_EQ(spawned, (std::vector<uint64_t>{7, 8}));  // starts with the next update
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameWithTheFrameTime) {
    struct Ticker : Node {
        std::vector<float> dts;
        void update(float dt) override { dts.push_back(dt); }
    };
    // Objects made with new are initialised and then autoreleased by hand; the scene's own hold on
    // the node keeps it alive after that.
    auto* ticker = new Ticker();
    ticker->init();
    ticker->autorelease();
    scene()->addChild(ticker);
    ticker->scheduleUpdate();
    advanceFrames(5);
    ticker->unscheduleUpdate();
    advanceFrames(5);
    // Five entries and no more: the second batch of frames came after unscheduleUpdate.
    EXPECT_EQ(ticker->dts, std::vector<float>(5, 1.f / 60.f));
}

TEST_F(SchedulerTest, MemberCallbacksAreKeyedByTheMember) {
    struct Board : Node {
        int loops = 0, ticks = 0;
        void loop(float) { ++loops; }
        void tick(float) { ++ticks; }
    };
    auto* board = new Board();
    board->init();
    board->autorelease();
    scene()->addChild(board);
    board->schedule(&Board::loop, 0.05f);
    board->schedule(&Board::tick, 0.1f);
    // No name is given anywhere, so the member pointer itself must identify the timer, and two
    // members of one class must not be confused.
    EXPECT_TRUE(board->isScheduled(&Board::loop));
    advanceSeconds(1.0);
    board->unschedule(&Board::loop);
    advanceSeconds(1.0);
    EXPECT_EQ(board->loops, 20);
    // Both totals are 20, for different reasons: the loop made 20 calls in its first second and
    // stopped, while the tick made 10 in each of two seconds.
    EXPECT_EQ(board->ticks, 20);
    EXPECT_FALSE(board->isScheduled(&Board::loop));
    EXPECT_TRUE(board->isScheduled(&Board::tick));
}

TEST_F(SchedulerTest, TimeScaleSlowsEveryTimer) {
    Node* node = addNode();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.05f, "tick");
    Director::getInstance()->getScheduler()->setTimeScale(0.5f);
    advanceSeconds(1.0);
    // At half speed one real second counts as 0.5, and 0.5 / 0.05 = 10.
    EXPECT_EQ(calls, 10);
}

TEST_F(SchedulerTest, TimersOnPlainTargetsRunInScheduleOrder) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The addresses of these integers serve as targets and nothing more; any distinct pointer
    // would do.
    int a = 0, b = 0;
    std::vector<char> order;
    scheduler->schedule([&](float) { order.push_back('a'); }, &a, 0.1f, false, "a");
    scheduler->schedule([&](float) { order.push_back('b'); }, &b, 0.1f, false, "b");
    scheduler->schedule([&](float) { order.push_back('c'); }, &a, 0.1f, false, "c");
    advanceFrames(6);
    // Timers are grouped by target: "c" was scheduled last but shares its target with "a", so it
    // runs before "b". Within a target, and among targets, the earlier one goes first.
    EXPECT_EQ(order, (std::vector<char>{'a', 'c', 'b'}));
    scheduler->unscheduleAllForTarget(&a);
    EXPECT_FALSE(scheduler->isScheduled("c", &a));
    EXPECT_TRUE(scheduler->isScheduled("b", &b));
    scheduler->unscheduleAll();
    EXPECT_EQ(scheduler->getTimerCount(), 0u);
}

// Uses a Scheduler of its own, without a Director, so it can pass in any time step directly.
TEST(SchedulerRunaway, AFloodOfCallsInOneUpdateIsCutWithOneLogLine) {
    testsupport::LogCapture logs;
    Scheduler scheduler;
    int target = 0, calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, 1e-6f, false, "flood");
    // One second holds about a million intervals of 1e-6, far over the limit for one update.
    scheduler.update(1.f);
    EXPECT_EQ(calls, Scheduler::kMaxCallsPerTimerPerUpdate);
    EXPECT_EQ(logs.count("'flood' fired"), 1);
    scheduler.update(1.f / 60.f);  // the backlog was dropped; the next update is capped again
    // A sixtieth of a second still holds over 16,000 intervals, so the limit applies again and a
    // second line is logged.
    EXPECT_EQ(calls, 2 * Scheduler::kMaxCallsPerTimerPerUpdate);
    EXPECT_EQ(logs.count("'flood' fired"), 2);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheGameThreadInTheNextFrame) {
    GameThread::markCurrentAsGameThread();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        Scheduler::performFunctionInCocosThread([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // Joining first proves that the function was only queued: the worker is done, yet nothing has
    // run.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    advanceFrames(1);
    ASSERT_EQ(ranOn.size(), 1u);
    // The id recorded is that of the test thread, not of the worker that handed the function over.
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
}

TEST_F(SchedulerTest, BadScheduleRequestsAreRefusedWithALogLine) {
    testsupport::LogCapture logs;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    int target = 0;
    // The three requests lack a target, a function and a key in turn. Each costs one log line and
    // leaves no timer behind.
    scheduler->schedule([](float) {}, nullptr, 0.1f, false, "x");
    scheduler->schedule(SchedulerFunc(), &target, 0.1f, false, "x");
    scheduler->schedule([](float) {}, &target, 0.1f, false, "");
    EXPECT_EQ(logs.lines().size(), 3u);
    EXPECT_EQ(scheduler->getTimerCount(), 0u);
}

}  // namespace
