#pragma once
// PopQuestion: a question the host asks the player - leaving the game, a sandbox purchase -
// drawn as one of the game's windows over the dimming mask, so it looks and works the same in
// every front end. The player answers with its two buttons, or with the keys: Enter says yes,
// the back key (Escape) says no. The answer is given exactly once; a window that goes away
// unanswered (closed by the framework, a scene change, teardown) answers no.

#include <functional>
#include <string>

#include "ui/base_ui.h"

// What a question says.
struct Question {
    std::string title;    // on the ribbon
    std::string message;  // the question itself, a few short lines
    std::string yes;      // the label of the yes button (right)
    std::string no;       // the label of the no button (left)
};

class PopQuestion : public BaseUI {
public:
    using BaseUI::init;
    using Answered = std::function<void(bool yes)>;  // game thread, once

    // --- The questions the host asks ---
    static Question leaveGame();
    // A purchase the game ordered: the kind of goods (PopBuyType), the item and the count.
    static Question sandboxPurchase(int kind, int shopId, int count);

    // --- The window ---
    static PopQuestion* create(const Question& question, Answered answered);
    bool init(const Question& question, Answered answered);
    ~PopQuestion() override;
    void onEnter() override;

    void answer(bool yes);  // as if the player chose; nothing once answered
    bool isAnswered() const { return _answered; }
    const Question& question() const { return _question; }

    void btBackCallBack() override;     // the framework closes the window: no, unless answered
    void btConfirmCallBack() override;  // yes

private:
    void listenToKeys();
    void pressed(engine::Ref* sender, TouchType type, bool yes);

    Question _question;
    Answered _answeredBy;
    bool _shown = false;     // it reached the screen; only then does going away answer no
    bool _answered = false;
    bool _closing = false;
};
