/*
 * Ties a selling window to the order events. A purchase raises the awaiting flag, the listeners
 * pass results to answer(), and that calls the window's own handler if the flag is up and the
 * window is still open. listenToOrders() has to come before a purchase, or its answer is not
 * heard.
 */
#include "ui/pay_pop_win.h"

#include <algorithm>

#include "base/game_custom_event.h"
#include "engine/ref.h"
#include "ui/public_pop_win.h"

using namespace engine;

PayPopWin::~PayPopWin() {
    // The listeners capture this, so they must not outlive the window.
    if (!_listening) return;
    GameCustomEvent::getInstance()->removeEventListener(this, "OrderSuccess");
    GameCustomEvent::getInstance()->removeEventListener(this, "OrderFailed");
}

void PayPopWin::listenToOrders() {
    if (_listening) return;
    _listening = true;
    GameCustomEvent* bus = GameCustomEvent::getInstance();
    bus->addEventListener(this, "OrderSuccess", [this](const GameEvent&) { answer(true); });
    bus->addEventListener(this, "OrderFailed", [this](const GameEvent&) { answer(false); });
}

void PayPopWin::askFor(PopBuyType kind, int item, int count, int source) {
    _awaiting = true;
    Pay::order(kind, item, count, source);  // a host without the method answers "OrderFailed" at once
}

bool PayPopWin::buyWithGold(int prop, int count, int price) {
    // Raised before the order, because the success event arrives during the call and answer()
    // would drop it otherwise.
    _awaiting = true;
    const bool bought = Pay::orderPropsByGold(PopBuyType::MaxEnergy, prop, count, price);
    if (!bought) _awaiting = false;
    return bought;
}

void PayPopWin::leave() {
    if (_left) return;
    _left = true;
    closePopWin();
}

bool PayPopWin::isStillOpen() const {
    if (_left) return false;
    const auto& open = PublicPopWin::getOpenWins();
    return std::any_of(open.begin(), open.end(), [this](const RefPtr<BaseUI>& w) { return w.get() == this; });
}

void PayPopWin::answer(bool paid) {
    if (!_awaiting || !isStillOpen()) return;
    // Lowered before the handler runs, so a new purchase started there keeps its own flag.
    _awaiting = false;
    RefPtr<PayPopWin> keep(this);  // the handler may close the window
    if (paid) {
        onUserPaySuccess();
    } else {
        onUserPayFailed();
    }
}
