/*
 * Shows the game's requests to the player as SDL message boxes, or settles them with a fixed
 * answer. The constructor installs a SandboxHost that collects purchase orders and exit requests.
 * showPending, called once a frame, takes up whatever is waiting and passes it to askPurchase or
 * askLeave. Both consult _answer first and open a box only for Answer::Ask. The box blocks the
 * calling thread, so the game stands still until it is answered.
 */
#include "desktop_dialogs.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/host_bridge.h"
#include "engine/log.h"

namespace {

constexpr int kButtonYes = 1;
constexpr int kButtonNo = 0;

// A two-button message box; true when the first button was chosen. A box that cannot be shown
// counts as the second button, so nothing is bought or left by accident.
bool askTwoWays(SDL_Window* window, const char* title, const std::string& message, const char* yes,
                const char* no) {
    const SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kButtonNo, no},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kButtonYes, yes},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = window;
    data.title = title;
    data.message = message.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    // Starts as no, and only kButtonYes is accepted below, so any other value left here also
    // counts as no.
    int chosen = kButtonNo;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        engine::log("DesktopDialogs: the dialog \"%s\" could not be shown: %s", title, SDL_GetError());
        return false;
    }
    return chosen == kButtonYes;
}

}  // namespace

DesktopDialogs::DesktopDialogs(Answer answer)
    : _answer(answer),
      _host(std::make_shared<SandboxHost>(SandboxHost::defaultStatLogPath())),
      _exitAsked(std::make_shared<std::atomic<bool>>(false)) {
    // The host is fully set up before install, so the game can't reach it without its purchase
    // mode and quit handler.
    _host->setPurchaseChoice(SandboxHost::PurchaseChoice::Ask);
    // The game may ask from any thread; the dialog itself is shown on the next frame.
    std::shared_ptr<std::atomic<bool>> asked = _exitAsked;
    // The handler holds its own share of the flag rather than `this`, so it stays valid even if
    // the host outlives this object.
    _host->setQuitDialogHandler([asked] { asked->store(true); });
    HostBridge::install(_host);
}

DesktopDialogs::~DesktopDialogs() {
    HostBridge::install(nullptr);
}

bool DesktopDialogs::showPending(SDL_Window* window) {
    if (_host->hasOpenOrder()) {
        _host->answerPurchase(askPurchase(window));
        ++_purchasesAnswered;
    }
    // exchange reads and clears the flag in one step: several requests before this frame give one
    // dialog, while a request arriving during askLeave stays set for the next call.
    if (!_exitAsked->exchange(false)) return false;
    ++_exitDialogsShown;
    return askLeave(window);
}

bool DesktopDialogs::askPurchase(SDL_Window* window) {
    const SandboxHost::Order order = _host->openOrder();
    if (_answer != Answer::Ask) {
        std::printf("Pellmoor: sandbox purchase of item %d x %d %s\n", order.shopId, order.cnt,
                    _answer == Answer::Yes ? "paid" : "failed");
        return _answer == Answer::Yes;
    }
    const std::string message = "The game orders item " + std::to_string(order.shopId) + " (x" +
                                std::to_string(order.cnt) +
                                ").\nNo money is involved on the desktop: choose how the purchase ends.";
    return askTwoWays(window, "Sandbox purchase", message, "Succeed", "Fail");
}

bool DesktopDialogs::askLeave(SDL_Window* window) {
    if (_answer != Answer::Ask) {
        std::printf("Pellmoor: exit dialog answered %s\n", _answer == Answer::Yes ? "leave" : "stay");
        return _answer == Answer::Yes;
    }
    return askTwoWays(window, "Pellmoor", "Leave Pellmoor? Your progress is saved.", "Leave", "Stay");
}
