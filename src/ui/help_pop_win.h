#pragma once
// The help window: five pages of instructions under three titles; the next button turns the
// pages and closes the window after the last one.

#include <functional>

#include "ui/base_ui.h"

class HelpPopWin : public BaseUI {
public:
    using BaseUI::init;

    static constexpr int kPageCount = 5;

    // page 1..5 (clamped); callback runs once when the window closes.
    static HelpPopWin* create(int page, std::function<void()> callback);
    bool init(int page, std::function<void()> callback);
    void onEnter() override;

    void showCurrPage();                             // the current page, its title and next button
    void next(engine::Ref* sender, TouchType type);  // "PH_btn": the next page; past the last, close
    void btBackCallBack() override;

    int getPage() const { return _page; }

private:
    void fillPageTexts();

    std::function<void()> _callback;
    int _page = 1;
    bool _left = false;
};
