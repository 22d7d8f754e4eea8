/*
 * Follows purchases from the order to the player's profile. An order is remembered as pending and
 * passed to the host; the host's answer, which may come on another thread, becomes messages in a
 * shared queue, and draining that queue on the game thread changes the profile, plays the sound,
 * saves and announces the result. The tests therefore look at the pending order and the queue
 * before draining, and at the profile and the recorded events afterwards. The pending order, the
 * queue and the global switches are static and outlive a test, so the fixture resets what the next
 * test depends on. Props bought for gold skip the queue and take effect within the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "foundation/channel.h"
#include "foundation/global.h"
#include "foundation/iap_jni.h"
#include "foundation/pay.h"
#include "foundation/sound_mgr.h"
#include "player/user_data.h"
#include "support/fake_host.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"

namespace {

using Message = std::tuple<ChannelDataType, intptr_t, std::string>;
using Event = std::pair<std::string, long>;

// Copies the queue under its lock, because host threads may be posting at the same time, and
// leaves the messages in place. The copies hold values and not the queue's pointers, so they
// compare with == and stay valid after the queue is drained or cleared.
std::vector<Message> queuedMessages() {
    std::lock_guard<std::mutex> guard(Channel::lock);
    std::vector<Message> out;
    for (const auto& m : Channel::msgList) out.emplace_back(m->kind, m->value, m->text);
    return out;
}

// A fresh profile starts with 50 gold, 5 energy, a maximum energy of 5, 10 experience and no
// props. The expected figures in the tests build on these numbers. The profile pointer is borrowed
// from the sandbox and must not be deleted.
class PayTest : public ::testing::Test {
protected:
    // The leftover order is dropped before the queue is cleared, so a message posted by dropping
    // it cannot reach the test.
    void SetUp() override {
        Pay::orderFailed();  // no order left over from another test
        Channel::clearForTests();
        Global::clearPointPackageParams();
        profile = sandbox.profile();
        sandbox.recordEvents({"OrderSuccess", "OrderFailed"});
    }

    // Reads the sandbox's clock, which a test moves itself, so purchase times can be compared
    // exactly.
    int now() const { return static_cast<int>(sandbox.clock.now()); }

    testsupport::ProfileSandbox sandbox;
    testsupport::FakeHostScope host;
    UserData* profile = nullptr;
};

// ---- Real-money orders -----------------------------------------------------------------------

TEST_F(PayTest, AnOrderAsksTheHostWithTheWaitForARepeatedItem) {
    profile->setBuyItemTime(8);  // gift pack 2 bought ...
    sandbox.clock.advance(5);    // ... five seconds ago
    Pay::order(PopBuyType::GiftPack, 2, 1, 1);
    Pay::order(PopBuyType::Gold, 1, 1, 0);  // never bought: a wait far in the past

    const auto orders = host.host().argsOf("orderShop");
    ASSERT_EQ(orders.size(), 2u);
    // The last number is the wait, 15 seconds less the time since the item was bought: 15 - 5 =
    // 10. An item never bought has the time 0, which gives 15 - now().
    EXPECT_EQ(orders[0], (std::vector<int>{3, 2, 1, 1, 10}));
    EXPECT_EQ(orders[1], (std::vector<int>{1, 1, 1, 0, 15 - now()}));
    EXPECT_EQ(host.host().calls()[0].signature, "(IIIII)V");
    // The second order has replaced the first: there is one pending order, not a list.
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 1);
}

TEST_F(PayTest, TheHostsSuccessCreditsThePendingGiftPackInTheOrderOfMessages) {
    Pay::order(PopBuyType::GiftPack, 2, 1, 1);
    IAPJni::orderSuccess();

    // A prop message packs id and count into one number as id * 10000 + count, so 40003 is three
    // of prop 4. The goods come before Save, so the file holds them, and the event comes last, so
    // its listeners find the profile already credited and saved.
    const std::vector<Message> expected = {
        {ChannelDataType::AddAP, 10, ""},       {ChannelDataType::AddProps, 40003, ""},
        {ChannelDataType::AddProps, 10003, ""}, {ChannelDataType::AddGold, 2000, ""},
        {ChannelDataType::BuyedGift, 0, ""},    {ChannelDataType::BuyItemTime, 8, ""},
        {ChannelDataType::PlaySound, 4, ""},    {ChannelDataType::BuyGiftPack, 2, ""},
        {ChannelDataType::Save, 0, ""},         {ChannelDataType::DispatchEvent, 0, "OrderSuccess"},
    };
    EXPECT_EQ(queuedMessages(), expected);
    EXPECT_EQ(profile->getGold(), 50) << "the host's thread changes nothing itself";
    EXPECT_EQ(host.host().argsOf("Stat"), (std::vector<std::vector<int>>{{6, 3, 2, 1}}));
    // The pending order is taken during the answer itself, before the queue is drained, so that a
    // second answer finds nothing to credit.
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 0);

    sandbox.drainChannel();
    EXPECT_EQ(profile->getAP(), 15);
    EXPECT_EQ(profile->getPropsCnt(4), 3);
    EXPECT_EQ(profile->getPropsCnt(1), 3);
    EXPECT_EQ(profile->getGold(), 2050);
    EXPECT_EQ(profile->getBuyedGift(), 1);
    EXPECT_EQ(profile->getBuyItemTime(8), now());
    EXPECT_EQ(profile->getUserBuyGiftPackCnt(2), 1);
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 2050);
    EXPECT_EQ(sandbox.audio().playedFiles(), (std::vector<std::string>{"sound/getgoods.mp3"}));
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderSuccess", 0}}));
}

// The detailed answer names its own order, so it works with nothing pending. Kind 5 brings no
// goods, but its charge item, number 12, still gets its purchase time.
TEST_F(PayTest, AHostReportedOrderWithoutGoodsStillRecordsPlaysAndAnnounces) {
    IAPJni::orderSuccessGZ(5, 1, 1, 0);
    sandbox.drainChannel();
    EXPECT_EQ(profile->getBuyItemTime(12), now());
    EXPECT_EQ(profile->getGold(), 50);
    EXPECT_EQ(profile->getAP(), 5);
    EXPECT_EQ(sandbox.audio().playedFiles(), (std::vector<std::string>{"sound/getgoods.mp3"}));
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderSuccess", 0}}));
}

TEST_F(PayTest, ASuccessThatNamesNoOrderCreditsNothing) {
    testsupport::LogCapture log;
    IAPJni::orderSuccess();
    EXPECT_TRUE(queuedMessages().empty());
    EXPECT_TRUE(host.host().calls().empty());
    // The plain answer logs these same values even when an order is waiting, so the line proves
    // that the answer arrived, not that it was refused.
    EXPECT_TRUE(log.contains("shopType:0,shopId:0,cnt:1,source:0"));
}

// What a purchase added to a fresh profile, as differences and not totals. The defaulted
// comparison covers every field, so a purchase that also credits something unexpected fails its
// case.
struct Goods {
    int gold = 0, energy = 0, maxEnergy = 0, exp = 0;
    // Six counts, with prop id n at index n - 1. The parentheses matter: std::vector<int>{6, 0}
    // would hold the two values 6 and 0.
    std::vector<int> props = std::vector<int>(6, 0);
    int maxEnergyPurchases = 0;
    bool operator==(const Goods&) const = default;
};

struct GoodsCase {
    int kind, shopId;
    Goods goods;
};

// The id must lie between 1 and 6, as it is turned into an index without a check.
Goods props(int id, int n) {
    Goods g;
    g.props[static_cast<std::size_t>(id - 1)] = n;
    return g;
}

// GoogleTest finds this function through the parameter's type, so it has to stay in the same
// namespace as the struct. It puts a readable case into failure messages in place of raw bytes.
void PrintTo(const GoodsCase& c, std::ostream* os) {
    *os << "kind " << c.kind << " shop " << c.shopId;
}

class GoodsTableTest : public PayTest, public ::testing::WithParamInterface<GoodsCase> {};

// Each case runs on its own fresh fixture, so subtracting the starting values leaves just what
// this one purchase added. The order is reported without having been placed, which keeps the table
// independent of Pay::order.
TEST_P(GoodsTableTest, EachKindCreditsItsGoods) {
    const GoodsCase& c = GetParam();
    IAPJni::orderSuccessGZ(c.kind, c.shopId, 1, 0);
    sandbox.drainChannel();
    Goods got;
    got.gold = profile->getGold() - 50;
    got.energy = profile->getAP() - 5;
    got.maxEnergy = profile->getMaxAP() - 5;
    got.exp = profile->getExp() - 10;
    for (int id = 1; id <= 6; ++id) got.props[static_cast<std::size_t>(id - 1)] = profile->getPropsCnt(id);
    got.maxEnergyPurchases = profile->getAddMaxApTime();
    EXPECT_EQ(got, c.goods);
}

Goods gold(int n) {
    Goods g;
    g.gold = n;
    return g;
}
Goods energy(int n) {
    Goods g;
    g.energy = n;
    return g;
}
Goods exp(int n) {
    Goods g;
    g.exp = n;
    return g;
}
// The arguments are energy, then two pairs of prop id and count, then gold. The two ids must
// differ, because the second assignment would overwrite the first.
Goods pack(int e, int propA, int a, int propB, int b, int goldAmount) {
    Goods g = gold(goldAmount);
    g.energy = e;
    g.props[static_cast<std::size_t>(propA - 1)] = a;
    g.props[static_cast<std::size_t>(propB - 1)] = b;
    return g;
}
// One purchase raises the maximum by 2 and counts as one purchase; the current energy stays as it
// is.
Goods maxEnergy() {
    Goods g;
    g.maxEnergy = 2;
    g.maxEnergyPurchases = 1;
    return g;
}

// An empty Goods means that nothing is credited, as for gold pack 5, which lies past the four
// packs on sale. A pack reads, for example, pack(3, 4, 2, 5, 2, 1000): 3 energy, two of prop 4,
// two of prop 5 and 1000 gold.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GoodsTableTest,
    ::testing::Values(GoodsCase{1, 1, gold(3000)}, GoodsCase{1, 2, gold(10000)}, GoodsCase{1, 3, gold(18000)},
                      GoodsCase{1, 4, gold(40000)}, GoodsCase{1, 5, {}}, GoodsCase{2, 1, energy(5)},
                      GoodsCase{2, 2, energy(15)}, GoodsCase{3, 1, pack(3, 4, 2, 5, 2, 1000)},
                      GoodsCase{3, 2, pack(10, 4, 3, 1, 3, 2000)},
                      GoodsCase{3, 3, pack(15, 1, 4, 3, 4, 4000)}, GoodsCase{4, 7, maxEnergy()},
                      GoodsCase{5, 1, {}}, GoodsCase{6, 1, props(6, 2)}, GoodsCase{6, 2, props(6, 5)},
                      GoodsCase{7, 1, gold(1000)}, GoodsCase{8, 1, props(1, 4)}, GoodsCase{9, 1, props(3, 2)},
                      GoodsCase{10, 1, exp(150)}, GoodsCase{10, 2, exp(450)}, GoodsCase{10, 3, exp(900)},
                      GoodsCase{10, 4, exp(2500)}));

// The last argument is the source. Pack 2 ordered with source 1 sets the bought-gift mark in an
// earlier test; source 2 leaves it at 0, while the count kept per pack still rises.
TEST_F(PayTest, AGiftPackFromAnotherSourceIsNoExitOffer) {
    IAPJni::orderSuccessGZ(3, 1, 1, 2);
    sandbox.drainChannel();
    EXPECT_EQ(profile->getBuyedGift(), 0);
    EXPECT_EQ(profile->getUserBuyGiftPackCnt(1), 1);
}

// The failure removes the pending order within the call, before the queue is drained. The single
// recorded event shows that the late success is not announced either.
TEST_F(PayTest, AFailedOrderCreditsNothingAndAnnouncesTheFailure) {
    Pay::order(PopBuyType::Gold, 2, 1, 0);
    IAPJni::orderFaild();
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 0);
    IAPJni::orderSuccess();  // a late success has no order left to credit
    sandbox.drainChannel();
    EXPECT_EQ(profile->getGold(), 50);
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderFailed", 0}}));
}

// Such a host can never answer, so Pay::order itself drops the pending order and reports the
// failure. Otherwise the order would stay pending and the window would wait without end.
TEST_F(PayTest, AHostWithoutTheOrderMethodFailsTheOrderAtOnce) {
    host.host().removeMethod("orderShop");
    testsupport::LogCapture log;
    Pay::order(PopBuyType::Energy, 1, 1, 0);
    EXPECT_EQ(log.count("the host offers no order of type 2 shop 1"), 1);
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 0);
    sandbox.drainChannel();
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderFailed", 0}}));
    EXPECT_EQ(profile->getAP(), 5);
}

// With 8 threads of 25 rounds each, n is 200: 600000 gold, 200 of prop 1, and 400 more maximum
// energy from 200 purchases. A lost or doubled message shows up in these sums.
TEST_F(PayTest, EntryPointsOnManyThreadsCreditEveryGoodExactlyOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 25;
    std::atomic<int> finished{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([&finished] {
            for (int i = 0; i < kRounds; ++i) {
                IAPJni::orderSuccessGZ(1, 1, 1, 0);  // 3000 gold
                IAPJni::sendDuihuanPackage(4, 1);    // 1 of prop 1
                IAPJni::orderSuccessGZ(4, 7, 1, 0);  // 2 maximum energy, one more purchase
            }
            ++finished;
        });
    }
    // The game thread keeps draining while the hosts post.
    while (finished < kThreads) {
        sandbox.drainChannel();
        std::this_thread::yield();
    }
    for (auto& h : hosts) h.join();
    // A thread may post after the loop's last drain and still be counted as finished when the
    // condition is read, so what is left is drained once more after the joins.
    sandbox.drainChannel();

    constexpr int n = kThreads * kRounds;
    EXPECT_EQ(profile->getGold(), 50 + n * 3000);
    EXPECT_EQ(profile->getPropsCnt(1), n);
    EXPECT_EQ(profile->getMaxAP(), 5 + 2 * n);
    EXPECT_EQ(profile->getAddMaxApTime(), n);
    // Each round has two shop orders and one redeemed package. The orders alone are announced and
    // reported to the host's statistics, hence 2 * n and not 3 * n.
    EXPECT_EQ(static_cast<int>(sandbox.events().size()), 2 * n);
    EXPECT_EQ(static_cast<int>(host.host().argsOf("Stat").size()), 2 * n);
    EXPECT_EQ(Channel::pendingForTests(), 0u);
}

// ---- Answers that cross each other or a new order -----------------------------------------------

// The messages one credited gold pack 1 (3000 gold) posts, and those of energy pack 1 (5 energy).
std::vector<Message> creditOfGoldPack() {
    // Tests compare this list with the whole queue, so the order of the messages counts, and one
    // extra or missing message is a difference.
    return {{ChannelDataType::AddGold, 3000, ""},
            {ChannelDataType::BuyItemTime, Global::getChargeItemId(1, 1), ""},
            {ChannelDataType::PlaySound, 4, ""},
            {ChannelDataType::Save, 0, ""},
            {ChannelDataType::DispatchEvent, 0, "OrderSuccess"}};
}

// Counts messages equal in kind, value and text, wherever they stand among the others.
int countOf(const std::vector<Message>& messages, const Message& wanted) {
    return static_cast<int>(std::count(messages.begin(), messages.end(), wanted));
}

// An answer is matched by the order it names. The gold pack is credited from the answer's own
// numbers, and the energy order stays pending until the plain answer takes it, raising energy from
// 5 to 10.
TEST_F(PayTest, AnAnswerNamingAnotherOrderLeavesThePendingOneWaiting) {
    Pay::order(PopBuyType::Energy, 1, 1, 0);
    IAPJni::orderSuccessGZ(1, 1, 1, 0);  // an earlier gold order, paid late
    EXPECT_EQ(queuedMessages(), creditOfGoldPack());
    const Pay::PendingOrder pending = Pay::pendingOrder();
    EXPECT_EQ(pending.popBuyType, 2);
    EXPECT_EQ(pending.shopId, 1);

    IAPJni::orderSuccess();  // now the energy order
    sandbox.drainChannel();
    EXPECT_EQ(profile->getGold(), 3050);
    EXPECT_EQ(profile->getAP(), 10);
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 0);
}

// Here the named kind and shop are those of the pending order, so the detailed answer uses it up.
// If it stayed pending, the plain answer would credit the same purchase again.
TEST_F(PayTest, AnAnswerNamingThePendingOrderTakesIt) {
    Pay::order(PopBuyType::Gold, 1, 1, 0);
    IAPJni::orderSuccessGZ(1, 1, 1, 0);
    EXPECT_EQ(Pay::pendingOrder().popBuyType, 0);
    IAPJni::orderSuccess();  // the plain answer to the same purchase finds nothing left
    EXPECT_EQ(queuedMessages(), creditOfGoldPack());
}

// Eight host threads answer one order at the same moment (a barrier releases them together):
// exactly one of them credits it, in every trial, however the threads interleave.
TEST_F(PayTest, EightHostThreadsAnsweringOneOrderCreditItOnce) {
    constexpr int kHosts = 8;
    constexpr int kTrials = 2000;
    testsupport::LogCapture log;  // one line per answer
    // Eight hosts and the game thread meet here twice in each trial, first to start the answers
    // together and then to wait for the last one. The threads are declared after the barrier, so
    // they are joined before it is destroyed.
    std::barrier sync(kHosts + 1);
    std::vector<std::jthread> hosts;
    for (int t = 0; t < kHosts; ++t)
        hosts.emplace_back([&sync] {
            for (int i = 0; i < kTrials; ++i) {
                sync.arrive_and_wait();  // the order is placed
                IAPJni::orderSuccess();
                sync.arrive_and_wait();  // every answer is in
            }
        });

    // Wrong trials are counted and judged after the loop. Leaving the loop early, as a failed
    // ASSERT would, leaves the hosts waiting at the barrier, and joining them would never end.
    int wrongTrials = 0;
    std::vector<Message> firstWrong;
    for (int i = 0; i < kTrials; ++i) {
        Pay::order(PopBuyType::Gold, 1, 1, 0);
        sync.arrive_and_wait();
        sync.arrive_and_wait();
        // After the second meeting the hosts have finished answering and wait for the next trial,
        // so the queue and the pending order hold still while they are read and cleared.
        const std::vector<Message> posted = queuedMessages();
        if (posted != creditOfGoldPack() || Pay::pendingOrder().popBuyType != 0) {
            if (wrongTrials++ == 0) firstWrong = posted;
        }
        Channel::clearForTests();
    }
    hosts.clear();
    EXPECT_EQ(wrongTrials, 0) << "the first wrong trial posted " << firstWrong.size() << " messages";
    // One statistic per trial shows that one answer took the order. The log has a line for every
    // answer, 8 * 2000 = 16000, so the seven others did run and found nothing.
    EXPECT_EQ(static_cast<int>(host.host().argsOf("Stat").size()), kTrials);
    EXPECT_EQ(log.count("shopType:0,shopId:0,cnt:1,source:0"), kHosts * kTrials);
}

// The host's answer naming order 1 crosses order 2, which the game places at the same moment;
// then the host answers order 2. Both are credited, once each, in every trial.
struct CrossingCase {
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores, without duplicates.
    const char* name;
    int secondAnswer;  // 0: orderSuccess() for the pending order, 1: orderSuccessGZ naming it, 2: orderFaild()
    // How often the 5 energy of the second order must be posted: 0 when the host reports a
    // failure, otherwise 1.
    int energyCredits;
};

void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << c.name;
}

class CrossingAnswersTest : public PayTest, public ::testing::WithParamInterface<CrossingCase> {};

// If the gold answer comes first, it takes the pending gold order. If the energy order has already
// replaced it, the gold is credited by name and the energy order stays. Both ways must end with
// one gold credit and nothing pending.
TEST_P(CrossingAnswersTest, NeitherOrderIsLostOrDoubled) {
    const CrossingCase& c = GetParam();
    constexpr int kTrials = 2000;
    testsupport::LogCapture log;
    std::barrier sync(2);
    std::jthread hostThread([&sync] {
        for (int i = 0; i < kTrials; ++i) {
            sync.arrive_and_wait();
            // The answer starts a little later from trial to trial, so that over the trials it
            // falls before, across and after the new order. Only the spread depends on it.
            for (int k = 0; k < i % 40; ++k) std::this_thread::yield();
            IAPJni::orderSuccessGZ(1, 1, 1, 0);  // gold pack 1 is paid
            sync.arrive_and_wait();
        }
    });

    const Message gold{ChannelDataType::AddGold, 3000, ""};
    const Message energy{ChannelDataType::AddAP, 5, ""};
    int wrongTrials = 0;
    for (int i = 0; i < kTrials; ++i) {
        // Placed before the first meeting, so the gold order is pending when the host starts. The
        // energy order below is the one that races with the answer.
        Pay::order(PopBuyType::Gold, 1, 1, 0);
        sync.arrive_and_wait();
        Pay::order(PopBuyType::Energy, 1, 1, 0);
        sync.arrive_and_wait();
        // The host's answer is complete by now, so the second answer overlaps with nothing and
        // must find the energy order pending.
        if (c.secondAnswer == 0) IAPJni::orderSuccess();
        if (c.secondAnswer == 1) IAPJni::orderSuccessGZ(2, 1, 1, 0);
        if (c.secondAnswer == 2) IAPJni::orderFaild();

        const std::vector<Message> posted = queuedMessages();
        // Looks for the two credits alone, since each success also posts a purchase time, a sound,
        // a save and an event.
        if (countOf(posted, gold) != 1 || countOf(posted, energy) != c.energyCredits ||
            Pay::pendingOrder().popBuyType != 0)
            ++wrongTrials;
        Channel::clearForTests();
    }
    EXPECT_EQ(wrongTrials, 0);
}

INSTANTIATE_TEST_SUITE_P(SecondAnswers, CrossingAnswersTest,
                         ::testing::Values(CrossingCase{"plain", 0, 1}, CrossingCase{"named", 1, 1},
                                           CrossingCase{"failed", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The one-cent pack, sold once per player ----------------------------------------------------

// The host may report one purchase more than once (its plain answer and its detailed one, or a
// retry); the pack's 1000 gold arrive once and the pack is marked bought.
struct OneCentAnswersCase {
    const char* name;
    // When true, no order is placed, as the game would refuse it; the host's answer then arrives
    // on its own.
    bool boughtBefore;         // the profile already marks the pack
    std::vector<int> answers;  // 0: orderSuccess() for the pending order, 1: orderSuccessGZ(7, ...)
    int goldCredited;
    int refusedCredits;  // answers that reached the game thread after the pack was marked
};

void PrintTo(const OneCentAnswersCase& c, std::ostream* os) {
    *os << c.name;
}

class OneCentAnswersTest : public PayTest, public ::testing::WithParamInterface<OneCentAnswersCase> {};

// Draining after each answer lets the next one meet the mark the first has set. In detailedTwice
// the first answer brings the gold to 1050 and the second is refused in the log. In
// detailedThenPlain the plain answer finds no pending order, so no credit arrives that could be
// refused.
TEST_P(OneCentAnswersTest, TheGoldArrivesOnceAndThePackIsMarked) {
    const OneCentAnswersCase& c = GetParam();
    profile->setBuyYiFenQian(c.boughtBefore);
    if (!c.boughtBefore) Pay::order(PopBuyType::OneCentPack, 1000, 1, 0);
    testsupport::LogCapture log;
    for (int answer : c.answers) {
        if (answer == 0)
            IAPJni::orderSuccess();
        else
            IAPJni::orderSuccessGZ(7, 1000, 1, 0);
        sandbox.drainChannel();
    }
    EXPECT_EQ(profile->getGold(), 50 + c.goldCredited);
    EXPECT_TRUE(profile->getBuyYiFenQian());
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 50 + c.goldCredited);
    EXPECT_EQ(log.count("one-cent pack already bought: 1000 gold not credited again"), c.refusedCredits);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OneCentAnswersTest,
    // A plain answer after the pending order was answered names no order and credits nothing.
    ::testing::Values(OneCentAnswersCase{"plainThenDetailed", false, {0, 1}, 1000, 1},
                      OneCentAnswersCase{"detailedTwice", false, {1, 1}, 1000, 1},
                      OneCentAnswersCase{"detailedThenPlain", false, {1, 0}, 1000, 0},
                      OneCentAnswersCase{"oneAnswer", false, {0}, 1000, 0},
                      OneCentAnswersCase{"boughtInAnEarlierSession", true, {1}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Both answers are queued before the mark is set, so a check made while posting would let both
// through. The decision has to fall when the gold message is handled on the game thread. Both
// answers are still announced, so two events arrive for one credit.
TEST_F(PayTest, TwoOneCentAnswersQueuedBeforeTheGameThreadRunsStillCreditOnce) {
    Pay::order(PopBuyType::OneCentPack, 1000, 1, 0);
    IAPJni::orderSuccessGZ(7, 1000, 1, 0);
    IAPJni::orderSuccessGZ(7, 1000, 1, 0);
    sandbox.drainChannel();
    EXPECT_EQ(profile->getGold(), 1050);
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderSuccess", 0}, {"OrderSuccess", 0}}));
}

// A second order would make the host charge again for goods that are then not credited.
enum class OneCentState { Bought, Unanswered };

class OneCentOrderRefusedTest : public PayTest, public ::testing::WithParamInterface<OneCentState> {};

// A pack counts as taken once it is bought or while an order for it is unanswered. In both states
// the new order must reach the window as a failure, so that it does not go on waiting.
TEST_P(OneCentOrderRefusedTest, TheHostIsNotAskedAndTheWindowHearsAFailure) {
    if (GetParam() == OneCentState::Bought) {
        profile->setBuyYiFenQian(true);
    } else {
        Pay::order(PopBuyType::OneCentPack, 1000, 1, 0);
    }
    // This is 0 for a bought pack and 1 for an unanswered one, so the test compares with the count
    // before the refused order.
    const std::size_t ordersBefore = host.host().argsOf("orderShop").size();
    testsupport::LogCapture log;

    Pay::order(PopBuyType::OneCentPack, 1000, 1, 0);
    EXPECT_EQ(host.host().argsOf("orderShop").size(), ordersBefore);
    EXPECT_EQ(log.count("one-cent pack order refused"), 1);
    sandbox.drainChannel();
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderFailed", 0}}));
    EXPECT_EQ(profile->getGold(), 50);

    // The refusal announces a failure but must not clear the pending order, which belongs to the
    // first purchase. Its answer would otherwise find nothing, and the paid 1000 gold would be
    // lost.
    if (GetParam() == OneCentState::Unanswered) {
        EXPECT_EQ(Pay::pendingOrder().popBuyType, 7) << "the first order still waits for its answer";
        IAPJni::orderSuccess();
        sandbox.drainChannel();
        EXPECT_EQ(profile->getGold(), 1050);
        EXPECT_TRUE(profile->getBuyYiFenQian());
    }
}

INSTANTIATE_TEST_SUITE_P(States, OneCentOrderRefusedTest,
                         ::testing::Values(OneCentState::Bought, OneCentState::Unanswered),
                         [](const auto& info) {
                             return std::string(info.param == OneCentState::Bought ? "bought" : "unanswered");
                         });

// The pack is marked when its gold is credited, not when it is ordered. A failure removes the
// pending order and leaves the mark unset, so the second order reaches the host and can be paid.
TEST_F(PayTest, AFailedOneCentOrderLeavesThePackForSale) {
    Pay::order(PopBuyType::OneCentPack, 1000, 1, 0);
    IAPJni::orderFaild();
    sandbox.drainChannel();
    Pay::order(PopBuyType::OneCentPack, 1000, 1, 0);
    EXPECT_EQ(host.host().argsOf("orderShop").size(), 2u);
    IAPJni::orderSuccess();
    sandbox.drainChannel();
    EXPECT_EQ(profile->getGold(), 1050);
    EXPECT_TRUE(profile->getBuyYiFenQian());
}

// ---- Redeemed goods and host switches --------------------------------------------------------

struct RedeemCase {
    int kind, count;
    Goods goods;
};

void PrintTo(const RedeemCase& c, std::ostream* os) {
    *os << "kind " << c.kind << " count " << c.count;
}

class RedeemTest : public PayTest, public ::testing::WithParamInterface<RedeemCase> {};

// The kinds here are numbered differently from the shop's: kind 4 is a single kind of prop in this
// list, but maximum energy in the shop table.
TEST_P(RedeemTest, RedeemedGoodsArriveThroughTheChannel) {
    const RedeemCase& c = GetParam();
    IAPJni::sendDuihuanPackage(c.kind, c.count);
    sandbox.drainChannel();
    Goods got;
    got.gold = profile->getGold() - 50;
    got.energy = profile->getAP() - 5;
    got.exp = profile->getExp() - 10;
    for (int id = 1; id <= 6; ++id) got.props[static_cast<std::size_t>(id - 1)] = profile->getPropsCnt(id);
    EXPECT_EQ(got, c.goods);
}

// Kinds for props are the prop id plus 3, so 4 gives prop 1 and 9 gives prop 6. Kinds 0 and 10 and
// the counts -1 and 10001 credit nothing. Packed as id * 10000 + count, 10001 of prop 1 would be
// 20001, the same number as one of prop 2.
INSTANTIATE_TEST_SUITE_P(Kinds, RedeemTest,
                         ::testing::Values(RedeemCase{1, 500, gold(500)}, RedeemCase{2, 3, energy(3)},
                                           RedeemCase{3, 40, exp(40)}, RedeemCase{4, 2, props(1, 2)},
                                           RedeemCase{6, 3, props(3, 3)}, RedeemCase{9, 1, props(6, 1)},
                                           RedeemCase{10, 5, {}}, RedeemCase{0, 5, {}},
                                           RedeemCase{4, 10001, {}}, RedeemCase{5, -1, {}}));

TEST_F(PayTest, IntegerSwitchesAreStoredAtOnceTheOthersOnTheNextTick) {
    IAPJni::setSdkPay(3);
    IAPJni::setAuditVer(0);
    IAPJni::setQuitPackage(4);
    IAPJni::isShowPayFont(1);
    IAPJni::setDuihuanPackage(2);
    EXPECT_EQ(Global::setSdkPay.load(), 3);
    EXPECT_EQ(Global::setAuditVer.load(), 0);
    EXPECT_EQ(Global::setQuitPackage.load(), 4);
    EXPECT_EQ(Global::isShowPayFont.load(), 1);
    EXPECT_EQ(Global::setDuihuanPackage.load(), 2);

    // Known values set beforehand make it visible that a call from the host changes nothing until
    // the queue is drained.
    Global::autoPopPayWin = 1;
    Global::scalePayFont = 0;
    IAPJni::checkAutoPopPayWin(5);
    IAPJni::setScalePayFont(2);
    IAPJni::checkSoundStatus(0);
    IAPJni::setPayRule(9);
    EXPECT_EQ(Global::autoPopPayWin.load(), 1);
    sandbox.drainChannel();
    EXPECT_EQ(Global::autoPopPayWin.load(), 5);
    EXPECT_EQ(Global::scalePayFont.load(), 2);
    EXPECT_FALSE(SoundMgr::getInstance()->isSoundOn());
}

// The first checks prove that the call itself touches neither the audio engine nor the log. The
// end is carried out by the drain and must be the last thing the engine records.
TEST_F(PayTest, TheHostEndsTheAudioOnTheGameThreadsNextTick) {
    testsupport::LogCapture log;
    IAPJni::setPlayEnd();
    EXPECT_TRUE(sandbox.audio().records().empty()) << "the host's thread leaves the audio engine alone";
    EXPECT_FALSE(log.contains("playSoundEnd"));
    sandbox.drainChannel();
    ASSERT_FALSE(sandbox.audio().records().empty());
    EXPECT_EQ(sandbox.audio().records().back().op, engine::AudioRecord::Op::End);
    EXPECT_EQ(log.count("playSoundEnd:playSoundEnd"), 1);
}

// ---- Gift offers by level --------------------------------------------------------------------

TEST_F(PayTest, PointGiftIdFindsTheFirstGiftOfTheLevelAndKind) {
    // Relies on SetUp having cleared the stored text, which is static and would otherwise remain
    // from an earlier test.
    EXPECT_EQ(Global::getPointGiftId(12, 2), 0) << "nothing stored yet";
    IAPJni::setPointPackageParams("1223,3524,3529,123");
    testsupport::LogCapture log;

    // A token is level, kind and gift written together, so 1223 is level 12, kind 2, gift 3. For
    // level 2 and kind 2 the digits 223 do occur inside 1223, but not directly after a comma, so
    // they do not match.
    EXPECT_EQ(Global::getPointGiftId(12, 2), 3);
    EXPECT_TRUE(log.contains("returnGiftId:,1223,3524,3529,123,,12,2,3"));
    EXPECT_EQ(Global::getPointGiftId(35, 2), 4) << "gift 4 is looked for before gift 9";
    EXPECT_EQ(Global::getPointGiftId(12, 3), 0);
    EXPECT_EQ(Global::getPointGiftId(1, 2), 3) << "the token 123 is level 1, kind 2, gift 3";
    EXPECT_EQ(Global::getPointGiftId(2, 2), 0) << "a token matches only whole, between commas";

    IAPJni::setPointPackageParams("");
    EXPECT_EQ(Global::getPointGiftId(12, 2), 3) << "an empty text changes nothing";
}

// ---- Props for gold --------------------------------------------------------------------------

TEST_F(PayTest, PropsForGoldSpendTheGoldAddThePropsAndAnnounceAtOnce) {
    profile->addGold(19950);  // 20000
    // This order is there to be cleared: a successful purchase for gold also resets the pending
    // order, as the zeros at the end of the test show.
    Pay::order(PopBuyType::MaxEnergy, 2, 5, 0);
    ASSERT_TRUE(Pay::orderPropsByGold(PopBuyType::MaxEnergy, 2, 5, 15000));
    // The price is for the whole purchase, not for one prop: 20000 - 15000 leaves 5000 for five
    // props.
    EXPECT_EQ(profile->getGold(), 5000);
    EXPECT_EQ(profile->getPropsCnt(2), 5);
    EXPECT_EQ(sandbox.events(), (std::vector<Event>{{"OrderSuccess", 0}}))
        << "on the bus, without the channel";
    EXPECT_EQ(host.host().argsOf("Stat"), (std::vector<std::vector<int>>{{1, 2, 15000, 5}}));
    const Pay::PendingOrder pending = Pay::pendingOrder();
    EXPECT_EQ(pending.popBuyType, 0);
    EXPECT_EQ(pending.shopId, 0);
    EXPECT_EQ(pending.cnt, 0);
}

struct GoldOrderCase {
    const char* name;
    PopBuyType kind;
    int propId, count, price;
};

class PropsByGoldRefusedTest : public PayTest, public ::testing::WithParamInterface<GoldOrderCase> {};

// Checks everything a purchase could touch: the gold, the six props, the events and the calls to
// the host. A refusal is told through the return value alone, without an OrderFailed event.
TEST_P(PropsByGoldRefusedTest, NothingChangesAndNothingIsSent) {
    const GoldOrderCase& c = GetParam();
    profile->addGold(9950);  // 10000
    EXPECT_FALSE(Pay::orderPropsByGold(c.kind, c.propId, c.count, c.price));
    EXPECT_EQ(profile->getGold(), 10000);
    for (int id = 1; id <= 6; ++id) EXPECT_EQ(profile->getPropsCnt(id), 0);
    EXPECT_TRUE(sandbox.events().empty());
    EXPECT_TRUE(host.host().calls().empty());
}

// Each case breaks one condition. With 10000 gold, 15000 is too much, while the other prices can
// be paid, so those refusals come from the kind, the prop id or the sign. Spending a negative
// price would add gold, and a negative count would take props away.
INSTANTIATE_TEST_SUITE_P(Cases, PropsByGoldRefusedTest,
                         ::testing::Values(GoldOrderCase{"tooLittleGold", PopBuyType::MaxEnergy, 2, 5, 15000},
                                           GoldOrderCase{"otherKind", PopBuyType::Gold, 2, 5, 100},
                                           GoldOrderCase{"unknownProp", PopBuyType::MaxEnergy, 7, 5, 100},
                                           GoldOrderCase{"negativePrice", PopBuyType::MaxEnergy, 2, 5, -100},
                                           GoldOrderCase{"negativeCount", PopBuyType::MaxEnergy, 2, -5, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
