#pragma once
// The one-cent pack window of the world map: 1000 gold for one cent, once per player. A paid
// pack marks the profile and hides the map's "fudai" button; a failed one just closes.

#include "ui/pay_pop_win.h"

class BuyYiFenQianPopWin : public PayPopWin {
public:
    static constexpr int kGoldBought = 1000;  // what the effect shows; the purchase flow credits it
    static constexpr int kShopId = 1000;      // the host's item for the pack
    static constexpr float kContentDrop = 7.f;

    static BuyYiFenQianPopWin* create();
    bool init() override;
    void onEnter() override;  // listens to the purchase answers from here on

    void loadRes();                                   // price and buy pictures by the host switches
    void btBuy(engine::Ref* sender, TouchType type);  // "bt_confirm", on release
    void btBackCallBack() override;                   // closes
    void onUserPaySuccess() override;  // marks the pack bought, saves, hides "fudai", the effect
    void onUserPayFailed() override;   // closes
    void getAwardsEffect();

private:
    void shrinkAway();
};
