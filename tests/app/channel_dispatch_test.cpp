/*
 * Checks what messages posted to the channel do to the profile, the global switches, the sounds
 * and the recorded events. Channel::send only queues a message; sandbox.drainChannel() then runs
 * the tick that applies it, so the tests post first, drain, and look at the result. The sandbox's
 * profile starts with 50 gold, and the expected totals build on such start values. A table drives
 * one test per message kind, while the separate tests cover saving, sound, order, ignored kinds
 * and oversized values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/channel.h"
#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "player/user_data.h"
#include "support/profile_sandbox.h"

namespace {

class ChannelDispatchTest : public ::testing::Test {
protected:
    // Both switches are globals that outlast a test, so they go back to known values here. These
    // differ from the 7 and 3 the table sends, so a change can be seen.
    void SetUp() override {
        Global::autoPopPayWin = 1;
        Global::scalePayFont = 0;
        profile = sandbox.profile();
    }

    testsupport::ProfileSandbox sandbox;
    UserData* profile = nullptr;
};

// The reader runs before and after the tick, so it must look its value up afresh. The expected
// value must differ from the starting one, or the check before the tick fails.
struct MessageCase {
    const char* name;
    ChannelDataType kind;
    intptr_t value;
    std::function<int()> read;
    int expected;
};

// The profile and the switches as one message leaves them.
std::vector<MessageCase> messageCases() {
    // The table is built while the tests are being registered, before SetUp has prepared a
    // profile, so the instance is fetched only when a reader runs.
    auto p = [] { return UserData::getInstance(); };
    // Amounts add to what the profile starts with: 300 gold on top of 50 gives 350. The props
    // value packs two numbers: 40002 is item 4, count 2.
    return {
        {"gold", ChannelDataType::AddGold, 300, [=] { return p()->getGold(); }, 350},
        {"energy", ChannelDataType::AddAP, 3, [=] { return p()->getAP(); }, 8},
        {"props", ChannelDataType::AddProps, 40002, [=] { return p()->getPropsCnt(4); }, 2},
        {"maxEnergy", ChannelDataType::AddMaxAP, 2, [=] { return p()->getMaxAP(); }, 7},
        {"unlock", ChannelDataType::UnlockMap, 20, [=] { return p()->getUnlockMapId(); }, 20},
        {"buyedGift", ChannelDataType::BuyedGift, 0, [=] { return p()->getBuyedGift(); }, 1},
        {"dailyDate", ChannelDataType::DailyBuyDate, 20260102, [=] { return p()->getDailyBuyDate(); },
         20260102},
        {"buyTime", ChannelDataType::BuyItemTime, 8, [=] { return p()->getBuyItemTime(8); }, 1'800'000'000},
        {"giftPack", ChannelDataType::BuyGiftPack, 2, [=] { return p()->getUserBuyGiftPackCnt(2); }, 1},
        {"exp", ChannelDataType::AddExp, 40, [=] { return p()->getExp(); }, 50},
        {"maxEnergyPurchases", ChannelDataType::AddMaxApTime, 1, [=] { return p()->getAddMaxApTime(); }, 1},
        {"autoPopPayWin", ChannelDataType::AutoPopPayWin, 7, [] { return Global::autoPopPayWin.load(); }, 7},
        {"scalePayFont", ChannelDataType::ScalePayFont, 3, [] { return Global::scalePayFont.load(); }, 3},
    };
}

class ChannelMessageTest : public ChannelDispatchTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ChannelMessageTest, OneTickAppliesTheMessageOnTheGameThread) {
    const MessageCase& c = GetParam();
    Channel::send(c.kind, c.value);
    EXPECT_NE(c.read(), c.expected) << "nothing happens before the tick";
    sandbox.drainChannel();
    EXPECT_EQ(c.read(), c.expected);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ChannelMessageTest, ::testing::ValuesIn(messageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelDispatchTest, SaveWritesWhatIsInMemory) {
    // This changes memory alone: the file keeps 50 until the Save message writes 50 + 1000.
    profile->addGold(1000);
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 50);
    Channel::send(ChannelDataType::Save, 0);
    sandbox.drainChannel();
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 1050);
}

TEST_F(ChannelDispatchTest, SoundMessagesPlayAndSwitchTheEffects) {
    Channel::send(ChannelDataType::PlaySound, 4);
    Channel::send(ChannelDataType::SoundStatus, 0);
    // The same sound again with the effects off: it must add no second entry to the played files.
    Channel::send(ChannelDataType::PlaySound, 4);
    sandbox.drainChannel();
    EXPECT_EQ(sandbox.audio().playedFiles(), (std::vector<std::string>{"sound/getgoods.mp3"}));
    EXPECT_FALSE(SoundMgr::getInstance()->isSoundOn());
    EXPECT_TRUE(profile->isSoundOn) << "the host's switch is not stored";

    Channel::send(ChannelDataType::SoundStatus, 1);
    sandbox.drainChannel();
    EXPECT_TRUE(SoundMgr::getInstance()->isSoundOn());
}

TEST_F(ChannelDispatchTest, TenMessagesAreAppliedInOneTickInPostingOrder) {
    sandbox.recordEvents({"DC_Gold", "DC_Exp"});
    for (int i = 1; i <= 10; ++i)
        Channel::send(i % 2 ? ChannelDataType::AddGold : ChannelDataType::AddExp, i);
    sandbox.drainChannel();
    using E = std::pair<std::string, long>;
    std::vector<E> expected;
    // Odd numbers went out as gold and even ones as experience, so the list runs gold 1,
    // experience 2, up to experience 10. An event carries the amount added, not the new total.
    for (int i = 1; i <= 10; ++i) expected.emplace_back(i % 2 ? "DC_Gold" : "DC_Exp", i);
    EXPECT_EQ(sandbox.events(), expected);
    EXPECT_EQ(Channel::pendingForTests(), 0u);
}

TEST_F(ChannelDispatchTest, PayRuleAndUnknownKindsChangeNothing) {
    sandbox.recordEvents({"DC_Gold", "DC_AP", "DC_Props", "DC_Exp", "DC_MaxAP"});
    // Saving first makes the baseline come from the same writer as the later file, so the two
    // texts can be compared whole.
    profile->saveData();
    const std::string before = sandbox.dir.read("user.xml");
    Channel::send(ChannelDataType::PayRule, 5);
    Channel::send(static_cast<ChannelDataType>(64), 5);
    Channel::send(static_cast<ChannelDataType>(-1), 5);
    sandbox.drainChannel();
    profile->saveData();
    EXPECT_EQ(sandbox.dir.read("user.xml"), before);
    EXPECT_TRUE(sandbox.events().empty());
    EXPECT_EQ(Global::autoPopPayWin.load(), 1);
    EXPECT_EQ(Global::scalePayFont.load(), 0);
}

// 1 << 40 has only zeros in its low 32 bits, so a plain cast would add 0 and leave 50. Cut to
// INT_MAX and added to 50 it would overflow, so the total has to stop at INT_MAX as well.
TEST_F(ChannelDispatchTest, AValueBeyondTheIntRangeIsCutNotWrapped) {
    Channel::send(ChannelDataType::AddGold, static_cast<intptr_t>(1) << 40);
    sandbox.drainChannel();
    EXPECT_EQ(profile->getGold(), INT_MAX);
}

}  // namespace
