/*
 * Turns calls from the host into work for the game along three routes. Purchase results go to Pay,
 * which matches them with its pending order and posts the goods; plain switches are written to
 * Global; the rest become channel messages carrying one integer. Nothing is kept here, and a
 * channel message is applied later, not before the call returns.
 */
#include "foundation/iap_jni.h"

#include "foundation/channel.h"
#include "foundation/global.h"
#include "foundation/pay.h"
#include "engine/log.h"

namespace {
// sendProps in pay.cpp packs its values with the same factor, so the two have to change together.
constexpr int kPropsPerChannelValue = 10000;  // channel value of props: id × 10000 + count
}

void IAPJni::orderSuccess() {
    // Zero kind and shopId make Pay take whatever order is pending; with none pending, nothing is
    // credited. The 1 is a count that Pay just logs.
    Pay::orderSuccess(0, 0, 1, 0);
}

void IAPJni::orderSuccessGZ(int kind, int shopId, int cnt, int source) {
    Pay::orderSuccess(kind, shopId, cnt, source);
}

void IAPJni::orderFaild() {
    Pay::orderFailed();
}

void IAPJni::setSdkPay(int value) {
    Global::setSdkPay = value;
}

void IAPJni::setAuditVer(int value) {
    Global::setAuditVer = value;
}

void IAPJni::setQuitPackage(int value) {
    Global::setQuitPackage = value;
}

void IAPJni::isShowPayFont(int value) {
    Global::isShowPayFont = value;
}

void IAPJni::setDuihuanPackage(int value) {
    Global::setDuihuanPackage = value;
}

void IAPJni::setPointPackageParams(const std::string& utf8) {
    Global::setPointPackageParams(utf8);
}

void IAPJni::sendDuihuanPackage(int kind, int count) {
    switch (kind) {
        case 1:
            Channel::send(ChannelDataType::AddGold, count);
            break;
        case 2:
            Channel::send(ChannelDataType::AddAP, count);
            break;
        case 3:
            Channel::send(ChannelDataType::AddExp, count);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            // A count that does not fit the low digits would spill into the prop id.
            if (count < 0 || count >= kPropsPerChannelValue) {
                engine::log("IAPJni::sendDuihuanPackage: count %d of kind %d refused", count, kind);
                return;
            }
            // Kinds 4 to 9 map to props 1 to 6: kind 6 with count 2 gives 3 × 10000 + 2 = 30002. A
            // count of 10000 for kind 4 would give 20000, the value of prop 2 with count 0.
            Channel::send(ChannelDataType::AddProps,
                          static_cast<intptr_t>(kind - 3) * kPropsPerChannelValue + count);
            break;
        default:
            engine::log("IAPJni::sendDuihuanPackage: unknown kind %d ignored", kind);
            break;
    }
}

void IAPJni::checkSoundStatus(int value) {
    Channel::send(ChannelDataType::SoundStatus, value);
}

void IAPJni::checkAutoPopPayWin(int value) {
    Channel::send(ChannelDataType::AutoPopPayWin, value);
}

void IAPJni::setPayRule(int value) {
    Channel::send(ChannelDataType::PayRule, value);
}

void IAPJni::setScalePayFont(int value) {
    Channel::send(ChannelDataType::ScalePayFont, value);
}

void IAPJni::setPlayEnd() {
    // The audio engine belongs to the game thread: ending it here would free sounds a play of
    // the game thread may be using.
    Channel::send(ChannelDataType::PlayEnd, 0);
}
