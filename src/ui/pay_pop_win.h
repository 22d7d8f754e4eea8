#pragma once
// PayPopWin: the base of the windows that sell through the host bridge. It hears "OrderSuccess"
// and "OrderFailed" for the rest of its life once it listens, but hands an answer on only when it
// asked for a purchase itself and is still open: the events go to every listener, and an answer
// that arrives after the window closed must change nothing in it (the goods are credited by the
// purchase flow all the same).

#include "foundation/pay.h"
#include "ui/base_ui.h"

class PayPopWin : public BaseUI {
public:
    ~PayPopWin() override;

    // --- Answers (run on the game thread by the event bus) ---
    virtual void onUserPaySuccess() {}
    virtual void onUserPayFailed() {}

    bool isAwaitingAnswer() const { return _awaiting; }  // a purchase of this window is unanswered
    bool hasLeft() const { return _left; }               // the window has closed itself

protected:
    // Registers the two listeners (once; later calls do nothing).
    void listenToOrders();
    // A real-money purchase: kind, item, count, source as the host takes them.
    void askFor(PopBuyType kind, int item, int count = 1, int source = 0);
    // Props for gold: the "OrderSuccess" the purchase sends at once is this window's answer.
    // False (nothing bought, no answer) when the gold is short or the prop is unknown.
    bool buyWithGold(int prop, int count, int price);
    // Takes the window out of the open-window list once; later calls do nothing.
    void leave();

private:
    void answer(bool paid);
    bool isStillOpen() const;

    bool _listening = false;
    bool _awaiting = false;
    bool _left = false;
};
