/*
 * Keeps one installed host for the whole process and carries the game's typed requests to it.
 * host::ask fetches the current host, lets it perform the operation and logs a description when
 * the host declines. SandboxHost sorts each operation by its variant type, then logs it, records
 * it or answers it through the IAPJni entry points, which lead back into Pay. Its mutable fields
 * share _mutex, which is released before a quit handler or an entry point runs.
 */
#include "foundation/host_bridge.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "foundation/iap_jni.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

// The host before any is installed: like a phone without the host class, it offers nothing.
class EmptyHost : public HostBridge {
public:
    bool perform(const host::Op&) override { return false; }
};

std::mutex& installMutex() {
    static std::mutex m;
    return m;
}

// Callers hold installMutex() while they use the returned reference: the static's first
// construction is thread-safe by itself, but reading the pointer while another thread assigns it
// is not.
std::shared_ptr<HostBridge>& installed() {
    static std::shared_ptr<HostBridge> host = std::make_shared<EmptyHost>();
    return host;
}

}  // namespace

// ---- What the game asks ---------------------------------------------------------------------

namespace host {

std::string describe(const Op& op) {
    // Five int arguments of up to 11 characters each plus 45 characters of fixed text make 100, so
    // the longest order text fits; snprintf would cut a longer one rather than overrun.
    char text[128];
    std::visit(
        host::Cases{
            [&](const Order& o) {
                std::snprintf(text, sizeof text, "order of type %d shop %d count %d source %d (wait %d s)",
                              o.type, o.shopId, o.cnt, o.source, o.wait);
            },
            [&](const Stat& s) {
                std::snprintf(text, sizeof text, "statistics event %d (%d, %d, %d)", s.kind, s.a, s.b, s.c);
            },
            [&](const QuitDialog&) { std::snprintf(text, sizeof text, "exit dialog"); },
            [&](const MoreGames&) { std::snprintf(text, sizeof text, "more-games page"); },
            [&](const RedeemPage&) { std::snprintf(text, sizeof text, "redeem-code page"); },
        },
        op);
    return text;
}

bool ask(const Op& op) {
    // current() returns a counted copy and drops the install lock, so the host outlives this call
    // even if another thread installs a new one meanwhile, and perform may itself reach ask again.
    if (HostBridge::current()->perform(op)) return true;
    engine::log("HostBridge: the host offers no %s", describe(op).c_str());
    return false;
}

}  // namespace host

// ---- HostBridge ------------------------------------------------------------------------------

std::shared_ptr<HostBridge> HostBridge::current() {
    std::lock_guard<std::mutex> guard(installMutex());
    return installed();
}

void HostBridge::install(std::shared_ptr<HostBridge> host) {
    std::lock_guard<std::mutex> guard(installMutex());
    // Replacing null here keeps current() from ever returning null, which is why ask dereferences
    // it without a test.
    installed() = host ? std::move(host) : std::make_shared<EmptyHost>();
}

// ---- SandboxHost -----------------------------------------------------------------------------

SandboxHost::SandboxHost(std::string statLogPath) : _statLogPath(std::move(statLogPath)) {}

// The file name is joined on directly, so the writable path has to end with a separator.
std::string SandboxHost::defaultStatLogPath() {
    return engine::FileUtils::getInstance().getWritablePath() + "sandbox_stats.log";
}

bool SandboxHost::perform(const host::Op& op) {
    std::visit(host::Cases{
                   [this](const host::Order& o) { order(o); },
                   [this](const host::Stat& s) { appendStat(s); },
                   [this](const host::QuitDialog&) { showQuitDialog(); },
                   [](const host::MoreGames&) {
                       engine::log("SandboxHost: more games are not offered on the desktop");
                   },
                   [this](const host::RedeemPage&) { redeem(); },
               },
               op);
    // True means the operation was taken, not that it succeeded. A failing purchase has already
    // been reported through orderFaild, and false would make Pay::order report it a second time.
    return true;
}

// The handler is copied under the lock and called after it, so it may call quitDialogRequests or
// replace itself without deadlocking. Requests are counted even when no handler is set.
void SandboxHost::showQuitDialog() {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        ++_quitDialogRequests;
        handler = _quitDialogHandler;
    }
    if (handler) handler();
}

void SandboxHost::redeem() {
    int kind = 0, count = 0;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        kind = _redeemKind;
        count = _redeemCount;
    }
    if (kind != 0) IAPJni::sendDuihuanPackage(kind, count);
}

void SandboxHost::setPurchaseChoice(PurchaseChoice choice) {
    std::lock_guard<std::mutex> guard(_mutex);
    _choice = choice;
}

bool SandboxHost::hasOpenOrder() const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _hasOpenOrder;
}

host::Order SandboxHost::openOrder() const {
    std::lock_guard<std::mutex> guard(_mutex);
    // The flag is tested again because an answer on another thread may close the order between
    // hasOpenOrder and this call.
    return _hasOpenOrder ? _openOrder : host::Order{};
}

void SandboxHost::answerPurchase(bool paid) {
    {
        std::lock_guard<std::mutex> guard(_mutex);
        if (!_hasOpenOrder) return;
        // Closing the order before reporting lets just one of several answers through. The order's
        // fields are not passed on, since Pay credits from its own pending order.
        _hasOpenOrder = false;
        _openOrder = host::Order{};
    }
    // The answer reaches the game the way the phone's would: through the entry points, which only
    // post to the goods channel. No lock is held, since they call back into this host.
    if (paid)
        IAPJni::orderSuccess();
    else
        IAPJni::orderFaild();
}

void SandboxHost::order(const host::Order& order) {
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
    // Pay::order stores its pending order before it asks the host, so an immediate answer already
    // finds it. Under Ask neither line applies and the order waits for answerPurchase.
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

// Holding the lock for the whole write keeps lines from different threads apart; the stream is
// destroyed, and so flushed, before the lock is released. A paid order of kind 1, shopId 2 arrives
// as {6, 1, 2, 1} and ends its line with "Stat 6 1 2 1".
void SandboxHost::appendStat(const host::Stat& stat) const {
    std::lock_guard<std::mutex> guard(_mutex);
    std::ofstream out(_statLogPath, std::ios::app);
    if (!out) {
        engine::log("SandboxHost: cannot append to %s", _statLogPath.c_str());
        return;
    }
    out << static_cast<long long>(engine::wallClockNow()) << " Stat " << stat.kind << ' ' << stat.a << ' '
        << stat.b << ' ' << stat.c << '\n';
}
