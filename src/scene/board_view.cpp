#include "scene/board_view.h"

#include <algorithm>
#include <cmath>

#include "app/game_custom_event.h"
#include "app/global.h"
#include "app/res.h"
#include "app/sound_mgr.h"
#include "battle/enemy_board.h"
#include "battle/enemy_side.h"
#include "board/map_board.h"
#include "data/sys_dialogue.h"
#include "data/sys_map.h"
#include "engine/action.h"
#include "engine/animate.h"
#include "engine/animation.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/label.h"
#include "engine/layout_loader.h"
#include "engine/loading_bar.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/image_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "guide/new_guild.h"
#include "player/user_data.h"
#include "scene/board_view_links.h"
#include "scene/level_targets.h"
#include "ui/public_pop_win.h"
#include "world/dialogue_layer.h"

using namespace engine;

namespace {
constexpr int kMusicBattle = 2;
constexpr int kMusicDialogue = 3;
constexpr int kSoundLightStar = 5;
constexpr int kSoundCountdown = 7;
constexpr int kSoundLaunchProp = 18;
constexpr int kSoundBonusTime = 59;
constexpr int kDialogueZ = 11;
constexpr const char* kLoopKey = "boardViewLoop";
constexpr const char* kScoreKey = "playedUpdateScore";
const Point kTipPoint(321.f, 166.f);

const char* const kMovedDown[] = {"BoardView_img_01",
                                  "target1",
                                  "target2",
                                  "target3",
                                  "BoardView_img_07",
                                  "BoardView_img_07_1",
                                  "BoardView_barScore",
                                  "BoardView_img_09",
                                  "BoardView_img_12",
                                  "score",
                                  "score_label",
                                  "round",
                                  "round_label"};
const char* const kMovedUp[] = {"BoardView_img_02", "pause_btn",   "props_1_btn", "props_2_btn",
                                "props_3_btn",      "props_4_btn", "props_5_btn", "MV_preventTouch"};
const char* const kBusEvents[] = {"DC_Star",      "DC_Gem",        "DC_Exp",   "EnemyDebut",
                                  "OpenWinEvent", "CloseWinEvent", "DC_Props", "BuyPropsSuccess"};

std::string propName(const char* prefix, int prop, const char* suffix) {
    return std::string(prefix) + std::to_string(prop) + suffix;
}

}  // namespace

// --- Star -----------------------------------------------------------------------------------------------

Star* Star::create(const std::string& file) {
    auto* star = new Star();
    if (!star->init()) {
        delete star;
        return nullptr;
    }
    star->setTexture(file);
    star->autorelease();
    return star;
}

Star* Star::createWithSpriteFrame(SpriteFrame* frame) {
    auto* star = new Star();
    if (!star->init()) {
        delete star;
        return nullptr;
    }
    star->setSpriteFrame(frame);
    star->autorelease();
    return star;
}

Star* Star::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Star::shiningStar() {
    setTexture("pellmoorUI/images/BoardView_img_star.png");
    _shining = true;
    SoundMgr::getInstance()->playSound(kSoundLightStar);
    Sprite* glow = Sprite::create("UItex/common/checkPointShining.png");
    glow->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    glow->runAction(
        Sequence::create(RotateBy::create(0.6f, 120.f), FadeOut::create(0.2f), RemoveSelf::create()));
    addChild(glow, -1);
    runAction(Sequence::create(ScaleTo::create(0.12f, 1.17f), ScaleTo::create(0.46f, 1.f)));
}

// --- Creation -------------------------------------------------------------------------------------------

Scene* BoardView::scene(int levelId) {
    Scene* scene = Scene::create();
    scene->setTag(kSceneTag);
    BoardView* view = create(levelId);
    if (!view) return nullptr;
    scene->addChild(view);
    Global::boardView = view;
    return scene;
}

