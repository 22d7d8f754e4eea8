/*
 * Runs a one-time offer window that stands between the end of a level and what follows it. init
 * draws one offer at random, and _offer then decides the layout, the order sent and the goods that
 * fly out once it is paid. Backing out, a failed payment and the end of the flight all meet in
 * continueAfterOffer, which goes on to the next step once and then leaves. A new offer needs
 * matching entries in flyingGoodsOf, orderOf and setupOffer.
 */
#include "ui/wu_shuang_pop_win.h"

#include <memory>
#include <string>
#include <vector>

#include "base/game_custom_event.h"
#include "board/random.h"
#include "engine/action.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "ui/goods_effect.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr int kGoodsZ = 20;
constexpr float kOfferShift = 50.f;
constexpr float kRise = 130.f;
// 8 degrees every 0.04 s is 200 degrees a second, a full turn in 1.8 s.
constexpr float kGlowTurnSeconds = 0.04f;
constexpr float kGlowTurnDegrees = 8.f;

// One flying good: its picture, the node it starts from, the label with its amount, the glow's size.
struct FlyingGood {
    std::string picture;
    const char* node;
    const char* amountLabel;
    float glowScale;
};

// Each good pairs the node it starts from with the label of the same number. The first offer skips
// slot 2 and the second uses only slot 2, matching what setupOffer leaves visible. An unknown
// offer yields no goods, whereas orderOf and setupOffer treat it like offer 3.
std::vector<FlyingGood> flyingGoodsOf(int offer) {
    switch (offer) {
        case 1:
            return {{goods_effect::kGoldPicture, "imgProp_1", "goldNumFnt1", 1.f},
                    {goods_effect::kGoldPicture, "imgProp_3", "goldNumFnt3", 0.6f}};
        case 2:
            return {{goods_effect::kExpPicture, "imgProp_2", "goldNumFnt2", 1.f}};
        case 3:
            return {{goods_effect::kEnergyPicture, "imgProp_1", "goldNumFnt1", 1.f},
                    {goods_effect::propPicture(4), "imgProp_2", "goldNumFnt2", 1.f},
                    {goods_effect::propPicture(1), "imgProp_3", "goldNumFnt3", 1.f}};
        default:
            return {};
    }
}

// Shifts relative to where the layout put the widget, so it must run only once per window; a
// missing widget is skipped.
void moveBy(BaseUI& win, const std::string& name, const Vec2& delta) {
    if (Node* node = win.getWidgetByName(name)) node->setPosition(node->getPosition() + delta);
}
}  // namespace

WuShuangPopWin::OfferOrder WuShuangPopWin::orderOf(int offer) {
    switch (offer) {
        case 1:
            return {PopBuyType::Gold, 2, 1, 2};
        case 2:
            return {PopBuyType::ExpPack, 1, 1, 2};
        default:
            return {PopBuyType::GiftPack, 2, 1, 2};
    }
}

WuShuangPopWin* WuShuangPopWin::create(int type) {
    return createAutoreleased<WuShuangPopWin>(type);
}

bool WuShuangPopWin::init(int type) {
    if (!BaseUI::init()) return false;
    _type = type;
    if (!initWidget("wushaung", 1)) return false;
    // Picked once and kept, so the goods shown, the goods ordered and the goods that fly are the
    // same offer.
    _offer = random(1, kOfferCount);
    log("giftId:%d", _offer);
    setupOffer();
    setPicture("img_buy_5_11_11_3", window_kit::buyButtonPicture());
    visible("price", !window_kit::isPayFontHidden());
    window_kit::wire(*this, "bt_confirm", [this](Ref* s, TouchType t) { btBuy(s, t); });
    window_kit::wire(*this, "bt_back", [this](Ref* s, TouchType t) { close(s, t); });
    listenToOrders();
    return true;
}

void WuShuangPopWin::setupOffer() {
    switch (_offer) {
        case 1:
            // With the middle good hidden, the outer two each move 50 inwards to close the gap.
            visible("prop2", false);
            moveBy(*this, "prop1", Vec2(kOfferShift, 0.f));
            moveBy(*this, "prop3", Vec2(-kOfferShift, 0.f));
            break;
        case 2:
            visible("prop1", false);
            visible("prop3", false);
            moveBy(*this, "prop2", Vec2(0.f, -kOfferShift));
            setPicture("imgProp_2", goods_effect::kExpPicture);
            setPicture("imgProp_2_1", goods_effect::kExpPicture);
            // The amounts written here are read back by getPropAction, so this one flies out as
            // "*800".
            setValue("goldNumFnt2", "800");
            visible("sendAward", false);
            break;
        default:
            setPicture("imgProp_1", goods_effect::kEnergyPicture);
            setPicture("imgProp_1_1", goods_effect::kEnergyPicture);
            setPicture("imgProp_2", goods_effect::propPicture(4));
            setPicture("imgProp_2_1", goods_effect::propPicture(4));
            setPicture("imgProp_3", goods_effect::propPicture(1));
            setPicture("imgProp_3_1", goods_effect::propPicture(1));
            setValue("goldNumFnt1", "6");
            setValue("goldNumFnt2", "3");
            setValue("goldNumFnt3", "3");
            setValue("goldNumFnt4", "1000");
            visible("bonusGold", true);
            break;
    }
}

void WuShuangPopWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, false);
}

void WuShuangPopWin::btBuy(Ref* sender, TouchType type) {
    // offerPress stands first in the condition so that the press look follows each touch event,
    // even when the purchase is then refused. The other tests stop a second order while one is
    // pending or once the window has moved on.
    if (!window_kit::offerPress(sender, type) || hasLeft() || isAwaitingAnswer() || _continued) return;
    if (auto* button = dynamic_cast<Node*>(sender)) button->setScale(1.f);
    // The player cannot back out while the order is open; both payment answers lead to
    // continueAfterOffer, so the button is not enabled again here.
    enabled("bt_back", false);
    const OfferOrder order = orderOf(_offer);
    askFor(order.kind, order.item, order.count, order.source);
}

void WuShuangPopWin::btBackCallBack() {
    continueAfterOffer();
}

void WuShuangPopWin::onUserPaySuccess() {
    // Hides the offer but not the reward: the flying pictures are added to the window itself, not
    // to this content node.
    if (Node* content = getAnimRoot()) content->setVisible(false);
    getPropAction();
}

void WuShuangPopWin::onUserPayFailed() {
    continueAfterOffer();
}

void WuShuangPopWin::getPropAction() {
    const std::vector<FlyingGood> goods = flyingGoodsOf(_offer);
    // Counts the pictures still in flight and is shared by their callbacks. The third offer starts
    // at 3, and the callback that brings it to 0 continues.
    auto left = std::make_shared<std::size_t>(goods.size());
    // Captured by each callback, so the window still exists when the last picture finishes.
    RefPtr<WuShuangPopWin> self(this);
    for (const FlyingGood& good : goods) {
        Node* from = getWidgetByName(good.node);
        Sprite* picture = Sprite::create(good.picture);
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The start node lives in another parent's space, so its centre goes through world
        // coordinates into this window's.
        picture->setPosition(convertToNodeSpace(window_kit::worldCentre(from)));
        // Lets the fade on the picture reach its children; otherwise the glow and the amount would
        // stay opaque.
        picture->setCascadeOpacityEnabled(true);
        Sprite* glow = Sprite::create(goods_effect::kGlowPicture);
        glow->setPosition(
            Vec2(picture->getContentSize().width * 0.5f, picture->getContentSize().height * 0.5f));
        glow->setScale(good.glowScale);
        glow->runAction(RepeatForever::create(RotateBy::create(kGlowTurnSeconds, kGlowTurnDegrees)));
        picture->addChild(glow, -1);
        TextBMFont* amount = TextBMFont::create("*" + getValue(good.amountLabel), goods_effect::kAmountFont);
        amount->setAnchorPoint(Vec2(0.f, 0.5f));
        amount->setPosition(Vec2(picture->getContentSize().width * 0.5f, 0.f));
        picture->addChild(amount);
        addChild(picture, kGoodsZ);
        // The picture swells to 1.5, then shrinks, fades and rises 130 together. These three share
        // one duration, so the count drops only when the picture has faded out.
        picture->runAction(
            Sequence::create(ScaleTo::create(kSwellSeconds, 1.5f),
                             Spawn::create(ScaleTo::create(kFlySeconds, 0.8f), FadeOut::create(kFlySeconds),
                                           MoveBy::create(kFlySeconds, Vec2(0.f, kRise))),
                             CallFunc::create([self, left] {
                                 if (--*left == 0) self->continueAfterOffer();
                             }),
                             RemoveSelf::create()));
    }
    // Without goods no callback would ever fire, so the window moves on directly.
    if (goods.empty()) continueAfterOffer();
}

void WuShuangPopWin::continueAfterOffer() {
    if (_continued) return;
    // Set before the next step starts, because that step may lead back here.
    _continued = true;
    // The dispatch or the new window may cause this one to be released, and leave still has to run
    // on it.
    RefPtr<WuShuangPopWin> keep(this);
    if (_type == kAfterBox) {
        GameCustomEvent::getInstance()->dispatch("CheckGameOver", 0);
    } else {
        PublicPopWin::showVictoryWin(nullptr);
    }
    leave();
}
