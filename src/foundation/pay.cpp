#include "foundation/pay.h"

#include <mutex>
#include <utility>

#include "foundation/channel.h"
#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/jni_util.h"
#include "foundation/host_bridge.h"
#include "data/sys.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "player/user_data.h"

namespace {

std::mutex s_orderMutex;  // the pending order is written by the game and by host threads
Pay::PendingOrder s_pending;

constexpr int kGetGoodsSound = 4;  // "sound/getgoods"
constexpr int kOneCentGold = 1000;

// The one-cent pack is sold once: not again once bought, and not a second time while the host has
// not answered the first order (a window closed and opened again meanwhile).
bool mayOrderOneCentPack() {
    if (UserData::getInstance()->getBuyYiFenQian()) {
        engine::log("one-cent pack order refused: the pack is already bought");
        return false;
    }
    std::lock_guard<std::mutex> guard(s_orderMutex);
    if (s_pending.popBuyType == static_cast<int>(PopBuyType::OneCentPack)) {
        engine::log("one-cent pack order refused: an order for it waits for the host (shopId %d)",
                    s_pending.shopId);
        return false;
    }
    return true;
}

void clearPending() {
    std::lock_guard<std::mutex> guard(s_orderMutex);
    s_pending = Pay::PendingOrder{};
}

// Looks at the pending order and clears it in one locked step, so that of several answers to one
// order only one finds it, and an answer never clears an order placed after the one it answers.
// Kind and shopId 0 take whatever is pending; an answer that names an order takes the pending
// order only when it is that one (all 0 otherwise).
Pay::PendingOrder takePending(int kind, int shopId) {
    std::lock_guard<std::mutex> guard(s_orderMutex);
    const bool namesAnOrder = kind != 0 || shopId != 0;
    if (namesAnOrder && (s_pending.popBuyType != kind || s_pending.shopId != shopId)) return {};
    return std::exchange(s_pending, Pay::PendingOrder{});
}

void sendProps(int propId, int count) {
    Channel::send(ChannelDataType::AddProps, static_cast<intptr_t>(propId) * 10000 + count);
}

void sendGiftPack(int shopId) {
    struct Pack {
        int energy, propA, countA, propB, countB, gold;
    };
    static constexpr Pack kPacks[] = {
        {3, 4, 2, 5, 2, 1000},
        {10, 4, 3, 1, 3, 2000},
        {15, 1, 4, 3, 4, 4000},
    };
    if (shopId < 1 || shopId > 3) return;
    const Pack& pack = kPacks[shopId - 1];
    Channel::send(ChannelDataType::AddAP, pack.energy);
    sendProps(pack.propA, pack.countA);
    sendProps(pack.propB, pack.countB);
    Channel::send(ChannelDataType::AddGold, pack.gold);
}

// The amount behind shopId 1..n of a table, 0 outside it.
template <std::size_t N>
int amountOf(const int (&table)[N], int shopId) {
    return shopId >= 1 && shopId <= static_cast<int>(N) ? table[shopId - 1] : 0;
}

void sendIfAny(ChannelDataType kind, int amount) {
    if (amount != 0) Channel::send(kind, amount);
}

}  // namespace

void Pay::order(PopBuyType kind, int shopId, int cnt, int source) {
    if (kind == PopBuyType::OneCentPack && !mayOrderOneCentPack()) {
        // Not the host's failure: the order that waits (if any) stays pending.
        Channel::send(ChannelDataType::DispatchEvent, 0, "OrderFailed");
        return;
    }
    {
        std::lock_guard<std::mutex> guard(s_orderMutex);
        s_pending = PendingOrder{static_cast<int>(kind), shopId, cnt, source};
    }
    const int item = Global::getChargeItemId(static_cast<int>(kind), shopId);
    const long long now = static_cast<long long>(engine::wallClockNow());
    const long long wait = UserData::getInstance()->getBuyItemTime(item) - now + kRepeatWait;
    // A host that takes no orders fails this one at once.
    if (!host::ask(host::Order{static_cast<int>(kind), shopId, cnt, source, static_cast<int>(wait)})) orderFailed();
}

