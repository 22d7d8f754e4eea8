#pragma once
// The entry points the host calls (the native methods of its class "IAPJni"; a JNI shim
// forwards to these). They may run on any host thread: whatever they change in the profile, the
// sound manager, the audio engine or the event bus goes through the goods channel and is applied
// on the game thread; the single-integer switches are stored in Global directly (atomics), and
// the gift offers under Global's lock.
// On the phone each native method of the host class forwards here, e.g. the shim's
// Java_..._IAPJni_orderSuccessGZ(env, cls, kind, shopId, cnt, source) calls orderSuccessGZ, and
// setPointPackageParams passes its text converted to UTF-8.

#include <string>

class IAPJni {
public:
    // --- Purchase results ---
    static void orderSuccess();                                             // the pending order is paid
    static void orderSuccessGZ(int kind, int shopId, int cnt, int source);  // this order is paid
    static void orderFaild();                                               // the pending order failed

    // --- Switches stored in Global ---
    static void setSdkPay(int value);          // price picture of the one-cent pack
    static void setAuditVer(int value);        // 1: purchase windows use their alternative buttons
    static void setQuitPackage(int value);     // gift offered when leaving (above 1)
    static void isShowPayFont(int value);      // 2: purchase windows hide the price text
    static void setDuihuanPackage(int value);  // 2: the world map hides its redeem button
    static void setPointPackageParams(const std::string& utf8);  // gift offers by level, see Global

    // --- Goods and switches through the goods channel ---
    static void sendDuihuanPackage(int kind,
                                   int count);  // redeemed goods: 1 gold, 2 energy, 3 exp, 4..9 props 1..6
    static void checkSoundStatus(int value);    // 1: sound on, else off (both switches)
    static void checkAutoPopPayWin(int value);  // Global::autoPopPayWin
    static void setPayRule(int value);          // posted and dropped
    static void setScalePayFont(int value);     // Global::scalePayFont

    // --- Audio through the goods channel ---
    static void setPlayEnd();  // the host ends playing: the audio engine shuts down on the next tick
};
