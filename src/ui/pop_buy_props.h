#pragma once
// The prop window of the battle scene: one prop kind's name, description and pack. Props 1
// and 3 are sold through the host; props 2, 4 and 5 for gold (3 units), and without enough gold
// the gold-pack window opens instead.

#include "ui/pay_pop_win.h"

class PopBuyProps : public PayPopWin {
public:
    using BaseUI::init;

    static constexpr int kGoldPackSize = 3;
    static constexpr int kPackPictures = 4;  // the largest pack: one picture per unit
    static constexpr int kUnknownPrice = 99999999;  // a prop without a pack is never affordable
    static constexpr const char* kTextFile = "Plist/text.plist";

    static int packSizeOf(int prop);     // units in the pack: 4, 3, 2, 3, 3 for props 1..5; 0 otherwise
    static int goldPriceOf(int prop);    // 3600, 4200, 3600 for props 2, 4, 5; kUnknownPrice otherwise
    static bool isSoldByHost(int prop);  // props 1 and 3

    static PopBuyProps* create(int prop);
    bool init(int prop);
    void onEnter() override;

    void loadRes();                                          // name, description, pictures, pack, price
    void buyFiveClick(engine::Ref* sender, TouchType type);  // "PBP_buyBtn2", on release
    void btBackCallBack() override;
    void onUserPaySuccess() override;  // the host sold the pack: close (the counts follow the goods)
    void onUserPayFailed() override;   // nothing: the player may try again or leave

    int getProp() const { return _prop; }

private:
    void buyWithGoldOrOfferGold();
    void showPackPictures(int units);  // the prop's picture once per unit of the pack

    int _prop = 0;
};