void Pay::orderSuccess(int kind, int shopId, int cnt, int source) {
    engine::log("shopType:%d,shopId:%d,cnt:%d,source:%d", kind, shopId, cnt, source);
    const PendingOrder taken = takePending(kind, shopId);
    if (kind == 0 && shopId == 0) {
        kind = taken.popBuyType;
        shopId = taken.shopId;
        source = taken.source;
    }
    if (kind == 0 || shopId == 0) return;  // a success that names no order credits nothing

    postGoods(kind, shopId, source);
    Channel::send(ChannelDataType::BuyItemTime, Global::getChargeItemId(kind, shopId));
    Channel::send(ChannelDataType::PlaySound, kGetGoodsSound);
    if (kind == static_cast<int>(PopBuyType::GiftPack)) Channel::send(ChannelDataType::BuyGiftPack, shopId);
    Channel::send(ChannelDataType::Save, 0);
    Channel::send(ChannelDataType::DispatchEvent, 0, "OrderSuccess");

    host::ask(host::Stat{6, kind, shopId, 1});
}

void Pay::postGoods(int kind, int shopId, int source) {
    static constexpr int kGold[] = {3000, 10000, 18000, 40000};
    static constexpr int kEnergy[] = {5, 15};
    static constexpr int kProp6[] = {2, 5};
    static constexpr int kExp[] = {150, 450, 900, 2500};

    switch (static_cast<PopBuyType>(kind)) {
        case PopBuyType::Gold:
            sendIfAny(ChannelDataType::AddGold, amountOf(kGold, shopId));
            break;
        case PopBuyType::Energy:
            sendIfAny(ChannelDataType::AddAP, amountOf(kEnergy, shopId));
            break;
        case PopBuyType::GiftPack:
            sendGiftPack(shopId);
            if (source == 1) Channel::send(ChannelDataType::BuyedGift, 0);
            break;
        case PopBuyType::MaxEnergy:
            Channel::send(ChannelDataType::AddMaxAP, 2);
            // The purchase count lives in the profile too, so it travels the same way.
            Channel::send(ChannelDataType::AddMaxApTime, 1);
            break;
        case PopBuyType::Prop6Pack:
            if (const int n = amountOf(kProp6, shopId)) sendProps(6, n);
            break;
        case PopBuyType::OneCentPack:
            // Gold and mark travel together: the game thread credits them only once per player.
            Channel::send(ChannelDataType::OneCentPack, kOneCentGold);
            break;
        case PopBuyType::Prop1Pack:
            sendProps(1, 4);
            break;
        case PopBuyType::Prop3Pack:
            sendProps(3, 2);
            break;
        case PopBuyType::ExpPack:
            sendIfAny(ChannelDataType::AddExp, amountOf(kExp, shopId));
            break;
        default:
            break;
    }
}

void Pay::orderFailed() {
    clearPending();
    Channel::send(ChannelDataType::DispatchEvent, 0, "OrderFailed");
}

Pay::PendingOrder Pay::pendingOrder() {
    std::lock_guard<std::mutex> guard(s_orderMutex);
    return s_pending;
}

bool Pay::orderPropsByGold(PopBuyType kind, int propId, int count, int gold) {
    UserData* profile = UserData::getInstance();
    // A negative price or count would turn the purchase into a gift of gold or a loss of props.
    if (kind != PopBuyType::MaxEnergy || !Sys::getInstance()->getPropsById(propId) || gold < 0 || count < 0 ||
        profile->getGold() < gold)
        return false;
    profile->subGold(gold);
    profile->addProps(propId, count);
    GameCustomEvent::getInstance()->dispatch("OrderSuccess", 0);
    host::ask(host::Stat{1, propId, gold, count});
    {
        std::lock_guard<std::mutex> guard(s_orderMutex);
        s_pending.popBuyType = 0;
        s_pending.shopId = 0;
        s_pending.cnt = 0;
    }
    return true;
}
