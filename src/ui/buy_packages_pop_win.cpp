/*
 * Sells one gift pack and decides which window comes next. The gift id picks the widgets, label
 * and goods; onEnter starts listening for the host's answer before btBuy can ask for the pack. A
 * paid answer plays the goods effect, then shrinkAway, and ends in onClosePopWin; a failed answer
 * and the back button reach it without the effect. onClosePopWin does its work once per window and
 * chooses by the running scene, while Global::quitPackageId tells whether the exit dialog is due
 * after a refusal.
 */
#include "ui/buy_packages_pop_win.h"

#include "foundation/global.h"
#include "foundation/jni_util.h"
#include "foundation/host_bridge.h"
#include "engine/action.h"
#include "engine/ref.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr const char* kEnergy = goods_effect::kEnergyPicture;
constexpr const char* kProp4 = "pellmoorUI/images/store/PopBuyPackageList_img_BZ.png";
constexpr const char* kProp5 = "pellmoorUI/images/store/PopBuyPackageList_img_2.png";
constexpr const char* kProp1 = "pellmoorUI/images/store/PopBuyPackageList_img_4.png";
constexpr const char* kProp3 = "pellmoorUI/images/store/PopBuyPackageList_img_ZG.png";
constexpr float kPulseDelay = 0.13f;
constexpr float kPulseStep = 0.2f;
constexpr float kShrinkSeconds = 0.2f;

int packOf(GIFTID gift) {
    return static_cast<int>(gift) - 1;  // gift ids 2, 3, 4 are packs 1, 2, 3
}
}  // namespace

bool BuyPackagesPopWin::isPack(GIFTID gift) {
    return gift == GIFTID::Pack1 || gift == GIFTID::Pack2 || gift == GIFTID::Pack3;
}

// Each pack flies three goods, energy first, and node names the layout widget a good starts from.
// Gold is not among them: here it appears only as the label from goldLabelOf.
std::vector<BuyPackagesPopWin::PackGood> BuyPackagesPopWin::goodsOf(GIFTID gift) {
    switch (gift) {
        case GIFTID::Pack1:
            return {{kEnergy, "MapView_img_9_1_11", 3},
                    {kProp4, "MapView_img_9_1_0_13", 2},
                    {kProp5, "MapView_img_9_1_1_15", 2}};
        case GIFTID::Pack2:
            return {{kEnergy, "MapView_img_9_1_5", 10},
                    {kProp4, "MapView_img_9_1_0_7", 3},
                    {kProp1, "MapView_img_9_1_1_9", 3}};
        case GIFTID::Pack3:
            return {{kEnergy, "MapView_img_9_1", 15},
                    {kProp1, "MapView_img_9_1_0", 4},
                    {kProp3, "MapView_img_9_1_1", 4}};
        default:
            return {};
    }
}

std::string BuyPackagesPopWin::goldLabelOf(GIFTID gift) {
    switch (gift) {
        case GIFTID::Pack1:
            return "1000";
        case GIFTID::Pack2:
            return "2000";
        case GIFTID::Pack3:
            return "4000";
        default:
            return "";
    }
}

BuyPackagesPopWin* BuyPackagesPopWin::create(BUYGIFTSOURCE source, GIFTID gift) {
    return createAutoreleased<BuyPackagesPopWin>(source, gift);
}

bool BuyPackagesPopWin::init(BUYGIFTSOURCE source, GIFTID gift) {
    if (!BaseUI::init()) return false;
    _source = source;
    _gift = gift;
    if (!initWidget("packs", 1)) return false;
    if (Node* content = getAnimRoot()) content->setPosition(getPos() - Vec2(0.f, kContentDrop));
    loadRes(static_cast<int>(gift));
    setButtonAnim("bt_confirm");
    window_kit::wire(*this, "bt_confirm", [this](Ref* s, TouchType t) { btBuy(s, t); });
    window_kit::wire(*this, "bt_back", [this](Ref* s, TouchType t) { close(s, t); });
    return true;
}

void BuyPackagesPopWin::loadRes(int gift) {
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        // Gift ids run one ahead of the widget numbers: gift 3 matches k = 2, so title2 and
        // Node_1_2 show and the other two sets are hidden. An id outside 2 to 4 hides all three.
        const bool shown = gift == k + 1;
        visible("title" + n, shown);
        visible("pay_" + n, shown && !window_kit::isPayFontHidden());
        visible("Node_1_" + n, shown);
    }
    setValue("gold", goldLabelOf(static_cast<GIFTID>(gift)));
    setPicture("img_buy_5_11", window_kit::buyButtonPicture());
}

