/*
 * Builds the two guides shown on the world map and hooks them into the map and the strengthening
 * window. Both come from buildGuide, which hangs a masked root node on the map, and each then adds
 * its own touch listener to the mask's layer. The first-game guide lets touches in its hole fall
 * through to the map, while the strengthening guide keeps them and opens the window itself.
 * install must run before the map can call either guide through its hooks.
 */
#include "guide/map_guide.h"

#include <algorithm>
#include <memory>

#include "foundation/global.h"
#include "engine/action.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "ui/guide_art.h"
#include "guide/strengthen_guide.h"
#include "player/user_data.h"
#include "ui/pop_strengthen_win.h"
#include "ui/public_pop_win.h"
#include "world/main_view.h"

using namespace engine;

// Spans x 322 to 412 and y 117 to 217 in the map's space, the space onMap converts touches to.
const Rect MapGuide::kFirstLevelHole(322.f, 117.f, 90.f, 100.f);
const Vec2 MapGuide::kFirstGameGuidePos(340.f, 430.f);
const Vec2 MapGuide::kFirstGameFingerPos(361.f, 287.f);
const Vec2 MapGuide::kStrengthenGuidePos(330.f, 600.f);
const Vec2 MapGuide::kStrengthenFingerPos(187.f, 392.f);

namespace {
// Drawing order inside a guide's root: the frame lies over the mask, and the finger over the
// dialogue.
constexpr int kMaskZ = 1;
constexpr int kFrameZ = 2;
constexpr int kGuideNodeZ = 4;
constexpr int kFingerZ = 5;
constexpr const char* kFirstGameText = "newGuild/mainView_firstGame.json";
constexpr const char* kStrengthenText = "newGuild/popStrengthen_1.json";
constexpr int kStrengthenPiece = 1;

// A guide's root on the map: the mask with one hole, its frame, the girl and the finger.
struct GuideParts {
    Node* root = nullptr;
    ClippingNode* mask = nullptr;
    Scale9Sprite* frame = nullptr;
    Sprite* finger = nullptr;
};

// Assembles a guide and adds it to the map at depth z. The name lets a later call find a guide
// already shown, and the hole is cut and framed from the same rectangle so that the two match.
GuideParts buildGuide(MainView* map, const char* name, int z, const Rect& hole, const char* text,
                      const Vec2& guidePos, const Vec2& fingerPos, float fingerAngle) {
    GuideParts parts;
    parts.root = Node::create();
    parts.root->setName(name);
    parts.root->setTag(MainView::kGuideLayerTag);
    parts.mask = guide_art::createMask();
    guide_art::clearHole(parts.mask, hole);
    parts.root->addChild(parts.mask, kMaskZ);
    parts.frame = guide_art::createSoftFrame(hole);
    parts.root->addChild(parts.frame, kFrameZ);
    Node* guideNode = guide_art::createGuideNode(text);
    guideNode->setName("dialogNode");
    guideNode->setPosition(guidePos);
    parts.root->addChild(guideNode, kGuideNodeZ);
    parts.finger = guide_art::createFinger(guide_art::kFingerPicture, fingerPos, fingerAngle);
    parts.root->addChild(parts.finger, kFingerZ);
    map->addChild(parts.root, z);
    return parts;
}

// Design points of a touch in the map's space (the map fills its scene).
Vec2 onMap(MainView* map, Touch* touch) {
    return map->convertToNodeSpace(touch->getLocation());
}
}  // namespace

// Worked out on each call because the visible origin depends on the screen. With an origin y of
// 50, the hole's lower edge is at 254.82.
Rect MapGuide::strengthenHole() {
    const float oy = Director::getInstance()->getVisibleOrigin().y;
    return Rect(10.f, oy + 204.82f, 103.f, 110.f);
}

// --- First game ---------------------------------------------------------------------------------