BoardView* BoardView::create(int levelId) {
    auto* view = new BoardView(levelId);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

BoardView::BoardView(int levelId) : _levelId(levelId) {
    _effectLayer = Node::create();
    _effectLayer->setName("effectLayer");
    addChild(_effectLayer, 10);
    _puzzleLink = board_view_links::makePuzzleLink(*this);
    _stageLink = board_view_links::makeStageLink(*this);
}

BoardView::~BoardView() {
    stopListening();
    if (_enemyBoard) _enemyBoard->setLinks(nullptr, nullptr);
    if (_mapBoard) _mapBoard->setHost(nullptr);
    if (Global::boardView == this) Global::boardView = nullptr;
}

bool BoardView::init() {
    if (!BaseUI::init()) return false;
    initMapBoardView();
    if (!_mapBoard || !_enemyBoard) return false;  // the level cannot be played

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode key, Event*) {
        onKeyReleased(static_cast<int>(key));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    Sprite* bg =
        Sprite::create("UItex/board/bg_" + std::to_string(Global::getCurrChapter(_levelId)) + ".jpg");
    bg->setPosition(getWinSize().width * 0.5f, getWinSize().height * 0.5f);
    addChild(bg, -1);

    initWidget("BoardView", 1);  // without its layout the boards still play; the display is missing
    _waveCount = _enemyBoard->nonEmptyWaveCount;
    initWavePoint(_waveCount);
    loadRes();
    if (auto* pause = hudWidget<Widget>("pause_btn")) {
        pause->setTouchEnabled(true);
        pause->addTouchEventListener([](Ref* sender, TouchType type) {
            if (BaseUI::pressBehaviour(sender, type)) PublicPopWin::showRegistered(WinKind::Setting);
        });
    }
    showPropsUI();
    wirePropButtons();
    showHudWidget("round", true);
    initBar();
    UserData::getInstance()->saveData();
    setHudValue("sceneId", std::to_string(Global::getCurrChapter(_levelId)));
    setHudValue("mapId", std::to_string(Global::getCheckIdInChapter(_levelId)));
    setTarget();
    boardViewLoop(0.f);

    schedule([this](float dt) { playedUpdateScore(dt); }, kScoreTickSeconds, kScoreKey);
    startBattleLoop();
    for (const char* name : {"DC_Star", "DC_Gem", "DC_Exp"}) {
        GameCustomEvent::getInstance()->addEventListener(this, name, [](const GameEvent&) {});
    }
    _listening = true;
    return true;
}

void BoardView::initMapBoardView() {
    if (_levelId < 1) return;
    const int saved = Global::currMapId;
    Global::currMapId = _levelId;
    SysMap* map = Global::getSysMap();
    Global::currMapId = saved;
    if (!map) return;
    _enemyBoard = EnemyBoard::create(map);
    if (!_enemyBoard) return;
    _enemyBoard->setLinks(_puzzleLink.get(), _stageLink.get());
    _enemyBoard->loadData();
    addChild(_enemyBoard, 2);
    _mapBoard = MapBoard::create(map);
    if (!_mapBoard) return;
    _mapBoard->setHost(this);
    addChild(_mapBoard, 1);
}

void BoardView::loadRes() {
    const float dy = Director::getInstance()->getVisibleOrigin().y;
    for (const char* name : kMovedDown) {
        if (Node* node = hudWidget(name)) node->setPositionY(node->getPositionY() - dy);
    }
    for (const char* name : kMovedUp) {
        if (Node* node = hudWidget(name)) node->setPositionY(node->getPositionY() + dy);
    }
    setHudPicture("BV_checkName",
                  "popWin/checkName/" + Global::getSpecificChapterAndCheckStr(_levelId) + ".png");
}

void BoardView::onEnter() {
    BaseUI::onEnter();
    Global::boardView = this;
    if (_entered) return;  // a scene pushed over this one and popped again: the level goes on
    _entered = true;
    listenToBus();
    const int chapter = Global::getCurrChapter(_levelId);
    const int position = Global::getCheckIdInChapter(_levelId);
    const bool passed = UserData::getInstance()->getMapStar(_levelId) > 0;
    const auto lines = SysDialogue::readJson(chapter, position, true);
    DialogueLayer* dialogue = (lines.empty() || passed) ? nullptr : DialogueLayer::create(chapter, position);
    if (dialogue) {
        addChild(dialogue, kDialogueZ);
        SoundMgr::getInstance()->playBgMusic(kMusicDialogue);
    } else {
        SoundMgr::getInstance()->playBgMusic(kMusicBattle);
        debut();
    }
    UserData::getInstance()->subAP(1);
    _propInUse = false;
}

void BoardView::onExit() {
    SoundMgr::getInstance()->stopBgMusic();
    BaseUI::onExit();
}

void BoardView::listenToBus() {
    if (!_listening) return;
    GameCustomEvent* bus = GameCustomEvent::getInstance();
    bus->addEventListener(this, "EnemyDebut",
                          [this](const GameEvent& e) { upDateWavePoint(static_cast<int>(e.param)); });
    bus->addEventListener(this, "OpenWinEvent", [this](const GameEvent&) {
        if (_mapBoard) _mapBoard->pauseLoop();
    });
    bus->addEventListener(this, "CloseWinEvent", [this](const GameEvent&) {
        if (_mapBoard) _mapBoard->resumeLoop();
    });
    bus->addEventListener(this, "DC_Props", [this](const GameEvent&) { showPropsUI(); });
    bus->addEventListener(this, "BuyPropsSuccess",
                          [this](const GameEvent& e) { onBoughtProp(static_cast<int>(e.param)); });
}

void BoardView::stopListening() {
    if (!_listening) return;
    _listening = false;
    for (const char* name : kBusEvents) GameCustomEvent::getInstance()->removeEventListener(this, name);
}

void BoardView::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(EventKeyboard::KeyCode::KEY_BACK)) Global::onPressReturn();
}

