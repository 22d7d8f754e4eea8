#include "foundation/host_bridge.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "foundation/iap_jni.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

// The host before any is installed: like a phone without the host class, it has no method.
class EmptyHost : public HostBridge {
public:
    bool callStatic(const HostCall&) override { return false; }
};

std::mutex& installMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<HostBridge>& installed() {
    static std::shared_ptr<HostBridge> host = std::make_shared<EmptyHost>();
    return host;
}

}  // namespace

// ---- HostBridge ------------------------------------------------------------------------------

std::shared_ptr<HostBridge> HostBridge::current() {
    std::lock_guard<std::mutex> guard(installMutex());
    return installed();
}

void HostBridge::install(std::shared_ptr<HostBridge> host) {
    std::lock_guard<std::mutex> guard(installMutex());
    installed() = host ? std::move(host) : std::make_shared<EmptyHost>();
}

// ---- JniHost ---------------------------------------------------------------------------------

JniHost::JniHost(StaticCaller caller) : _caller(std::move(caller)) {}

bool JniHost::callStatic(const HostCall& call) {
    if (!_caller) return false;
    return _caller(call.method.c_str(), call.signature.c_str(), call.args.data(), call.args.size());
}

// ---- SandboxHost -----------------------------------------------------------------------------

SandboxHost::SandboxHost(std::string statLogPath) : _statLogPath(std::move(statLogPath)) {}

std::string SandboxHost::defaultStatLogPath() {
    return engine::FileUtils::getInstance().getWritablePath() + "sandbox_stats.log";
}

bool SandboxHost::callStatic(const HostCall& call) {
    const auto& a = call.args;
    // A method is found only under its exact signature, as the phone's lookup does.
    if (call.method == "orderShop" && call.signature == "(IIIII)V" && a.size() == 5) {
        orderShop(Order{a[0], a[1], a[2], a[3], a[4]});
        return true;
    }
    if (call.method == "Stat" && call.signature == "(IIII)V" && a.size() == 4) {
        appendStat(a);
        return true;
    }
    if (call.method == "showQuitDialog" && call.signature == "()V") {
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> guard(_mutex);
            ++_quitDialogRequests;
            handler = _quitDialogHandler;
        }
        if (handler) handler();
        return true;
    }
    if (call.method == "moreGame" && call.signature == "()V") {
        engine::log("SandboxHost: more games are not offered on the desktop");
        return true;
    }
    if (call.method == "duihuanPackage" && call.signature == "()V") {
        int kind = 0, count = 0;
        {
            std::lock_guard<std::mutex> guard(_mutex);
            kind = _redeemKind;
            count = _redeemCount;
        }
        if (kind != 0) IAPJni::sendDuihuanPackage(kind, count);
        return true;
    }
    return false;
}

void SandboxHost::setPurchaseChoice(PurchaseChoice choice) {
    std::lock_guard<std::mutex> guard(_mutex);
    _choice = choice;
}

bool SandboxHost::hasOpenOrder() const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _hasOpenOrder;
}

SandboxHost::Order SandboxHost::openOrder() const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _hasOpenOrder ? _openOrder : Order{};
}

void SandboxHost::answerPurchase(bool paid) {
    {
        std::lock_guard<std::mutex> guard(_mutex);
        if (!_hasOpenOrder) return;
        _hasOpenOrder = false;
        _openOrder = Order{};
    }
    // The answer reaches the game the way the phone's would: through the entry points, which only
    // post to the goods channel. No lock is held, since they call back into this host.
    if (paid)
        IAPJni::orderSuccess();
    else
        IAPJni::orderFaild();
}

void SandboxHost::orderShop(const Order& order) {
    PurchaseChoice choice;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        choice = _choice;
        if (choice == PurchaseChoice::Ask) {
            // A second order while one is open replaces it, as a new payment sheet would.
            _hasOpenOrder = true;
            _openOrder = order;
        }
    }
    // The game's wait is negative when the item may be bought now (the time since its last
    // purchase minus the 15 s between purchases); only a real wait means anything to a reader.
    engine::log("SandboxHost: order type %d shop %d count %d source %d wait %d s", order.type, order.shopId,
                order.cnt, order.source, std::max(0, order.wait));
    if (choice == PurchaseChoice::Succeed) IAPJni::orderSuccess();
    if (choice == PurchaseChoice::Fail) IAPJni::orderFaild();
}

void SandboxHost::setRedeemGoods(int kind, int count) {
    std::lock_guard<std::mutex> guard(_mutex);
    _redeemKind = kind;
    _redeemCount = count;
}

void SandboxHost::setQuitDialogHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> guard(_mutex);
    _quitDialogHandler = std::move(handler);
}

int SandboxHost::quitDialogRequests() const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _quitDialogRequests;
}

void SandboxHost::appendStat(const std::vector<int>& args) const {
    std::lock_guard<std::mutex> guard(_mutex);
    std::ofstream out(_statLogPath, std::ios::app);
    if (!out) {
        engine::log("SandboxHost: cannot append to %s", _statLogPath.c_str());
        return;
    }
    out << static_cast<long long>(engine::wallClockNow()) << " Stat " << args[0] << ' ' << args[1] << ' '
        << args[2] << ' ' << args[3] << '\n';
}
