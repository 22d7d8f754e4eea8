#pragma once
// The exit window of the battle scene: asks whether to restart the level (its start window
// opens over the battle) or to quit to the world map.

#include "ui/base_ui.h"
#include "ui/economy_types.h"

class PopExit : public BaseUI {
public:
    using BaseUI::init;

    static constexpr float kActDelay = 0.1f;  // seconds between the exit button and its action

    static PopExit* create(ExitType type);
    bool init(ExitType type);
    void onEnter() override;

    void loadRes();                                       // the question that matches the type
    void backClick(engine::Ref* sender, TouchType type);  // "PE_backBtn": stay in the level
    void exitClick(engine::Ref* sender, TouchType type);  // "PE_exitBtn": restart or quit
    void btBackCallBack() override;

    ExitType getType() const { return _type; }

private:
    void act();
    void leave();

    ExitType _type = ExitType::Restart;
    bool _acting = false;
    bool _left = false;
};
