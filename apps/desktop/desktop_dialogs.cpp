/*
 * Carries two questions, a sandbox purchase and leaving the game, from the host to the player and
 * the answers back. The host side only leaves a mark that something was asked; afterFrame picks it
 * up and either settles it at once with the fixed answer or opens a game window whose callback
 * does so later. Those callbacks hold shared pointers to the host and the flags, not to this
 * object, so a late answer still has somewhere to go.
 */
#include "desktop_dialogs.h"

#include <cstdio>
#include <string>

#include "foundation/host_bridge.h"
#include "foundation/iap_jni.h"
#include "engine/log.h"
#include "ui/pop_question.h"
#include "ui/public_pop_win.h"

namespace {

// The status lines of the answers, whoever gave them.
void sayPurchase(int shopId, int count, bool paid) {
    std::printf("Pellmoor: sandbox purchase of item %d x %d %s\n", shopId, count, paid ? "paid" : "failed");
}

void sayLeave(bool leave) {
    std::printf("Pellmoor: exit question answered %s\n", leave ? "leave" : "stay");
}

}  // namespace

DesktopDialogs::DesktopDialogs(Answer answer)
    : _answer(answer),
      _host(std::make_shared<SandboxHost>(SandboxHost::defaultStatLogPath())),
      _exitAsked(std::make_shared<std::atomic<bool>>(false)),
      _shared(std::make_shared<Shared>()) {
    _host->setPurchaseChoice(SandboxHost::PurchaseChoice::Ask);
    // The game may ask from any thread; the question itself is asked after the next frame.
    std::shared_ptr<std::atomic<bool>> asked = _exitAsked;
    // The handler captures the flag's shared pointer rather than this, because the host may be
    // held elsewhere and outlive the dialogs.
    _host->setQuitDialogHandler([asked] { asked->store(true); });
    HostBridge::install(_host);
    // A host tells the game at start how its purchase windows look. The sandbox is no store's
    // review build, and its windows show each price with its currency, as the player would pay it.
    IAPJni::setAuditVer(0);
    IAPJni::isShowPayFont(1);
}

DesktopDialogs::~DesktopDialogs() {
    HostBridge::install(nullptr);
}

void DesktopDialogs::afterFrame() {
    if (_host->hasOpenOrder() && !_shared->purchaseOpen) askPurchase();
    // exchange takes the request even while the question is open, so a second press of the back
    // key then is dropped, not queued. Several requests between two frames become one question.
    if (_exitAsked->exchange(false) && !_shared->leaveOpen) askLeave();
}

bool DesktopDialogs::leaveChosen() const {
    return _shared->leave;
}

void DesktopDialogs::askPurchase() {
    ++_purchasesAsked;
    const host::Order order = _host->openOrder();
    const Question question = PopQuestion::sandboxPurchase(order.type, order.shopId, order.cnt);
    if (_answer != Answer::Ask) {
        sayPurchase(order.shopId, order.cnt, _answer == Answer::Yes);
        _host->answerPurchase(_answer == Answer::Yes);
        return;
    }
    std::shared_ptr<SandboxHost> host = _host;
    std::shared_ptr<Shared> shared = _shared;
    const int shopId = order.shopId, count = order.cnt;
    // Set before showQuestion, since the callback is what clears it: set afterwards, an answer
    // given during the call would leave it true and no later order would be asked.
    _shared->purchaseOpen = true;
    auto answered = [host, shared, shopId, count](bool paid) {
        shared->purchaseOpen = false;
        sayPurchase(shopId, count, paid);
        host->answerPurchase(paid);
    };
    if (PublicPopWin::showQuestion(question, answered)) return;
    _shared->purchaseOpen = false;
    engine::logWarning("DesktopDialogs: the sandbox purchase of item %d x %d cannot be asked (no game window "
                       "can be shown); the order fails",
                       shopId, count);
    _host->answerPurchase(false);
}

void DesktopDialogs::askLeave() {
    ++_exitQuestionsAsked;
    if (_answer != Answer::Ask) {
        sayLeave(_answer == Answer::Yes);
        _shared->leave = _answer == Answer::Yes;
        return;
    }
    std::shared_ptr<Shared> shared = _shared;
    _shared->leaveOpen = true;
    auto answered = [shared](bool leave) {
        shared->leaveOpen = false;
        // An earlier decision to leave stands, whatever a later window answers.
        shared->leave = shared->leave || leave;
        sayLeave(leave);
    };
    if (PublicPopWin::showQuestion(PopQuestion::leaveGame(), answered)) return;
    _shared->leaveOpen = false;
    engine::logWarning("DesktopDialogs: the exit question cannot be shown (no game window); the game goes on");
}
