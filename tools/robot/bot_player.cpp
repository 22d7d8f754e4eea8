#include "robot/bot_player.h"

#include <deque>
#include <string>
#include <utility>

#include "foundation/global.h"
#include "board/board.h"
#include "engine/director.h"
#include "engine/node.h"
#include "guide/new_guild.h"
#include "robot/bots.h"
#include "robot/screen.h"
#include "robot/touch.h"
#include "scene/board_view.h"
#include "scene/continue_play_pop_win.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/target_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/public_pop_win.h"
#include "scene/dialogue_layer.h"

namespace {

using robot::centreOf;
using robot::childOf;

constexpr uint64_t kBotSalt = 0xB07B07B07ULL;  // the bot's draws differ from the game's seed
constexpr uint64_t kAfterTap = 20;             // frames to wait for a window to answer a tap
constexpr uint64_t kAfterDrag = 1;
constexpr uint64_t kReadingGuide = 30;  // frames a guide step is read before it is answered

// Frames a window stays on top before the player reads and answers it.
uint64_t readingFrames(BaseUI* win) {
    if (dynamic_cast<TargetPopWin*>(win)) return 45;  // the panel has flown in
    if (dynamic_cast<FirstPassPopWin*>(win)) return 20;
    return 30;
}

// The guide's step on screen now, null when none waits for the player.
NewGuideItem* guideStep(BoardView* view) {
    NewGuild* guide = childOf<NewGuild>(view);
    return guide && guide->getMask() ? guide->getCurrentItem() : nullptr;
}

class BotPlayer : public Player {
public:
    explicit BotPlayer(const GameSpec& spec) : _spec(spec), _bot(makeBot(spec.bot, spec.seed ^ kBotSalt)) {}

    void beforeFrame(uint64_t frame, TouchPad& pad) override {
        if (_steps.empty() && frame >= _quietUntil) decide(frame);
        while (!_steps.empty() && _steps.front().frame <= frame) {
            TouchEvent touch = _steps.front();
            touch.frame = frame;
            pad.feed(touch);
            _steps.pop_front();
        }
    }

private:
    void decide(uint64_t frame) {
        BaseUI* top = PublicPopWin::newestWin();
        if (top != _top) {
            _top = top;
            _topSince = frame;
            _choiceMade = false;
        }
        if (top) {
            if (frame - _topSince >= readingFrames(top)) answerWindow(top, frame);
            return;
        }
        BoardView* view = Global::boardView;
        if (!view) return;
        if (view->getChildByName("mask")) {  // the win overlay waits for a tap anywhere
            const engine::Size screen = engine::Director::getInstance()->getWinSize();
            tap(frame, engine::Vec2(screen.width * 0.5f, screen.height * 0.5f));
            return;
        }
        if (DialogueLayer* dialogue = childOf<DialogueLayer>(view)) {
            if (engine::Node* skip = dialogue->getChildByName("skip")) tap(frame, centreOf(skip));
            return;
        }
        NewGuideItem* step = guideStep(view);
        if (step != _step) {
            _step = step;
            _stepSince = frame;
        }
        if (step && step->kind != FINGER_SWAP) {
            if (frame - _stepSince >= kReadingGuide) answerGuide(*childOf<NewGuild>(view), *step, frame);
            return;
        }
        if (robot::boardTakesAMove(view)) playMove(frame, *view->getMapBoard());
    }

    // A touch anywhere, a release anywhere, or a tap in the lit rectangle; swaps are board moves.
    void answerGuide(NewGuild& guide, const NewGuideItem& step, uint64_t frame) {
        if (step.kind == FINGER_TAP_HIGHLIGHT) {
            tap(frame,
                guide.convertToWorldSpace(engine::Vec2(step.highlight.getMidX(), step.highlight.getMidY())));
            return;
        }
        const engine::Size screen = engine::Director::getInstance()->getWinSize();
        tap(frame, engine::Vec2(screen.width * 0.5f, screen.height * 0.5f));
    }

    void answerWindow(BaseUI* win, uint64_t frame) {
        std::string button = "com_back";
        if (auto* more = dynamic_cast<ContinuePlayPopWin*>(win)) {
            if (!_choiceMade) {
                _choiceMade = true;
                _takeContinue = _continuesTaken < _spec.continues && more->getExtraMoves() > 0;
                if (_takeContinue) ++_continuesTaken;
            }
            button = _takeContinue ? "PopContinue_okBtn" : "com_back";
        } else if (dynamic_cast<FirstPassPopWin*>(win)) {
            button = "confirm";
        } else if (dynamic_cast<TargetPopWin*>(win)) {
            button = "popTarget";
        } else if (dynamic_cast<FailedPopWin*>(win)) {
            // The first-failure guide leaves only the upgrade button live.
            if (!robot::takesTouches(win->getWidgetByName(button))) button = "PopVictory_img_buttonbg";
        }
        if (engine::Node* node = win->getWidgetByName(button)) tap(frame, centreOf(node));
    }

    void playMove(uint64_t frame, Board& board) {
        robot::Move swap;
        if (!_bot->chooseSwap(board, swap)) return;
        perform(robot::moveTouches(frame, board, swap), kAfterDrag);
    }

    void tap(uint64_t frame, engine::Vec2 at) { perform(robot::tapTouches(frame, at), kAfterTap); }

    // The gesture's touches wait for their frames; nothing new is decided until `quiet` frames
    // after its last.
    void perform(const std::vector<TouchEvent>& gesture, uint64_t quiet) {
        _steps.insert(_steps.end(), gesture.begin(), gesture.end());
        _quietUntil = gesture.back().frame + quiet;
    }

    GameSpec _spec;
    std::unique_ptr<Bot> _bot;
    std::deque<TouchEvent> _steps;  // the gesture under way
    uint64_t _quietUntil = 0;
    NewGuideItem* _step = nullptr;  // the guide's step on screen, only compared
    uint64_t _stepSince = 0;
    BaseUI* _top = nullptr;  // the newest window, only compared
    uint64_t _topSince = 0;
    bool _choiceMade = false;
    bool _takeContinue = false;
    int _continuesTaken = 0;
};

class ReplayPlayer : public Player {
public:
    explicit ReplayPlayer(std::vector<TouchEvent> touches) : _touches(std::move(touches)) {}

    void beforeFrame(uint64_t frame, TouchPad& pad) override {
        while (_next < _touches.size() && _touches[_next].frame <= frame) pad.feed(_touches[_next++]);
    }

private:
    std::vector<TouchEvent> _touches;
    std::size_t _next = 0;
};

}  // namespace

std::unique_ptr<Player> makeBotPlayer(const GameSpec& spec) {
    return std::make_unique<BotPlayer>(spec);
}

std::unique_ptr<Player> makeReplayPlayer(std::vector<TouchEvent> touches) {
    return std::make_unique<ReplayPlayer>(std::move(touches));
}
