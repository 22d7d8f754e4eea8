/*
 * Sells one energy pack through the host. The confirm button places the order, and the answer
 * comes back through PayPopWin: a success saves the player data and plays the goods effect, whose
 * end closes the window, while a failure closes it at once.
 */
#include "ui/pop_buy_baozi.h"

#include "foundation/global.h"
#include "engine/ref.h"
#include "player/user_data.h"
#include "ui/goods_effect.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr int kWorldMap = 1;
constexpr int kEnergyPack = 2;
}  // namespace

PopBuyBaozi* PopBuyBaozi::create() {
    return createAutoreleased<PopBuyBaozi>();
}

bool PopBuyBaozi::init() {
    if (!BaseUI::init()) return false;
    if (!initWidget("buybaozi", 1)) return false;
    loadRes();
    window_kit::wire(*this, "bt_confirm", [this](Ref* s, TouchType t) { buyBtn2CallBack(s, t); });
    window_kit::wire(*this, "bt_back", [this](Ref* s, TouchType t) { close(s, t); });
    listenToOrders();
    return true;
}

void PopBuyBaozi::loadRes() {
    setPicture("img_buy_5_11_11_3", window_kit::buyButtonPicture());
    visible("pay_1", !window_kit::isPayFontHidden());
}

void PopBuyBaozi::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
}

void PopBuyBaozi::buyBtn2CallBack(Ref* sender, TouchType type) {
    // One order at a time: presses are ignored while an answer is due or after the window has
    // left.
    if (!pressBehaviour(sender, type) || hasLeft() || isAwaitingAnswer()) return;
    askFor(PopBuyType::Energy, kEnergyPack);
}

void PopBuyBaozi::btBackCallBack() {
    if (hasLeft()) return;
    // leave() may let go of the last other reference while this method is still running.
    RefPtr<PopBuyBaozi> keep(this);
    leave();
    // Opened over the battle (the start window had too little energy): the level cannot start.
    if (!Global::mainView) Global::changeScene(kWorldMap, Global::getCurrChapter());
}

void PopBuyBaozi::onUserPaySuccess() {
    UserData::getInstance()->saveData();
    getAwardsEffect();
}

void PopBuyBaozi::onUserPayFailed() {
    leave();
}

void PopBuyBaozi::getAwardsEffect() {
    // Hides the window's content but not the layer the effect plays on, which is the mask or,
    // without one, the window itself.
    if (Node* content = getAnimRoot()) content->setVisible(false);
    Node* layer = getMask() ? static_cast<Node*>(getMask()) : this;
    // Captured by the callback, so the window lives until the effect ends; if it has left by then,
    // leave() does nothing.
    RefPtr<PopBuyBaozi> self(this);
    goods_effect::play(
        layer,
        {{goods_effect::kEnergyPicture, window_kit::worldCentre(getWidgetByName("img_ap")), kEnergyBought}},
        [self] { self->leave(); });
}