// --- Start sequence
// -----------------------------------------------------------------------------------------

void BoardView::debut() {
    if (!_mapBoard || !_enemyBoard) return;
    _mapBoard->debut();
    _enemyBoard->debut(0);
}

void BoardView::onTargetWinClosed(MapLimit limit) {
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
    if (_mapBoard) _mapBoard->pauseLoop();
    if (_countdownSprite) _countdownSprite->removeFromParent();
    _countdownSprite = Sprite::create("UItex/board/CountTime3.png");
    _countdownSprite->setPosition(getWinSize().width * 0.5f, getWinSize().height * 5.f / 9.f + 70.f);
    addChild(_countdownSprite, 5);
    countdownStep(3);
}

void BoardView::countdownStep(int number) {
    Sprite* sprite = _countdownSprite;
    if (!sprite) return;
    SoundMgr::getInstance()->playSound(kSoundCountdown);
    sprite->setTexture("UItex/board/CountTime" + std::to_string(number) + ".png");
    sprite->setRotation(0.f);
    std::vector<FiniteTimeAction*> steps;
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
    if (_mapBoard->limitValue < 1) {
        _mapBoard->addLimitValue(kTimeBonus);
        updateMapLimitValue();
    } else {
        beginGame();  // the level's start: a timed guided level gets its tutorial here
    }
}

// --- Scene loop
// ---------------------------------------------------------------------------------------------

void BoardView::stopBattleLoop() {
    unschedule(kLoopKey);
}

void BoardView::startBattleLoop() {
    if (!isScheduled(kLoopKey)) schedule([this](float dt) { boardViewLoop(dt); }, kLoopSeconds, kLoopKey);
}

bool BoardView::isLoopRunning() const {
    return isScheduled(kLoopKey);
}

void BoardView::boardViewLoop(float dt) {
    if (!_mapBoard || !_enemyBoard) return;
    _enemyBoard->loop(dt);

    if (_enemyBoard->canChangeWave() && !_mapBoard->isOpLocked() && _mapBoard->couldGotoNextWave()) {
        if (_enemyBoard->changeWave() == WaveChange::LevelDecided) {
            stopBattleLoop();
            return;
        }
    }

    if (!_targetWinShown && _enemyBoard->debutFinished && _mapBoard->ready) {
        _targetWinShown = true;
        if (!PublicPopWin::showTargetWin(static_cast<MapLimit>(_mapBoard->limitKind))) {
            onTargetWinClosed(static_cast<MapLimit>(_mapBoard->limitKind));  // no window: start anyway
        }
    }

    const bool locked = _mapBoard->isOpLocked() || _enemyBoard->isOpLocked();
    if (!locked) {
        _mapBoard->setOpLock();
        _enemyBoard->checkEnemyAttack();
        _mapBoard->unsetOpLock();
        // The enemies' turn is over once none of their attacks is still on its way.
        if (_enemyBoard->attacksInFlight == 0 && !_enemyBoard->isOpLocked())
            _enemyBoard->enemyTurnPending = false;
    }

    const bool stillLocked = _mapBoard->isOpLocked() || _enemyBoard->isOpLocked();
    if (_recheck && !stillLocked) {
        _recheck = false;
        evaluateTargets();
    } else if (!stillLocked && _mapBoard->limitValue == 0 && !_startPending) {
        evaluateTargets();
    } else {
        setTarget();
    }
}

void BoardView::evaluateTargets() {
    _mapBoard->checkMapTarget();
    checkTargetStatus();
    setTarget();
}

// --- Score
// --------------------------------------------------------------------------------------------------

void BoardView::updateScore(Point, int totalScore) {
    const int difference = totalScore - _shownScore;
    if (difference <= 0) {
        _shownScore = totalScore;
        _scoreStepsLeft = 0;
        _scoreRemainder = 0;
        return;
    }
    _scoreStepsLeft = kScoreSteps;
    _scorePerStep = difference / kScoreSteps;
    _scoreRemainder = difference % kScoreSteps;
}

void BoardView::playedUpdateScore(float) {
    if (_scoreStepsLeft > 0) {
        --_scoreStepsLeft;
        _shownScore += _scorePerStep;
    } else if (_scoreRemainder > 0) {
        _shownScore += _scoreRemainder;
        _scoreRemainder = 0;
    } else {
        return;
    }
    setHudValue("score", std::to_string(_shownScore));
    const int three = _mapBoard ? _mapBoard->starScores[2] : 0;
    if (auto* bar = hudWidget<LoadingBar>("BoardView_barScore"); bar && three > 0) {
        bar->setPercent(std::min(100.f, static_cast<float>(_shownScore) / static_cast<float>(three) * 100.f));
    }
    const int stars = getStartByScore(_shownScore);
    if (stars > _starsReached) lightStarsUpTo(stars);
}

