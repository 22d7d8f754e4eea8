// The battle scene's creation and life (the two boards, the layout, the bus and the back key),
// its 0.05 s loop, and the enemy half it hands the puzzle board.
#include "scene/board_view.h"

#include <string>

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "foundation/res.h"
#include "battle/enemy_board.h"
#include "board/board.h"
#include "data/sys_dialogue.h"
#include "data/sys_map.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/scene.h"
#include "engine/widget.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"
#include "scene/dialogue_layer.h"

using namespace engine;

namespace {
constexpr int kMusicBattle = 2;
constexpr int kMusicDialogue = 3;
constexpr int kDialogueZ = 11;
constexpr const char* kLoopKey = "boardViewLoop";
constexpr const char* kScoreKey = "playedUpdateScore";

// Layout widgets that loadRes shifts down by the visible origin's y. hudWidget gives null for a
// name the layout lacks, and loadRes then skips it.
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
// The counterpart of kMovedDown: loadRes shifts these up by the same amount. A name listed in both
// arrays would end up where it began.
const char* const kMovedUp[] = {"BoardView_img_02", "pause_btn",   "props_1_btn", "props_2_btn",
                                "props_3_btn",      "props_4_btn", "props_5_btn", "MV_preventTouch"};
// stopListening walks this list to unregister, so it has to hold every event name registered in
// init and in listenToBus. A name left out would keep a callback holding a pointer to a destroyed
// view.
const char* const kBusEvents[] = {"DC_Star",      "DC_Gem",        "DC_Exp",   "EnemyDebut",
                                  "OpenWinEvent", "CloseWinEvent", "DC_Props", "BuyPropsSuccess"};

}  // namespace

// --- Creation and life ---------------------------------------------------------------------------

Scene* BoardView::scene(int levelId) {
    Scene* scene = Scene::create();
    scene->setTag(kSceneTag);
    BoardView* view = create(levelId);
    if (!view) return nullptr;
    scene->addChild(view);
    // Set only once create has returned, so code that runs inside init cannot yet reach this view
    // through Global::boardView.
    Global::boardView = view;
    return scene;
}

