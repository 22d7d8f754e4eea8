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

struct CallCase {
    const char* name;
    std::function<void()> call;
    HostCall expected;
};

class JniUtilCallTest : public ::testing::TestWithParam<CallCase> {
protected:
    testsupport::ProfileSandbox sandbox;
    testsupport::FakeHostScope host;
};

TEST_P(JniUtilCallTest, CallsTheHostMethodWithItsSignatureAndArguments) {
    GetParam().call();
    const auto calls = host.host().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, GetParam().expected.method);
    EXPECT_EQ(calls[0].signature, GetParam().expected.signature);
    EXPECT_EQ(calls[0].args, GetParam().expected.args);
}

TEST_P(JniUtilCallTest, AMissingMethodIsLoggedByName) {
    host.host().removeMethod(GetParam().expected.method);
    testsupport::LogCapture log;
    GetParam().call();
    EXPECT_EQ(log.count("the host has no method IAPJni." + GetParam().expected.method), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, JniUtilCallTest,
    ::testing::Values(
        CallCase{
            "order", [] { JniUtil::callJni(3, 2, 1, 1, -7); }, {"orderShop", "(IIIII)V", {3, 2, 1, 1, -7}}},
        CallCase{"dialog", [] { JniUtil::showDialog(); }, {"showQuitDialog", "()V", {}}},
        CallCase{"stat", [] { JniUtil::stat(5, 0, 12, 1); }, {"Stat", "(IIII)V", {5, 0, 12, 1}}},
        CallCase{"moreGame", [] { JniUtil::moreGame(); }, {"moreGame", "()V", {}}},
        CallCase{"redeem", [] { JniUtil::duihuanPackage(); }, {"duihuanPackage", "()V", {}}}),
    [](const auto& info) { return std::string(info.param.name); });

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Pay::orderFailed();
        Channel::clearForTests();
        profile = sandbox.profile();
        sandbox.recordEvents({"OrderSuccess", "OrderFailed"});
    }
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
    HostBridge::install(std::make_shared<JniHost>(
        [&](const char* method, const char* signature, const int* args, std::size_t count) {
            std::string line = std::string(method) + signature;
            for (std::size_t i = 0; i < count; ++i) line += " " + std::to_string(args[i]);
            seen.push_back(line);
            return std::string(method) != "moreGame";  // the shim found no such method
        }));
    JniUtil::stat(4, 0, 9, 0);
    Pay::order(PopBuyType::ExpPack, 2, 1, 3);
    testsupport::LogCapture log;
    JniUtil::moreGame();

    EXPECT_EQ(seen, (std::vector<std::string>{"Stat(IIII)V 4 0 9 0",
                                              "orderShop(IIIII)V 10 2 1 3 " +
                                                  std::to_string(15 - static_cast<int>(sandbox.clock.now())),
                                              "moreGame()V"}));
    EXPECT_EQ(log.count("IAPJni.moreGame"), 1);
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 10) << "the order waits for the host's answer";
}

TEST_F(HostTest, ThePhoneHostWithoutAShimHasNoMethods) {
    HostBridge::install(std::make_shared<JniHost>(nullptr));
    Pay::order(PopBuyType::Gold, 1, 1, 0);
    sandbox.drainChannel();
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderFailed", 0}}));
}

class SandboxHostTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        HostBridge::install(desktop);
    }
    std::shared_ptr<SandboxHost> desktop = std::make_shared<SandboxHost>(sandbox.dir.file("host_stat.log"));
};

TEST_F(SandboxHostTest, APaidSandboxOrderCreditsTheGoods) {
    desktop->setPurchaseChoice(SandboxHost::PurchaseChoice::Succeed);
    Pay::order(PopBuyType::Gold, 2, 1, 0);
    sandbox.drainChannel();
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
    JniUtil::stat(3, 0, 12, 0);
    sandbox.clock.advance(2);
    JniUtil::stat(5, 0, 12, 1);
    EXPECT_EQ(sandbox.dir.read("host_stat.log"), "1800000000 Stat 3 0 12 0\n1800000002 Stat 5 0 12 1\n");
}

TEST_F(SandboxHostTest, TheExitDialogAndTheRedeemButtonReachTheFrontEnd) {
    int shown = 0;
    desktop->setQuitDialogHandler([&] { ++shown; });
    JniUtil::showDialog();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(desktop->quitDialogRequests(), 1);

    JniUtil::duihuanPackage();  // no redeem goods configured
    desktop->setRedeemGoods(1, 700);
    JniUtil::duihuanPackage();
    sandbox.drainChannel();
    EXPECT_EQ(profile->getGold(), 750);
}

TEST_F(SandboxHostTest, AWrongSignatureIsAMissingMethod) {
    EXPECT_FALSE(desktop->callStatic({"Stat", "(III)V", {1, 2, 3}}));
    EXPECT_FALSE(desktop->callStatic({"payAll", "()V", {}}));
    EXPECT_EQ(sandbox.dir.read("host_stat.log"), "");
}

}  // namespace
