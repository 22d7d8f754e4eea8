#pragma once
// The host application on the other side of the bridge (payments, statistics, the exit dialog,
// more games, redeem codes). The game asks the installed host for typed operations; a host that
// does not offer one says so, the request is logged and the caller handles the failure.
//
// Three hosts: JniHost (the phone, app/jni_util.h: the only place that knows the host class's
// Java methods), SandboxHost (desktop: purchases succeed or fail at the player's choice) and
// the fake of the tests.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

// --- What the game asks of its host ---
namespace host {

// A real-money order (see Pay::order). wait: seconds until the same item may be bought again,
// negative when it may be bought now.
struct Order {
    int type = 0, shopId = 0, cnt = 0, source = 0, wait = 0;
};
struct Stat {  // a statistics event: its kind and three numbers the kind gives meaning to
    int kind = 0, a = 0, b = 0, c = 0;
};
struct QuitDialog {};  // the host's exit dialog
struct MoreGames {};   // the more-games page (the world map's button)
struct RedeemPage {};  // the redeem-code page (the world map's button)

using Op = std::variant<Order, Stat, QuitDialog, MoreGames, RedeemPage>;

// Takes an operation apart by its kind, one case each:
//   std::visit(host::Cases{[](const host::Order& o) { ... }, [](const host::Stat& s) { ... }, ...}, op)
template <class... Fs>
struct Cases : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Cases(Fs...) -> Cases<Fs...>;

std::string describe(const Op& op);  // "statistics event 5 (0, 12, 1)", "exit dialog" ...

// Asks the installed host. False, with a log line naming the operation, when the host does not
// offer it. Safe from any thread.
bool ask(const Op& op);

}  // namespace host

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Carries the operation out; false when this host does not offer it. May run on any thread.
    virtual bool perform(const host::Op& op) = 0;

    // --- The installed host ---
    static std::shared_ptr<HostBridge> current();  // a host that offers nothing until one is installed
    static void install(std::shared_ptr<HostBridge> host);  // null puts the empty host back
};

// The desktop's host: sandbox purchases, statistics appended to a log file, the exit dialog.
// The dialogs themselves belong to the desktop front end; here is what they decide.
class SandboxHost : public HostBridge {
public:
    enum class PurchaseChoice {
        Succeed,  // every order is paid at once
        Fail,     // every order fails at once
        Ask,      // the order waits for answerPurchase (the front end asks the player)
    };

    explicit SandboxHost(std::string statLogPath);  // full path of the statistics log
    static std::string defaultStatLogPath();        // "sandbox_stats.log" in the writable directory
    bool perform(const host::Op& op) override;      // offers every operation

    // --- Purchases ---
    void setPurchaseChoice(PurchaseChoice choice);
    bool hasOpenOrder() const;       // an order waits for the player's answer
    host::Order openOrder() const;   // that order (zeros when none)
    void answerPurchase(bool paid);  // the player's answer to the open order

    // --- Redeem button: the goods a redeem code gives in the sandbox (kind 0: nothing) ---
    void setRedeemGoods(int kind, int count);

    // --- Exit dialog ---
    void setQuitDialogHandler(std::function<void()> handler);  // the front end shows the dialog
    int quitDialogRequests() const;                            // times the game asked for the exit dialog

    const std::string& statLogPath() const { return _statLogPath; }

private:
    void order(const host::Order& order);
    void appendStat(const host::Stat& stat) const;
    void showQuitDialog();
    void redeem();

    std::string _statLogPath;
    mutable std::mutex _mutex;
    PurchaseChoice _choice = PurchaseChoice::Ask;
    bool _hasOpenOrder = false;
    host::Order _openOrder;
    int _redeemKind = 0;
    int _redeemCount = 0;
    std::function<void()> _quitDialogHandler;
    int _quitDialogRequests = 0;
};
