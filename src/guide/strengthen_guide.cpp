/*
 * Runs a three-step tutorial on top of the strengthening window, driven entirely by touch-began
 * events. show() decides whether the guide is needed and init() builds the first step; from then
 * on each touch inside the lit rectangle changes the text, finger and hole, then advances the
 * step. The step number is kept in the window, not here, and both the hit test and the step switch
 * read it from there. The last accepted touch ends the guide through finish().
 */
#include "guide/strengthen_guide.h"

#include "engine/action.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "ui/guide_art.h"
#include "player/user_data.h"
#include "ui/pop_strengthen_win.h"

using namespace engine;

const Rect StrengthenGuide::kRectB(57.f, 165.f, 520.f, 111.f);
const Rect StrengthenGuide::kRectA(214.f, 293.f, 222.f, 101.f);
const Rect StrengthenGuide::kRectC(550.f, 919.f, 71.f, 68.f);
const Vec2 StrengthenGuide::kGuidePos(330.f, 600.f);
const Vec2 StrengthenGuide::kFingerStart(358.f, 350.f);
const Vec2 StrengthenGuide::kFingerAtA(458.f, 455.f);
const Vec2 StrengthenGuide::kFingerAtC(510.f, 837.f);

namespace {
constexpr const char* kName = "strengthenGuide";
constexpr int kMaskZ = 1;
constexpr int kFrameZ = 2;
constexpr int kFingerZ = 3;
constexpr int kGuideNodeZ = 5;
constexpr const char* kTextStep1 = "newGuild/popStrengthen_3.json";
constexpr const char* kTextStep2 = "newGuild/popStrengthen_2.json";
constexpr const char* kTextStep3 = "newGuild/popStrengthen_4.json";
constexpr int kTagStep2 = 2;
constexpr int kTagStep3 = 3;
}  // namespace

StrengthenGuide* StrengthenGuide::show(PopStrengthenWin* window) {
    if (!window || !UserData::getInstance()->isFirstPopStrengthen) return nullptr;
    // init() gives the guide this name, so a second call while one is attached adds nothing.
    if (window->getChildByName(kName)) return nullptr;
    StrengthenGuide* guide = createAutoreleased<StrengthenGuide>(window);
    if (guide) window->addChild(guide, kZOrder);
    return guide;
}

bool StrengthenGuide::init(PopStrengthenWin* window) {
    if (!window || !Node::init()) return false;
    _window = window;
    setName(kName);
    // Each new guide restarts at step 1. The profile flag is cleared only in finish(), so a guide
    // closed halfway begins again next time.
    window->setGuideStep(1);

    _mask = guide_art::createMask();
    _mask->setName("guideMask");
    addChild(_mask, kMaskZ);
    _frame = guide_art::createSoftFrame(kRectB);
    addChild(_frame, kFrameZ);
    guide_art::clearHole(_mask, kRectB);
    _guideNode = guide_art::createGuideNode(kTextStep1);
    _guideNode->setName("dialogNode");
    _guideNode->setPosition(kGuidePos);
    addChild(_guideNode, kGuideNodeZ);
    _finger = guide_art::createFinger(guide_art::kFingerPicture, kFingerStart, 0.f);
    addChild(_finger, kFingerZ);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, guide_art::maskLayerOf(_mask));
    return true;
}

int StrengthenGuide::getStep() const {
    return _window ? _window->getGuideStep() : 0;
}

// Any step other than 2 or 3, including 0 without a window, falls back to the first rectangle.
const Rect& StrengthenGuide::currentRect() const {
    switch (getStep()) {
        case 2:
            return kRectA;
        case 3:
            return kRectC;
        default:
            return kRectB;
    }
}

bool StrengthenGuide::onTouchBegan(Touch* touch) {
    // The rectangles are in the guide's own space, so the touch is converted first. In step 2 a
    // touch at (300, 340) passes, since kRectA spans x 214 to 436 and y 293 to 394.
    if (!currentRect().containsPoint(convertToNodeSpace(touch->getLocation()))) return true;
    // finish() detaches the guide from its parent, which may drop the last other reference; this
    // one keeps it alive until the handler returns.
    RefPtr<StrengthenGuide> keep(this);
    switch (getStep()) {
        case 1:
            guide_art::setGuideText(_guideNode, kTextStep2, kTagStep2);
            _finger->runAction(MoveTo::create(kFingerMoveSeconds, kFingerAtA));
            moveHoleTo(kRectA);
            _window->setGuideStep(2);
            break;
        case 2:
            guide_art::setGuideText(_guideNode, kTextStep3, kTagStep3);
            _finger->runAction(Spawn::create(MoveTo::create(kFingerMoveSeconds, kFingerAtC),
                                             RotateTo::create(kFingerMoveSeconds, kFingerAngleAtC)));
            moveHoleTo(kRectC);
            _window->setGuideStep(3);
            break;
        default:
            finish();
            break;
    }
    return false;  // the window's control under the hole gets the touch too
}

void StrengthenGuide::moveHoleTo(const Rect& rect) {
    guide_art::clearAllHoles(_mask);
    guide_art::clearHole(_mask, rect);
    // The frame is one unit larger per side than the hole: kRectA, 222 by 101 at (214, 293), gives
    // 224 by 103 at (213, 292).
    _frame->setPreferredSize(Size(rect.size.width + 2.f, rect.size.height + 2.f));
    _frame->setPosition(rect.origin.x - 1.f, rect.origin.y - 1.f);
}

void StrengthenGuide::finish() {
    UserData* profile = UserData::getInstance();
    // Cleared before the callback runs, so a show() called from there returns null.
    profile->isFirstPopStrengthen = false;
    profile->saveData();
    PopStrengthenWin* window = _window;
    // Holds the window through the callback, which might close it.
    RefPtr<PopStrengthenWin> keepWindow(window);
    // The finger goes with the mask: it would point at nothing.
    removeFromParent();
    window->runDoneCallback();
}
