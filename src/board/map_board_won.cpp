// A won level: captives rescued, the special pieces left go off, the limit left becomes bonus
// pieces worth 2000 each, then the stars.
#include <cstdio>

#include "foundation/sound_mgr.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/text.h"
#include "player/user_data.h"

namespace {

constexpr int kRescuePoints = 1000;
constexpr int kBonusPoints = 2000;
constexpr float kShotCheckSeconds = 0.1f;
constexpr int kShotChecks = 50;  // 5 s: a shot crosses the enemy board in well under that

// Without a battle scene the board itself carries the overlays, so callers always get a parent.
engine::Node* overlayParent(MapBoard* board) {
    engine::Node* scene = board->host().battleScene();
    return scene ? scene : board;
}

}  // namespace

// Starts the closing sequence: rescues, banner, the special pieces still on the board, the bonus
// strikes, the pieces those made, then the stars. The banner waits one second only if a captive
// was rescued.
void MapBoard::startWonLevel() {
    const std::vector<engine::Point> rescued = enemies().takeCaptivesOff();
    for (const engine::Point& at : rescued) playEnemyBeRescued(at);
    if (rescued.empty()) {
        showDoneBanner();
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(1.f),
                                       engine::CallFunc::create([this]() { showDoneBanner(); })));
}

void MapBoard::playEnemyBeRescued(engine::Point worldPos) {
    engine::Node* parent = overlayParent(this);
    // The world position is kept and converted afresh for each parent, because the clip and the
    // points label hang on different nodes.
    playClipOnce(
        parent, "export/enemyitem/enemy/enemy_7.csb", "attack", parent->convertToNodeSpace(worldPos), 99,
        [this, worldPos]() {
            engine::Node* layer = enemies().getEffectLayer();
            if (!layer) layer = effectLayer;
            // The points count when their label has shown.
            engine::Node* plus =
                playLayoutOnce(layer, "export/hp/addHpAnimotion.csb", layer->convertToNodeSpace(worldPos), 0,
                               [this]() { addScore(kRescuePoints); });
            // The text is built from the same constant that is scored, so label and score cannot
            // drift apart.
            if (auto* label = dynamic_cast<engine::TextBMFont*>(plus->seekByName("BitmapFontLabel_1")))
                label->setString("+" + std::to_string(kRescuePoints));
        });
}

void MapBoard::showDoneBanner(float) {
    host().playBonusTimeAction([this]() { clearAllBuffedItem(); });
}

void MapBoard::showGameDone(int stage) {
    // Re-enters the sequence at the stage stored in gameOverStage. A blast stage runs its own pass
    // again, since falling pieces may have brought new powers; a pass moves on only when it finds
    // none.
    if (stage == GAMEOVER_BLASTS_BEFORE_BONUS) {
        clearAllBuffedItem();
    } else if (stage == GAMEOVER_BLASTS_AFTER_BONUS || stage == GAMEOVER_BONUS_USED) {
        clearAllBuffedItem2();
    }
}

namespace {

// Sets off every piece that still has a power; true when there was one.
bool clearBombs(const std::array<MapGrid*, 64>& grids) {
    bool any = false;
    for (MapGrid* cell : grids) {
        // The piece is read cell by cell during the pass, so a cell that an earlier clear has
        // emptied is skipped.
        MapItem* piece = cell->getItem();
        if (piece && checkBuffIsBomb(piece->getBuff())) {
            cell->clear(0);
            any = true;
        }
    }
    return any;
}

}  // namespace

// The sequence goes on at the next settle. When the hits only took cover layers nothing moves,
// so the stillness count starts again to bring that settle about.
void MapBoard::clearAllBuffedItem() {
    if (clearBombs(grids)) {
        gameOverStage = GAMEOVER_BLASTS_BEFORE_BONUS;
        idleTicks = 0;
        return;
    }
    showBonusTime();
}

void MapBoard::clearAllBuffedItem2() {
    if (clearBombs(grids)) {
        gameOverStage = GAMEOVER_BLASTS_AFTER_BONUS;
        idleTicks = 0;
        return;
    }
    showWin();
}

