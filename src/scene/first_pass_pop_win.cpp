/*
 * Pays out the awards of a won level and leads to the next window. init() fixes the amounts for
 * the type, and credit() later pays exactly those, so the profile receives what the labels show.
 * Type 1 goes from confirm through the icon animation to leadOn(); type 2 goes there directly, and
 * the back key skips the animation in both. _credited and _leaving are separate because payment
 * comes before the animation and leaving after it.
 */
#include "scene/first_pass_pop_win.h"

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "board/board.h"
#include "data/sys_level_info.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "player/user_data.h"
#include "scene/level_targets.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace {
constexpr int kSoundOpenWin = 3;
constexpr int kFirstPassGiftKind = 3;
constexpr int kOneOffGift = 9;
constexpr int kPackSourceFirstPass = 3;

// Each step adds 8 degrees, so the time sets the speed: 0.04 s gives 200 degrees a second, a full
// turn in 1.8 s, and 0.08 s half that speed.
Action* spinForever(float seconds) {
    return RepeatForever::create(RotateBy::create(seconds, 8.f));
}
}  // namespace

FirstPassPopWin* FirstPassPopWin::create(int type) {
    return createAutoreleased<FirstPassPopWin>(type);
}

void FirstPassPopWin::registerWindow() {
    // The generic first argument of the window call carries the award type here.
    PublicPopWin::registerBuilder(WinKind::FirstPass, [](const PublicPopWin::WinArgs& args) -> BaseUI* {
        return FirstPassPopWin::create(args.first);
    });
}

// A live board has the stars of the game just played; without one, the stars stored in the profile
// for the current level are used.
int FirstPassPopWin::resultStars() {
    if (Board* board = Board::getInstance()) return board->getStar();
    return UserData::getInstance()->getMapStar(Global::currMapId);
}

int FirstPassPopWin::getMaxGoldAwardFromJson(unsigned levelId) {
    return SysLevelInfo::getGoldAward(static_cast<int>(levelId));
}

int FirstPassPopWin::getMaxExpAwardFromJson(unsigned levelId) {
    return SysLevelInfo::getExpAward(static_cast<int>(levelId));
}

bool FirstPassPopWin::init(int type) {
    if (!BaseUI::init()) return false;
    // Every value other than 1 counts as type 2, so the later tests need to compare with 1 only.
    _type = type == 1 ? 1 : 2;
    auto* dim = LayerColor::create(Color4B(0, 0, 0, 13));
    dim->setPosition(Director::getInstance()->getVisibleOrigin());
    // The layer starts almost clear at opacity 13 and darkens to 90 as the window opens.
    dim->runAction(FadeTo::create(0.2f, 90));
    auto* swallow = EventListenerTouchOneByOne::create();  // nothing below the window is touched
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, dim);
    addChild(dim, 0);
    // Kept as a plain pointer: the window owns the layer as its child, so it lives as long as the
    // window keeps it.
    _dim = dim;
    if (!initWidget("FisrtCheckAwardAnim", 1)) return false;
    // The layout holds the texts of both types; each branch hides what belongs to the other.
    if (_type == 1) {
        visible("t2", false);
        visible("starCnt", false);
        _gold = kFirstClearGold;
        _exp = kFirstClearExp;
    } else {
        visible("t1", false);
        const int stars = resultStars();
        setValue("starCnt", std::to_string(stars));
        // The amounts are worked out once, here. With a full award of 100 gold, two stars show and
        // later pay 80.
        _gold = level_targets::goldAward(Global::currMapId, stars);
        _exp = level_targets::expAward(Global::currMapId, stars);
    }
    setValue("goldCnt", std::to_string(_gold));
    setValue("expCnt", std::to_string(_exp));
    if (auto* button = getWidget<Widget>("confirm")) {
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](Ref* sender, TouchType t) { buyBtCallBack(sender, t); });
    }
    return true;
}

void FirstPassPopWin::onEnter() {
    BaseUI::onEnter();
    SoundMgr::getInstance()->playSound(kSoundOpenWin);
    if (Node* glow = getWidgetByName("guangdi")) glow->runAction(spinForever(0.04f));
}

void FirstPassPopWin::credit() {
    if (_credited) return;  // the back key during the award animation must not pay twice
    _credited = true;
    UserData::getInstance()->addGold(_gold);
    UserData::getInstance()->addExp(_exp);
}