Node* MapGuide::NewbieGuide(MainView* map) {
    UserData* profile = UserData::getInstance();
    // Due only for a first entry whose next level is 1; a call turned away here leaves the flag
    // set.
    if (!map || !profile->isFirstEnterGame || profile->getOldNextMapId() != 1) return nullptr;
    if (Node* shown = map->getChildByName(kFirstGameName)) return shown;
    const GuideParts parts = buildGuide(map, kFirstGameName, kFirstGameZ, kFirstLevelHole, kFirstGameText,
                                        kFirstGameGuidePos, kFirstGameFingerPos, kFirstGameFingerAngle);
    // Ten units up and ten down bring the finger back to its start, so the endless repeat does not
    // drift; one round takes a second.
    parts.finger->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(kFingerBobSeconds, Vec2(0.f, 10.f)),
                                               MoveBy::create(kFingerBobSeconds, Vec2(0.f, -10.f)))));

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true outside the hole claims the touch, and swallowing keeps it from the listeners
    // below; false inside the hole lets it through.
    listener->onTouchBegan = [map](Touch* touch, Event*) {
        return !kFirstLevelHole.containsPoint(onMap(map, touch));  // only level 1's node hears
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, guide_art::maskLayerOf(parts.mask));
    // Cleared only once the guide is built and on the map.
    profile->isFirstEnterGame = false;
    return parts.root;
}

// --- Strengthening ------------------------------------------------------------------------------

Node* MapGuide::showStrengthenNewGuide(MainView* map, int lastPassed, int level, int chapter) {
    if (!map) return nullptr;
    if (Node* shown = map->getChildByName(kStrengthenName)) return shown;
    const Rect hole = strengthenHole();
    const GuideParts parts = buildGuide(map, kStrengthenName, kStrengthenZ, hole, kStrengthenText,
                                        kStrengthenGuidePos, kStrengthenFingerPos, kStrengthenFingerAngle);
    Node* root = parts.root;
    Scale9Sprite* frame = parts.frame;
    // The window opens once, even if the finger comes up outside the hole and goes down again.
    auto opened = std::make_shared<bool>(false);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returns true for every touch, so the button under the hole does not hear the press; the
    // window is opened from here instead.
    listener->onTouchBegan = [=](Touch* touch, Event*) {
        if (!hole.containsPoint(onMap(map, touch)) || *opened) return true;
        *opened = true;
        // The opened flag makes this run once, which matters because frame may be gone after its
        // removal. The mask and finger stay until the release.
        frame->removeFromParent();
        // The callback may run long after this touch, so it holds a reference that keeps the map
        // alive until then.
        RefPtr<MainView> keep(map);
        PublicPopWin::showStrengthenWin(kStrengthenPiece, [keep, lastPassed, level, chapter] {
            keep->setPassEvent(lastPassed, level, chapter);
        });
        return true;
    };
    // A release outside the hole leaves the guide up. The next press inside opens nothing more,
    // and its release there takes the root away.
    listener->onTouchEnded = [=](Touch* touch, Event*) {
        if (*opened && hole.containsPoint(onMap(map, touch))) root->removeFromParent();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, guide_art::maskLayerOf(parts.mask));
    return root;
}

// --- Hooks --------------------------------------------------------------------------------------

void MapGuide::install() {
    MainView::GuideHooks hooks;
    hooks.firstGame = [](MainView* map) { NewbieGuide(map); };
    hooks.strengthen = [](MainView* map) {
        // The level before the next one, but at least 1: next level 4 gives 3, and next level 1
        // gives 1 rather than 0.
        const int lastPassed = std::max(1, UserData::getInstance()->getOldNextMapId() - 1);
        showStrengthenNewGuide(map, lastPassed, Global::currMapId, Global::getCurrChapter(Global::currMapId));
    };
    MainView::setGuideHooks(std::move(hooks));
    PopStrengthenWin::setGuide([](PopStrengthenWin* window) { StrengthenGuide::show(window); });
}

// Puts empty hooks back in both places.
void MapGuide::uninstall() {
    MainView::setGuideHooks({});
    PopStrengthenWin::setGuide({});
}