BoardView* BoardView::create(int levelId) {
    auto* view = new BoardView(levelId);
    // A view whose init failed has not been handed to autorelease yet, so it is deleted directly.
    // The destructor copes with the half-built state, because it tests both board pointers and
    // _listening.
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

BoardView::BoardView(int levelId) : _levelId(levelId) {
    // Made in the constructor so that battleEffectLayer and effectLayer already have a node to
    // return while init builds the boards. Its z-order 10 lies above the boards (1 and 2) and the
    // banners (3 and 5) and below the dialogue (11).
    _effectLayer = Node::create();
    _effectLayer->setName("effectLayer");
    addChild(_effectLayer, 10);
}

// The boards are children and still exist while this body runs, so their pointers back to the
// scene are cleared first. Otherwise they could call into a view that is already being torn down.
BoardView::~BoardView() {
    stopListening();
    if (_enemyBoard) _enemyBoard->setLinks(nullptr, nullptr);
    if (_mapBoard) _mapBoard->setHost(nullptr);
    // Compared first because the next battle scene may have registered itself before this one is
    // destroyed. Its pointer must survive.
    if (Global::boardView == this) Global::boardView = nullptr;
}

bool BoardView::init() {
    if (!BaseUI::init()) return false;
    initMapBoardView();
    // Either pointer is null when the level number is below 1, the map is not found or a board
    // could not be created. Everything below uses both boards unchecked.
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
    // Has to follow initMapBoardView, which loads the enemy data this count is read from.
    _waveCount = _enemyBoard->state().nonEmptyWaveCount;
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

    // A score change is spread over kScoreSteps ticks: 20 ticks of 0.01 s make a count-up of
    // nominally 0.2 s. It has its own key, so stopping the battle loop leaves the count-up
    // running.
    schedule([this](float dt) { playedUpdateScore(dt); }, kScoreTickSeconds, kScoreKey);
    startBattleLoop();
    for (const char* name : {"DC_Star", "DC_Gem", "DC_Exp"}) {
        GameCustomEvent::getInstance()->addEventListener(this, name, [](const GameEvent&) {});
    }
    // listenToBus and stopListening both do nothing while this is false, so a view deleted after a
    // failed init never touches the bus.
    _listening = true;
    return true;
}

void BoardView::initMapBoardView() {
    if (_levelId < 1) return;
    // getSysMap takes no level argument, so the current map id is switched to this level just for
    // the call and then put back. The caller's selection is unchanged even when no map is found.
    const int saved = Global::currMapId;
    Global::currMapId = _levelId;
    SysMap* map = Global::getSysMap();
    Global::currMapId = saved;
    if (!map) return;
    _enemyBoard = EnemyBoard::create(map);
    if (!_enemyBoard) return;
    // First of two linkings: the puzzle board does not exist yet, but the enemy board already has
    // its stage when loadData runs. The second call, at the end, passes both.
    _enemyBoard->setLinks(nullptr, this);
    _enemyBoard->loadData();
    addChild(_enemyBoard, 2);
    _mapBoard = Board::create(map);
    if (!_mapBoard) return;
    _mapBoard->setHost(this);
    addChild(_mapBoard, 1);
    _enemyBoard->setLinks(_mapBoard, this);  // the enemies strike the puzzle board itself
}

void BoardView::loadRes() {
    // Moves the header and the buttons in from the edges when the visible area starts above the
    // design's bottom. With an origin y of 40, a header widget at 900 goes to 860 and a button at
    // 30 goes to 70. The shift is relative, so running this twice on one layout would move
    // everything twice.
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
    // Set again on every entry, before the early return, so that a battle scene coming back to the
    // front is once more the one others find.
    Global::boardView = this;
    if (_entered) return;  // a scene pushed over this one and popped again: the level goes on
    _entered = true;
    listenToBus();
    const int chapter = Global::getCurrChapter(_levelId);
    const int position = Global::getCheckIdInChapter(_levelId);
    const bool passed = UserData::getInstance()->getMapStar(_levelId) > 0;
    const auto lines = SysDialogue::readJson(chapter, position, true);
    // No lines, a level that already has a star, or a failed create all give null, and the boards
    // then come in at once. With a dialogue this method does not call debut, so the boards wait
    // until it is called from elsewhere.
    DialogueLayer* dialogue = (lines.empty() || passed) ? nullptr : DialogueLayer::create(chapter, position);
    if (dialogue) {
        addChild(dialogue, kDialogueZ);
        SoundMgr::getInstance()->playBgMusic(kMusicDialogue);
    } else {
        SoundMgr::getInstance()->playBgMusic(kMusicBattle);
        debut();
    }
    // Below the _entered check, so a level costs one point when it is first entered and nothing
    // when a covering scene is popped.
    UserData::getInstance()->subAP(1);
    _propInUse = false;
}

void BoardView::onExit() {
    // The bus listeners stay registered here. onExit also runs when another scene is pushed over
    // this one, and onEnter would not register them again on return.
    SoundMgr::getInstance()->stopBgMusic();
    BaseUI::onExit();
}

void BoardView::listenToBus() {
    if (!_listening) return;
    GameCustomEvent* bus = GameCustomEvent::getInstance();
    bus->addEventListener(this, "EnemyDebut",
                          [this](const GameEvent& e) { upDateWavePoint(static_cast<int>(e.param)); });
    // Opening and closing a window pauses and resumes only the puzzle board's own loop.
    // boardViewLoop is not stopped by these events and keeps ticking behind the window.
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
    // Cleared before the removals, so a second call returns at once.
    _listening = false;
    for (const char* name : kBusEvents) GameCustomEvent::getInstance()->removeEventListener(this, name);
}

void BoardView::onKeyReleased(int keyCode) {
    if (keyCode == static_cast<int>(EventKeyboard::KeyCode::KEY_BACK)) Global::onPressReturn();
}

// --- Scene loop ----------------------------------------------------------------------------------

void BoardView::stopBattleLoop() {
    unschedule(kLoopKey);
}

void BoardView::startBattleLoop() {
    // The check makes repeated calls harmless: a loop that is already scheduled keeps its timer.
    if (!isScheduled(kLoopKey)) schedule([this](float dt) { boardViewLoop(dt); }, kLoopSeconds, kLoopKey);
}

bool BoardView::isLoopRunning() const {
    return isScheduled(kLoopKey);
}

// One pass in fixed order: enemies advance, a finished wave gives way to the next, the target
// window opens once, enemies may attack, and last the targets are judged or just redrawn. Later
// steps read locks and state that earlier ones may have changed.
void BoardView::boardViewLoop(float dt) {
    if (!_mapBoard || !_enemyBoard) return;
    _enemyBoard->loop(dt);

    // The wave changes only when both sides agree: the enemy board is done with it and the puzzle
    // board is unlocked and ready to move on. If the level is decided by that, the loop stops and
    // the rest of the pass is skipped.
    if (_enemyBoard->canChangeWave() && !_mapBoard->isOpLocked() && _mapBoard->couldGotoNextWave()) {
        if (_enemyBoard->changeWave() == WaveChange::LevelDecided) {
            stopBattleLoop();
            return;
        }
    }

    if (!_targetWinShown && _enemyBoard->state().debutFinished && _mapBoard->state().ready) {
        // Set before the window is requested, so it is asked for once per level even if opening it
        // fails.
        _targetWinShown = true;
        if (!PublicPopWin::showTargetWin(static_cast<MapLimit>(_mapBoard->state().limitKind))) {
            onTargetWinClosed(static_cast<MapLimit>(_mapBoard->state().limitKind));  // no window: start anyway
        }
    }

    const bool locked = _mapBoard->isOpLocked() || _enemyBoard->isOpLocked();
    if (!locked) {
        // The puzzle board is held locked while the enemies check their attacks. The lock is
        // released before endTurnOnceAttacksLanded, which therefore does not run under this
        // method's own lock.
        _mapBoard->setOpLock();
        _enemyBoard->checkEnemyAttack();
        _mapBoard->unsetOpLock();
        _enemyBoard->endTurnOnceAttacksLanded();
    }

    // Read afresh, because the attack check may have locked either board since the first reading.
    const bool stillLocked = _mapBoard->isOpLocked() || _enemyBoard->isOpLocked();
    // _recheck stays set while a board is locked, so a change noted in mid-move is judged on the
    // first free pass. Without such a note, targets are judged on each unlocked pass once the
    // limit is 0, except while the start is pending. Otherwise only the display is refreshed.
    if (_recheck && !stillLocked) {
        _recheck = false;
        evaluateTargets();
    } else if (!stillLocked && _mapBoard->state().limitValue == 0 && !_startPending) {
        evaluateTargets();
    } else {
        setTarget();
    }
}

void BoardView::evaluateTargets() {
    // The order matters for the header: the board checks its targets first, then the done marks
    // are brought up to date, then the amounts are redrawn.
    _mapBoard->checkMapTarget();
    checkTargetStatus();
    setTarget();
}

// --- What the boards ask of the scene ------------------------------------------------------------

BoardEnemies& BoardView::enemies() {
    if (_enemyBoard) return *_enemyBoard;
    return noEnemies();
}

void BoardView::refreshScore() {
    // updateScore takes the new total, not the gain. The enemies' side gives no place for the
    // points, so an empty Point is passed.
    if (_mapBoard) updateScore(Point(), _mapBoard->state().score);
}