void FirstPassPopWin::buyBtCallBack(Ref* sender, TouchType type) {
    // pressBehaviour() stands first so that it still handles the touch when the window is already
    // leaving.
    if (!pressBehaviour(sender, type) || _leaving) return;
    if (auto* button = dynamic_cast<Widget*>(sender)) button->setTouchEnabled(false);
    // Paying before the animation means that closing the window during it cannot lose the award.
    credit();
    if (_type == 1) {
        showAwardFly();
        return;
    }
    leadOn();
}

void FirstPassPopWin::showAwardFly() {
    if (_dim) _dim->setVisible(false);
    Node* award = getWidgetByName("award");
    // Without the "award" node there is nothing to animate on; going on at once keeps the player
    // from being stuck behind a disabled button.
    if (!award) {
        leadOn();
        return;
    }
    auto* dark = LayerColor::create(Color4B(0, 0, 0, 150));
    // Children of award are placed in its own coordinates, so the screen's visible origin is
    // converted for the dark layer to start at the screen corner.
    dark->setPosition(award->convertToNodeSpace(Director::getInstance()->getVisibleOrigin()));
    award->addChild(dark, 10);
    // Adds a growing icon with its amount 60 points below and returns the icon's position for
    // placing the glow. If the anchor node is missing, the icon stays at award's origin.
    auto addIcon = [&](const char* file, const char* name, const char* anchorNode, int amount) {
        Sprite* icon = Sprite::create(file);
        icon->setName(name);
        if (Node* at = getWidgetByName(anchorNode)) {
            // The anchor's position is relative to its parent, which need not be award, so it goes
            // through world coordinates.
            icon->setPosition(
                award->convertToNodeSpace(at->getParent()->convertToWorldSpace(at->getPosition())));
        }
        icon->runAction(Sequence::create(ScaleTo::create(0.88f, 1.5f), ScaleTo::create(0.32f, 1.2f)));
        award->addChild(icon, 11);
        auto* count = TextBMFont::create("*" + std::to_string(amount), "pellmoorUI/images/fnt/num7.fnt");
        count->setPosition(icon->getPosition() - Vec2(0.f, 60.f));
        award->addChild(count, 11);
        return icon->getPosition();
    };
    const Vec2 gold =
        addIcon("pellmoorUI/images/MapView_img_10.png", "goldSprite", "MapView_img_10_12", _gold);
    const Vec2 exp = addIcon("pellmoorUI/images/MapView_img_11.png", "expSprite", "MapView_img_11_13", _exp);
    Sprite* glow = Sprite::create("pellmoorUI/images/PopVictory_img_6.png");
    // Midway between the icons: (100, 200) and (300, 200) give (200, 200). The glow shares z 10
    // with the dark layer and is added after it, so it draws above the dark and below the icons at
    // 11.
    glow->setPosition((gold + exp) * 0.5f);
    glow->runAction(spinForever(0.08f));
    award->addChild(glow, 10);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return TouchBegan(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { TouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dark);
}

bool FirstPassPopWin::TouchBegan(Touch*, Event*) {
    return true;
}

void FirstPassPopWin::TouchEnded(Touch*, Event*) {
    leadOn();
}

// credit() does nothing if confirm has already paid, so the back key works both before and during
// the animation.
void FirstPassPopWin::btBackCallBack() {
    credit();
    leadOn();
}

void FirstPassPopWin::leadOn() {
    if (_leaving) return;
    _leaving = true;
    // _type is still read after closePopWin(), which may release the window.
    RefPtr<FirstPassPopWin> keep(this);
    closePopWin();
    if (_type == 1) {
        PublicPopWin::showFirstPassWin(2);
        return;
    }
    // Type 2 only: gift 0 means no offer, kOneOffGift opens its own window, and any other id is
    // passed on to the packages window.
    const int gift = Global::getPointGiftId(Global::currMapId, kFirstPassGiftKind);
    BaseUI* offer = nullptr;
    if (gift == kOneOffGift) {
        offer = PublicPopWin::showRegistered(WinKind::WuShuang, 2);
    } else if (gift != 0) {
        offer = PublicPopWin::showRegistered(WinKind::Packages, kPackSourceFirstPass, gift);
    }
    // Without an offer window (none due, or none available) the player goes straight on.
    if (!offer) PublicPopWin::showVictoryWin(nullptr);
}
