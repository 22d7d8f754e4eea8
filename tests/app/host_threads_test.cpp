// The host calls every one of its entry points from four threads of its own while the game runs
// its frames on the test's thread (the world map open), the calls spread over the frames and the
// goods channel's ticks: each result arrives exactly once, and whatever touches the profile, the
// event bus or the audio engine does so on the game thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/channel.h"
#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/iap_jni.h"
#include "app/launch_fixture.h"
#include "foundation/pay.h"
#include "foundation/sound_mgr.h"
#include "engine/audio.h"
#include "player/user_data.h"

namespace {

// The headless audio record, refusing every call that does not come from the game thread: such
// a call is counted and goes no further, so that the record itself is only written by one thread.
class GameThreadAudio : public engine::HeadlessAudio {
public:
    explicit GameThreadAudio(std::thread::id gameThread) : _gameThread(gameThread) {}

    int play2d(const std::string& file, bool loop, float volume) override {
        return onGameThread() ? HeadlessAudio::play2d(file, loop, volume) : -1;
    }
    void stop(int audioId) override {
        if (onGameThread()) HeadlessAudio::stop(audioId);
    }
    void stopAll() override {
        if (onGameThread()) HeadlessAudio::stopAll();
    }
    void pauseAll() override {
        if (onGameThread()) HeadlessAudio::pauseAll();
    }
    void resumeAll() override {
        if (onGameThread()) HeadlessAudio::resumeAll();
    }
    void end() override {
        if (onGameThread()) HeadlessAudio::end();
    }

    int callsFromOtherThreads() const { return _otherThreadCalls.load(); }

private:
    bool onGameThread() {
        if (std::this_thread::get_id() == _gameThread) return true;
        ++_otherThreadCalls;
        return false;
    }

    const std::thread::id _gameThread;
    std::atomic<int> _otherThreadCalls{0};
};

class HostThreadsTest : public testsupport::LaunchTest {
protected:
    void TearDown() override {
        LaunchTest::TearDown();
        // The switches the host set are process-wide: later tests start from their defaults.
        Global::setSdkPay = 1;
        Global::setAuditVer = 1;
        Global::isShowPayFont = 2;
        Global::setDuihuanPackage = 1;
        Global::autoPopPayWin = 1;
        Global::scalePayFont = 0;
    }

    // Counts the deliveries of each event, and those that arrive off the game thread.
    void countEvents(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            GameCustomEvent::getInstance()->addEventListener(this, name, [this](const GameEvent& e) {
                std::lock_guard<std::mutex> guard(_eventsMutex);
                ++_delivered[e.name];
                if (std::this_thread::get_id() != gameThread) ++_offThread[e.name];
            });
    }
    int delivered(const std::string& name) {
        std::lock_guard<std::mutex> guard(_eventsMutex);
        return _delivered[name];
    }
    int deliveredOffThread(const std::string& name) {
        std::lock_guard<std::mutex> guard(_eventsMutex);
        return _offThread[name];
    }

    int statsOf(const std::vector<int>& args) {
        int n = 0;
        for (const auto& a : host.host().argsOf("Stat")) n += a == args;
        return n;
    }