void BoardView::lightStarsUpTo(int stars) {
    _starsReached = stars;
    Node* bar = hudWidget("BoardView_barScore");
    if (!bar) return;
    for (int tag = 1; tag <= stars; ++tag) {
        auto* star = dynamic_cast<Star*>(bar->getChildByTag(tag));
        if (star && !star->isShining()) star->shiningStar();
    }
}

int BoardView::getStartByScore(int score) const {
    if (!_mapBoard) return 0;
    const auto& s = _mapBoard->starScores;
    if (score >= s[2]) return 3;
    if (score >= s[1]) return 2;
    if (score >= s[0]) return 1;
    return 0;
}

void BoardView::initBar() {
    Node* bar = hudWidget("BoardView_barScore");
    if (!bar || !_mapBoard) return;
    const auto& s = _mapBoard->starScores;
    const float width = bar->getContentSize().width;
    const float three = s[2] > 0 ? static_cast<float>(s[2]) : 1.f;
    const float xs[3] = {width * (1.f - static_cast<float>(s[0]) / three),
                         width * (1.f - static_cast<float>(s[1]) / three), 5.f};
    for (int tag = 1; tag <= 3; ++tag) {
        Star* star = Star::create("pellmoorUI/images/BoardView_img_star_grey.png");
        star->setPosition(xs[tag - 1], 22.65f);
        bar->addChild(star, 1, tag);
    }
}

Point BoardView::getScoreUIPos() {
    Node* bar = hudWidget("imgbar");
    if (!bar || !bar->getParent()) return getPos();
    return bar->getParent()->convertToWorldSpace(bar->getPosition());
}

Size BoardView::getScoreUISize() {
    Node* bar = hudWidget("imgbar");
    return bar ? bar->getContentSize() : Size();
}

// --- Limit, targets, waves
// -----------------------------------------------------------------------------------

namespace {
void removePulse(Node* parent) {
    if (parent && parent->getChildByTag(BoardView::kPulseTag)) parent->removeChildByTag(BoardView::kPulseTag);
}
}  // namespace

void BoardView::updateMapLimitValue() {
    if (!_mapBoard) return;
    const int value = _mapBoard->limitValue;
    setHudValue("round", std::to_string(value));
    Node* round = hudWidget("round");
    if (!round) return;
    Node* parent = round->getParent();
    if (value > kPulseFrom) {
        removePulse(parent);
        round->setOpacity(255);
        return;
    }
    if (_bonusTime || !parent) return;
    removePulse(parent);
    if (value <= 0 && _mapBoard->limitKind != LIMIT_TIME) return;  // nothing left to warn about
    SoundMgr::getInstance()->playSound(kSoundCountdown);
    auto* copy = TextBMFont::create(std::to_string(value), "");
    if (auto* source = dynamic_cast<TextBMFont*>(round)) copy->setFntFile(source->getFntFile());
    copy->setPosition(round->getPosition());
    copy->setScale(2.f);
    copy->setOpacity(0);
    parent->addChild(copy, round->getLocalZOrder() + 1, kPulseTag);
    if (_mapBoard->limitKind == LIMIT_TIME) {
        copy->runAction(Sequence::create(
            Spawn::create(ScaleTo::create(0.15f, 1.f), FadeTo::create(0.15f, 255)), RemoveSelf::create()));
        return;
    }
    copy->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(ScaleTo::create(0.13f, 1.f), FadeTo::create(0.13f, 255)),
                         DelayTime::create(1.f), CallFuncN::create([](Node* n) {
                             n->setScale(2.f);
                             n->setOpacity(0);
                         }))));
}

void BoardView::setTarget() {
    if (!_mapBoard) return;
    setHudValue("round", std::to_string(_mapBoard->limitValue));
    setHudValue("round_label", _mapBoard->limitKind == LIMIT_TIME ? "Time" : "Moves");
    int used = 0;
    for (int slot = 1; slot <= 3; ++slot)
        used += _mapBoard->targetKinds[static_cast<std::size_t>(slot - 1)] ? 1 : 0;
    for (int slot = 1; slot <= 3; ++slot) {
        const int kind = _mapBoard->targetKinds[static_cast<std::size_t>(slot - 1)];
        showHudWidget("target" + std::to_string(slot), kind != 0);
        if (kind == 0) continue;
        refreshTargetSlot(slot);
        if (used == 1) {
            if (Node* node = hudWidget("target" + std::to_string(slot))) node->setPositionX(kSingleTargetX);
        }
    }
}

