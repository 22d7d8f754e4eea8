/*
 * Offers to continue a level that has run out, and ends in exactly one of two ways: showTipDone
 * resumes play, leaveToFailure opens the failure window. The window counts down once a second from
 * onEnter until the player presses OK, goes back or time runs out. OK spends a prop on hand or, if
 * there is none, places an order whose result arrives later as a game event. _paying marks the
 * wait for that result, and _done lets the first ending win over later ones.
 */
#include "scene/continue_play_pop_win.h"

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/pay.h"
#include "foundation/sound_mgr.h"
#include "board/board.h"
#include "data/sys_map.h"
#include "engine/widget.h"
#include "player/user_data.h"
#include "scene/board_view.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr int kSoundAddTime = 20;
constexpr const char* kCountdownKey = "continueCountdown";

// The running board knows best. Without one the level's data decides, and without that the window
// assumes a move limit.
int limitKindOfLevel() {
    if (Board* board = Board::getInstance()) return board->state().limitKind;
    SysMap* map = Global::getSysMap();
    return map ? map->limitKind : LIMIT_MOVES;
}
}  // namespace

ContinuePlayPopWin* ContinuePlayPopWin::create(std::function<void()> callback) {
    return createAutoreleased<ContinuePlayPopWin>(std::move(callback));
}

void ContinuePlayPopWin::registerWindow() {
    PublicPopWin::registerBuilder(WinKind::ContinuePlay, [](const PublicPopWin::WinArgs& args) -> BaseUI* {
        return ContinuePlayPopWin::create(args.callback);
    });
}

ContinuePlayPopWin::~ContinuePlayPopWin() {
    // Both listeners capture this, so they must be gone before the window is.
    GameCustomEvent::getInstance()->removeEventListener(this, "OrderSuccess");
    GameCustomEvent::getInstance()->removeEventListener(this, "OrderFailed");
}

bool ContinuePlayPopWin::init(std::function<void()> callback) {
    if (!BaseUI::init()) return false;
    _callback = std::move(callback);
    if (!initWidget("PopContinue", 1)) return false;
    setPicture("btnDesc_buyNow", Global::setAuditVer.load() == 1
                                     ? "pellmoorUI/images/PopBuyPackage_img_51.png"
                                     : "pellmoorUI/images/PopBuyPackage_img_5.png");
    // Two props on hand show as 10 moves, yet one press spends a single prop and adds 5. At 0 the
    // button buys instead, and okPressed branches on the same value.
    _extraMoves = UserData::getInstance()->getPropsCnt(kContinueProp) * kMovesPerProp;
    setValue("cnt", std::to_string(_extraMoves));
    visible("btnDesc_useNow", _extraMoves > 0);
    visible("btnDesc_buyNow", _extraMoves <= 0);
    // The price is that of the purchase the button makes; using moves on hand costs nothing.
    visible("BitmapFontLabel_1_0", _extraMoves <= 0 && !window_kit::isPayFontHidden());
    const bool moves = limitKindOfLevel() != LIMIT_TIME;
    visible("addRound", moves);
    visible("addTime", !moves);
    setValue("PopContinue_num_2", std::to_string(_countdown));
    wireButtons();
    GameCustomEvent::getInstance()->addEventListener(this, "OrderSuccess",
                                                     [this](const GameEvent&) { onUserPaySuccess(); });
    GameCustomEvent::getInstance()->addEventListener(this, "OrderFailed",
                                                     [this](const GameEvent&) { onUserPayFailed(); });
    return true;
}

void ContinuePlayPopWin::wireButtons() {
    if (auto* back = getWidget<Widget>("com_back")) {
        back->setTouchEnabled(true);
        back->addTouchEventListener([this](Ref* sender, TouchType type) { close(sender, type); });
    }
    if (auto* ok = getWidget<Widget>("PopContinue_okBtn")) {
        ok->setTouchEnabled(true);
        ok->addTouchEventListener([this](Ref* sender, TouchType type) { okPressed(sender, type); });
    }
}

void ContinuePlayPopWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
    // Started here and not in init, so no second is lost before the window is on screen. The key
    // lets the endings stop this timer.
    schedule([this](float dt) { countdown(dt); }, 1.f, kCountdownKey);
}

// Starting from 9, the ninth tick reaches 0 and closes the window. Ticks are ignored while a
// payment is pending or after the window has ended.
void ContinuePlayPopWin::countdown(float) {
    if (_done || _paying) return;
    --_countdown;
    setValue("PopContinue_num_2", std::to_string(_countdown));
    if (_countdown <= 0) {
        unschedule(kCountdownKey);
        closePop();  // as if "com_back" were pressed
    }
}

void ContinuePlayPopWin::okPressed(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || _done || _paying) return;
    // Runs on each accepted press, before it is known whether the prop can be spent or the order
    // succeeds.
    if (_callback) _callback();
    if (_extraMoves < 1) {
        // Set before the order is placed, because both result handlers ignore events while it is
        // false; even an answer that came during the call would count. The timer stops so the
        // window cannot close in the middle of a payment.
        _paying = true;
        unschedule(kCountdownKey);
        Pay::order(PopBuyType::Prop6Pack, 1, 1, 0);
        return;
    }
    // If the prop cannot be taken, the window stays open and the countdown goes on.
    if (UserData::getInstance()->subProps(kContinueProp, 1)) showTipDone();
}

void ContinuePlayPopWin::onUserPaySuccess() {
    // The order events are not tied to this window, so a result it is not waiting for is ignored.
    if (!_paying || _done) return;
    _paying = false;
    // The bought prop has to be booked in UserData before the event arrives, since it is spent
    // right here.
    if (UserData::getInstance()->subProps(kContinueProp, 1)) {
        showTipDone();
    } else {
        leaveToFailure();  // paid for, yet nothing arrived: the level cannot go on
    }
}

void ContinuePlayPopWin::onUserPayFailed() {
    if (!_paying || _done) return;
    _paying = false;
    leaveToFailure();
}

void ContinuePlayPopWin::showTipDone() {
    if (_done) return;
    _done = true;
    // Closing may drop the last reference to the window; this one keeps the object alive until the
    // method returns.
    RefPtr<ContinuePlayPopWin> keep(this);
    unschedule(kCountdownKey);
    closePopWin();
    Board* board = Board::getInstance();
    if (!board) return;
    // With a time limit the view's playCountdown takes over and no limit is added here. With a
    // move limit the five moves go to the board first, so that the display then reads the new
    // value.
    if (board->state().limitKind == LIMIT_TIME) {
        SoundMgr::getInstance()->playSound(kSoundAddTime);
        if (BoardView* view = Global::boardView) view->playCountdown();
        return;
    }
    board->addLimitValue(kMovesPerProp);
    if (BoardView* view = Global::boardView) view->updateMapLimitValue();
}

void ContinuePlayPopWin::btBackCallBack() {
    leaveToFailure();
}

void ContinuePlayPopWin::leaveToFailure() {
    // The back button, the countdown and a failed order can all lead here, and the flag keeps a
    // second failure window from opening.
    if (_done) return;
    _done = true;
    RefPtr<ContinuePlayPopWin> keep(this);
    unschedule(kCountdownKey);
    closePopWin();
    PublicPopWin::showFailWin(nullptr);
}
