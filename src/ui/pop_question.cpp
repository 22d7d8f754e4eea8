/*
 * Puts a yes-or-no question to the player and reports the choice through a callback. Buttons, keys
 * and a close by the framework meet in answer(), where the first one to arrive wins; the
 * destructor covers a shown window that disappears without any of them. After a button or key the
 * window shrinks first, and the end of the shrink brings control to btBackCallBack(), which closes
 * it.
 */
#include "ui/pop_question.h"

#include "engine/director.h"
#include "engine/event.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/log.h"
#include "engine/widget.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {

using Key = EventKeyboard::KeyCode;

bool isYesKey(Key key) {
    return key == Key::KEY_RETURN || key == Key::KEY_ENTER;
}

bool isNoKey(Key key) {
    return key == Key::KEY_BACK;
}

// What the goods of a purchase kind are called (the store's kinds of order).
std::string goodsName(int kind) {
    // A kind without a case, such as 5, is simply called a purchase.
    switch (kind) {
        case 1:
            return "gold pack";
        case 2:
            return "energy pack";
        case 3:
            return "gift pack";
        case 4:
            return "rise of the maximum energy";
        case 6:
        case 8:
        case 9:
            return "prop pack";
        case 7:
            return "one-cent pack";
        case 10:
            return "experience pack";
        default:
            return "purchase";
    }
}

}  // namespace

Question PopQuestion::leaveGame() {
    return Question{"Leave Pellmoor?", "Your progress is saved.\nCome back soon!", "Leave", "Stay"};
}

Question PopQuestion::sandboxPurchase(int kind, int shopId, int count) {
    // Kind 6, item 2 and count 3 read "prop pack 2 (x3)"; a count of 1 or less adds no bracket.
    const std::string item = goodsName(kind) + " " + std::to_string(shopId);
    const std::string times = count > 1 ? " (x" + std::to_string(count) + ")" : "";
    return Question{"Sandbox purchase",
                    "The game orders " + item + times + ".\nNo money is spent in the sandbox:\nchoose how the purchase ends.",
                    "Succeed", "Fail"};
}

PopQuestion* PopQuestion::create(const Question& question, Answered answered) {
    return createAutoreleased<PopQuestion>(question, std::move(answered));
}

bool PopQuestion::init(const Question& question, Answered answered) {
    if (!BaseUI::init()) return false;
    _question = question;
    _answeredBy = std::move(answered);
    if (!initWidget("PopQuestion", 1)) return false;
    setTextValue("PQ_title", question.title);
    setTextValue("PQ_message", question.message);
    setTextValue("PQ_yesBtn_label", question.yes);
    setTextValue("PQ_noBtn_label", question.no);
    setTextValue("PQ_keys", "Enter: " + question.yes + "     Esc: " + question.no);
    window_kit::wire(*this, "PQ_yesBtn", [this](Ref* sender, TouchType t) { pressed(sender, t, true); });
    window_kit::wire(*this, "PQ_noBtn", [this](Ref* sender, TouchType t) { pressed(sender, t, false); });
    listenToKeys();
    return true;
}

PopQuestion::~PopQuestion() {
    // A window that never entered the scene, for instance because init() failed, calls nobody
    // back.
    if (!_shown || _answered) return;
    log("PopQuestion: \"%s\" went away unanswered; taken as \"%s\"", _question.title.c_str(),
        _question.no.c_str());
    _answered = true;
    if (_answeredBy) _answeredBy(false);
}

void PopQuestion::onEnter() {
    BaseUI::onEnter();
    _shown = true;
    openPop(true, true);
}

// The window's keys are its own: the back key must not also close a window below it.
void PopQuestion::listenToKeys() {
    auto* keys = EventListenerKeyboard::create();
    // The press is swallowed as well as the release, though the answer is given on release;
    // otherwise listeners further down would still see the press.
    keys->onKeyPressed = [](Key key, Event* event) {
        if (isYesKey(key) || isNoKey(key)) event->stopPropagation();
    };
    keys->onKeyReleased = [this](Key key, Event* event) {
        // Other keys pass through untouched.
        if (!isYesKey(key) && !isNoKey(key)) return;
        event->stopPropagation();
        answer(isYesKey(key));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void PopQuestion::pressed(Ref* sender, TouchType type, bool yes) {
    if (!pressBehaviour(sender, type)) return;
    answer(yes);
}

void PopQuestion::answer(bool yes) {
    if (_answered) return;
    // Set before the callback, so an answer given from inside it is ignored.
    _answered = true;
    // Both buttons are switched off, since the window stays visible while it shrinks.
    enabled("PQ_yesBtn", false);
    enabled("PQ_noBtn", false);
    if (_answeredBy) _answeredBy(yes);
    // Already true when btBackCallBack() is the caller; that method closes the window itself, so
    // no shrink is started.
    if (!_closing) {
        _closing = true;
        closePop();  // the shrink ends in btBackCallBack, which closes the window
    }
}

void PopQuestion::btBackCallBack() {
    // Two ways lead here: a close from outside, still unanswered, and the end of the shrink, where
    // the answer has been given and just the closing remains.
    if (!_answered) {
        // The framework closed it (the newest window on the back key): that is a no.
        _closing = true;
        answer(false);
    }
    closePopWin();
}

void PopQuestion::btConfirmCallBack() {
    answer(true);
}