void BuyPackagesPopWin::setButtonAnim(const std::string& node) {
    Node* button = getWidgetByName(node);
    if (!button) return;
    // The pulse lasts 0.13 + 3 x 0.2 = 0.73 s and ends at scale 1, so the button is left at its
    // normal size.
    button->runAction(Sequence::create(DelayTime::create(kPulseDelay), ScaleTo::create(kPulseStep, 1.2f),
                                       ScaleTo::create(kPulseStep, 0.8f), ScaleTo::create(kPulseStep, 1.f)));
}

void BuyPackagesPopWin::onEnter() {
    BaseUI::onEnter();
    listenToOrders();
    openPop(true, true);
}

void BuyPackagesPopWin::btBuy(Ref* sender, TouchType type) {
    // pressBehaviour must run first, since it draws the press look for every touch event; the
    // other tests matter only once the touch has ended. isPack keeps an id such as 9 from being
    // turned into pack 8 by packOf.
    if (!pressBehaviour(sender, type) || hasLeft() || isAwaitingAnswer() || !isPack(_gift)) return;
    askFor(PopBuyType::GiftPack, packOf(_gift));
}

// --- What follows ---------------------------------------------------------------------------------

void BuyPackagesPopWin::onClosePopWin() {
    if (_continued) return;
    // Set before anything closes, so that a repeated call cannot open the next window twice.
    _continued = true;
    // leave may release the window, and the battle branch still reads _source after it.
    RefPtr<BuyPackagesPopWin> keep(this);
    if (window_kit::isWorldMapRunning()) {
        if (Global::is_EnterNextPoint) {
            PublicPopWin::showStartGameWin();
            // The request is used up here, so closing a later pack window does not open the start
            // window again.
            Global::is_EnterNextPoint = false;
        }
        leave();
    } else if (window_kit::isBattleRunning()) {
        leave();
        if (_source == BUYGIFTSOURCE::Award) {
            PublicPopWin::showVictoryWin(nullptr);
        } else {
            PublicPopWin::showContinuePlayWin(nullptr, false);
        }
    } else {
        leave();
    }
}

void BuyPackagesPopWin::btBackCallBack() {
    if (_continued) return;
    // Read before closing and kept in a local: after onClosePopWin nothing here touches the
    // window, which may be gone.
    const bool map = window_kit::isWorldMapRunning();
    onClosePopWin();
    // Only turning the exit-time offer down leads on to the host's exit dialog.
    if (map && Global::quitPackageId == 1) {
        Global::quitPackageId = 0;
        host::ask(host::QuitDialog{});
    }
}

void BuyPackagesPopWin::onUserPaySuccess() {
    if (Node* content = getAnimRoot()) content->setVisible(false);
    // Left at 1, it would make the back button of a later pack window on the map ask for the exit
    // dialog.
    Global::quitPackageId = 0;
    getAwardsEffect();
}

void BuyPackagesPopWin::onUserPayFailed() {
    if (window_kit::isWorldMapRunning()) Global::quitPackageId = 0;
    onClosePopWin();
}

void BuyPackagesPopWin::getAwardsEffect() {
    std::vector<goods_effect::Good> goods;
    for (const PackGood& good : goodsOf(_gift)) {
        goods.push_back({good.picture, window_kit::worldOrigin(getWidgetByName(good.node)), good.amount});
    }
    // The goods fly on the mask when there is one, because the content is hidden by now.
    Node* layer = getMask() ? static_cast<Node*>(getMask()) : this;
    RefPtr<BuyPackagesPopWin> self(this);
    goods_effect::play(layer, goods, [self] { self->shrinkAway(); });
}

void BuyPackagesPopWin::shrinkAway() {
    Node* content = getAnimRoot();
    RefPtr<BuyPackagesPopWin> self(this);
    auto then = CallFunc::create([self] { self->onClosePopWin(); });
    if (!content) {
        runAction(then);
        return;
    }
    // Earlier actions are dropped so they cannot compete for scale and position; shrinking to 0.1
    // and moving to getVec then run side by side for 0.2 s before the continuation.
    content->stopAllActions();
    content->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(kShrinkSeconds, 0.1f), MoveTo::create(kShrinkSeconds, getVec())),
        then));
}
