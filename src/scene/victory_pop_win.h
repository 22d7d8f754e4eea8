#pragma once
// The victory window: the result's stars with their timeline, the new-player prop reward, the
// level's gold and experience (already credited by the award window) and the back, next and
// again buttons.

#include <functional>

#include "ui/base_ui.h"

class VictoryPopWin : public BaseUI {
public:
    using BaseUI::init;  // the plain init stays reachable

    static VictoryPopWin* create(std::function<void()> callback);
    // Registers this window as the one PublicPopWin builds for WinKind::Victory.
    static void registerWindow();
    bool init(std::function<void()> callback);
    void onEnter() override;

    static int getMaxGoldAwardFromJson(unsigned levelId);
    static int getMaxExpAwardFromJson(unsigned levelId);
    static std::string getCheckName(int levelId);
    // The prop a new player gets for winning levelId (snapshot rules), 0 for none.
    static int newbieRewardProp(int levelId);
    static int timelineEndFrame(int stars);  // 55, 65, 75 for 1, 2, 3 stars

    void btAgain(engine::Ref* sender, TouchType type);  // "PopVictory_img_buttonbg"
    void btAgainCallBack();
    void btConfirmCallBack() override;  // next: on to the next level through the world map
    void btBackCallBack() override;     // back to the world map

    int getStars() const { return _stars; }

private:
    void giveNewbieReward();
    void playStars();
    void wireButtons();

    std::function<void()> _callback;
    int _stars = 0;
};
