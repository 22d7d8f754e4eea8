#pragma once
// The experience window: the 2500-experience pack bought through the host.

#include "ui/pay_pop_win.h"

class PopBuyExp : public PayPopWin {
public:
    static constexpr int kExpBought = 2500;  // what the effect shows; the purchase flow credits it

    static PopBuyExp* create();
    bool init() override;
    void onEnter() override;

    void loadRes();                                   // host switches
    void btBuy(engine::Ref* sender, TouchType type);  // "bt_confirm", on release
    void btBackCallBack() override;
    void onUserPaySuccess() override;  // saves, plays the goods effect, then closes
    void onUserPayFailed() override;   // closes
    void getAwardsEffect();
};