    const std::thread::id gameThread = std::this_thread::get_id();

private:
    std::mutex _eventsMutex;  // a listener reached from a host thread must not race the count
    std::map<std::string, int> _delivered;
    std::map<std::string, int> _offThread;
};

TEST_F(HostThreadsTest, EveryEntryPointFromFourThreadsArrivesOnceOnTheGameThread) {
    constexpr int kHosts = 4;
    constexpr int kRounds = 25;
    constexpr int kAnswers = kHosts * kRounds;
    constexpr int kRedeemedGold = 7;
    constexpr int kRedeemedExp = 2;
    constexpr std::chrono::seconds kWallClockBound{120};  // real threads: a generous real bound

    auto audioBackend = std::make_unique<GameThreadAudio>(gameThread);
    GameThreadAudio* audio = audioBackend.get();
    engine::AudioEngine::setBackend(std::move(audioBackend));
    launch();
    ASSERT_TRUE(waitForImages());
    testsupport::advanceSeconds(0.5);
    testsupport::tap(centreOf(loading()->getWidgetByName("Loading_img_btnPlay")));
    testsupport::advanceSeconds(0.2);
    ASSERT_NE(Global::mainView, nullptr) << "the world map runs while the host calls";

    Global::autoPopPayWin = 1;
    Global::scalePayFont = 0;
    UserData* profile = UserData::getInstance();
    const int gold = profile->getGold();
    const int exp = profile->getExp();
    const int prop3 = profile->getPropsCnt(3);
    const int prop6 = profile->getPropsCnt(6);
    countEvents({"OrderSuccess", "OrderFailed", "DC_Gold", "DC_Exp", "DC_Props"});
    Pay::order(PopBuyType::Prop6Pack, 2, 1, 0);  // answered by all four hosts at once

    std::latch pendingOrderAnswered(kHosts);
    std::atomic<int> hostsDone{0};
    std::atomic<int> framesRun{0};  // round i of a host starts once the game has run i frames
    std::vector<std::jthread> hosts;
    for (int t = 0; t < kHosts; ++t) {
        hosts.emplace_back([&] {
            IAPJni::orderSuccess();
            // Every answer to the pending order is in before any failure could clear it.
            pendingOrderAnswered.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                for (int f = framesRun.load(); f < i; f = framesRun.load()) framesRun.wait(f);
                IAPJni::orderSuccessGZ(1, 1, 1, 0);  // 3000 gold
                IAPJni::orderFaild();
                IAPJni::sendDuihuanPackage(1, kRedeemedGold);
                IAPJni::sendDuihuanPackage(3, kRedeemedExp);
                IAPJni::sendDuihuanPackage(6, 1);  // one of prop 3
                IAPJni::setSdkPay(3);
                IAPJni::setAuditVer(0);
                IAPJni::setQuitPackage(4);
                IAPJni::isShowPayFont(1);
                IAPJni::setDuihuanPackage(2);
                IAPJni::setPointPackageParams("1223,3524");
                IAPJni::checkSoundStatus(0);
                IAPJni::checkAutoPopPayWin(5);
                IAPJni::setPayRule(9);
                IAPJni::setScalePayFont(2);
                IAPJni::setPlayEnd();
            }
            ++hostsDone;
        });
    }

    // The game loop goes on meanwhile and reads what the host writes, as its windows would.
    const auto deadline = std::chrono::steady_clock::now() + kWallClockBound;
    while (hostsDone < kHosts && std::chrono::steady_clock::now() < deadline) {
        testsupport::advanceFrames(1);
        (void)Global::getPointGiftId(12, 2);
        (void)Global::setQuitPackage.load();
        ++framesRun;
        framesRun.notify_all();
    }
    ASSERT_EQ(hostsDone.load(), kHosts) << "the host threads did not finish within the bound";
    hosts.clear();  // joined
    ASSERT_TRUE(testsupport::runUntil([] { return Channel::pendingForTests() == 0; }, 1.0));

    EXPECT_EQ(profile->getGold(), gold + kAnswers * (3000 + kRedeemedGold));
    EXPECT_EQ(profile->getExp(), exp + kAnswers * kRedeemedExp);
    EXPECT_EQ(profile->getPropsCnt(3), prop3 + kAnswers);
    EXPECT_EQ(profile->getPropsCnt(6), prop6 + 5) << "the pending order is credited once";
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 0);

    EXPECT_EQ(delivered("OrderSuccess"), kAnswers + 1);
    EXPECT_EQ(delivered("OrderFailed"), kAnswers);
    EXPECT_EQ(delivered("DC_Gold"), 2 * kAnswers);
    EXPECT_EQ(delivered("DC_Exp"), kAnswers);
    EXPECT_EQ(delivered("DC_Props"), kAnswers + 1);
    for (const char* name : {"OrderSuccess", "OrderFailed", "DC_Gold", "DC_Exp", "DC_Props"})
        EXPECT_EQ(deliveredOffThread(name), 0) << name;
    EXPECT_EQ(statsOf({6, 1, 1, 1}), kAnswers);
    EXPECT_EQ(statsOf({6, 6, 2, 1}), 1);

    EXPECT_EQ(audio->callsFromOtherThreads(), 0);
    int ends = 0;
    for (const engine::AudioRecord& record : audio->records()) ends += record.op == engine::AudioRecord::Op::End;
    EXPECT_EQ(ends, kAnswers);
    EXPECT_FALSE(SoundMgr::getInstance()->isSoundOn());

    EXPECT_EQ(Global::setSdkPay.load(), 3);
    EXPECT_EQ(Global::setAuditVer.load(), 0);
    EXPECT_EQ(Global::setQuitPackage.load(), 4);
    EXPECT_EQ(Global::isShowPayFont.load(), 1);
    EXPECT_EQ(Global::setDuihuanPackage.load(), 2);
    EXPECT_EQ(Global::getPointPackageParams(), ",1223,3524,");
    EXPECT_EQ(Global::autoPopPayWin.load(), 5);
    EXPECT_EQ(Global::scalePayFont.load(), 2);
}

}  // namespace
