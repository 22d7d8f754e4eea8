/*
 * Carries requests from the threads that post them to the game's own state. send appends a message
 * under the lock, and loop takes messages off one at a time through recv and lets handle turn each
 * into a call or a stored switch. recv gives the lock back before the message is handled, so a
 * handler may itself call send without deadlock.
 */
#include "foundation/channel.h"

#include <algorithm>
#include <climits>

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "engine/log.h"
#include "player/user_data.h"

std::list<std::unique_ptr<ChannelData>> Channel::msgList;
std::mutex Channel::lock;

namespace {
// Holds the reference that destroyInstance releases. No lock protects it, so creation and teardown
// belong on one thread.
ChannelMsgDispatcher* s_dispatcher = nullptr;

// The pack is sold once per player: a second answer for it (a host that reports the same
// purchase twice) credits nothing. The mark is set before the gold, so that whoever hears the
// gold change already sees the pack bought.
void creditOneCentPack(int gold) {
    UserData* profile = UserData::getInstance();
    if (profile->getBuyYiFenQian()) {
        engine::log("one-cent pack already bought: %d gold not credited again", gold);
        return;
    }
    profile->setBuyYiFenQian(true);
    profile->addGold(gold);
}
}  // namespace

void Channel::send(ChannelDataType kind, intptr_t value) { send(kind, value, std::string()); }

void Channel::send(ChannelDataType kind, intptr_t value, const std::string& text) {
    auto msg = std::make_unique<ChannelData>();
    msg->kind = kind;
    msg->value = value;
    msg->text = text;
    // Taken only once the message is complete, so that the allocation and the text copy do not
    // lengthen the time in which recv finds the lock busy.
    std::lock_guard<std::mutex> guard(lock);
    msgList.push_back(std::move(msg));
}

std::unique_ptr<ChannelData> Channel::recv() {
    // A busy lock and an empty queue both give null, so null does not prove that nothing is
    // queued. Ownership is tested first because msgList may be read only with the lock held.
    std::unique_lock<std::mutex> guard(lock, std::try_to_lock);
    if (!guard.owns_lock() || msgList.empty()) return nullptr;
    // Ownership moves to the caller; the list node left behind holds a null pointer and is then
    // removed.
    auto msg = std::move(msgList.front());
    msgList.pop_front();
    return msg;
}

std::size_t Channel::pendingForTests() {
    std::lock_guard<std::mutex> guard(lock);
    return msgList.size();
}

void Channel::clearForTests() {
    std::lock_guard<std::mutex> guard(lock);
    msgList.clear();
}

ChannelMsgDispatcher* ChannelMsgDispatcher::getInstance() {
    if (!s_dispatcher) s_dispatcher = new ChannelMsgDispatcher();
    return s_dispatcher;
}

void ChannelMsgDispatcher::destroyInstance() {
    if (!s_dispatcher) return;
    s_dispatcher->release();
    s_dispatcher = nullptr;
}

// Messages posted while the drain runs, even by a handler, are taken in the same call as long as
// recv gets the lock. Each message is destroyed before the next one is fetched.
void ChannelMsgDispatcher::loop(float /*dt*/) {
    while (auto msg = Channel::recv()) handle(*msg);
}

void ChannelMsgDispatcher::handle(const ChannelData& msg) {
    // Values come from the host; one beyond the int range is cut to the range, not wrapped.
    const int v = static_cast<int>(std::clamp<intptr_t>(msg.value, INT_MIN, INT_MAX));
    switch (msg.kind) {
        case ChannelDataType::Save:
            UserData::getInstance()->saveData();
            break;
        case ChannelDataType::AddGold:
            UserData::getInstance()->addGold(v);
            break;
        case ChannelDataType::AddAP:
            UserData::getInstance()->addAP(v);
            break;
        case ChannelDataType::AddProps:
            // 30025 is 25 of prop 3. Division truncates towards zero, so a negative value gives a
            // prop id and a count that are both zero or below.
            UserData::getInstance()->addProps(v / 10000, v % 10000);
            break;
        case ChannelDataType::AddMaxAP:
            UserData::getInstance()->addMaxAP(v);
            break;
        case ChannelDataType::UnlockMap:
            UserData::getInstance()->setUnlockMapId(v);
            break;
        case ChannelDataType::BuyedGift:
            UserData::getInstance()->addBuyedGift();
            break;
        case ChannelDataType::DailyBuyDate:
            UserData::getInstance()->setDailyBuyDate(v);
            break;
        case ChannelDataType::DispatchEvent:
            // Passes the full msg.value rather than v, so an event parameter is not cut to the int
            // range here.
            GameCustomEvent::getInstance()->dispatch(msg.text, msg.value);
            break;
        case ChannelDataType::PlaySound:
            SoundMgr::getInstance()->playSound(v);
            break;
        case ChannelDataType::SoundStatus:
            SoundMgr::getInstance()->setSoundStatus(v == 1);
            break;
        case ChannelDataType::AutoPopPayWin:
            Global::autoPopPayWin = v;
            break;
        case ChannelDataType::BuyItemTime:
            UserData::getInstance()->setBuyItemTime(v);
            break;
        case ChannelDataType::BuyGiftPack:
            UserData::getInstance()->setbuyGiftPackList(v);
            break;
        case ChannelDataType::ScalePayFont:
            Global::scalePayFont = v;
            break;
        case ChannelDataType::AddExp:
            UserData::getInstance()->addExp(v);
            break;
        case ChannelDataType::AddMaxApTime: {
            UserData* profile = UserData::getInstance();
            // The setter takes a total while v is an increase, so the current count is read first:
            // two messages of 1 raise it by 2.
            profile->setAddMaxApTime(profile->getAddMaxApTime() + v);
            break;
        }
        case ChannelDataType::OneCentPack:
            // Unlike AddGold, which credits each message, a repeat finds the mark left by the
            // first and adds nothing.
            creditOneCentPack(v);
            break;
        case ChannelDataType::PlayEnd:
            SoundMgr::playEnd();
            break;
        default:
            // The pay rule (kind 12) and unknown kinds are dropped.
            break;
    }
}
