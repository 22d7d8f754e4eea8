// The battle scene's props bar: the five buttons with their counts, their three uses a level,
// a prop started on the puzzle board, its waiting mode and tips, and a prop bought meanwhile.
#include "scene/board_view.h"

#include <string>

#include "foundation/sound_mgr.h"
#include "board/board.h"
#include "engine/action.h"
#include "engine/widget.h"
#include "player/user_data.h"
#include "scene/board_view_parts.h"
#include "ui/public_pop_win.h"

using namespace engine;
using board_view_parts::kSoundLaunchProp;

namespace {
// Shared by the tips and the purchase notice, which therefore appear at the same spot.
const Point kTipPoint(321.f, 166.f);

// Builds the layout's widget names and the picture paths, whose number sits in different places:
// "props", 3, "_count" gives "props3_count", while "props_", 3, "_btn" gives "props_3_btn".
std::string propName(const char* prefix, int prop, const char* suffix) {
    return std::string(prefix) + std::to_string(prop) + suffix;
}

}  // namespace

// --- Props bar -----------------------------------------------------------------------------------

void BoardView::showPropsUI() {
    UserData* profile = UserData::getInstance();
    for (int prop = 1; prop <= kPropCount; ++prop) {
        setHudPicture(propName("prop_", prop, ""), propName("UItex/prop/prop_", prop, ".png"));
        const int count = profile->getPropsCnt(prop);
        // The plus sign and the count exclude each other: at 0 the plus invites a purchase, above
        // 0 the number is shown.
        showHudWidget(propName("props_plus_", prop, ""), count <= 0);
        showHudWidget(propName("props", prop, "_num"), count > 0);
        if (count > 0) setHudValue(propName("props", prop, "_count"), std::to_string(count));
    }
}

void BoardView::wirePropButtons() {
    for (int prop = 1; prop <= kPropCount; ++prop) {
        auto* button = hudWidget<Widget>(propName("props_", prop, "_btn"));
        if (!button) continue;
        button->setTouchEnabled(true);
        // prop is captured by value, so each button keeps its own number after the loop has moved
        // on.
        button->addTouchEventListener([this, prop](Ref* sender, TouchType type) {
            if (BaseUI::pressBehaviour(sender, type)) onPropButton(prop);
        });
    }
}

int BoardView::getPropUses(int prop) const {
    if (prop < 1 || prop > kPropCount) return 0;
    return _propUses[static_cast<std::size_t>(prop - 1)];
}

void BoardView::showTip(const std::string& file, float seconds) {
    // One tip at a time: the old one goes before the new one takes the same tag. With seconds at 0
    // the tip stays until removeTip or another tip replaces it.
    removeTip();
    Sprite* tip = Sprite::create(file);
    tip->setPosition(kTipPoint);
    addChild(tip, 2, kTipTag);
    if (seconds > 0.f) tip->runAction(Sequence::create(DelayTime::create(seconds), RemoveSelf::create()));
}

void BoardView::removeTip() {
    if (getChildByTag(kTipTag)) removeChildByTag(kTipTag);
}

