#pragma once
// The pack window: one of three gift packs bought through the host. It is opened from the pack
// list, by the world map for a newly unlocked level's gift and as the exit-time offer, and by
// the award window after a won level; what follows a purchase (or its refusal) depends on the
// running scene and on where it was opened from.

#include <string>
#include <vector>

#include "ui/economy_types.h"
#include "ui/goods_effect.h"
#include "ui/pay_pop_win.h"

class BuyPackagesPopWin : public PayPopWin {
public:
    using BaseUI::init;

    static constexpr float kContentDrop = 7.f;  // design units below the usual centre

    // One good of a pack as the success effect flies it: picture, start node, amount.
    struct PackGood {
        const char* picture;
        const char* node;
        int amount;
    };
    static std::vector<PackGood> goodsOf(GIFTID gift);  // empty for an id that is no pack
    static std::string goldLabelOf(GIFTID gift);        // "1000", "2000", "4000"; "" for no pack
    static bool isPack(GIFTID gift);                    // 2, 3 or 4

    static BuyPackagesPopWin* create(BUYGIFTSOURCE source, GIFTID gift);
    bool init(BUYGIFTSOURCE source, GIFTID gift);
    void onEnter() override;  // listens to the purchase answers from here on

    void loadRes(int gift);                           // the pack's title, price and goods
    void setButtonAnim(const std::string& node);      // one pulse of the buy button
    void btBuy(engine::Ref* sender, TouchType type);  // "bt_confirm", on release
    void btBackCallBack() override;  // the continuation; the exit-time offer then asks for the exit dialog
    void onClosePopWin();            // the continuation after the pack: by the running scene
    void onUserPaySuccess() override;
    void onUserPayFailed() override;
    void getAwardsEffect();

    BUYGIFTSOURCE getSource() const { return _source; }
    GIFTID getGift() const { return _gift; }

private:
    void shrinkAway();

    BUYGIFTSOURCE _source = BUYGIFTSOURCE::PackageList;
    GIFTID _gift = GIFTID::Pack1;
    bool _continued = false;
};
