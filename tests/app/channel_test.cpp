/*
 * Exercises the message queue itself: order, delivery to event listeners, dropped kinds and use
 * from several threads. Messages go in through Channel::send and come out either through the
 * dispatcher's loop(), which acts on them, or straight from Channel::recv(), which just hands them
 * over. The queue and the two singletons are shared by the whole process, so the fixture resets
 * them around the tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/channel.h"
#include "base/game_custom_event.h"

namespace {

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override { Channel::clearForTests(); }
    // The listeners capture a test's local variables by reference and are not removed by the
    // tests, so the event instance must not live on into the next one.
    void TearDown() override {
        Channel::clearForTests();
        ChannelMsgDispatcher::destroyInstance();
        GameCustomEvent::destroyInstance();
    }
};

TEST_F(ChannelTest, TenMessagesDrainInOneTickInPostingOrder) {
    std::vector<intptr_t> seen;
    int owner = 0;
    GameCustomEvent::getInstance()->addEventListener(&owner, "Probe",
                                                     [&](const GameEvent& e) { seen.push_back(e.param); });
    // The text names the event to raise and the number arrives as its param.
    for (int i = 0; i < 10; ++i) Channel::send(ChannelDataType::DispatchEvent, i, "Probe");
    ChannelMsgDispatcher::getInstance()->loop(0.1f);
    EXPECT_EQ(seen, (std::vector<intptr_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Channel::pendingForTests(), 0u);
}

TEST_F(ChannelTest, OrderSuccessReachesEachRegisteredListenerOnce) {
    int first = 0, second = 0;
    int a = 0, b = 0;
    GameCustomEvent::getInstance()->addEventListener(&a, "OrderSuccess", [&](const GameEvent&) { ++first; });
    GameCustomEvent::getInstance()->addEventListener(&b, "OrderSuccess", [&](const GameEvent&) { ++second; });
    Channel::send(ChannelDataType::DispatchEvent, 0, "OrderSuccess");
    ChannelMsgDispatcher::getInstance()->loop(0.1f);
    // A second tick finds the queue empty; a message left in it would raise both counts to 2.
    ChannelMsgDispatcher::getInstance()->loop(0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(ChannelTest, UnknownKindsAndPayRuleAreDroppedWithoutEffect) {
    int calls = 0;
    int owner = 0;
    GameCustomEvent::getInstance()->addEventListener(&owner, "Probe", [&](const GameEvent&) { ++calls; });
    Channel::send(ChannelDataType::PayRule, 5, "Probe");
    Channel::send(static_cast<ChannelDataType>(99), 5, "Probe");
    // A valid message behind the two dropped ones shows that the loop goes on past them. All three
    // name the same event, so a wrongly dispatched one would push the count above 1.
    Channel::send(ChannelDataType::DispatchEvent, 1, "Probe");
    ChannelMsgDispatcher::getInstance()->loop(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Channel::pendingForTests(), 0u) << "dropped messages are consumed, not left queued";
}

TEST_F(ChannelTest, MessagesFromFourThreadsAllArriveEachInItsThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([t] {
            // The value carries sender and position: 300007 is message 7 of thread 3. This works
            // while a thread sends fewer than 100000.
            for (int i = 0; i < kPerThread; ++i) Channel::send(ChannelDataType::AddGold, t * 100000 + i);
        });
    }
    // The game thread keeps receiving while the senders run; a busy lock just ends a pass.
    std::vector<int> next(kThreads, 0);
    int received = 0;
    bool inOrder = true;
    auto drainOnce = [&] {
        // recv() gives null for a busy lock as well as for an empty queue, so the end of a pass
        // does not mean that everything has arrived. The outer loop therefore goes by the count.
        while (auto msg = Channel::recv()) {
            const int t = static_cast<int>(msg->value / 100000);
            const int i = static_cast<int>(msg->value % 100000);
            if (i != next[t]) inOrder = false;
            next[t] = i + 1;
            ++received;
        }
    };
    while (received < kThreads * kPerThread) {
        drainOnce();
        std::this_thread::yield();
    }
    for (auto& s : senders) s.join();
    // With the senders joined nothing new can come in, so this last pass would expose duplicates
    // as a count above 2000.
    drainOnce();
    EXPECT_EQ(received, kThreads * kPerThread);
    EXPECT_TRUE(inOrder);
}

TEST_F(ChannelTest, ReceiveReturnsAtOnceWhileAnotherThreadHoldsTheLock) {
    Channel::send(ChannelDataType::AddGold, 7);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // The lock must be held by a different thread, since trying a std::mutex the caller already
    // owns is undefined. The held flag makes sure it is taken before recv() is tried.
    std::thread holder([&] {
        std::lock_guard<std::mutex> guard(Channel::lock);
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    EXPECT_EQ(Channel::recv(), nullptr) << "a busy lock must not block the game thread";
    // Release before joining, or the holder would spin forever. The message must still be queued
    // afterwards: the failed attempt may not consume it.
    release = true;
    holder.join();
    auto msg = Channel::recv();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->value, 7);
}

}  // namespace
