#pragma once
// The continue window of a level that ran out of moves or seconds: five more moves (or a
// countdown and 15 more seconds) for one prop 6, bought through the host when the player has
// none; a 9-second countdown, the back button or a failed purchase lead to the failure window.

#include <functional>

#include "ui/base_ui.h"

class ContinuePlayPopWin : public BaseUI {
public:
    using BaseUI::init;  // the plain init stays reachable

    static constexpr int kCountdownStart = 9;  // seconds
    static constexpr int kMovesPerProp = 5;    // extra moves one prop 6 gives
    static constexpr int kContinueProp = 6;

    static ContinuePlayPopWin* create(std::function<void()> callback);
    // Registers this window as the one PublicPopWin builds for WinKind::ContinuePlay.
    static void registerWindow();
    bool init(std::function<void()> callback);
    ~ContinuePlayPopWin() override;
    void onEnter() override;

    void countdown(float dt);                             // one tick a second
    void buyAndUserProp(engine::Ref*, TouchType) {}       // kept for the layout; unused
    void okPressed(engine::Ref* sender, TouchType type);  // "PopContinue_okBtn"
    void onUserPaySuccess();                              // "OrderSuccess": take the bought prop and continue
    void onUserPayFailed();                               // "OrderFailed": on to the failure window
    void showTipDone();                                   // continue the level
    void btBackCallBack() override;  // "com_back", the countdown's end: the failure window

    int getCountdown() const { return _countdown; }
    int getExtraMoves() const { return _extraMoves; }
    bool isPaying() const { return _paying; }

private:
    void wireButtons();
    void leaveToFailure();  // the back path, run once

    std::function<void()> _callback;
    int _countdown = kCountdownStart;
    int _extraMoves = 0;
    bool _paying = false;
    bool _done = false;
};
