/*
 * Runs the step-by-step guide of a level as a layer with a mask, text and finger. showGuild builds
 * the step numbered _stepNumber, limits the board's moves to it and holds the board's clock;
 * delShowInfo takes it all down again. Touches on the mask and events from the board meet in
 * MapBoardAllActionFinished, which moves the number on and shows the next step or calls endGuild.
 * Levels 2 and 24 show their first step only after an enemy attack, through BossAttackEvent.
 * _current outlives the step's nodes, so a step can be judged after its display is gone.
 */
#include "guide/new_guild.h"

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "engine/action.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/log.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "ui/guide_art.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"

using namespace engine;

// Spans x 27 to 617 and y 138 to 732, and is compared with the touch's location as it comes,
// without conversion to the layer's space.
const Rect NewGuild::kBoardArea(27.f, 138.f, 590.f, 594.f);

namespace {
// Drawing order of the layer's children; here the dialogue lies over the finger.
constexpr int kMaskZ = 1;
constexpr int kFrameZ = 2;
constexpr int kFingerZ = 3;
constexpr int kGuideNodeZ = 5;
// Names the delayed show so that endGuild can cancel it.
constexpr const char* kShowKey = "guideShowStep";
// Must list every name that listen registers, since stopListening removes exactly these.
constexpr const char* kEvents[] = {"MapBoardAllActionFinished", "MapBoardItemMoved", "EnemyItemAttack",
                                   "OpenWinEvent"};

// Level 4's first step frames the captives at the two back corners of the enemy board.
const Rect kCaptiveHoles[] = {Rect(36.f, 944.f, 146.f, 72.f), Rect(466.f, 944.f, 144.f, 72.f)};

// Levels whose prop lesson hands out one unit of a prop the player does not have.
struct PropLesson {
    int level;
    int prop;
};
constexpr PropLesson kPropLessons[] = {{4, 2}, {6, 3}, {8, 5}};

// stepsOf returns a reference, so a level without steps needs an empty list that outlives the
// call.
const std::vector<RefPtr<NewGuideItem>> kNoSteps;
}  // namespace

// --- Creation -----------------------------------------------------------------------------------

bool NewGuild::isGuidedLevel(int level) {
    return Global::isNeedNewGuide(level);
}

NewGuild* NewGuild::create(int level) {
    return createAutoreleased<NewGuild>(level);
}

bool NewGuild::init(int level) {
    if (!isGuidedLevel(level)) {
        log("NewGuild: level %d has no guide", level);
        return false;
    }
    if (!Layer::init()) return false;
    _level = level;
    setName("NewGuild");
    return true;
}

// The bus callbacks capture this object by plain pointer and must not outlive it.
NewGuild::~NewGuild() {
    stopListening();
}

void NewGuild::onEnter() {
    Layer::onEnter();
    // Entering again after the first time neither restarts the steps nor hands out the prop a
    // second time.
    if (_entered) return;
    _entered = true;
    _visibleOrigin = Director::getInstance()->getVisibleOrigin();
    listen();
    initNewGuideData();
    _stepNumber = 1;
    const auto& steps = stepsOf(_level);
    if (steps.empty()) return;
    if (_level == 2 || _level == 24) {
        // Set without showing anything, so that the event handlers already know the kind of the
        // first step.
        _current = steps.front();  // shown at the boss's first attack
    } else {
        showGuild();
    }
    givePropLesson();
}

void NewGuild::onExit() {
    // A guide that leaves while it holds the game paused (a scene change from a window) must
    // not leave the next scene frozen.
    resumeGame();
    // Undoes the hold from showGuild when the layer leaves with a step still up.
    holdClock(false);
    Layer::onExit();
}

void NewGuild::listen() {
    // Keeps a second call from registering the callbacks twice.
    if (_listening) return;
    _listening = true;
    GameCustomEvent* bus = GameCustomEvent::getInstance();
    bus->addEventListener(this, "MapBoardAllActionFinished", [this](const GameEvent& e) {
        MapBoardAllActionFinished(static_cast<int>(e.param));
    });
    // A move takes the step's display down at once; the step number changes later, when the board
    // reports that its actions have finished.
    bus->addEventListener(this, "MapBoardItemMoved", [this](const GameEvent&) {
        RefPtr<NewGuild> keep(this);
        delShowInfo();
    });
    bus->addEventListener(this, "EnemyItemAttack",
                          [this](const GameEvent& e) { BossAttackEvent(static_cast<int>(e.param)); });
    // A window opened over the paused game (the back key's settings) could neither animate nor
    // close: the game goes on under it, and the step stays until it is released.
    bus->addEventListener(this, "OpenWinEvent", [this](const GameEvent&) { resumeGame(); });
}

