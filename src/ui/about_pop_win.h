#pragma once
// The about window: the game's name, its publisher, the version and a support phone number,
// read from "Plist/text.plist".

#include "ui/base_ui.h"

class AboutPopWin : public BaseUI {
public:
    static constexpr const char* kTextFile = "Plist/text.plist";

    static AboutPopWin* create();
    bool init() override;
    void onEnter() override;
    void btBackCallBack() override;
    void btConfirmCallBack() override;  // "PA_okBtn" closes as well

    bool hasTexts() const { return _hasTexts; }  // the text file gave a dictionary

private:
    bool _hasTexts = false;
    bool _left = false;
};
