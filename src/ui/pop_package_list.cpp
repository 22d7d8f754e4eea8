/*
 * Offers three packs and hands over to the window of the chosen one. Each button handler passes
 * its own number to openPack(), which opens the pack window and then closes the list. Backing out
 * closes it without opening anything. Both ways end in leave(), whose flag makes the closing
 * happen once.
 */
#include "ui/pop_package_list.h"

#include "engine/ref.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

PopPackageList* PopPackageList::create() {
    return createAutoreleased<PopPackageList>();
}

bool PopPackageList::init() {
    if (!BaseUI::init()) return false;
    if (!initWidget("packageList", 1)) return false;
    loadRes();
    return true;
}

void PopPackageList::loadRes() {
    using window_kit::wire;
    wire(*this, "package_1", [this](Ref* s, TouchType t) { btn1Event(s, t); });
    wire(*this, "package_2", [this](Ref* s, TouchType t) { btn2Event(s, t); });
    wire(*this, "package_3", [this](Ref* s, TouchType t) { btn3Event(s, t); });
    wire(*this, "com_back", [this](Ref* s, TouchType t) { close(s, t); });
}

void PopPackageList::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
}

void PopPackageList::btn1Event(Ref* sender, TouchType type) {
    openPack(sender, type, 1);
}

void PopPackageList::btn2Event(Ref* sender, TouchType type) {
    openPack(sender, type, 2);
}

void PopPackageList::btn3Event(Ref* sender, TouchType type) {
    openPack(sender, type, 3);
}

void PopPackageList::openPack(Ref* sender, TouchType type, int pack) {
    // After the list has left, a second button released in the same moment opens no second pack
    // window.
    if (!window_kit::releasedWithClick(sender, type) || _left) return;
    // Keeps the list alive until leave() has returned, even if closing releases it.
    RefPtr<PopPackageList> keep(this);
    // Pack n is gift id n + 1.
    PublicPopWin::showPackagesWin(BUYGIFTSOURCE::PackageList, static_cast<GIFTID>(pack + 1));
    leave();
}

void PopPackageList::btBackCallBack() {
    leave();
}

void PopPackageList::leave() {
    if (_left) return;
    _left = true;
    closePopWin();
}
