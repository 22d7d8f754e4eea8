#pragma once
// The pack list of the world map: three entries, each opening its own pack window.

#include "ui/base_ui.h"

class PopPackageList : public BaseUI {
public:
    static PopPackageList* create();
    bool init() override;
    void onEnter() override;

    void loadRes();
    void btn1Event(engine::Ref* sender, TouchType type);  // "package_1": pack 1
    void btn2Event(engine::Ref* sender, TouchType type);  // "package_2": pack 2
    void btn3Event(engine::Ref* sender, TouchType type);  // "package_3": pack 3
    void btBackCallBack() override;                       // "com_back"

private:
    void openPack(engine::Ref* sender, TouchType type, int pack);
    void leave();

    bool _left = false;
};
