/*
 * Shows the pack of one prop and sells it by one of two routes, picked by the prop number. A host
 * order goes through PayPopWin, and the window waits for its answer: success closes it, failure
 * leaves it open. A gold purchase is settled inside the press itself, without the awaiting flag,
 * and the window then closes whatever came of it.
 */
#include "ui/pop_buy_props.h"

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "engine/file_utils.h"
#include "engine/ref.h"
#include "engine/value.h"
#include "player/user_data.h"
#include "ui/goods_effect.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
// A missing key gives an empty text instead of an error.
std::string textOf(const ValueMap& texts, const std::string& key) {
    const auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second.asString();
}
}  // namespace

// Props count from 1 and the table from 0, so prop 3 reads kSizes[2], which is 2. The range check
// guards the index, and the 0 for other props hides all the pack pictures.
int PopBuyProps::packSizeOf(int prop) {
    static constexpr int kSizes[] = {4, 3, 2, 3, 3};
    return prop >= 1 && prop <= 5 ? kSizes[prop - 1] : 0;
}

int PopBuyProps::goldPriceOf(int prop) {
    switch (prop) {
        case 2:
            return 3600;
        case 4:
            return 4200;
        case 5:
            return 3600;
        default:
            return kUnknownPrice;
    }
}

bool PopBuyProps::isSoldByHost(int prop) {
    return prop == 1 || prop == 3;
}

PopBuyProps* PopBuyProps::create(int prop) {
    return createAutoreleased<PopBuyProps>(prop);
}

bool PopBuyProps::init(int prop) {
    if (!BaseUI::init()) return false;
    // Has to be set before loadRes(), which picks texts, pictures and price by it.
    _prop = prop;
    if (!initWidget("PopBuyProps", 1)) return false;
    loadRes();
    window_kit::wire(*this, "PBP_buyBtn2", [this](Ref* s, TouchType t) { buyFiveClick(s, t); });
    window_kit::wire(*this, "com_back", [this](Ref* s, TouchType t) { close(s, t); });
    listenToOrders();
    return true;
}

void PopBuyProps::loadRes() {
    const ValueMap texts = FileUtils::getInstance().getValueMapFromFile(kTextFile);
    const std::string n = std::to_string(_prop);
    setTextValue("PBP_propName", textOf(texts, "propName" + n));
    setTextValue("PBP_propDesc", textOf(texts, "propDesc" + n));
    showPackPictures(packSizeOf(_prop));
    setValue("BitmapFontLabel_3_0", std::to_string(packSizeOf(_prop)));
    // Props 1 and 3 have no gold price, so kUnknownPrice is written for them; the loop below hides
    // that label.
    setValue("PopBuyProps_price2", std::to_string(goldPriceOf(_prop)));
    const bool host = isSoldByHost(_prop);
    for (const char* name : {"PopBuyProps_price2", "PBP_goldIcon_1", "PBP_goldIcon_2"}) visible(name, !host);
    visible("pay_5_2", host);
}

// One picture per unit in the pack, in a row centred on the window.
void PopBuyProps::showPackPictures(int units) {
    constexpr float kSpacing = 120.f;
    for (int k = 1; k <= kPackPictures; ++k) {
        Node* image = getWidgetByName("PBP_propImg_" + std::to_string(k));
        if (!image) continue;
        image->setVisible(k <= units);
        if (k > units) continue;
        setPictureOf(image, goods_effect::propPicture(_prop));
        // Centres the row on x = 0: three units stand at -120, 0 and 120, four at -180, -60, 60
        // and 180.
        image->setPositionX((static_cast<float>(k) - (static_cast<float>(units) + 1.f) / 2.f) * kSpacing);
    }
}

void PopBuyProps::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
}

void PopBuyProps::buyFiveClick(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || hasLeft()) return;
    if (isSoldByHost(_prop)) {
        askFor(_prop == 1 ? PopBuyType::Prop1Pack : PopBuyType::Prop3Pack, 1);
        return;
    }
    buyWithGoldOrOfferGold();
}

void PopBuyProps::buyWithGoldOrOfferGold() {
    // Keeps the window alive to the end of the method, as leave() may drop the last other
    // reference.
    RefPtr<PopBuyProps> keep(this);
    const int price = goldPriceOf(_prop);
    // Checked before ordering, so that short gold leads to the gold window. Having exactly the
    // price is enough to buy.
    if (UserData::getInstance()->getGold() < price) {
        PublicPopWin::showBuyGold(Global::mainView ? BuyGoldShowFrom::WorldMap : BuyGoldShowFrom::Battle,
                                  nullptr);
    } else if (Pay::orderPropsByGold(PopBuyType::MaxEnergy, _prop, kGoldPackSize, price)) {
        // Packs prop and count into one number, the count in the last digit: 3 units of prop 4 are
        // sent as 43.
        GameCustomEvent::getInstance()->dispatch("BuyPropsSuccess", _prop * 10 + kGoldPackSize);
    }
    leave();
}

void PopBuyProps::btBackCallBack() {
    leave();
}

void PopBuyProps::onUserPaySuccess() {
    leave();
}

void PopBuyProps::onUserPayFailed() {}
