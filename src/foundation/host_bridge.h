#pragma once
// The host application on the other side of the bridge (payments, statistics, the exit dialog,
// redeem codes). The game calls static methods of the host class "IAPJni" by name and JNI
// signature; a host that has no such method says so and the caller handles the failure.
//
// Three hosts: JniHost (the phone: a JNI shim supplies the calls), SandboxHost (desktop:
// purchases succeed or fail at the player's choice) and the fake of the tests.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One call of a static void method of the host class.
struct HostCall {
    std::string method;     // "orderShop", "showQuitDialog", "Stat", "moreGame", "duihuanPackage"
    std::string signature;  // JNI signature, "(IIIII)V" ...
    std::vector<int> args;  // the int arguments, in order
};

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Calls the method; false when the host has no method of that name and signature.
    // May run on any thread.
    virtual bool callStatic(const HostCall& call) = 0;

    // --- The installed host ---
    static std::shared_ptr<HostBridge> current();  // a host without any method until one is installed
    static void install(std::shared_ptr<HostBridge> host);  // null puts the empty host back
};

// The phone's host. The JNI shim hands over one function that finds the class "IAPJni", looks
// the static method up, calls it with the int arguments, releases the class reference and
// returns whether the method was found. Without that function every method is missing.
class JniHost : public HostBridge {
public:
    using StaticCaller =
        std::function<bool(const char* method, const char* signature, const int* args, std::size_t count)>;

    explicit JniHost(StaticCaller caller);
    bool callStatic(const HostCall& call) override;

private:
    StaticCaller _caller;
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
    struct Order {
        int type = 0, shopId = 0, cnt = 0, source = 0, wait = 0;
    };

    explicit SandboxHost(std::string statLogPath);  // full path of the statistics log
    static std::string defaultStatLogPath();        // "sandbox_stats.log" in the writable directory
    bool callStatic(const HostCall& call) override;

    // --- Purchases ---
    void setPurchaseChoice(PurchaseChoice choice);
    bool hasOpenOrder() const;       // an order waits for the player's answer
    Order openOrder() const;         // that order (zeros when none)
    void answerPurchase(bool paid);  // the player's answer to the open order

    // --- Redeem button: the goods a redeem code gives in the sandbox (kind 0: nothing) ---
    void setRedeemGoods(int kind, int count);

    // --- Exit dialog ---
    void setQuitDialogHandler(std::function<void()> handler);  // the front end shows the dialog
    int quitDialogRequests() const;                            // times the game asked for the exit dialog

    const std::string& statLogPath() const { return _statLogPath; }

private:
    void orderShop(const Order& order);
    void appendStat(const std::vector<int>& args) const;

    std::string _statLogPath;
    mutable std::mutex _mutex;
    PurchaseChoice _choice = PurchaseChoice::Ask;
    bool _hasOpenOrder = false;
    Order _openOrder;
    int _redeemKind = 0;
    int _redeemCount = 0;
    std::function<void()> _quitDialogHandler;
    int _quitDialogRequests = 0;
};
