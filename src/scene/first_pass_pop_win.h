#pragma once
// The award window of a won level. Type 1 (a first clear) gives a bonus of 50 gold and 50
// experience and leads to type 2; type 2 gives the level's gold and experience by the stars
// and leads to a first-pass gift offer or the victory window. Each window credits once.

#include "ui/base_ui.h"

class FirstPassPopWin : public BaseUI {
public:
    using BaseUI::init;  // the plain init stays reachable

    static constexpr int kFirstClearGold = 50;
    static constexpr int kFirstClearExp = 50;

    static FirstPassPopWin* create(int type);  // 1 first-clear bonus, 2 star award
    // Registers this window as the one PublicPopWin builds for WinKind::FirstPass.
    static void registerWindow();
    bool init(int type);
    void onEnter() override;

    static int getMaxGoldAwardFromJson(unsigned levelId);     // the level's full gold award
    static int getMaxExpAwardFromJson(unsigned levelId);      // the level's full experience award
    void buyBtCallBack(engine::Ref* sender, TouchType type);  // "confirm"
    void btBackCallBack() override;                           // also the back key
    bool TouchBegan(engine::Touch* touch, engine::Event* event);
    void TouchEnded(engine::Touch* touch, engine::Event* event);

    int getType() const { return _type; }
    int getGold() const { return _gold; }
    int getExp() const { return _exp; }

private:
    void credit();        // adds the amounts to the profile (once)
    void showAwardFly();  // type 1: the two icons grow over a dark layer
    void leadOn();        // type 1 opens type 2; type 2 the gift offer or the victory window
    static int resultStars();

    int _type = 1;
    int _gold = 0;
    int _exp = 0;
    bool _credited = false;
    bool _leaving = false;
    engine::Node* _dim = nullptr;  // the black layer under the window (a child)
};
