#include "foundation/jni_util.h"

#include "foundation/host_bridge.h"
#include "foundation/pay.h"
#include "engine/log.h"

namespace {

bool callHost(HostCall call) {
    if (HostBridge::current()->callStatic(call)) return true;
    engine::log("JniUtil: the host has no method IAPJni.%s%s", call.method.c_str(), call.signature.c_str());
    return false;
}

}  // namespace

void JniUtil::callJni(int type, int shopId, int cnt, int source, int wait) {
    if (!callHost({"orderShop", "(IIIII)V", {type, shopId, cnt, source, wait}})) Pay::orderFailed();
}

void JniUtil::showDialog() {
    callHost({"showQuitDialog", "()V", {}});
}

void JniUtil::stat(int kind, int a, int b, int c) {
    callHost({"Stat", "(IIII)V", {kind, a, b, c}});
}

void JniUtil::moreGame() {
    callHost({"moreGame", "()V", {}});
}

void JniUtil::duihuanPackage() {
    callHost({"duihuanPackage", "()V", {}});
}