void BoardView::refreshTargetSlot(int slot) {
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    const int kind = _mapBoard->targetKinds[i];
    // Enemy targets count down from the enemies the board loaded, not from the level's figure.
    const bool enemyCount = kind == 4 || kind == 7 || kind == 9;
    const int atStart = enemyCount ? EnemySide::enemiesAtStartForTarget(kind) : _mapBoard->rawTargets[i];
    auto ratio = [](int a, int b) { return std::to_string(a) + "/" + std::to_string(b); };
    int left = 0;
    std::string text;
    std::string picture;
    switch (kind) {
        case 1:
            left = EnemySide::enemiesLeftForTarget(1);
            text = std::to_string(left);
            picture = "target/enemy_1.png";
            break;
        case 2:
            left = EnemySide::enemiesLeftForTarget(2);
            text = std::to_string(left);
            picture = "target/enemy_boss.png";
            break;
        case 3: {
            const int saved = _enemyBoard ? _enemyBoard->hostageTotal : 0;
            text = ratio(saved, _mapBoard->rawTargets[i]);
            picture = "target/enemy_6.png";
            break;
        }
        case 4:
            left = EnemySide::enemiesLeftForTarget(4);
            text = ratio(left, atStart);
            picture = "target/enemy_8.png";
            break;
        case 5:
            left = _mapBoard->targetCounts[i];
            if (left < 0) return;
            text = std::to_string(left);
            picture = "target/item_" + std::to_string(_mapBoard->targetItemIds[i]) + ".png";
            break;
        case 6:
            left = _mapBoard->granaryCount;
            text = ratio(left, _mapBoard->granaryTotal);
            picture = "target/item_9.png";
            break;
        case 7:
            left = EnemySide::enemiesLeftForTarget(7);
            text = ratio(left, atStart);
            picture = "target/enemy_10.png";
            break;
        case 8:
            left = _mapBoard->fogCellsLeft;
            text = ratio(left, _mapBoard->fogCellsTotal);
            picture = "target/fog_4.png";
            break;
        case 9: {
            left = EnemySide::enemiesLeftForTarget(9);
            text = ratio(atStart - left, atStart);
            picture = "target/enemy_9.png";
            break;
        }
        default:
            return;
    }
    const std::string n = std::to_string(slot);
    setHudValue("targetValue" + n, text);
    setHudPicture("target_pic_" + n, picture);
    // Half-way through a countable first target the board may drop its reward box.
    if (slot == 1 && (kind == 1 || kind == 5 || kind == 6 || kind == 7 || kind == 8)) {
        int total = atStart;
        if (kind == 5 && _mapBoard->sysMap) total = _mapBoard->sysMap->targetItemCounts[i];
        if (kind == 6) total = _mapBoard->granaryTotal;
        if (kind == 8) total = _mapBoard->fogCellsTotal;
        if (kind == 1 && _enemyBoard) total = _enemyBoard->normalInit;
        if (total / 2 >= left && _mapBoard->checkDropBox()) _mapBoard->dropBoxPending = true;
    }
}

void BoardView::checkTargetStatus() {
    if (!_mapBoard) return;
    for (int slot = 1; slot <= 3; ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot - 1);
        if (_mapBoard->targetKinds[i] == 0 || _targetDone[i]) continue;
        if (_mapBoard->isTargetDone(slot - 1)) showTargetDone(slot);
    }
}

void BoardView::showTargetDone(int slot) {
    if (slot < 1 || slot > 3) return;
    showHudWidget("targetValue" + std::to_string(slot), false);
    showHudWidget("nike_" + std::to_string(slot), true);
    _targetDone[static_cast<std::size_t>(slot - 1)] = true;
}

BoardView::TargetProgress BoardView::targetProgress(int slot) {
    TargetProgress out;
    if (!_mapBoard || slot < 1 || slot > 3) return out;
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    out.kind = _mapBoard->targetKinds[i];
    if (out.kind == 0) return out;
    const std::string n = std::to_string(slot);
    if (auto* picture = hudWidget<ImageView>("target_pic_" + n)) out.picture = picture->getPicture().name;
    if (auto* value = hudWidget<TextBMFont>("targetValue" + n)) out.amount = value->getString();
    out.done = _targetDone[i] || _mapBoard->isTargetDone(slot - 1);
    return out;
}

void BoardView::initWavePoint(int waves) {
    Node* holder = hudWidget("BoardView_img_01");
    if (!holder || waves <= 1) return;
    for (int i = 1; i <= waves; ++i) {
        Sprite* point = Sprite::create("pellmoorUI/images/BoardView_wave_dark.png");
        point->setName("wavePoint_" + std::to_string(i));
        // In a row right of the level's title, clear of its letters.
        point->setPosition(464.f + 30.f * static_cast<float>(i - 1), 36.f);
        holder->addChild(point);
    }
}

void BoardView::upDateWavePoint(int wave) {
    if (wave < 1 || wave > _waveCount) return;
    for (int i = 1; i <= _waveCount; ++i) {
        auto* point = dynamic_cast<Sprite*>(hudWidget("wavePoint_" + std::to_string(i)));
        if (!point) continue;
        point->setTexture(i == wave ? "pellmoorUI/images/BoardView_wave_ligth.png"
                                    : "pellmoorUI/images/BoardView_wave_dark.png");
    }
}

