/*
 * Sells a single pack on the world map and closes the window whichever way the purchase ends. init
 * aims the window at the map's button and fills in the pictures; onEnter starts listening before
 * btBuy can ask for the pack. A failed answer leaves at once, while a paid one is recorded first
 * and then goes through the effect and shrinkAway to leave.
 */
#include "ui/buy_yi_fen_qian_pop_win.h"

#include "foundation/global.h"
#include "engine/action.h"
#include "engine/ref.h"
#include "player/user_data.h"
#include "ui/goods_effect.h"
#include "ui/window_kit.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace {
constexpr float kShrinkSeconds = 0.2f;
}  // namespace

BuyYiFenQianPopWin* BuyYiFenQianPopWin::create() {
    return createAutoreleased<BuyYiFenQianPopWin>();
}

bool BuyYiFenQianPopWin::init() {
    if (!BaseUI::init()) return false;
    if (!initWidget("pennypack", 1)) return false;
    if (BaseUI* map = PublicPopWin::worldMapRoot()) {
        // The window grows out of (and shrinks back into) the corner of the map's button.
        if (Node* fudai = map->getWidgetByName("fudai"); fudai && fudai->getParent()) {
            const Size size = fudai->getContentSize();
            const Vec2 at = fudai->getParent()->convertToWorldSpace(fudai->getPosition());
            // The position is taken as the button's centre: at (600, 300) with size 80 x 60 the
            // corner is (560, 270). Without the map or the button this step is skipped and the
            // origin is left as it was.
            setVec(at - Vec2(size.width * 0.5f, size.height * 0.5f));
        }
    }
    if (Node* content = getAnimRoot()) content->setPosition(getPos() - Vec2(0.f, kContentDrop));
    loadRes();
    window_kit::wire(*this, "bt_confirm", [this](Ref* s, TouchType t) { btBuy(s, t); });
    window_kit::wire(*this, "bt_back", [this](Ref* s, TouchType t) { close(s, t); });
    return true;
}

void BuyYiFenQianPopWin::loadRes() {
    setPicture("img_buy_5", window_kit::buyButtonPicture());
    // The pay setting picks the price picture: a value of 2 loads pice_2.png.
    setPicture("pice_1_11",
               "pellmoorUI/images/Package_2/pice_" + std::to_string(Global::setSdkPay.load()) + ".png");
    const bool prices = !window_kit::isPayFontHidden();
    visible("pice_1_11", prices);
    visible("font_paytext_4", prices);
}

void BuyYiFenQianPopWin::onEnter() {
    BaseUI::onEnter();
    listenToOrders();
    openPop(true, true);
}

void BuyYiFenQianPopWin::btBuy(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || hasLeft() || isAwaitingAnswer()) return;
    askFor(PopBuyType::OneCentPack, kShopId);
}

void BuyYiFenQianPopWin::btBackCallBack() {
    leave();
}

void BuyYiFenQianPopWin::onUserPaySuccess() {
    UserData* profile = UserData::getInstance();
    // The purchase is marked and saved before the effect starts, so the record does not depend on
    // the animation reaching its end.
    profile->setBuyYiFenQian(true);
    profile->saveData();
    if (BaseUI* map = PublicPopWin::worldMapRoot()) map->visible("fudai", false);
    getAwardsEffect();
}

void BuyYiFenQianPopWin::onUserPayFailed() {
    leave();
}

void BuyYiFenQianPopWin::getAwardsEffect() {
    // Hiding the content does not move money_9, so its centre still serves as the gold's starting
    // point.
    if (Node* content = getAnimRoot()) content->setVisible(false);
    Node* layer = getMask() ? static_cast<Node*>(getMask()) : this;
    RefPtr<BuyYiFenQianPopWin> self(this);
    goods_effect::play(
        layer,
        {{goods_effect::kGoldPicture, window_kit::worldCentre(getWidgetByName("money_9")), kGoldBought}},
        [self] { self->shrinkAway(); });
}

void BuyYiFenQianPopWin::shrinkAway() {
    RefPtr<BuyYiFenQianPopWin> self(this);
    // The call-back holds the window itself, so it lives until leave has run.
    auto then = CallFunc::create([self] { self->leave(); });
    Node* content = getAnimRoot();
    if (!content) {
        runAction(then);
        return;
    }
    content->stopAllActions();
    content->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(kShrinkSeconds, 0.1f), MoveTo::create(kShrinkSeconds, getVec())),
        then));
}
