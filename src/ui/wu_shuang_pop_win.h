#pragma once
// The one-off offer window: one of three offers, drawn at random when the window is built.
// Type 1 follows the box window while the level still runs and ends by handing the board its
// end-of-level check ("CheckGameOver"); type 2 follows the award window and ends in the victory
// window. Paying, a failed purchase and declining all end the same way, exactly once.

#include "foundation/pay.h"
#include "ui/pay_pop_win.h"

class WuShuangPopWin : public PayPopWin {
public:
    using BaseUI::init;

    static constexpr int kOfferCount = 3;
    static constexpr int kAfterBox = 1;    // type: the level goes on
    static constexpr int kAfterAward = 2;  // type: the victory window follows
    static constexpr float kSwellSeconds = 0.88f;
    static constexpr float kFlySeconds = 0.32f;

    // What an offer asks the host for.
    struct OfferOrder {
        PopBuyType kind;
        int item;
        int count;
        int source;
    };
    static OfferOrder orderOf(int offer);  // offers 1..3

    static WuShuangPopWin* create(int type);
    bool init(int type);
    void onEnter() override;  // the mask, without the pop animation

    void btBuy(engine::Ref* sender, TouchType type);  // "bt_confirm", on release
    void btBackCallBack() override;                   // declining: the continuation
    void onUserPaySuccess() override;                 // the goods fly, then the continuation
    void onUserPayFailed() override;                  // the continuation
    void getPropAction();                             // the flying goods of the offer

    int getType() const { return _type; }
    int getOffer() const { return _offer; }

private:
    void setupOffer();
    void continueAfterOffer();

    int _type = kAfterBox;
    int _offer = 1;
    bool _continued = false;
};
