/*
 * Sells one gold pack through the order flow inherited from PayPopWin. Confirm sends the order,
 * and the success answer saves the player data, plays the goods effect and then leaves. A failure
 * changes nothing here, so confirm can be pressed again. The back route and the paid route both
 * end in leaveWithCallback, which closes the window before it runs the caller's callback.
 */
#include "ui/buy_gold_pop_win.h"

#include "engine/ref.h"
#include "player/user_data.h"
#include "ui/goods_effect.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr int kGoldPack = 4;
}  // namespace

BuyGoldPopWin* BuyGoldPopWin::create(BuyGoldShowFrom from, std::function<void()> callback) {
    return createAutoreleased<BuyGoldPopWin>(from, std::move(callback));
}

bool BuyGoldPopWin::init(BuyGoldShowFrom from, std::function<void()> callback) {
    if (!BaseUI::init()) return false;
    _from = from;
    _callback = std::move(callback);
    if (!initWidget("buygold", 1)) return false;
    setPicture("img_buy_5_11_11", window_kit::buyButtonPicture());
    visible("pay_1", !window_kit::isPayFontHidden());
    window_kit::wire(*this, "bt_confirm", [this](Ref* s, TouchType t) { btBuy(s, t); });
    window_kit::wire(*this, "bt_back", [this](Ref* s, TouchType t) { close(s, t); });
    listenToOrders();
    return true;
}

void BuyGoldPopWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
}

void BuyGoldPopWin::btBuy(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || hasLeft() || isAwaitingAnswer()) return;
    askFor(PopBuyType::Gold, kGoldPack);
}

void BuyGoldPopWin::btBackCallBack() {
    leaveWithCallback();
}

void BuyGoldPopWin::onUserPaySuccess() {
    UserData::getInstance()->saveData();
    getAwardsEffect();
}

void BuyGoldPopWin::onUserPayFailed() {}

void BuyGoldPopWin::getAwardsEffect() {
    if (Node* content = getAnimRoot()) content->setVisible(false);
    // The content was just hidden, so the effect needs another parent: the mask, or the window
    // itself when there is no mask.
    Node* layer = getMask() ? static_cast<Node*>(getMask()) : this;
    // The captured reference keeps the window alive until the last picture is gone.
    RefPtr<BuyGoldPopWin> self(this);
    goods_effect::play(
        layer,
        {{goods_effect::kGoldPicture, window_kit::worldCentre(getWidgetByName("money_9_0")), kGoldBought}},
        [self] { self->leaveWithCallback(); });
}

void BuyGoldPopWin::leaveWithCallback() {
    if (hasLeft()) return;
    RefPtr<BuyGoldPopWin> keep(this);
    leave();
    if (_callback) {
        // Moved out and cleared before the call, so it runs once even if it leads back here.
        auto callback = std::move(_callback);
        _callback = nullptr;
        callback();
    }
}