// --- Banners and effects
// ------------------------------------------------------------------------------------------

void BoardView::playComboAction(int combo) {
    if (combo < 4) return;
    const int picture = combo >= 7 ? 4 : combo - 3;
    Sprite* banner = Sprite::create("UItex/board/combo_" + std::to_string(picture) + ".png");
    banner->setName("comboBanner");
    ParticleSystem* sparks = ParticleSystem::create("Plist/Particle_comboFont.plist");
    sparks->setPosition(banner->getContentSize().width * 0.5f, banner->getContentSize().height * 0.5f);
    banner->addChild(sparks);
    const float x = getWinSize().width * 0.5f;
    banner->setPosition(x, -52.f);
    banner->setOpacity(0);
    addChild(banner, 3);
    banner->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.32f, Vec2(x, getWinSize().height * 5.f / 9.f + 70.f)),
                      FadeIn::create(0.32f)),
        DelayTime::create(0.96f),
        Spawn::create(MoveTo::create(0.2f, Vec2(x, getWinSize().height + 52.f)), FadeOut::create(0.2f)),
        RemoveSelf::create()));
}

void BoardView::playBonusTimeAction(std::function<void()> done) {
    SoundMgr::getInstance()->stopBgMusic();
    SoundMgr::getInstance()->playSound(kSoundBonusTime);
    _bonusTime = true;
    if (Node* round = hudWidget("round")) removePulse(round->getParent());
    Sprite* banner = Sprite::create("UItex/board/bonustime.png");
    banner->setName("bonusTimeBanner");
    banner->setPosition(getWinSize().width * 0.5f + 20.f, getWinSize().height * 5.f / 9.f + 70.f);
    const Size size = banner->getContentSize();
    auto* stencil = Sprite::create("UItex/board/bonustime.png");
    stencil->setPosition(size.width * 0.5f, size.height * 0.5f);
    auto* clip = ClippingNode::create(stencil);
    Sprite* light = Sprite::create("UItex/board/guangdi.png");
    light->setPosition(size.width * 0.5f, size.height * 0.5f);
    light->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    clip->addChild(light);
    banner->addChild(clip, -1);
    for (int i = 0; i < 7; ++i) {
        Sprite* sparkle = Sprite::create("UItex/board/xingxing.png");
        const float angle = static_cast<float>(i) * 0.9f;
        sparkle->setPosition(size.width * 0.5f + std::cos(angle) * size.width * 0.5f,
                             size.height * 0.5f + std::sin(angle) * size.height * 0.6f);
        sparkle->setOpacity(0);
        sparkle->runAction(Sequence::create(DelayTime::create(0.1f + 0.5f * static_cast<float>(i) / 6.f),
                                            FadeIn::create(0.2f), FadeTo::create(0.4f, 90)));
        banner->addChild(sparkle, 1);
    }
    banner->setScale(2.f);
    banner->setOpacity(0);
    addChild(banner, 5);
    auto finish = [done] {
        if (done) done();
    };
    banner->runAction(Sequence::create(Spawn::create(FadeIn::create(0.05f), ScaleTo::create(0.05f, 0.87f)),
                                       ScaleTo::create(0.1f, 1.f), DelayTime::create(1.6f),
                                       Spawn::create(FadeOut::create(0.2f), ScaleTo::create(0.2f, 1.24f)),
                                       CallFunc::create(finish), RemoveSelf::create()));
}

void BoardView::bonusAction(std::function<void()> arrived, Point worldPos) {
    SoundMgr::getInstance()->playSound(kSoundLaunchProp);
    Node* round = hudWidget("round");
    const Point from = round && round->getParent()
                           ? round->getParent()->convertToWorldSpace(round->getPosition())
                           : getPos();
    const Point to = worldPos + Vec2(35.f, 35.f);
    Node* arrow = LayoutLoader::createNode("export/item/item_0_11.csb");
    if (!arrow) arrow = Node::create();
    if (ActionTimeline* timeline = LayoutLoader::createTimeline("export/item/item_0_11.csb")) {
        arrow->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    arrow->setPosition(_effectLayer->convertToNodeSpace(from));
    arrow->setRotation(MapBoard::getAngle(from, to) + 180.f);
    arrow->setScale(0.8f);
    _effectLayer->addChild(arrow, 10);
    Node* layer = _effectLayer;
    arrow->runAction(Sequence::create(
        MoveTo::create(0.15f, _effectLayer->convertToNodeSpace(to)), CallFunc::create([layer, to, arrived] {
            SpriteFrameList frames = Res::createFramesWithPList("res/arrow_hit.plist", "arrow_hit_");
            if (!frames.empty()) {
                Animation* animation = AnimationCache::getInstance().getAnimation("xiaotx");
                if (!animation) {
                    animation = Res::createAnimationWithFrames(frames, 0.01f, 1);
                    AnimationCache::getInstance().addAnimation(animation, "xiaotx");
                }
                Sprite* hit = Sprite::createWithSpriteFrame(Res::getFirstFrame(frames));
                hit->setPosition(layer->convertToNodeSpace(to));
                layer->addChild(hit, 5);
                hit->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create()));
            }
            if (arrived) arrived();
        }),
        RemoveSelf::create()));
}