void NewGuild::stopListening() {
    if (!_listening) return;
    _listening = false;
    GameCustomEvent* bus = GameCustomEvent::getInstance();
    for (const char* name : kEvents) bus->removeEventListener(this, name);
}

// Tops up only an empty stock: on level 4 a player with none of prop 2 gets one, and a player who
// has some gets nothing.
void NewGuild::givePropLesson() {
    UserData* profile = UserData::getInstance();
    for (const PropLesson& lesson : kPropLessons) {
        if (lesson.level == _level && profile->getPropsCnt(lesson.prop) == 0)
            profile->addProps(lesson.prop, 1);
    }
}

int NewGuild::getStepCount() const {
    return static_cast<int>(stepsOf(_level).size());
}

const std::vector<RefPtr<NewGuideItem>>& NewGuild::stepsOf(int level) const {
    const auto it = _steps.find(level);
    return it == _steps.end() ? kNoSteps : it->second;
}

// --- Showing a step -----------------------------------------------------------------------------

void NewGuild::showGuild() {
    // Steps count from 1. The check keeps the index below in range, as step 1 is element 0.
    if (_stepNumber < 1 || _stepNumber > getStepCount()) return;
    // Must come before the new nodes are made: their pointers would overwrite the old ones and
    // leave the last step on screen.
    delShowInfo();
    _current = stepsOf(_level)[static_cast<std::size_t>(_stepNumber - 1)];
    const NewGuideItem& item = *_current;

    _mask = guide_art::createMask();
    _mask->setName("cNode");
    addChild(_mask, kMaskZ);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return GuildEvent(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { touchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { touchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, guide_art::maskLayerOf(_mask));
    // Needs _mask in place, because the holes are cut into it.
    clearHoles(item);

    _guideNode = guide_art::createGuideNode(item.textFile);
    _guideNode->setName("dialogNode");
    _guideNode->setPosition(item.guidePos);
    addChild(_guideNode, kGuideNodeZ);

    if (item.kind != FINGER_TOUCH_ANY) showGuildTip();
    bindGridMovePos();
    // Comes after delShowInfo, which releases the clock.
    holdClock(true);
}

void NewGuild::holdClock(bool held) {
    if (Board* board = Board::getInstance()) board->holdClock(held);
}

// Two first steps choose their cells or holes by level rather than from litCells; the highlight,
// if there is one, is added in every case.
void NewGuild::clearHoles(const NewGuideItem& item) {
    if (_level == 4 && _stepNumber == 1) {
        for (const Rect& hole : kCaptiveHoles) addHole(hole, true);
    } else if (_level == 24 && _stepNumber == 1) {
        // Only the last poison cell is shown (cell 0 when the board has none left).
        const std::vector<int> poison = poisonCells();
        clearCell(poison.empty() ? 0 : poison.back());
    } else {
        for (int cell : item.litCells) clearCell(cell);
    }
    if (item.hasHighlight()) addHole(item.highlight, true);
}

// Cells are cut without a frame; the highlight and the captives' holes get one.
void NewGuild::addHole(const Rect& rect, bool framed) {
    guide_art::clearHole(_mask, rect);
    if (framed) addSoftFrame(rect);
}

void NewGuild::clearCell(int cell) {
    // A bad cell number is logged and skipped, and the rest of the step is still shown.
    if (cell < 0 || cell >= board::kCellCount) {
        log("NewGuild: level %d step %d lights cell %d outside the board", _level, _stepNumber, cell);
        return;
    }
    const Vec2 centre = cellInLayer(cell);
    // A rectangle starts at its corner, so half a cell is taken off the centre: a centre at (100,
    // 200) gives a 72-unit square from (64, 164).
    addHole(Rect(centre.x - kCellHalf, centre.y - kCellHalf, 2.f * kCellHalf, 2.f * kCellHalf), false);
}

// Without a board, the static cell layout stands in for the live position; either way the point is
// then converted to this layer's space.
Vec2 NewGuild::cellInLayer(int cell) const {
    Board* board = Board::getInstance();
    const Vec2 world = board ? board->cellWorldPosition(cell) : Board::cellPosition(cell);
    return convertToNodeSpace(world);
}

// Cells come out in rising order, so back() gives the highest-numbered one.
std::vector<int> NewGuild::poisonCells() const {
    std::vector<int> cells;
    Board* board = Board::getInstance();
    if (!board) return cells;
    for (int cell = 0; cell < board::kCellCount; ++cell) {
        MapGrid* grid = board->getGridByPos(cell);
        MapItem* piece = grid ? grid->getItem() : nullptr;
        if (piece && piece->getItemId() == kItemPoison) cells.push_back(cell);
    }
    return cells;
}

void NewGuild::showGuildTip() {
    if (!_current) return;
    const NewGuideItem& item = *_current;
    if (_finger) _finger->removeFromParent();
    _finger = guide_art::createFinger(guide_art::kFingerPicture, item.fingerPos, item.fingerAngle);
    if (_level == 24 && _stepNumber == 1) {
        const std::vector<int> poison = poisonCells();
        // Picks the same cell as clearHoles, the last poison cell or 0, so the finger and the hole
        // agree. The offset sets it right of and above the cell's centre.
        _finger->setPosition(cellInLayer(poison.empty() ? 0 : poison.back()) + Vec2(100.f, 70.f));
    }
    addChild(_finger, kFingerZ);
    const Vec2 slide = NewGuideItem::slideOf(item.direction);
    // No direction means no slide, and the finger stands still.
    if (slide == Vec2::ZERO) return;
    // The second move undoes the first: for a move to the right the finger goes 72 units out and
    // 72 back, without drifting.
    _finger->runAction(RepeatForever::create(Sequence::create(MoveBy::create(kFingerSlideSeconds, slide),
                                                              MoveBy::create(kFingerSlideSeconds, -slide))));
}

void NewGuild::bindGridMovePos() {
    // A step without a direction adds no limit on the board's moves.
    if (!_current || _current->direction == MOVE_NONE) return;
    Board* board = Board::getInstance();
    if (!board) return;
    // The board keeps two cells at most; a third listed cell is refused there.
    for (int cell : _current->movableCells) board->setOnlyEnableGrid(cell, _current->directionFor(cell));
}

void NewGuild::addSoftFrame(const Rect& rect) {
    Scale9Sprite* frame = guide_art::createSoftFrame(rect);
    addChild(frame, kFrameZ);
    // Kept because a step can have several frames, and they can be removed before the rest of the
    // step.
    _frames.push_back(frame);
}

void NewGuild::removeSoftFrame() {
    for (Scale9Sprite* frame : _frames) frame->removeFromParent();
    _frames.clear();
}

// Can be called repeatedly, since the pointers are cleared after removal. It leaves _current and
// _stepNumber alone, which MapBoardAllActionFinished relies on after a swap has taken the display
// down.
void NewGuild::delShowInfo() {
    if (_finger) _finger->removeFromParent();
    if (_guideNode) _guideNode->removeFromParent();
    if (_mask) _mask->removeFromParent();
    _finger = nullptr;
    _guideNode = nullptr;
    _mask = nullptr;
    removeSoftFrame();
    holdClock(false);
}

void NewGuild::endGuild() {
    // removeFromParent may drop the last other reference, so this one keeps the object alive to
    // the end of the method.
    RefPtr<NewGuild> keep(this);
    hidePreventTouch();
    delShowInfo();
    stopListening();
    // Otherwise a delayed show could still bring a step up after the guide has ended.
    unschedule(kShowKey);
    resumeGame();
    removeFromParent();
}

void NewGuild::hidePreventTouch() {
    if (BaseUI* view = PublicPopWin::battleRoot()) view->visible("MV_preventTouch", false);
}

// --- Touches --------------------------------------------------------------------------------------

bool NewGuild::GuildEvent(Touch* touch, Event*) {
    if (!_current) return true;
    RefPtr<NewGuild> keep(this);
    const Vec2 at = touch->getLocation();
    switch (_current->kind) {
        case FINGER_TOUCH_ANY:
            stopAllActions();
            delShowInfo();
            advance();
            return true;
        case FINGER_SWAP:
            // Touches on the board pass through so that the swap can be made; those elsewhere are
            // held back.
            return !kBoardArea.containsPoint(at);
        case FINGER_TAP_HIGHLIGHT:
            // The highlight is in the layer's space, so the touch is converted before the test. A
            // tap outside it is swallowed and the step stays.
            if (!_current->highlight.containsPoint(convertToNodeSpace(at))) return true;
            delShowInfo();
            advance();
            return false;  // the control under the hole gets the touch too
        case FINGER_RELEASE_ANY:
            // Claimed now so that the release reaches touchEnded, which completes the step.
            return true;
    }
    return true;
}

void NewGuild::touchMoved(Touch*, Event*) {}

void NewGuild::touchEnded(Touch*, Event*) {
    // The other kinds finish in GuildEvent or through board events, so their releases are ignored.
    if (!_current || _current->kind != FINGER_RELEASE_ANY) return;
    RefPtr<NewGuild> keep(this);
    delShowInfo();
    advance();
}

// --- Events ---------------------------------------------------------------------------------------

void NewGuild::advance() {
    MapBoardAllActionFinished(-1);
}

// Decides what follows a finished step or a settled board. The rules for single levels come first
// and return, as the general rule further down would otherwise move the step on.
void NewGuild::MapBoardAllActionFinished(int value) {
    if (getStepCount() == 0) return;
    RefPtr<NewGuild> keep(this);
    // Still true after the swap has cleared the display, because _current is kept.
    const bool swapStep = _current && _current->kind == FINGER_SWAP;
    // The delayed show has already raised the number to 2, so this is the touch that ends the
    // first displayed step. The paused game goes on and no new step is shown.
    if (_level == 2 && value == -1 && _stepNumber == 2) {
        _stepNumber = 3;
        removeSoftFrame();
        resumeGame();
        return;
    }
    // Value 0 only clears the frames and the touch block; the step waits for value 1, which brings
    // up step 3.
    if (_level == 13 && _stepNumber == 2 && value == 0) {
        removeSoftFrame();
        hidePreventTouch();
        return;
    }
    if (_level == 13 && _stepNumber == 2 && value == 1) {
        _stepNumber = 3;
        showGuild();
        return;
    }
    // Stays on step 1, which BossAttackEvent requires before it shows the step.
    if (_level == 24 && _stepNumber == 1 && value == 0) {
        removeSoftFrame();
        return;
    }
    // The number is 2 here because the delayed show raised it after displaying step 1.
    if (_level == 24 && _stepNumber == 2 && value == 1) {
        endGuild();
        return;
    }
    if (_level == 50 && _stepNumber == 2 && value == 0) {
        hidePreventTouch();
        endGuild();
        return;
    }
    // A board event moves on only a swap step; -1 from a touch moves on any kind.
    if (value != -1 && !swapStep) return;
    ++_stepNumber;
    // With three steps, finishing the third makes the number 4 and ends the guide.
    if (_stepNumber > getStepCount()) {
        endGuild();
    } else {
        showGuild();
    }
}

void NewGuild::BossAttackEvent(int value) {
    RefPtr<NewGuild> keep(this);
    removeSoftFrame();
    // While a show is pending the number is still 1, so the flag is what stops another attack in
    // the delay from scheduling it again.
    if (_stepNumber != 1 || _showPending) return;
    if (_level == 2 && value == 0) {
        showStepAfter(kLevel2ShowDelay);
    } else if (_level == 24 && value == 1) {
        showStepAfter(kLevel24ShowDelay);
    }
}

void NewGuild::showStepAfter(float seconds) {
    _showPending = true;
    scheduleOnce(
        [this](float) {
            RefPtr<NewGuild> keep(this);
            _showPending = false;
            showGuild();
            // Raised after showGuild, which reads the number to pick the step. From here the
            // number is one ahead of the step on screen, as the rules for levels 2 and 24 expect.
            ++_stepNumber;
            if (_level == 2) pauseGame();
        },
        seconds, kShowKey);
}

void NewGuild::pauseGame() {
    Director::getInstance()->pause();
    // Records that the pause is this guide's own, so resumeGame does not undo one made elsewhere.
    _pausedGame = true;
}

void NewGuild::resumeGame() {
    if (!_pausedGame) return;
    _pausedGame = false;
    Director::getInstance()->resume();
}
