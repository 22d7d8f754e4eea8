/*
 * Translates a typed operation into a method name, a JNI signature and a list of ints, then passes
 * them to the function supplied at construction, whose result tells whether the operation was
 * offered.
 */
#include "foundation/jni_util.h"

#include <utility>

JniCall jniCallOf(const host::Op& op) {
    return std::visit(
        host::Cases{
            [](const host::Order& o) {
                return JniCall{"orderShop", "(IIIII)V", {o.type, o.shopId, o.cnt, o.source, o.wait}};
            },
            [](const host::Stat& s) {
                return JniCall{"Stat", "(IIII)V", {s.kind, s.a, s.b, s.c}};
            },
            [](const host::QuitDialog&) {
                return JniCall{"showQuitDialog", "()V", {}};
            },
            [](const host::MoreGames&) {
                return JniCall{"moreGame", "()V", {}};
            },
            [](const host::RedeemPage&) {
                return JniCall{"duihuanPackage", "()V", {}};
            },
        },
        op);
}

JniHost::JniHost(StaticCaller caller) : _caller(std::move(caller)) {}

bool JniHost::perform(const host::Op& op) {
    // Calling an empty std::function would throw.
    if (!_caller) return false;
    const JniCall call = jniCallOf(op);
    return _caller(call.method.c_str(), call.signature.c_str(), call.args.data(), call.args.size());
}
