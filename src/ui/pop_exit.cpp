/*
 * Asks whether to leave the running level and carries out the choice. The exit button locks the
 * window and schedules act(), which quits or restarts and then closes the window; the back button
 * closes it with nothing else done. _acting covers the time from the exit press onwards, and _left
 * lets the closing happen once.
 */
#include "ui/pop_exit.h"

#include "foundation/global.h"
#include "engine/ref.h"
#include "engine/widget.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr const char* kActKey = "PopExit.act";
constexpr int kWorldMap = 1;
}  // namespace

PopExit* PopExit::create(ExitType type) {
    return createAutoreleased<PopExit>(type);
}

bool PopExit::init(ExitType type) {
    if (!BaseUI::init()) return false;
    // Set before loadRes(), which shows the question by type.
    _type = type;
    if (!initWidget("PopExit", 1)) return false;
    loadRes();
    window_kit::wire(*this, "PE_backBtn", [this](Ref* sender, TouchType t) { backClick(sender, t); });
    window_kit::wire(*this, "PE_exitBtn", [this](Ref* sender, TouchType t) { exitClick(sender, t); });
    window_kit::loopWholeTimeline(getWidgetByName("com_img_Orlavin"), "pellmoorUI/XiaoOrlavin.csb");
    return true;
}

void PopExit::loadRes() {
    visible("PE_text_restart", _type == ExitType::Restart);
    visible("PE_text_quit", _type == ExitType::Quit);
}

void PopExit::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
}

void PopExit::backClick(Ref* sender, TouchType type) {
    close(sender, type);
}

void PopExit::exitClick(Ref* sender, TouchType type) {
    // _acting drops further presses during the delay, so the action is scheduled once.
    if (!pressBehaviour(sender, type) || _acting || _left) return;
    _acting = true;
    // Backing out is barred from here on; btBackCallBack() checks _acting as well, for closes that
    // do not come from this button.
    enabled("PE_backBtn", false);
    if (auto* button = dynamic_cast<Widget*>(sender)) button->setTouchEnabled(false);
    scheduleOnce([this](float) { act(); }, kActDelay, kActKey);
}

void PopExit::act() {
    RefPtr<PopExit> keep(this);  // a scene change lets go of every window
    if (_type == ExitType::Quit) {
        Global::changeScene(kWorldMap, Global::getCurrChapter());
    } else {
        PublicPopWin::showStartGameWin();
    }
    // Comes last, after the scene change or the start window has been asked for.
    leave();
}

void PopExit::btBackCallBack() {
    if (_acting) return;  // the chosen action closes the window itself
    leave();
}

void PopExit::leave() {
    if (_left) return;
    _left = true;
    closePopWin();
}
