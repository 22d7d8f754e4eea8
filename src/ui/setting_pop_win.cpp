/*
 * Builds the settings window, whose switches mirror the sound manager and whose other two buttons
 * depend on the scene it opens over. init loads the layout, settles the world-map or battle
 * version in _battle, then draws the switches and wires the buttons to match. A switch tap changes
 * the sound manager and redraws from it, so no copy of the on/off state is kept here. Closing goes
 * through leave, which _left limits to one run.
 */
#include "ui/setting_pop_win.h"

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "engine/ref.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr const char* kSwitchOn = "pellmoorUI/images/PopSetting_img_on.png";
constexpr const char* kSwitchOff = "pellmoorUI/images/PopSetting_img_off.png";
constexpr int kHelpFirstPage = 1;

// A switch acts on release only, without the shared press look.
bool switchReleased(BaseUI::TouchType type) {
    return type == BaseUI::TouchType::ENDED;
}
}  // namespace

SettingPopWin* SettingPopWin::create(std::function<void()> callback) {
    return createAutoreleased<SettingPopWin>(std::move(callback));
}

bool SettingPopWin::init(std::function<void()> callback) {
    if (!BaseUI::init()) return false;
    _callback = std::move(callback);
    // The layout has to be loaded before the steps below, which look up their pictures and buttons
    // in it by name.
    if (!initWidget("PopSetting", 1)) return false;
    // A running scene without the world map's tag gets the battle version. The choice is made
    // once, ahead of the pictures and handlers that depend on it, so a button's look and its
    // action agree.
    _battle = !window_kit::isWorldMapRunning();
    if (_battle) showBattleButtons();
    // Without a live map the call is skipped; with a map that lacks this button, worldCentre turns
    // the null into (0, 0).
    if (BaseUI* map = PublicPopWin::worldMapRoot()) {
        setVec(window_kit::worldCentre(map->getWidgetByName("MapView_btn_16")));
    }
    setMusicStatus();
    setSoundStatus();
    wireButtons();
    return true;
}

void SettingPopWin::showBattleButtons() {
    setPicture("PopSetting_img_btnHelp", "pellmoorUI/images/PopSetting_img_btnAgain.png");
    setPicture("PopSetting_img_btnAbout", "pellmoorUI/images/PopSetting_img_btnQuit.png");
    setPicture("PopSetting_img_title", "pellmoorUI/images/PopSetting_img_title2.png");
    // These pictures carry their own words.
    visible("PopSetting_text_title", false);
}

// wire skips a name the layout lacks without a message, so the names must match it exactly,
// including the "PopSettings" prefix of the about button. In battle the help widget restarts and
// the about widget quits.
void SettingPopWin::wireButtons() {
    using window_kit::wire;
    wire(*this, "com_back", [this](Ref* sender, TouchType type) { close(sender, type); });
    wire(*this, "musicSwitch", [this](Ref* sender, TouchType type) { btMusicCallBack(sender, type); });
    wire(*this, "soundSwitch", [this](Ref* sender, TouchType type) { btEffectCallBack(sender, type); });
    if (_battle) {
        wire(*this, "PopSetting_helpBtn",
             [this](Ref* sender, TouchType type) { btAgainCallBack(sender, type); });
        wire(*this, "PopSettings_aboutBtn",
             [this](Ref* sender, TouchType type) { btQuitCallBack(sender, type); });
    } else {
        wire(*this, "PopSetting_helpBtn",
             [this](Ref* sender, TouchType type) { btHelpCallBack(sender, type); });
        wire(*this, "PopSettings_aboutBtn", [this](Ref* sender, TouchType type) { btAbout(sender, type); });
    }
}

void SettingPopWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
}

// --- Switches ------------------------------------------------------------------------------------

void SettingPopWin::setMusicStatus() {
    if (SoundMgr::getInstance()->isMusicOn()) {
        setMusicOn();
    } else {
        setMusicOff();
    }
}

void SettingPopWin::setSoundStatus() {
    if (SoundMgr::getInstance()->isSoundOn()) {
        setEffectOn();
    } else {
        setEffectOff();
    }
}

void SettingPopWin::setMusicOn() {
    visible("music_img_1", false);
    visible("music_img_2", true);
    setPicture("music_img_status", kSwitchOn);
}

void SettingPopWin::setMusicOff() {
    visible("music_img_1", true);
    visible("music_img_2", false);
    setPicture("music_img_status", kSwitchOff);
}

void SettingPopWin::setEffectOn() {
    visible("sound_img_1", false);
    visible("sound_img_2", true);
    setPicture("sound_img_status", kSwitchOn);
}

void SettingPopWin::setEffectOff() {
    visible("sound_img_1", true);
    visible("sound_img_2", false);
    setPicture("sound_img_status", kSwitchOff);
}

void SettingPopWin::btMusicCallBack(Ref*, TouchType type) {
    if (!switchReleased(type)) return;
    // The switch is redrawn from what the sound manager reports after the call, not from what the
    // tap was expected to do.
    SoundMgr::getInstance()->setMusicOn();
    setMusicStatus();
}

void SettingPopWin::btEffectCallBack(Ref*, TouchType type) {
    if (!switchReleased(type)) return;
    SoundMgr::getInstance()->setSoundOn();
    setSoundStatus();
}

// --- Buttons -------------------------------------------------------------------------------------

void SettingPopWin::btHelpCallBack(Ref* sender, TouchType type) {
    // Unlike the about, restart and quit handlers, this one does not leave: the settings window
    // stays open under the help.
    if (pressBehaviour(sender, type)) PublicPopWin::showHelpWin(kHelpFirstPage);
}

void SettingPopWin::btAbout(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || _left) return;
    // Leaving takes this window off the list that retains it, so this reference keeps it alive
    // until the handler returns.
    RefPtr<SettingPopWin> keep(this);
    PublicPopWin::showAbout();
    leave();
}

void SettingPopWin::btAgainCallBack(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || _left) return;
    RefPtr<SettingPopWin> keep(this);
    PublicPopWin::showExitWin(ExitType::Restart, nullptr);
    leave();
}

void SettingPopWin::btQuitCallBack(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || _left) return;
    RefPtr<SettingPopWin> keep(this);
    PublicPopWin::showExitWin(ExitType::Quit, nullptr);
    leave();
}

void SettingPopWin::btBackCallBack() {
    leave();
}

void SettingPopWin::leave() {
    if (_left) return;
    // Set before closing, so a nested call made while the window closes returns at once.
    _left = true;
    RefPtr<SettingPopWin> keep(this);
    closePopWin();
    if (_callback) {
        // Moved out and cleared before it runs, so the callback cannot run a second time through
        // this window.
        auto callback = std::move(_callback);
        _callback = nullptr;
        callback();
    }
}