void MapBoard::showBonusTime() {
    // With no limit left there are no strikes to show, and the second pass leads on to the win.
    if (limitValue <= 0) {
        clearAllBuffedItem2();
        return;
    }
    showBonusAction();
}

// Handles one unit of the limit per call. The strike's callback, onShowBonusActionDone, calls it
// again, so the strikes follow one another until the limit is below 1.
void MapBoard::showBonusAction() {
    // The stars are not shown directly from here: the last bonus pieces may still be going off,
    // and the next settle takes the sequence on.
    if (limitValue < 1) {
        gameOverStage = GAMEOVER_BONUS_USED;
        idleTicks = 0;
        return;
    }
    subLimitValue();
    MapGrid* chosen = nullptr;
    // Random draws look for a living piece without a power. The cap keeps a board that has none
    // from looping for ever; with a single such piece and even draws, 1000 tries miss it about
    // once in seven million.
    for (int tries = 0; tries < 1000 && !chosen; ++tries) {
        MapGrid* cell = grids[static_cast<std::size_t>(random(0, 63))];
        MapItem* piece = cell->getItem();
        if (piece && piece->getAlive() && piece->getBuff() == BUFF_NONE) chosen = cell;
    }
    if (!chosen) {
        // With no piece to aim at, the rest of the limit is given up. Setting it to 0 makes the
        // call below take its ending branch, so the recursion goes one level deep.
        limitValue = 0;
        host().updateLimitDisplay();
        showBonusAction();
        return;
    }
    host().bonusAction([this, chosen]() { onShowBonusActionDone(chosen); },
                       convertToWorldSpace(chosen->getPosition()));
}

void MapBoard::onShowBonusActionDone(MapGrid* grid) {
    // Bonus pieces go off at settles while the next strike flies: the piece aimed at may have
    // risen away, and another (perhaps a bonus piece) taken its cell. The unit of limit is spent
    // either way.
    MapItem* piece = grid->getItem();
    if (piece && piece->getAlive() && piece->getBuff() == BUFF_NONE && !piece->activated) {
        // Lines alternate with the limit that remains: at 2, 1 and 0 the pieces become column, row
        // and column.
        piece->setBuff(limitValue % 2 == 1 ? BUFF_ROW : BUFF_COLUMN);
        piece->setActive();
    }
    // The points count even if the aimed piece was gone, so the bonus does not depend on how the
    // board moved during the strike.
    grid->addScore(kBonusPoints);
    showBonusAction();
}

// Tested from the highest threshold down, so starScores must rise from first to last. Reaching a
// threshold exactly earns its star; 0 makes showStars open the failure window.
int MapBoard::getStar() const {
    if (score >= starScores[2]) return 3;
    if (score >= starScores[1]) return 2;
    if (score >= starScores[0]) return 1;
    return 0;
}

void MapBoard::showWin() {
    // A wait for shots is already running and will show the stars itself; a second chain would
    // show them twice.
    if (winWaiting) return;
    showWinOnceShotsLanded(kShotChecks);
}

// The last blasts' shots may still be on their way, and their hits score: counting the stars
// before they land could give too few, and the failure window would open with their locks held.
void MapBoard::showWinOnceShotsLanded(int checksLeft) {
    // Looks again every 0.1 s while shots fly. After 50 checks, about 5 s, it goes on regardless,
    // so a shot that never reports its landing cannot block the end of the level.
    if (checkActiveBullet() && checksLeft > 0) {
        winWaiting = true;
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kShotCheckSeconds),
            engine::CallFunc::create([this, checksLeft]() { showWinOnceShotsLanded(checksLeft - 1); })));
        return;
    }
    winWaiting = false;
    if (checkActiveBullet())
        engine::log("MapBoard::showWin: level %d: %d shots still flying after %.0f s; stars counted now",
                    levelId, liveBullets, kShotChecks * kShotCheckSeconds);
    showStars();
}

