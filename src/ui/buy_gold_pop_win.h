#pragma once
// The gold-pack window: the 40000-gold pack bought through the host. A failed purchase leaves
// the window open; a paid one flies the gold out and closes it.

#include <functional>

#include "ui/economy_types.h"
#include "ui/pay_pop_win.h"

class BuyGoldPopWin : public PayPopWin {
public:
    using BaseUI::init;

    static constexpr int kGoldBought = 40000;  // what the effect shows; the purchase flow credits it

    static BuyGoldPopWin* create(BuyGoldShowFrom from, std::function<void()> callback);
    bool init(BuyGoldShowFrom from, std::function<void()> callback);
    void onEnter() override;

    void btBuy(engine::Ref* sender, TouchType type);  // "bt_confirm", on release
    void btBackCallBack() override;                   // closes
    void onUserPaySuccess() override;                 // saves, the goods effect, then closes
    void onUserPayFailed() override;                  // nothing: the window stays
    void getAwardsEffect();

    BuyGoldShowFrom getFrom() const { return _from; }

private:
    void leaveWithCallback();

    BuyGoldShowFrom _from = BuyGoldShowFrom::WorldMap;
    std::function<void()> _callback;
};
