#pragma once
// The store: four tabs (gold, energy, experience, props). Most items are paid through the host;
// three prop packs are paid with gold in the game. A paid item flies out of its button as the
// goods effect, the prop counts and the maximum-energy item are refreshed, and a "bought"
// picture shows for 0.8 s. Gold too short for a gold item opens the gold-pack window.

#include <functional>
#include <string>

#include "foundation/pay.h"
#include "ui/pay_pop_win.h"

class PopStoreWin : public PayPopWin {
public:
    using BaseUI::init;

    static constexpr int kTabCount = 4;
    static constexpr int kMaxApEntranceLimit = 4;   // bought more often than this: hidden
    static constexpr float kSuccessSeconds = 0.8f;  // the "bought" picture
    static constexpr const char* kSuccessPicture = "UItex/comfirm/buySuccess.png";
    static constexpr const char* kSuccessName = "buySuccess";

    // One item of the store: what it asks for and what flies out when it is paid.
    struct Item {
        PopBuyType kind = PopBuyType::None;  // MaxEnergy with a prop: paid with gold
        int shopId = 0;
        int goldProp = 0;   // gold items: the prop bought
        int goldPrice = 0;  // gold items: the price
        int count = 1;      // gold items: units bought
        std::string picture;
        int amount = 0;  // the number written by the flying picture
    };
    // The item behind a buy button's node name ("gold_1" .. "prop_7"); kind None when unknown.
    static Item itemOf(const std::string& nodeName);

    static PopStoreWin* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    void onEnter() override;

    // --- Contents ---
    void loadRes();                                        // host switches: buy pictures and prices
    void switchTab(int tab);                               // tab 1..4
    void switchPage(engine::Ref* sender, TouchType type);  // "switch": the other props page
    void showPage(int page);                               // props page 1 or 2
    void showPropCnt();                                    // what the player holds of each prop
    void hideBuyMaxApEntrance();                           // once bought often enough

    // --- Buttons ---
    void btGold(engine::Ref* sender, TouchType type);   // tab 1, on touch-down
    void btHeart(engine::Ref* sender, TouchType type);  // tab 2
    void btExp(engine::Ref* sender, TouchType type);    // tab 3
    void btProp(engine::Ref* sender, TouchType type);   // tab 4
    void btBuy1(engine::Ref* sender, TouchType type);   // a gold pack, on release
    void btBuy2(engine::Ref* sender, TouchType type);   // an energy item
    void btBuy3(engine::Ref* sender, TouchType type);   // an experience pack
    void btBuy4(engine::Ref* sender, TouchType type);   // a prop item
    void btHelp(engine::Ref* sender, TouchType type);   // "help": the help window at page 1
    void btBackCallBack() override;

    // --- Answers ---
    void onUserPaySuccess() override;  // the goods effect, the counts, the "bought" picture
    void onUserPayFailed() override;   // nothing: the purchase flow clears its order
    void getAwardsEffect();            // the goods effect of the remembered item

    int getTab() const { return _tab; }
    int getPage() const { return _page; }
    const std::string& getBoughtNode() const { return _bought; }  // the item last asked for

private:
    void wireButtons();
    void buy(engine::Ref* sender, TouchType type);
    void showSuccessPicture();

    std::function<void()> _callback;
    int _tab = 1;
    int _page = 1;
    std::string _bought;
};
