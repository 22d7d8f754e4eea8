#pragma once
// The settings window: the music and sound switches. On the world map it leads to the help and
// about windows; in the battle scene the same two buttons restart or quit the level through
// the exit window.

#include <functional>

#include "ui/base_ui.h"

class SettingPopWin : public BaseUI {
public:
    using BaseUI::init;

    static SettingPopWin* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    void onEnter() override;

    // --- The switches as drawn ---
    void setMusicStatus();  // draws the music switch as the sound manager has it
    void setSoundStatus();  // draws the sound switch as the sound manager has it
    void setMusicOn();      // draws music on
    void setMusicOff();
    void setEffectOn();  // draws sound effects on
    void setEffectOff();

    // --- Buttons (each acts on release) ---
    void btMusicCallBack(engine::Ref* sender, TouchType type);   // "musicSwitch": flips the music
    void btEffectCallBack(engine::Ref* sender, TouchType type);  // "soundSwitch": flips the effects
    void btHelpCallBack(engine::Ref* sender, TouchType type);    // world map: help at page 1
    void btAbout(engine::Ref* sender, TouchType type);           // world map: the about window
    void btAgainCallBack(engine::Ref* sender, TouchType type);   // battle: the restart question
    void btQuitCallBack(engine::Ref* sender, TouchType type);    // battle: the quit question
    void btBackCallBack() override;                              // closes; the callback runs once

    bool isBattleVersion() const { return _battle; }  // built while the battle scene runs

private:
    void wireButtons();
    void showBattleButtons();
    void leave();

    std::function<void()> _callback;
    bool _battle = false;
    bool _left = false;
};
