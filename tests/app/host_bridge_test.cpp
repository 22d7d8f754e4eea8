/*
 * Follows a request of the game, made through host::ask or Pay::order, to the installed host and
 * its answer back to the game. One parameterised suite sends each kind of operation to a fake host
 * and compares the method call that arrives. The others install a JniHost around a lambda in the
 * shim's place, a desktop host that settles purchases by a set choice, or no host at all. Answers
 * to orders travel through the channel, so the tests drain it before they look at events or goods.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/channel.h"
#include "foundation/host_bridge.h"
#include "foundation/jni_util.h"
#include "foundation/pay.h"
#include "player/user_data.h"
#include "support/fake_host.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"

namespace {

using Event = std::pair<std::string, long>;

// Each operation the game asks for, and the call of the host class's method the phone makes of it.
struct OpCase {
    // Becomes the suffix of the generated test name, so it must be unique and consist of letters,
    // digits or underscores.
    const char* name;
    host::Op op;
    JniCall phone;
    // The exact wording expected in the log after "the host offers no " when the method is
    // missing.
    const char* described;
};

const OpCase kOps[] = {
    {"order", host::Order{3, 2, 1, 1, -7}, {"orderShop", "(IIIII)V", {3, 2, 1, 1, -7}},
     "order of type 3 shop 2 count 1 source 1 (wait -7 s)"},
    {"stat", host::Stat{5, 0, 12, 1}, {"Stat", "(IIII)V", {5, 0, 12, 1}}, "statistics event 5 (0, 12, 1)"},
    {"dialog", host::QuitDialog{}, {"showQuitDialog", "()V", {}}, "exit dialog"},
    {"moreGame", host::MoreGames{}, {"moreGame", "()V", {}}, "more-games page"},
    {"redeem", host::RedeemPage{}, {"duihuanPackage", "()V", {}}, "redeem-code page"},
};

class HostOpTest : public ::testing::TestWithParam<OpCase> {
protected:
    testsupport::ProfileSandbox sandbox;
    testsupport::FakeHostScope host;
};

TEST_P(HostOpTest, ThePhoneCallsTheHostMethodWithItsSignatureAndArguments) {
    EXPECT_TRUE(host::ask(GetParam().op));
    const auto calls = host.host().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, GetParam().phone.method);
    EXPECT_EQ(calls[0].signature, GetParam().phone.signature);
    EXPECT_EQ(calls[0].args, GetParam().phone.args);
}

TEST_P(HostOpTest, AnOperationTheHostDoesNotOfferIsLoggedByWhatItAsked) {
    // Takes away just the method this operation needs, so ask has to report false and log the
    // request instead of calling anything.
    host.host().removeMethod(GetParam().phone.method);
    testsupport::LogCapture log;
    EXPECT_FALSE(host::ask(GetParam().op));
    EXPECT_EQ(log.count(std::string("the host offers no ") + GetParam().described), 1);
}

INSTANTIATE_TEST_SUITE_P(Operations, HostOpTest, ::testing::ValuesIn(kOps),
                         [](const auto& info) { return std::string(info.param.name); });

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears an order that an earlier test may have left pending. It comes first because a
        // failure can post an event: the channel is emptied next, and recording starts last, so no
        // stray OrderFailed gets into a test's list.
        Pay::orderFailed();
        Channel::clearForTests();
        profile = sandbox.profile();
        sandbox.recordEvents({"OrderSuccess", "OrderFailed"});
    }
    // The host may hold a lambda that refers to locals of the test, so it must not stay installed
    // once the test is over.
    void TearDown() override { HostBridge::install(nullptr); }

    testsupport::ProfileSandbox sandbox;
    UserData* profile = nullptr;
};

TEST_F(HostTest, WithoutAnInstalledHostEveryOrderFails) {
    Pay::order(PopBuyType::Gold, 1, 1, 0);
    sandbox.drainChannel();
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderFailed", 0}}));
}

TEST_F(HostTest, ThePhoneHostHandsEachCallToTheShim) {
    std::vector<std::string> seen;
    // The shim gets the arguments as a pointer and a count, and its return value says whether the
    // method was found. Each call is turned into one line of text, so a single comparison covers
    // method, signature, values and order.
    HostBridge::install(std::make_shared<JniHost>(
        [&](const char* method, const char* signature, const int* args, std::size_t count) {
            std::string line = std::string(method) + signature;
            for (std::size_t i = 0; i < count; ++i) line += " " + std::to_string(args[i]);
            seen.push_back(line);
            return std::string(method) != "moreGame";  // the shim found no such method
        }));
    host::ask(host::Stat{4, 0, 9, 0});
    Pay::order(PopBuyType::ExpPack, 2, 1, 3);
    host::ask(host::QuitDialog{});
    testsupport::LogCapture log;
    EXPECT_FALSE(host::ask(host::MoreGames{}));

    // The order's last argument is 15 minus the clock's seconds; with the sandbox clock at
    // 1800000000 that is -1799999985. It is computed from the clock here so that the test does not
    // depend on the start time.
    EXPECT_EQ(seen, (std::vector<std::string>{"Stat(IIII)V 4 0 9 0",
                                              "orderShop(IIIII)V 10 2 1 3 " +
                                                  std::to_string(15 - static_cast<int>(sandbox.clock.now())),
                                              "showQuitDialog()V", "moreGame()V"}));
    EXPECT_EQ(log.count("the host offers no more-games page"), 1);
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 10) << "the order waits for the host's answer";
}

TEST_F(HostTest, AnOrderThePhoneHostDoesNotTakeFailsAtOnce) {
    HostBridge::install(
        std::make_shared<JniHost>([](const char* method, const char*, const int*, std::size_t) {
            // Only the order is refused. Since no answer can come for it, the order must fail by
            // itself and leave nothing pending.
            return std::string(method) != "orderShop";
        }));
    Pay::order(PopBuyType::Gold, 1, 1, 0);
    sandbox.drainChannel();
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderFailed", 0}}));
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 0);
}

TEST_F(HostTest, ThePhoneHostWithoutAShimHasNoMethods) {
    // A null shim must count as a refusal and not be called; the order then ends as it does with
    // no host installed.
    HostBridge::install(std::make_shared<JniHost>(nullptr));
    Pay::order(PopBuyType::Gold, 1, 1, 0);
    sandbox.drainChannel();
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderFailed", 0}}));
}

class SandboxHostTest : public HostTest {
protected:
    void SetUp() override {
        // The base version clears the pending order and the channel before the desktop host goes
        // in; the base TearDown takes that host out again.
        HostTest::SetUp();
        HostBridge::install(desktop);
    }
    // Shared with HostBridge, so the test can still steer the host after installing it. The base
    // class's sandbox is constructed earlier, so its directory can be used in this initialiser.
    std::shared_ptr<SandboxHost> desktop = std::make_shared<SandboxHost>(sandbox.dir.file("host_stat.log"));
};

TEST_F(SandboxHostTest, APaidSandboxOrderCreditsTheGoods) {
    desktop->setPurchaseChoice(SandboxHost::PurchaseChoice::Succeed);
    Pay::order(PopBuyType::Gold, 2, 1, 0);
    sandbox.drainChannel();
    // The 50 gold of a fresh profile, as the refused order below shows, plus 10000 for this
    // purchase.
    EXPECT_EQ(profile->getGold(), 10050);
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderSuccess", 0}}));
}

TEST_F(SandboxHostTest, ARefusedSandboxOrderFails) {
    desktop->setPurchaseChoice(SandboxHost::PurchaseChoice::Fail);
    Pay::order(PopBuyType::Gold, 2, 1, 0);
    sandbox.drainChannel();
    EXPECT_EQ(profile->getGold(), 50);
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderFailed", 0}}));
}

TEST_F(SandboxHostTest, AnAskedOrderWaitsForThePlayersAnswer) {
    desktop->setPurchaseChoice(SandboxHost::PurchaseChoice::Ask);
    Pay::order(PopBuyType::Energy, 2, 1, 0);
    ASSERT_TRUE(desktop->hasOpenOrder());
    EXPECT_EQ(desktop->openOrder().type, 2);
    EXPECT_EQ(desktop->openOrder().shopId, 2);
    // Draining while the question is open must bring neither success nor failure.
    sandbox.drainChannel();
    EXPECT_TRUE(sandbox.events().empty());

    desktop->answerPurchase(true);
    desktop->answerPurchase(true);  // the dialog is gone: a second answer does nothing
    sandbox.drainChannel();
    EXPECT_FALSE(desktop->hasOpenOrder());
    EXPECT_EQ(profile->getAP(), 20);
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderSuccess", 0}}));
}

TEST_F(SandboxHostTest, StatisticsAreAppendedToTheLogFile) {
    host::ask(host::Stat{3, 0, 12, 0});
    sandbox.clock.advance(2);
    host::ask(host::Stat{5, 0, 12, 1});
    // Each line is the clock's seconds, the word Stat and the four values. Advancing the clock by
    // 2 separates the stamps, and the first line surviving the second call shows that the file is
    // appended to.
    EXPECT_EQ(sandbox.dir.read("host_stat.log"), "1800000000 Stat 3 0 12 0\n1800000002 Stat 5 0 12 1\n");
}

TEST_F(SandboxHostTest, TheExitDialogAndTheRedeemButtonReachTheFrontEnd) {
    int shown = 0;
    desktop->setQuitDialogHandler([&] { ++shown; });
    host::ask(host::QuitDialog{});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(desktop->quitDialogRequests(), 1);

    host::ask(host::RedeemPage{});  // no redeem goods configured
    desktop->setRedeemGoods(1, 700);
    // Only this second request pays out: 50 + 700 = 750, so the one made before any goods were set
    // added nothing.
    host::ask(host::RedeemPage{});
    sandbox.drainChannel();
    EXPECT_EQ(profile->getGold(), 750);
}

}  // namespace
