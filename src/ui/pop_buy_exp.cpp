/*
 * Sells one experience pack through the host, with one request and one answer per press. The
 * answer decides how the window ends: a failure closes it directly, and a success saves the
 * profile, hides the content and lets the goods effect close it. Backing out only closes, with no
 * scene change.
 */
#include "ui/pop_buy_exp.h"

#include "engine/ref.h"
#include "player/user_data.h"
#include "ui/goods_effect.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
// The same order as the store's "exp_4", which also stands for 2500 experience.
constexpr int kExpPack = 4;
}  // namespace

PopBuyExp* PopBuyExp::create() {
    return createAutoreleased<PopBuyExp>();
}

bool PopBuyExp::init() {
    if (!BaseUI::init()) return false;
    if (!initWidget("buyexp", 1)) return false;
    loadRes();
    window_kit::wire(*this, "bt_confirm", [this](Ref* s, TouchType t) { btBuy(s, t); });
    window_kit::wire(*this, "bt_back", [this](Ref* s, TouchType t) { close(s, t); });
    listenToOrders();
    return true;
}

void PopBuyExp::loadRes() {
    setPicture("img_buy_5_11_11_3", window_kit::buyButtonPicture());
    visible("pay_1", !window_kit::isPayFontHidden());
}

void PopBuyExp::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
}

void PopBuyExp::btBuy(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || hasLeft() || isAwaitingAnswer()) return;
    askFor(PopBuyType::ExpPack, kExpPack);
}

void PopBuyExp::btBackCallBack() {
    leave();
}

void PopBuyExp::onUserPaySuccess() {
    UserData::getInstance()->saveData();
    getAwardsEffect();
}

void PopBuyExp::onUserPayFailed() {
    leave();
}

void PopBuyExp::getAwardsEffect() {
    // Hidden rather than closed, because the effect still needs the window's nodes to play on.
    if (Node* content = getAnimRoot()) content->setVisible(false);
    Node* layer = getMask() ? static_cast<Node*>(getMask()) : this;
    RefPtr<PopBuyExp> self(this);
    goods_effect::play(
        layer, {{goods_effect::kExpPicture, window_kit::worldCentre(getWidgetByName("img_exp")), kExpBought}},
        [self] { self->leave(); });
}