void MapBoard::showStars() {
    // The loops stop before the score is read, and the failure window opens without any stars
    // being stored.
    host().stopBattleLoop();
    unschedule(&MapBoard::loop);
    const int stars = getStar();
    if (stars == 0) {
        host().showFailWin();
        return;
    }
    // The effect reads the old star count, so it runs before the new one is stored; the other way
    // round, a first win could pass for a replay.
    showGameDoneEffect();
    UserData::getInstance()->setMapStar(levelId, stars);
}

void MapBoard::showGameDoneEffect() {
    engine::Node* parent = overlayParent(this);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point centre(win.width / 2.f, win.height / 2.f);
    const bool replay = UserData::getInstance()->getOldMapStar(levelId) > 0;
    const int stars = getStar();

    auto* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    parent->addChild(overlay, 99, "mask");
    auto* glow = BoardSprite::create("pellmoorUI/images/PopVictory_img_6.png");
    glow->setPosition(centre + engine::Vec2(0.f, 50.f));
    // Eight degrees every 0.04 s makes a full turn in about 1.8 s.
    glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.04f),
        engine::CallFunc::create([glow]() { glow->setRotation(glow->getRotation() + 8.f); }))));
    overlay->addChild(glow);
    playParticlesOnce(overlay, "Plist/yellow_succeed.plist", centre, 1.f);
    engine::Node* hero = loopLayout("pellmoorUI/XiaoOrlavin.csb");
    hero->setPosition(centre - engine::Vec2(0.f, 35.f));
    hero->setScale(0.67f);
    // A squash, a stretch and a return to scale 0.67. The moves add up to -42.5 + 22.5 - 9 = -29,
    // so the figure comes to rest 29 units below where it was placed.
    hero->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.12f, 0.67f, 0.67f * 0.85f),
                              engine::MoveBy::create(0.12f, engine::Vec2(0.f, -42.5f))),
        engine::Spawn::create(engine::ScaleTo::create(0.08f, 0.67f, 0.67f * 1.1f),
                              engine::MoveBy::create(0.08f, engine::Vec2(0.f, 22.5f))),
        engine::Spawn::create(engine::ScaleTo::create(0.08f, 0.67f),
                              engine::MoveBy::create(0.08f, engine::Vec2(0.f, -9.f)))));
    overlay->addChild(hero);
    SoundMgr::getInstance()->playSound(Sound::AppearOrLavin);
    const float turns[3] = {-10.f, 0.f, 10.f};
    // The first stars up to the number earned are bright and the rest grey. They start at x
    // offsets -125, 0 and 125, the middle one 43 higher, and all rise by 65 while growing to full
    // size.
    for (int i = 0; i < 3; ++i) {
        auto* star = BoardSprite::create(i < stars ? "pellmoorUI/images/PopVictory_img_star.png"
                                                   : "pellmoorUI/images/PopVictory_img_starGrey.png");
        star->setRotation(turns[i]);
        star->setScale(0.74f);
        star->setPosition(
            centre + engine::Vec2(-125.f + 125.f * static_cast<float>(i), 100.f + (i == 1 ? 43.f : 0.f)));
        star->runAction(engine::Spawn::create(engine::ScaleTo::create(0.16f, 1.f),
                                              engine::MoveBy::create(0.16f, engine::Vec2(0.f, 65.f))));
        overlay->addChild(star);
    }
    // The overlay waits for a tap: say so, under the figure.
    engine::Text* hint = engine::Text::create("Tap to continue", "", 30.f);
    hint->setName("tapToContinue");
    hint->setTextColor(engine::Color4B(255, 245, 215, 255));
    hint->setPosition(centre - engine::Vec2(0.f, 250.f));
    hint->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.8f, 150), engine::FadeTo::create(0.8f, 255))));
    overlay->addChild(hint);
    // Swallowing the touch keeps the tap from also reaching the board under the overlay. The
    // listener is bound to the overlay node, so it goes when the overlay is removed.
    auto* tap = engine::EventListenerTouchOneByOne::create();
    tap->setSwallowTouches(true);
    tap->onTouchBegan = [this, overlay, replay](engine::Touch*, engine::Event*) {
        host().showFirstPassWin(replay ? 2 : 1);
        overlay->removeFromParent();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tap,
                                                                                                  overlay);
}
