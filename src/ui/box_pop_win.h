#pragma once
// The box window of a level: the reward box that dropped on the board gives 50 gold, whichever
// button the player takes, and leads on to the one-off offer of type 1.

#include "ui/base_ui.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class BoxPopWin : public BaseUI {
public:
    static constexpr int kGold = 50;
    static constexpr float kSwellSeconds = 0.88f;
    static constexpr float kSettleSeconds = 0.32f;
    static constexpr const char* kRewardLayer = "boxReward";

    static BoxPopWin* create();
    bool init() override;
    void onEnter() override;  // the mask, without the pop animation

    void btBuy(engine::Ref* sender, TouchType type);              // "bt_confirm": the gold and its picture
    void btBackCallBack() override;                               // the gold, then the offer
    bool TouchBegan(engine::Touch* touch, engine::Event* event);  // the reward layer takes every touch
    void TouchEnded(engine::Touch* touch, engine::Event* event);  // the next release leads on

    bool hasGivenGold() const { return _given; }

private:
    void giveGold();
    void showReward();
    void leadOn();

    bool _given = false;
    bool _leaving = false;
};
