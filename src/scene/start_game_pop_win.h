#pragma once
// The level start window: title, targets and the recommended level of each hero piece; checks
// energy and progress and switches to the battle scene of Global::currMapId.

#include <functional>
#include <string>
#include <vector>

#include "ui/base_ui.h"

class StartGamePopWin : public BaseUI {
public:
    using BaseUI::init;  // the plain init stays reachable

    static constexpr float kSceneSwitchDelay = 0.1f;  // seconds between the start and the switch
    static constexpr int kWaitOverlayZ = 10000;       // above everything in the scene

    static StartGamePopWin* create(std::function<void()> callback);
    // Registers this window as the one PublicPopWin builds for WinKind::StartGame.
    static void registerWindow();
    bool init(std::function<void()> callback);
    ~StartGamePopWin() override;
    void onEnter() override;

    // --- Contents ---
    void getTargets();  // the target texts of the level into "target_1" .. "target_3"
    void setTarget() { getTargets(); }
    static std::string getCheckName(int levelId);
    static int getLevels(int levelId);  // the five-digit "level" value, -1 when missing
    void initItem();  // "SG_lv" + k: recommended level of piece k, red when the piece is below it
    static std::vector<std::string> splitString(const std::string& text, const std::string& separator);
    bool isLevelUsable() const { return _levelUsable; }  // the level file could be read

    // --- Buttons ---
    void openStrengthenWin(engine::Ref* sender, TouchType type);  // a hero picture
    void btConfirm(engine::Ref* sender, TouchType type);          // "btStart"
    void btConfirmCallBack() override;                            // the start check
    void btBackCallBack() override;                               // "com_back"

private:
    void wireButtons();
    void showWaitOverlay();
    static void openBuyEnergy();

    std::function<void()> _callback;
    bool _levelUsable = true;
};