void BoardView::resetBoardAction(std::function<void()> done) {
    Sprite* banner = Sprite::createWithSpriteFrameName("nomove.png");
    banner->setName("noMoveBanner");
    banner->setPosition(getWinSize().width * 0.5f, getWinSize().height * 0.5f);
    banner->setOpacity(0);
    addChild(banner, 5);
    banner->runAction(Sequence::create(
        Spawn::create(FadeIn::create(0.4f), ScaleTo::create(0.4f, 0.8f)), DelayTime::create(0.5f),
        Spawn::create(FadeOut::create(0.4f), ScaleTo::create(0.4f, 1.5f)), CallFunc::create([done] {
            if (done) done();
        }),
        RemoveSelf::create()));
}

// --- Props
// ----------------------------------------------------------------------------------------------------------

void BoardView::showPropsUI() {
    UserData* profile = UserData::getInstance();
    for (int prop = 1; prop <= kPropCount; ++prop) {
        setHudPicture(propName("prop_", prop, ""), propName("UItex/prop/prop_", prop, ".png"));
        const int count = profile->getPropsCnt(prop);
        showHudWidget(propName("props_plus_", prop, ""), count <= 0);
        showHudWidget(propName("props", prop, "_num"), count > 0);
        if (count > 0) setHudValue(propName("props", prop, "_num"), std::to_string(count));
    }
}

void BoardView::wirePropButtons() {
    for (int prop = 1; prop <= kPropCount; ++prop) {
        auto* button = hudWidget<Widget>(propName("props_", prop, "_btn"));
        if (!button) continue;
        button->setTouchEnabled(true);
        button->addTouchEventListener([this, prop](Ref* sender, TouchType type) {
            if (BaseUI::pressBehaviour(sender, type)) onPropButton(prop);
        });
    }
}

int BoardView::getPropUses(int prop) const {
    if (prop < 1 || prop > kPropCount) return 0;
    return _propUses[static_cast<std::size_t>(prop - 1)];
}

void BoardView::showTip(const std::string& file, float seconds) {
    removeTip();
    Sprite* tip = Sprite::create(file);
    tip->setPosition(kTipPoint);
    addChild(tip, 2, kTipTag);
    if (seconds > 0.f) tip->runAction(Sequence::create(DelayTime::create(seconds), RemoveSelf::create()));
}

void BoardView::removeTip() {
    if (getChildByTag(kTipTag)) removeChildByTag(kTipTag);
}

void BoardView::onPropButton(int prop) {
    if (!_mapBoard || _mapBoard->isOpLocked() || _bonusTime) return;
    if (_propInUse && _mapBoard->getPropsStatus() == 0) _propInUse = false;
    if (_propInUse) return;
    UserData* profile = UserData::getInstance();
    const int count = profile->getPropsCnt(prop);
    if (count <= 0) {
        PublicPopWin::showRegistered(WinKind::BuyProps, prop);
        return;
    }
    int& uses = _propUses[static_cast<std::size_t>(prop - 1)];
    if (uses >= kMaxPropUses) {
        showTip("UItex/board/tip.png", 2.f);
        return;
    }
    if (auto* button = hudWidget<Widget>(propName("props_", prop, "_btn")); button && button->getParent()) {
        _mapBoard->setUsePropsPos(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    if (count == 1) showHudWidget(propName("props_plus_", prop, ""), true);
    profile->subProps(prop, 1);
    if (!startPropOnBoard(prop)) {
        profile->addProps(prop, 1);
        showPropsUI();
        return;
    }
    if (prop <= 3) SoundMgr::getInstance()->playSound(kSoundLaunchProp);
    setHudValue(propName("props", prop, "_num"), std::to_string(profile->getPropsCnt(prop)));
    ++uses;
    _propInUse = true;
    if (prop == 2 || prop == 4) {
        showTip(prop == 2 ? "UItex/board/propTip2.png" : "UItex/board/propTip1.png", 0.f);
        setPropUsing(true, prop);
    }
}

bool BoardView::startPropOnBoard(int prop) {
    switch (prop) {
        case 1:
            return _mapBoard->usePropsBuffLine();
        case 2:
            return _mapBoard->usePropsBuffShield();
        case 3:
            return _mapBoard->usePropsBuffColor();
        case 4:
            return _mapBoard->usePropsSwap();
        case 5:
            return _mapBoard->usePropsBuffAttackUp();
        default:
            return false;
    }
}

void BoardView::setPropUsing(bool waiting, int prop) {
    if (!waiting) {
        removeTip();
        enableHudWidget("pause_btn", true);
        for (int i = 1; i <= 4; ++i) enableHudWidget(propName("props_", i, "_btn"), true);
        if (_propWaiting != 0) {
            if (Node* button = hudWidget(propName("props_", _propWaiting, "_btn")))
                button->setColor(Color3B(255, 255, 255));
            if (Node* icon = hudWidget(propName("prop_", _propWaiting, ""))) {
                icon->stopAllActions();
                icon->setScale(1.f);
            }
        }
        _propWaiting = 0;
        return;
    }
    _propWaiting = prop;
    enableHudWidget("pause_btn", false);
    for (int i = 1; i <= 4; ++i) enableHudWidget(propName("props_", i, "_btn"), false);
    if (Node* button = hudWidget(propName("props_", prop, "_btn"))) button->setColor(Color3B(128, 128, 128));
    if (Node* icon = hudWidget(propName("prop_", prop, ""))) {
        icon->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 0.7f), ScaleBy::create(0.5f, 1.3f))));
    }
}

