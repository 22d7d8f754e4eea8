/*
 * Exercises the event bus through its public calls: a listener is registered under an owner and an
 * event name, dispatch hands it the event, and removal is tried both before and during a delivery.
 * The lambdas write into locals of the test, and those locals are what the expectations read
 * afterwards. The fixture fetches the singleton anew on each use of bus() and destroys it after
 * the test, so no registration outlives the variables it refers to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_custom_event.h"
#include "support/log_capture.h"

namespace {

class GameCustomEventTest : public ::testing::Test {
protected:
    void TearDown() override { GameCustomEvent::destroyInstance(); }
    GameCustomEvent& bus() { return *GameCustomEvent::getInstance(); }
    int ownerA = 0, ownerB = 0, ownerC = 0;  // addresses only: owners are never dereferenced
};

TEST_F(GameCustomEventTest, DeliversNameAndParameterOnlyToListenersOfThatName) {
    std::vector<std::string> got;
    bus().addEventListener(&ownerA, "DC_Gold", [&](const GameEvent& e) {
        got.push_back("A:" + e.name + ":" + std::to_string(e.getUserData()));
    });
    bus().addEventListener(&ownerB, "DC_AP", [&](const GameEvent&) { got.push_back("B"); });
    bus().dispatch("DC_Gold", -25);
    // A name without listeners is legal to dispatch: nothing is delivered, and got keeps its
    // single entry.
    bus().dispatch("NobodyListens", 1);
    EXPECT_EQ(got, (std::vector<std::string>{"A:DC_Gold:-25"}));
}

TEST_F(GameCustomEventTest, SameOwnerTwiceRemovedOnceLeavesOneRegistration) {
    int calls = 0;
    bus().addEventListener(&ownerA, "OrderSuccess", [&](const GameEvent&) { ++calls; });
    // Adds 10 instead of 1 so that the total tells who ran: 1 for the first registration, 10 for
    // the second, 11 for both.
    bus().addEventListener(&ownerA, "OrderSuccess", [&](const GameEvent&) { calls += 10; });
    bus().removeEventListener(&ownerA, "OrderSuccess");
    EXPECT_EQ(bus().listenerCount("OrderSuccess"), 1u);
    bus().dispatch("OrderSuccess");
    EXPECT_EQ(calls, 10) << "the oldest registration is the one removed";
}

TEST_F(GameCustomEventTest, RemovalMatchesOwnerAndName) {
    int calls = 0;
    bus().addEventListener(&ownerA, "OpenWinEvent", [&](const GameEvent&) { ++calls; });
    // Each of these two removals matches the registration in one key only, first the name and then
    // the owner, so neither may take it off.
    bus().removeEventListener(&ownerB, "OpenWinEvent");
    bus().removeEventListener(&ownerA, "CloseWinEvent");
    bus().dispatch("OpenWinEvent");
    EXPECT_EQ(calls, 1);
}

TEST_F(GameCustomEventTest, ListenerRemovedDuringDeliveryIsNotCalledAfterwards) {
    std::vector<char> order;
    // Whichever of B and C runs second must not run once the first has removed it.
    bus().addEventListener(&ownerA, "EnemyDebut", [&](const GameEvent&) {
        order.push_back('A');
        bus().removeEventListener(&ownerB, "EnemyDebut");
    });
    bus().addEventListener(&ownerB, "EnemyDebut", [&](const GameEvent&) { order.push_back('B'); });
    bus().addEventListener(&ownerC, "EnemyDebut", [&](const GameEvent&) {
        order.push_back('C');
        // Registered while the list is being delivered, so N is silent in the first dispatch. The
        // second dispatch calls N and also adds another N here, which waits in its turn: hence A,
        // C, N and not A, C, N, N.
        bus().addEventListener(&ownerC, "EnemyDebut", [&](const GameEvent&) { order.push_back('N'); });
    });
    bus().dispatch("EnemyDebut", 2);
    EXPECT_EQ(order, (std::vector<char>{'A', 'C'})) << "a listener added during delivery waits for the next event";
    order.clear();
    bus().dispatch("EnemyDebut", 3);
    EXPECT_EQ(order, (std::vector<char>{'A', 'C', 'N'}));
}

TEST_F(GameCustomEventTest, ListenerRemovingItselfDuringDeliveryIsSafe) {
    int calls = 0;
    bus().addEventListener(&ownerA, "CheckGameOver", [&](const GameEvent&) {
        ++calls;
        // The count goes up before the removal, so the lambda uses none of its captures once its
        // own registration is gone.
        bus().removeEventListener(&ownerA, "CheckGameOver");
    });
    bus().dispatch("CheckGameOver");
    bus().dispatch("CheckGameOver");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bus().listenerCount(), 0u);
}

TEST_F(GameCustomEventTest, LogsListLengthAndRemovals) {
    testsupport::LogCapture logs;
    bus().addEventListener(&ownerA, "DC_Exp", [](const GameEvent&) {});
    bus().addEventListener(&ownerB, "DC_Exp", [](const GameEvent&) {});
    bus().removeEventListener(&ownerC, "DC_Exp");
    EXPECT_TRUE(logs.contains("liserListCnt:1"));
    EXPECT_TRUE(logs.contains("liserListCnt:2"));
    EXPECT_EQ(logs.count("delete:delete,eventName:DC_Exp"), 1) << "logged even when nothing matches";
    EXPECT_EQ(bus().listenerCount(), 2u);
}

}  // namespace
