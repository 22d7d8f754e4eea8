// The show operations of the economy and system windows, and their registration as the
// factories of their kinds (the world map and the battle scene open them by kind).

#include "ui/about_pop_win.h"
#include "ui/box_pop_win.h"
#include "ui/buy_gold_pop_win.h"
#include "ui/buy_packages_pop_win.h"
#include "ui/buy_yi_fen_qian_pop_win.h"
#include "ui/help_pop_win.h"
#include "ui/pop_buy_baozi.h"
#include "ui/pop_buy_exp.h"
#include "ui/pop_buy_props.h"
#include "ui/pop_exit.h"
#include "ui/pop_package_list.h"
#include "ui/pop_store_win.h"
#include "ui/pop_strengthen_win.h"
#include "ui/public_pop_win.h"
#include "ui/setting_pop_win.h"
#include "ui/wu_shuang_pop_win.h"

// Like the other operations here, it passes the new window straight to openWindow, which returns
// null if creation gave null. Settings is a Many kind, so nothing is checked first.
BaseUI* PublicPopWin::showSettingWin(WinCallback callback) {
    return openWindow(SettingPopWin::create(std::move(callback)), WinKind::Setting);
}

BaseUI* PublicPopWin::showBuyApWin(WinCallback, int) {
    return openWindow(PopBuyBaozi::create(), WinKind::BuyAp);
}

BaseUI* PublicPopWin::showStoreWin(WinCallback callback) {
    return openWindow(PopStoreWin::create(std::move(callback)), WinKind::Store);
}

BaseUI* PublicPopWin::showBuyGold(BuyGoldShowFrom from, WinCallback callback) {
    // A second one is dropped: check before building it, so that it never listens to orders.
    if (isUniqueOpen(WinKind::BuyGold)) return nullptr;
    // The origin goes to the window itself; openWindow sees only the kind.
    return openWindow(BuyGoldPopWin::create(from, std::move(callback)), WinKind::BuyGold);
}

// The page is handed on as given, without a range check here.
BaseUI* PublicPopWin::showHelpWin(int page) {
    return openWindow(HelpPopWin::create(page, nullptr), WinKind::Help);
}

BaseUI* PublicPopWin::showAbout() {
    return openWindow(AboutPopWin::create(), WinKind::About);
}

// An out-of-range piece is clamped by the window's init. The callback is stored there and run by
// runDoneCallback, at most once. As a Many kind, a second strengthening window may open over the
// first.
BaseUI* PublicPopWin::showStrengthenWin(int piece, WinCallback callback) {
    return openWindow(PopStrengthenWin::create(piece, std::move(callback)), WinKind::Strengthen);
}

BaseUI* PublicPopWin::showExitWin(ExitType type, WinCallback) {
    return openWindow(PopExit::create(type), WinKind::Exit);
}

BaseUI* PublicPopWin::showBuyProps(int prop) {
    return openWindow(PopBuyProps::create(prop), WinKind::BuyProps);
}

BaseUI* PublicPopWin::showBuyExpWin(WinCallback) {
    // Checked before building, so a request made while the window is open, for instance from a
    // delayed timer, creates nothing.
    if (isUniqueOpen(WinKind::BuyExp)) return nullptr;
    return openWindow(PopBuyExp::create(), WinKind::BuyExp);
}

BaseUI* PublicPopWin::showYiFenQianWin() {
    return openWindow(BuyYiFenQianPopWin::create(), WinKind::YiFenQian);
}

BaseUI* PublicPopWin::showPackagesWin(BUYGIFTSOURCE source, GIFTID gift) {
    return openWindow(BuyPackagesPopWin::create(source, gift), WinKind::Packages);
}

BaseUI* PublicPopWin::showBoxWin() {
    return openWindow(BoxPopWin::create(), WinKind::Box);
}

BaseUI* PublicPopWin::showWuShuangWin(int type) {
    return openWindow(WuShuangPopWin::create(type), WinKind::WuShuang);
}

BaseUI* PublicPopWin::showPackageList(WinCallback) {
    // The same early check as for the other unique kinds: openWindow would refuse the duplicate
    // too, but only after it had been built.
    if (isUniqueOpen(WinKind::PackageList)) return nullptr;
    return openWindow(PopPackageList::create(), WinKind::PackageList);
}

// Must run before showRegistered is used for these kinds. Registering again replaces the earlier
// factories. Factories receive two plain integers and no callback, so windows that take one get an
// empty callback when opened this way.
void PublicPopWin::registerEconomyWindows() {
    // showRegistered opens what a factory builds, so these only build.
    registerWindow(WinKind::Setting, [](int, int) -> BaseUI* { return SettingPopWin::create(nullptr); });
    registerWindow(WinKind::BuyAp, [](int, int) -> BaseUI* { return PopBuyBaozi::create(); });
    registerWindow(WinKind::Store, [](int, int) -> BaseUI* { return PopStoreWin::create(nullptr); });
    // The integer is cast back to the enum unchecked, so callers must pass the value of a real
    // enumerator. The unique check is absent because showRegistered makes it before calling the
    // factory.
    registerWindow(WinKind::BuyGold, [](int from, int) -> BaseUI* {
        return BuyGoldPopWin::create(static_cast<BuyGoldShowFrom>(from), nullptr);
    });
    registerWindow(WinKind::Help, [](int page, int) -> BaseUI* { return HelpPopWin::create(page, nullptr); });
    registerWindow(WinKind::About, [](int, int) -> BaseUI* { return AboutPopWin::create(); });
    // With the default argument 0 the window opens at piece 1, since init clamps to 1 to 5.
    registerWindow(WinKind::Strengthen,
                   [](int piece, int) -> BaseUI* { return PopStrengthenWin::create(piece, nullptr); });
    registerWindow(WinKind::Exit,
                   [](int type, int) -> BaseUI* { return PopExit::create(static_cast<ExitType>(type)); });
    registerWindow(WinKind::BuyProps, [](int prop, int) -> BaseUI* { return PopBuyProps::create(prop); });
    registerWindow(WinKind::BuyExp, [](int, int) -> BaseUI* { return PopBuyExp::create(); });
    registerWindow(WinKind::YiFenQian, [](int, int) -> BaseUI* { return BuyYiFenQianPopWin::create(); });
    // Uses both integers, and their order matters: the source comes first, the gift second.
    registerWindow(WinKind::Packages, [](int source, int gift) -> BaseUI* {
        return BuyPackagesPopWin::create(static_cast<BUYGIFTSOURCE>(source), static_cast<GIFTID>(gift));
    });
    registerWindow(WinKind::Box, [](int, int) -> BaseUI* { return BoxPopWin::create(); });
    registerWindow(WinKind::WuShuang, [](int type, int) -> BaseUI* { return WuShuangPopWin::create(type); });
    // Needs no duplicate check of its own, as showRegistered has already made it.
    registerWindow(WinKind::PackageList, [](int, int) -> BaseUI* { return PopPackageList::create(); });
}
