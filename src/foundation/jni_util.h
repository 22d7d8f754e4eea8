#pragma once
// The phone's side of the host bridge: each operation the game asks for is a call of a static
// void method of the host class "IAPJni", by name and JNI signature, with int arguments.
//
//   order        "orderShop"      (IIIII)V  type, shopId, cnt, source, wait
//   stat         "Stat"           (IIII)V   kind, a, b, c
//   exit dialog  "showQuitDialog" ()V
//   more games   "moreGame"       ()V
//   redeem page  "duihuanPackage" ()V

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "foundation/host_bridge.h"

// One call of a static void method of the host class.
struct JniCall {
    std::string method;     // "orderShop", "Stat", ...
    std::string signature;  // its JNI signature, "(IIIII)V" ...
    std::vector<int> args;  // the int arguments, in order
};
JniCall jniCallOf(const host::Op& op);  // the host class's method for the operation

// The phone's host. The JNI shim hands over one function that finds the class "IAPJni", looks
// the static method up, calls it with the int arguments, releases the class reference and
// returns whether the method was found. Without that function no operation is offered.
class JniHost : public HostBridge {
public:
    using StaticCaller =
        std::function<bool(const char* method, const char* signature, const int* args, std::size_t count)>;

    explicit JniHost(StaticCaller caller);
    bool perform(const host::Op& op) override;

private:
    StaticCaller _caller;
};
