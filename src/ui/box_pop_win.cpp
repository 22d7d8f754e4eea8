/*
 * Pays the box's gold once and then leads to the next offer, by either of two paths. Confirming
 * hides the window's content, pays, and puts up a reward layer whose released touch leads on;
 * going back pays and leads on at once. Both paths meet in giveGold and leadOn, each guarded by
 * its own flag, so a late second call changes nothing.
 */
#include "ui/box_pop_win.h"

#include "foundation/sound_mgr.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "ui/goods_effect.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr int kSoundGoldAndExp = 69;
constexpr int kRewardZ = 10;
constexpr uint8_t kRewardDim = 150;
// With the next value this turns the glow 8 degrees every 0.04 s, 200 degrees a second, so a full
// turn takes 1.8 s.
constexpr float kGlowTurnSeconds = 0.04f;
constexpr float kGlowTurnDegrees = 8.f;
constexpr int kOfferAfterBox = 1;
}  // namespace

BoxPopWin* BoxPopWin::create() {
    return createAutoreleased<BoxPopWin>();
}

bool BoxPopWin::init() {
    if (!BaseUI::init()) return false;
    if (!initWidget("tianjiang", 1)) return false;
    window_kit::wire(*this, "bt_confirm", [this](Ref* s, TouchType t) { btBuy(s, t); });
    window_kit::wire(*this, "bt_back", [this](Ref* s, TouchType t) { close(s, t); });
    return true;
}

void BoxPopWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, false);
}

void BoxPopWin::btBuy(Ref* sender, TouchType type) {
    // offerPress comes first so that it sees every touch event; the flags then refuse a press once
    // the gold is paid or the window is leaving.
    if (!window_kit::offerPress(sender, type) || _given || _leaving) return;
    if (Node* content = getAnimRoot()) content->setVisible(false);
    if (getMask()) getMask()->setVisible(false);
    SoundMgr::getInstance()->playSound(kSoundGoldAndExp);
    if (Node* back = getWidgetByName("bt_back")) back->setScale(1.f);
    enabled("bt_back", false);
    visible("PopBuy_img_bg_1", false);
    giveGold();
    showReward();
}

void BoxPopWin::giveGold() {
    if (_given) return;
    _given = true;
    UserData::getInstance()->addGold(kGold);
}

void BoxPopWin::showReward() {
    const Size size = getWinSize();
    LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, kRewardDim));
    dark->setContentSize(size);
    addChild(dark, kRewardZ, kRewardLayer);
    Sprite* gold = Sprite::create(goods_effect::kGoldPicture);
    gold->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The hidden content still has its place, so the gold can start at that picture's centre; the
    // world point is turned into the dark layer's coordinates because gold becomes its child.
    gold->setPosition(
        dark->convertToNodeSpace(window_kit::worldCentre(getWidgetByName("PopContinue_img_1_6"))));
    Sprite* glow = Sprite::create(goods_effect::kGlowPicture);
    glow->setPosition(Vec2(gold->getContentSize().width * 0.5f, gold->getContentSize().height * 0.5f));
    glow->runAction(RepeatForever::create(RotateBy::create(kGlowTurnSeconds, kGlowTurnDegrees)));
    // As a child at z -1 the glow is drawn behind the gold and swells and settles with it.
    gold->addChild(glow, -1);
    TextBMFont* amount = TextBMFont::create("*" + std::to_string(kGold), goods_effect::kAmountFont);
    amount->setAnchorPoint(Vec2(0.f, 0.5f));
    amount->setPosition(Vec2(gold->getContentSize().width * 0.5f, 0.f));
    gold->addChild(amount);
    dark->addChild(gold);
    gold->runAction(
        Sequence::create(ScaleTo::create(kSwellSeconds, 1.5f), ScaleTo::create(kSettleSeconds, 1.2f)));

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return TouchBegan(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { TouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dark);
}

bool BoxPopWin::TouchBegan(Touch*, Event*) {
    // Claiming the touch here is what makes its release reach TouchEnded.
    return true;
}

void BoxPopWin::TouchEnded(Touch*, Event*) {
    leadOn();
}

void BoxPopWin::btBackCallBack() {
    giveGold();
    leadOn();
}

void BoxPopWin::leadOn() {
    if (_leaving) return;
    _leaving = true;
    // closePopWin may drop the last reference to this window, so keep holds it until the function
    // returns.
    RefPtr<BoxPopWin> keep(this);
    closePopWin();
    PublicPopWin::showWuShuangWin(kOfferAfterBox);
}
