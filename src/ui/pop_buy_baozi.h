#pragma once
// The energy window: 15 energy bought through the host. Opened in the battle scene (from the
// start window), its back button returns to the world map.

#include "ui/pay_pop_win.h"

class PopBuyBaozi : public PayPopWin {
public:
    static constexpr int kEnergyBought = 15;  // what the effect shows; the purchase flow credits it

    static PopBuyBaozi* create();
    bool init() override;
    void onEnter() override;

    void loadRes();                                             // host switches
    void buyBtn2CallBack(engine::Ref* sender, TouchType type);  // "bt_confirm", on release
    void btBackCallBack() override;                             // closes; without a world map, back to it
    void onUserPaySuccess() override;                           // saves, plays the goods effect, then closes
    void onUserPayFailed() override;                            // closes
    void getAwardsEffect();
};