void BoardView::afterUseProps() {
    _propInUse = false;
    setPropUsing(false, 0);
}

void BoardView::onBoughtProp(int idAndCount) {
    const int prop = idAndCount / 10;
    if (prop < 1 || prop > kPropCount) return;
    showHudWidget(propName("props_plus_", prop, ""), false);
    showHudWidget(propName("props", prop, "_num"), true);
    setHudValue(propName("props", prop, "_num"), std::to_string(UserData::getInstance()->getPropsCnt(prop)));
    Sprite* done = Sprite::create("UItex/board/buyPropSuccess.png");
    done->setPosition(kTipPoint);
    addChild(done, 2);
    done->runAction(Sequence::create(DelayTime::create(1.f), RemoveSelf::create()));
}

// --- The display's widgets
// --------------------------------------------------------------------------------------------

Node* BoardView::hudWidget(const std::string& name) {
    Node* layout = getLayoutRoot();
    if (!layout) return nullptr;
    auto kept = _hudWidgets.find(name);
    if (kept != _hudWidgets.end()) {
        Node* widget = kept->second.get();
        if (widget->getName() == name && layout->isAncestorOf(widget)) return widget;
        _hudWidgets.erase(kept);
    }
    Node* widget = seekNodeByName(layout, name);
    if (widget) _hudWidgets.emplace(name, widget);
    return widget;
}

void BoardView::setHudValue(const std::string& name, const std::string& text) {
    Node* node = hudWidget(name);
    if (auto* bm = dynamic_cast<TextBMFont*>(node)) {
        bm->setString(text);
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        label->setString(text);
    } else if (auto* plain = dynamic_cast<Text*>(node)) {
        plain->setString(text);
    }
}

void BoardView::showHudWidget(const std::string& name, bool shown) {
    if (Node* node = hudWidget(name)) node->setVisible(shown);
}

void BoardView::enableHudWidget(const std::string& name, bool on) {
    if (auto* widget = hudWidget<Widget>(name)) widget->setEnabled(on);
}

void BoardView::setHudPicture(const std::string& name, const std::string& file) {
    setPictureOf(hudWidget(name), file);
}

// --- BoardHost
// ------------------------------------------------------------------------------------------------------

bool BoardView::isEnemyBoardBusy() {
    return EnemySide::isEnemyBoardBusy();
}
void BoardView::markEnemyBoardBusy() {
    EnemySide::markEnemyBoardBusy();
}
void BoardView::armEnemyTurn() {
    EnemySide::armEnemyTurn();
}
void BoardView::releaseEnemyBoardLocks() {
    EnemySide::releaseEnemyBoardLocks();
}
int BoardView::enemiesLeftForTarget(int targetKind) {
    return EnemySide::enemiesLeftForTarget(targetKind);
}
bool BoardView::isCaptiveLost() {
    return EnemySide::isCaptiveLost();
}
void BoardView::updateEnemyBuffs() {
    EnemySide::updateEnemyBuffs();
}
void BoardView::damageAllEnemies(int hitPoints) {
    EnemySide::damageAllEnemies(hitPoints);
}
void BoardView::advanceEnemyWave() {
    EnemySide::advanceEnemyWave();
}
std::vector<Point> BoardView::takeCaptivesOffEnemyBoard() {
    return EnemySide::takeCaptivesOffEnemyBoard();
}
Node* BoardView::enemyEffectLayer() {
    return EnemySide::enemyEffectLayer();
}
void BoardView::fire(const BoardShot& shot) {
    EnemySide::fire(shot);
}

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
