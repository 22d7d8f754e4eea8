#pragma once
// The failure window: its timeline, the retry, back and upgrade buttons wired once the
// timeline has played, and on the first failure of level 3 a guide that leaves only the
// upgrade button usable.

#include <functional>

#include "ui/base_ui.h"

class FailedPopWin : public BaseUI {
public:
    using BaseUI::init;  // the plain init stays reachable

    static constexpr float kUpgradeTurn = 5.f;  // degrees the upgrade button starts turned
    // The hole of the guide's mask around the upgrade button (design points).
    static constexpr float kHoleX = 139.f, kHoleY = 306.f, kHoleW = 153.f, kHoleH = 88.f;

    static FailedPopWin* create(std::function<void()> callback);
    // Registers this window as the one PublicPopWin builds for WinKind::Fail.
    static void registerWindow();
    bool init(std::function<void()> callback);
    void onEnter() override;

    static std::string getCheckName(int levelId);
    void upgrade(engine::Ref* sender, TouchType type);  // "PopVictory_img_buttonbg"
    void btConfirmCallBack() override;                  // retry: the start window again
    void btBackCallBack() override;                     // back to the world map

    bool isGuideShown() const { return _guide; }
    bool areButtonsWired() const { return _wired; }
    // True on the first failure of level 3 (snapshot has no star there, "isFirstFail" set).
    static bool isFirstFailGuideDue();

private:
    void wireButtons();  // at the timeline's last frame
    void wireNormal();
    void showGuide();
    void runUpgradeWobble();
    void goUpgrade();

    std::function<void()> _callback;
    bool _wired = false;
    bool _guide = false;
    bool _leaving = false;
};