// Handles a press on a prop button, from the checks through payment to the start on the board.
// Nothing happens while the board is locked, during bonus time or while another prop is in use.
void BoardView::onPropButton(int prop) {
    if (!_mapBoard || _mapBoard->isOpLocked() || _bonusTime) return;
    // The board's status is back at 0 once a prop has ended, so a flag left standing is cleared
    // here instead of blocking the bar.
    if (_propInUse && _mapBoard->getPropsStatus() == 0) _propInUse = false;
    if (_propInUse) return;
    UserData* profile = UserData::getInstance();
    const int count = profile->getPropsCnt(prop);
    if (count <= 0) {
        PublicPopWin::showRegistered(WinKind::BuyProps, prop);
        return;
    }
    // A reference, so the increment further down counts in the array itself. It is reached only
    // after a successful start, and a refused prop costs none of the level's uses.
    int& uses = _propUses[static_cast<std::size_t>(prop - 1)];
    if (uses >= kMaxPropUses) {
        showTip("UItex/board/tip.png", 2.f);
        return;
    }
    if (auto* button = hudWidget<Widget>(propName("props_", prop, "_btn")); button && button->getParent()) {
        // Has to be set before the prop starts, so the board already knows the button's place in
        // world space.
        _mapBoard->setUsePropsPos(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    // This use takes the last one, so the plus sign appears now.
    if (count == 1) showHudWidget(propName("props_plus_", prop, ""), true);
    profile->subProps(prop, 1);
    // The prop is paid for first and given back if the board refuses it. showPropsUI then redraws
    // the bar, which also undoes the plus sign shown just above.
    if (!startPropOnBoard(prop)) {
        profile->addProps(prop, 1);
        showPropsUI();
        return;
    }
    if (prop <= 3) SoundMgr::getInstance()->playSound(kSoundLaunchProp);
    setHudValue(propName("props", prop, "_count"), std::to_string(profile->getPropsCnt(prop)));
    ++uses;
    _propInUse = true;
    // Props 2 and 4 go into a waiting mode: their tip has no time limit and stays until
    // afterUseProps ends the mode.
    if (prop == 2 || prop == 4) {
        showTip(prop == 2 ? "UItex/board/propTip2.png" : "UItex/board/propTip1.png", 0.f);
        setPropUsing(true, prop);
    }
}

// Returns whether the board accepted the prop; false makes onPropButton refund it, and so does a
// number without a case. The caller must have checked _mapBoard.
bool BoardView::startPropOnBoard(int prop) {
    switch (prop) {
        case 1:
            return _mapBoard->usePropsBuffLine();
        case 2:
            return _mapBoard->usePropsBuffShield();
        case 3:
            return _mapBoard->usePropsBuffColor();
        case 4:
            return _mapBoard->usePropsSwap();
        case 5:
            return _mapBoard->usePropsBuffAttackUp();
        default:
            return false;
    }
}

// Enters or leaves the waiting mode. Both branches cover the pause button and prop buttons 1 to 4,
// so what one disables the other enables again; keep the two loops alike.
void BoardView::setPropUsing(bool waiting, int prop) {
    if (!waiting) {
        removeTip();
        enableHudWidget("pause_btn", true);
        for (int i = 1; i <= 4; ++i) enableHudWidget(propName("props_", i, "_btn"), true);
        // The button to restore comes from _propWaiting, not from the argument, because
        // afterUseProps passes 0.
        if (_propWaiting != 0) {
            if (Node* button = hudWidget(propName("props_", _propWaiting, "_btn")))
                button->setColor(Color3B(255, 255, 255));
            if (Node* icon = hudWidget(propName("prop_", _propWaiting, ""))) {
                // The pulse repeats forever and can be stopped at any size, so the scale is put
                // back by hand.
                icon->stopAllActions();
                icon->setScale(1.f);
            }
        }
        _propWaiting = 0;
        return;
    }
    _propWaiting = prop;
    enableHudWidget("pause_btn", false);
    for (int i = 1; i <= 4; ++i) enableHudWidget(propName("props_", i, "_btn"), false);
    if (Node* button = hudWidget(propName("props_", prop, "_btn"))) button->setColor(Color3B(128, 128, 128));
    if (Node* icon = hudWidget(propName("prop_", prop, ""))) {
        // ScaleTo goes to an absolute 0.7 and ScaleBy multiplies that to 0.91, so after the first
        // shrink the icon swings between these two sizes without drifting.
        icon->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 0.7f), ScaleBy::create(0.5f, 1.3f))));
    }
}

void BoardView::afterUseProps() {
    _propInUse = false;
    setPropUsing(false, 0);
}

void BoardView::onBoughtProp(int idAndCount) {
    // The last digit is the count and the rest the prop: 35 means prop 3. Values below 10 give
    // prop 0 and are dropped.
    const int prop = idAndCount / 10;
    if (prop < 1 || prop > kPropCount) return;
    showHudWidget(propName("props_plus_", prop, ""), false);
    showHudWidget(propName("props", prop, "_num"), true);
    // The number comes from UserData, not from the argument, so the purchase must be booked there
    // before this call.
    setHudValue(propName("props", prop, "_count"), std::to_string(UserData::getInstance()->getPropsCnt(prop)));
    Sprite* done = Sprite::create("UItex/board/buyPropSuccess.png");
    done->setPosition(kTipPoint);
    // Added without a tag, so removeTip leaves it alone and a waiting prop's tip can stay beside
    // it.
    addChild(done, 2);
    done->runAction(Sequence::create(DelayTime::create(1.f), RemoveSelf::create()));
}
