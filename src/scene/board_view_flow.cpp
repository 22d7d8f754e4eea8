// The level's start and end on the battle scene: the boards come in, the target window closes,
// a timed level counts 3-2-1 (or gets 15 seconds), and the windows the board opens at the end.
#include "scene/board_view.h"

#include <string>

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "battle/enemy_board.h"
#include "board/board.h"
#include "engine/action.h"
#include "guide/new_guild.h"
#include "player/user_data.h"
#include "scene/board_view_parts.h"
#include "ui/public_pop_win.h"

using namespace engine;
using board_view_parts::kSoundCountdown;

// --- Start ---------------------------------------------------------------------------------------

void BoardView::debut() {
    // Each board brings itself in. The enemy board counts waves from 0 here, so 0 is the wave that
    // upDateWavePoint knows as 1.
    if (!_mapBoard || !_enemyBoard) return;
    _mapBoard->debut();
    _enemyBoard->debut(0);
}

void BoardView::onTargetWinClosed(MapLimit limit) {
    // Until this is cleared, boardViewLoop does not judge the targets on a limit of 0.
    // boardViewLoop calls this method itself when the target window could not be shown, so the
    // level starts either way.
    _startPending = false;
    if (limit == LIMIT_TIME) {
        playCountdown();
    } else {
        start();
    }
}

void BoardView::start() {
    beginGame();
}

void BoardView::beginGame() {
    if (!_mapBoard) return;
    _mapBoard->start();
    // A guided level without stars gets its tutorial on top.
    if (Global::isNeedNewGuide(_levelId) && UserData::getInstance()->getMapStar(_levelId) == 0) {
        if (NewGuild* guide = NewGuild::create(_levelId)) addChild(guide, NewGuild::kZOrder);
    }
}

void BoardView::playCountdown() {
    // The puzzle board's loop stands still during the count, and finishCountdown resumes it.
    if (_mapBoard) _mapBoard->pauseLoop();
    // A count that is still running is dropped first, so two never run side by side.
    if (_countdownSprite) _countdownSprite->removeFromParent();
    _countdownSprite = Sprite::create("UItex/board/CountTime3.png");
    _countdownSprite->setPosition(getWinSize().width * 0.5f, getWinSize().height * 5.f / 9.f + 70.f);
    addChild(_countdownSprite, 5);
    countdownStep(3);
}

// Plays one number and chains to the next through the callback at the end of its sequence: 3, 2,
// 1, 0, then finishCountdown. The 3 takes 0.7 s and the others 0.8 s each, 3.1 s in all.
void BoardView::countdownStep(int number) {
    Sprite* sprite = _countdownSprite;
    if (!sprite) return;
    SoundMgr::getInstance()->playSound(kSoundCountdown);
    sprite->setTexture("UItex/board/CountTime" + std::to_string(number) + ".png");
    sprite->setRotation(0.f);
    std::vector<FiniteTimeAction*> steps;
    // The step before ended faded out and at double size, so each later number starts from there
    // and shrinks into view. The 3 comes on a new sprite and needs no such entrance.
    if (number != 3) {
        sprite->setOpacity(0);
        sprite->setScale(2.f);
        steps.push_back(Spawn::create(FadeIn::create(0.1f), ScaleTo::create(0.1f, 1.f)));
    }
    auto* next = CallFunc::create([this, number] {
        if (number > 0) {
            countdownStep(number - 1);
        } else {
            finishCountdown();
        }
    });
    if (number > 0) {
        steps.push_back(RotateTo::create(0.1f, 30.f));
        steps.push_back(RotateTo::create(0.1f, -10.f));
        steps.push_back(DelayTime::create(0.3f));
        steps.push_back(
            Spawn::create(RotateTo::create(0.2f, 0.f), FadeOut::create(0.2f), ScaleTo::create(0.2f, 2.f)));
    } else {
        steps.push_back(DelayTime::create(0.5f));
        steps.push_back(Spawn::create(FadeOut::create(0.2f), ScaleTo::create(0.2f, 2.f)));
    }
    steps.push_back(next);
    sprite->runAction(Sequence::create(steps));
}

void BoardView::finishCountdown() {
    if (_countdownSprite) {
        _countdownSprite->removeFromParent();
        _countdownSprite = nullptr;
    }
    if (!_mapBoard) return;
    _mapBoard->resumeLoop();
    // The count serves two cases. With no seconds left, say 0, the level was already under way: it
    // gets 15 more and is not started again. With seconds on the clock, say 60, this is the
    // level's first start.
    if (_mapBoard->state().limitValue < 1) {
        _mapBoard->addLimitValue(kTimeBonus);
        updateMapLimitValue();
    } else {
        beginGame();  // the level's start: a timed guided level gets its tutorial here
    }
}

// --- End: the windows ----------------------------------------------------------------------------

void BoardView::showContinuePlayWin() {
    PublicPopWin::showContinuePlayWin(nullptr, false);
}

void BoardView::showFailWin() {
    PublicPopWin::showFailWin(nullptr);
}

void BoardView::showBoxWin() {
    PublicPopWin::showRegistered(WinKind::Box);
}

void BoardView::showFirstPassWin(int kind) {
    PublicPopWin::showFirstPassWin(kind);
}
