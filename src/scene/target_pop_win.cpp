/*
 * Announces the level's targets before play begins and then sets the board going. init fills one
 * node per target, and onEnter drops the panel in, holds it and lets it leave by itself. The end
 * of that sequence, a touch and a missing panel all lead to closeOnce, whose _closed flag lets
 * just the first of them through to the board view and the callback.
 */
#include "scene/target_pop_win.h"

#include "foundation/global.h"
#include "data/sys_map.h"
#include "engine/action.h"
#include "engine/widget.h"
#include "scene/board_view.h"
#include "scene/level_targets.h"
#include "ui/public_pop_win.h"

using namespace engine;

TargetPopWin* TargetPopWin::create(MapLimit limit, std::function<void()> callback) {
    return createAutoreleased<TargetPopWin>(limit, std::move(callback));
}

void TargetPopWin::registerWindow() {
    PublicPopWin::registerBuilder(WinKind::Target, [](const PublicPopWin::WinArgs& args) -> BaseUI* {
        // The first window argument carries the limit kind as a number; it is kept only to be
        // handed to the board view on closing.
        return TargetPopWin::create(static_cast<MapLimit>(args.first), nullptr);
    });
}

bool TargetPopWin::init(MapLimit limit, std::function<void()> callback) {
    if (!BaseUI::init()) return false;
    _limit = limit;
    _callback = std::move(callback);
    if (!initWidget("PopTarget", 1)) return false;
    getTargets();
    if (auto* panel = getWidget<Widget>("popTarget")) {
        panel->setTouchEnabled(true);
        panel->addTouchEventListener([this](Ref* sender, TouchType type) { touchClose(sender, type); });
    }
    return true;
}

void TargetPopWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, false);
    Node* panel = getWidgetByName("popTarget");
    if (!panel) {
        closeOnce();  // nothing to show: the level must still start
        return;
    }
    panel->setPosition(kPanelX, kPanelStartY);
    // The panel travels from y 1300 to 600 in 0.6 seconds and rests for 1 second, so an untouched
    // window closes after about 1.6 seconds.
    panel->runAction(Sequence::create(
        EaseElasticOut::create(MoveTo::create(kFlyInSeconds, Vec2(kPanelX, kPanelShownY)), 0.55f),
        DelayTime::create(kShownSeconds), CallFunc::create([this] { closeOnce(); })));
}

void TargetPopWin::getTargets() {
    SysMap* map = Global::getSysMap();
    if (!map) return;
    const int count = level_targets::targetCount(*map);
    int shown = 0;
    for (int slot = 1; slot <= level_targets::kSlots; ++slot) {
        const std::string n = std::to_string(slot);
        const int kind = level_targets::targetKind(*map, slot);
        visible("PT_targetNode_" + n, kind != 0);
        if (kind == 0) continue;
        setPicture("PT_targetPic_" + n, level_targets::targetPicture(*map, slot));
        if (Node* pic = getWidgetByName("PT_targetPic_" + n)) pic->setScale(1.f);
        // Kind 3 shows two numbers, the goal and the current amount, each in its own node, so the
        // goal is moved to make room. The other kinds show a single text.
        if (kind == 3) {
            // Slots count from 1 while the copied values count from 0.
            const std::size_t i = static_cast<std::size_t>(slot - 1);
            setValue("PT_targetValue_" + n, std::to_string(map->targetValuesCopy[i]));
            visible("PT_xieGang_" + n, true);
            visible("PT_currTargetValue_" + n, true);
            setValue("PT_currTargetValue_" + n, std::to_string(level_targets::targetAmount(*map, slot)));
            if (Node* value = getWidgetByName("PT_targetValue_" + n)) value->setPositionX(65.83f);
        } else {
            setValue("PT_targetValue_" + n, level_targets::targetAmountText(*map, slot));
        }
        // Hidden slots do not advance shown, so the row has no gaps. Two targets get offsets -0.5
        // and 0.5, which is x 175.86 and 335.86; a single one gets offset 0 and stays at 255.86.
        setTextValue("PopTarget_desc_" + n, level_targets::targetWindowText(*map, slot));
        // The shown targets stand as one row centred in the panel.
        const float offset = static_cast<float>(shown++) - static_cast<float>(count - 1) / 2.f;
        if (Node* node = getWidgetByName("PT_targetNode_" + n)) node->setPositionX(kSingleTargetX + offset * kTargetSpacing);
    }
}

void TargetPopWin::touchClose(Ref*, TouchType type) {
    if (type == TouchType::ENDED) closeOnce();
}

void TargetPopWin::closeOnce() {
    if (_closed) return;
    // Set before anything else runs, so a call coming back in from the board view or the callback
    // returns at once.
    _closed = true;
    // Closing may release the last reference, yet _limit and _callback are still read afterwards.
    RefPtr<TargetPopWin> keep(this);
    // After a touch the waiting sequence would otherwise go on running towards its own close.
    if (Node* panel = getWidgetByName("popTarget")) panel->stopAllActions();
    closePopWin();
    if (BoardView* view = Global::boardView) view->onTargetWinClosed(_limit);
    if (_callback) _callback();
}
