// The world map's star bar and its three chests. A chest opens at 60 %, 80 % and 100 % of the
// visible chapter's stars; its state is one digit of the chapter's status string in the
// profile: '1' below its threshold, '2' ready to open, '3' opened.

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "engine/action.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/label.h"
#include "engine/layout_loader.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "player/user_data.h"
#include "ui/effects.h"
#include "world/main_view.h"

using namespace engine;

namespace {
// Runs the star bar and the three reward chests of the visible chapter, from their thresholds to
// the paid award. moveStarBar is the hub: it redraws the chests, slides the bar and, when the bar
// has arrived, lets updateChestReadiness raise reached chests to state 2. Touches enter through
// onChestTouchBegan and onChestTouchEnded, which show the info popup, open a ready chest or
// collect an award on display. Chest states live in the profile's status strings, read through
// chestStatusOf and written through setBoxStatus, while an award on display is known by its node's
// name.
constexpr const char* kBarPicture = "pellmoorUI/images/MapView_img_6.png";
constexpr const char* kBarParticle = "pellmoorUI/images/Particle_loading_1.plist";
constexpr const char* kChestInfo = "pellmoorUI/boxreward.csb";
constexpr const char* kAwardDisplay = "pellmoorUI/GetStarAwardAnimotion.csb";
constexpr const char* kAwardFont = "pellmoorUI/images/fnt/num7.fnt";
constexpr const char* kChestAnimName = "boxAnim";
const Vec2 kBarParticleAt(435.98f, 13.44f);
const Vec2 kAwardDisplayAt(320.f, 568.f);
const Vec2 kAwardGoldAt(417.f, 665.f);  // on the screen, as the display's own origin is
const Vec2 kAwardEnergyAt(266.f, 665.f);
const Size kChestTouchSize(45.f, 46.f);
constexpr float kChestTouchInset = 23.f;  // the touch rectangle starts this far left of and below the chest
constexpr float kInfoRise = 20.f;
constexpr float kCollectSeconds = 1.f;
constexpr int kAwardOpenLast = 33;  // the display's opening frames 0..33
constexpr int kAwardCollectFirst = 34;
constexpr int kAwardCollectLast = 54;
constexpr int kBarClipZ = 3;
constexpr int kChestAnimZ = 2;
constexpr int kPopupZ = 100;

// Per chest: share of the chapter's stars (tenths), energy and gold.
struct ChestRule {
    int tenths;
    int energy;
    int gold;
};
// Indexed by chest - 1, so the methods below check the range 1..3 before they read it.
constexpr ChestRule kChests[MainView::kChestCount] = {{6, 2, 100}, {8, 3, 200}, {10, 5, 500}};

// The result has exactly three digits, so callers may index it with chest - 1 unchecked. "32"
// becomes "321", and a chapter outside the stored list gives "111".
std::string chestStatusOf(UserData* profile, int chapter) {
    const ValueVector status = profile->getBoxStatus();
    std::string digits = chapter >= 1 && chapter <= static_cast<int>(status.size())
                             ? status[static_cast<std::size_t>(chapter - 1)].asString()
                             : std::string();
    digits.resize(MainView::kChestCount, '1');  // a short or missing entry counts as untouched
    return digits;
}

// A null node or one that is no Label is skipped, since the cast then gives null.
void setLabel(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(node)) label->setString(text);
}
}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

int MainView::getBoxAward_starLimit(int chapter, int chest) {
    if (chest < 1 || chest > kChestCount) return 0;
    // Three stars per level; a negative level count is treated as zero.
    const int all = std::max(0, Global::getChapterCheckPointNum(chapter)) * 3;
    // With 10 levels there are 30 stars, and the chests show 18, 24 and 30.
    return all * kChests[chest - 1].tenths / 10;  // truncated, as the popup shows it
}

bool MainView::isChestReached(int chapter, int chest, int stars) {
    if (chest < 1 || chest > kChestCount) return false;
    const int all = std::max(0, Global::getChapterCheckPointNum(chapter)) * 3;
    // Both sides are scaled by ten instead of dividing, so nothing is rounded. With 30 stars in
    // the chapter the second chest needs stars * 10 >= 240: 23 stars fail, 24 pass.
    return stars * 10 >= all * kChests[chest - 1].tenths;  // exact: 21 of 36 is not yet 60 %
}

int MainView::getBoxAward_AP(int chest) {
    return chest >= 1 && chest <= kChestCount ? kChests[chest - 1].energy : 0;
}

int MainView::getBoxAward_gold(int chest) {
    return chest >= 1 && chest <= kChestCount ? kChests[chest - 1].gold : 0;
}

int MainView::getBoxStauts(int chest) {
    if (chest < 1 || chest > kChestCount) return 0;
    // Turns the digit into a number, '2' into 2; the chapter is the visible one, whichever chapter
    // was played last.
    return chestStatusOf(UserData::getInstance(), getVisibleChapter())[static_cast<std::size_t>(chest - 1)] -
           '0';
}

// Changes one digit and hands the whole list back to the profile. Missing chapters before this one
// are filled with "111" first, so a list of one entry asked for chapter 3 grows by two and the
// index below is valid.
void MainView::setBoxStatus(int chapter, int chest, int state) {
    UserData* profile = UserData::getInstance();
    ValueVector status = profile->getBoxStatus();
    if (chapter < 1 || chest < 1 || chest > kChestCount) return;
    while (static_cast<int>(status.size()) < chapter) status.emplace_back(std::string("111"));
    std::string digits = chestStatusOf(profile, chapter);
    digits[static_cast<std::size_t>(chest - 1)] = static_cast<char>('0' + state);
    status[static_cast<std::size_t>(chapter - 1)] = Value(digits);
    profile->setBoxStatus(status);
}

// --- The star bar ----------------------------------------------------------------------------------

void MainView::initChestBar() {
    Node* title = getWidgetByName("Title");
    // Without the title _starBar stays null, a case moveStarBar handles.
    if (!title) return;
    // The "Mask" widget is the stencil: the bar slides beneath it and shows only where the mask
    // covers it.
    ClippingNode* clip = ClippingNode::create(getWidgetByName("Mask"));
    clip->setName("starBarClip");
    clip->setPosition(0.f, 0.f);
    title->addChild(clip, kBarClipZ);
    _starBar = Sprite::create(kBarPicture);
    _starBar->setName("starBar");
    _starBar->setPosition(kStarBarEmptyX, kStarBarY);
    clip->addChild(_starBar);
    ParticleSystem* sparkle = ParticleSystem::create(kBarParticle);
    sparkle->setPosition(kBarParticleAt);
    // A child of the bar, so the sparkle travels with it without an action of its own.
    _starBar->addChild(sparkle);
}

// Start and end are the same, so the bar jumps to its place; the call still redraws the chests and
// checks their readiness after the short delay.
void MainView::placeStarBar(int chapter) {
    const int stars = Global::getCurrStarsInChapter(chapter);
    moveStarBar(Global::getPiexPerStar(chapter), stars, stars, chapter, false);
}

// The position is stars * pixelsPerStar right of the empty position. At 10 pixels per star a move
// from 3 to 5 stars runs from -213.05 to -193.05.
void MainView::moveStarBar(float pixelsPerStar, int fromStars, int toStars, int chapter, bool slow) {
    for (int chest = 1; chest <= kChestCount; ++chest) drawChest(chapter, chest);
    const float seconds = slow ? kStarBarSlowSeconds : kStarBarFastSeconds;
    if (!_starBar) {
        // With no bar to move, the readiness check still comes after the same time.
        world_fx::after(this, seconds, [this, chapter] { updateChestReadiness(chapter); });
        return;
    }
    const float from = static_cast<float>(fromStars) * pixelsPerStar + kStarBarEmptyX;
    const float to = from + static_cast<float>(toStars - fromStars) * pixelsPerStar;
    // Drops an unfinished move together with its callback, so two moves never pull at the bar and
    // the latest call decides where it ends.
    _starBar->stopAllActions();
    _starBar->setPosition(from, kStarBarY);
    _starBar->runAction(
        Sequence::create(MoveTo::create(seconds, Vec2(to, kStarBarY)),
                         CallFunc::create([this, chapter] { updateChestReadiness(chapter); })));
}

// Moves chests from state 1 to 2 and no other way: a chest already ready or opened is skipped, so
// running this again cannot reopen it.
void MainView::updateChestReadiness(int chapter) {
    const int stars = Global::getCurrStarsInChapter(chapter);
    const std::string digits = chestStatusOf(UserData::getInstance(), chapter);
    for (int chest = 1; chest <= kChestCount; ++chest) {
        if (digits[static_cast<std::size_t>(chest - 1)] != '1' || !isChestReached(chapter, chest, stars))
            continue;
        // Stored before drawing, because drawChest reads the state back from the profile. For a
        // chapter no longer in view the state is still stored, and the picture follows when its
        // page is shown.
        setBoxStatus(chapter, chest, 2);
        drawChest(chapter, chest);
    }
}

void MainView::drawChest(int chapter, int chest) {
    if (chapter != getVisibleChapter()) return;  // the chests show the visible chapter only
    Node* box = getWidgetByName("box" + std::to_string(chest));
    if (!box) return;
    // The old look goes first; otherwise each redraw would stack another node under the same name.
    if (Node* old = box->getChildByName(kChestAnimName)) old->removeFromParent();
    const char state = chestStatusOf(UserData::getInstance(), chapter)[static_cast<std::size_t>(chest - 1)];
    const std::string file = std::string("pellmoorUI/StarAwardBox_") +
                             (state == '2'   ? "2"
                              : state == '3' ? "3"
                                             : "1") +
                             ".csb";
    Node* look = LayoutLoader::createNode(file);
    if (!look) return;
    look->setName(kChestAnimName);
    box->addChild(look, kChestAnimZ);
    if (state == '2') world_fx::playRange(look, file, 0, 60, true);
    // An opened chest plays just the last frames of the file, so it appears open without repeating
    // the opening that openChest plays from frame 0 to 55.
    if (state == '3') world_fx::playRange(look, file, 55, 60, false);
}

// --- Chest touches -------------------------------------------------------------------------------

void MainView::setChestEvent() {
    Node* owner = getWidgetByName("Title");
    if (!owner) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onChestTouchBegan(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onChestTouchEnded(touch); };
    // The listener takes its priority from the title's place in the scene graph. It swallows a
    // touch only when onChestTouchBegan returns true; the others go on to the pages and buttons.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

int MainView::chestAt(const Vec2& world) {
    for (int chest = 1; chest <= kChestCount; ++chest) {
        Node* box = getWidgetByName("box" + std::to_string(chest));
        if (!box || !box->getParent()) continue;
        // The box's position is in its parent's space, while touches arrive in world space.
        const Vec2 at = box->getParent()->convertToWorldSpace(box->getPosition());
        // A chest at world (300, 900) takes touches from x 277 to 322 and from y 877 to 923.
        const Rect area(at.x - kChestTouchInset, at.y - kChestTouchInset, kChestTouchSize.width,
                        kChestTouchSize.height);
        if (area.containsPoint(world)) return chest;
    }
    return 0;
}

// The display's name carries the chest number, so no field has to be kept in step with the node.
// It is found from openChest until collectAward's timer removes it.
int MainView::awardShown() const {
    for (int chest = 1; chest <= kChestCount; ++chest) {
        if (getChildByName("showBoxNode" + std::to_string(chest))) return chest;
    }
    return 0;
}

bool MainView::onChestTouchBegan(Touch* touch) {
    if (_collecting) return true;  // the award is on its way: nothing else until it is in
    // While an award is up, a touch anywhere collects it, not just one on the chest.
    if (const int shown = awardShown()) {
        collectAward(shown);
        return true;
    }
    // Remembered because a touch that closes the popup must not open it again when it lands on a
    // chest.
    const bool hadInfo = _chestInfo != nullptr;
    if (hadInfo) {
        _chestInfo->removeFromParent();
        _chestInfo = nullptr;
    }
    const int chest = chestAt(touch->getLocation());
    if (chest == 0) return false;  // not ours: the pages and buttons hear it
    // A ready chest gets no popup: it opens on release instead.
    if (!hadInfo && getBoxStauts(chest) != 2) showChestInfo(chest);
    return true;
}

void MainView::onChestTouchEnded(Touch* touch) {
    // The release of the touch that started collecting ends here while the display is still up, so
    // it cannot open the chest beneath it.
    if (awardShown() != 0) return;
    // The release point decides which chest is meant, even if the touch began on another one.
    const int chest = chestAt(touch->getLocation());
    if (chest == 0) return;
    SoundMgr::getInstance()->playSound(Sound::Click);
    if (getBoxStauts(chest) == 2) openChest(chest);
}

void MainView::showChestInfo(int chest) {
    Node* box = getWidgetByName("box" + std::to_string(chest));
    Node* info = box ? LayoutLoader::createNode(kChestInfo) : nullptr;
    if (!info) return;
    const Vec2 at = box->getParent()->convertToWorldSpace(box->getPosition());
    info->setName("boxreward");
    // From the box's space through world space into the map's own, since the popup is a child of
    // the map.
    info->setPosition(convertToNodeSpace(at + Vec2(0.f, kInfoRise)));
    addChild(info, kPopupZ);
    // A plain pointer to a child; whoever removes the popup has to null it, as onChestTouchBegan
    // does.
    _chestInfo = info;
    setValue("boxreward_1", std::to_string(getBoxAward_starLimit(getVisibleChapter(), chest)));
    setValue("boxreward_2", std::to_string(getBoxAward_gold(chest)));
    setValue("boxreward_3", std::to_string(getBoxAward_AP(chest)));
}

void MainView::openChest(int chest) {
    const int chapter = getVisibleChapter();
    setBoxStatus(chapter, chest, 3);
    // The award is credited together with the opened state: the chest cannot be opened again,
    // so an award left for a later touch would be lost if the game closed first.
    UserData* profile = UserData::getInstance();
    profile->addAP(getBoxAward_AP(chest));
    profile->addGold(getBoxAward_gold(chest));
    profile->saveData();

    if (Node* box = getWidgetByName("box" + std::to_string(chest))) {
        // The ready look is replaced here and not through drawChest, which would skip the opening
        // frames.
        if (Node* old = box->getChildByName(kChestAnimName)) old->removeFromParent();
        const std::string file = "pellmoorUI/StarAwardBox_3.csb";
        if (Node* look = LayoutLoader::createNode(file)) {
            look->setName(kChestAnimName);
            box->addChild(look, kChestAnimZ);
            world_fx::playRange(look, file, 0, 55, false);
        }
    }
    Node* display = LayoutLoader::createNode(kAwardDisplay);
    if (!display) display = Node::create();  // the award still waits for its collecting touch
    display->setName("showBoxNode" + std::to_string(chest));
    display->setPosition(kAwardDisplayAt);
    for (const auto& [name, at] : {std::pair{"goldNum", kAwardGoldAt}, std::pair{"apNum", kAwardEnergyAt}}) {
        Label* number = Label::createWithBMFont(kAwardFont, "");
        number->setName(name);
        number->setAnchorPoint(Vec2(0.f, 0.5f));
        // Screen positions become offsets from the display: gold at (97, 97), energy at (-54, 97).
        number->setPosition(at - kAwardDisplayAt);
        display->addChild(number, 1);
    }
    addChild(display, kPopupZ);
    // The numbers stay empty until the opening frames have run, then createBoxAwardNum fills them
    // in.
    world_fx::playRange(display, kAwardDisplay, 0, kAwardOpenLast, false, [this] { createBoxAwardNum(); });
}

void MainView::createBoxAwardNum() {
    // The chest is looked up again by name, so nothing is written if the display has gone in the
    // meantime.
    const int chest = awardShown();
    Node* display = chest ? getChildByName("showBoxNode" + std::to_string(chest)) : nullptr;
    if (!display) return;
    setLabel(display->getChildByName("goldNum"), "*" + std::to_string(getBoxAward_gold(chest)));
    setLabel(display->getChildByName("apNum"), "*" + std::to_string(getBoxAward_AP(chest)));
}

// Pure show: openChest has already credited and saved the award. _collecting blocks further
// touches until the timer clears it.
void MainView::collectAward(int chest) {
    Node* display = getChildByName("showBoxNode" + std::to_string(chest));
    if (!display) return;
    _collecting = true;
    display->stopAllActions();
    world_fx::playRange(display, kAwardDisplay, kAwardCollectFirst, kAwardCollectLast, false);
    // The reference keeps the node alive for the timer, even if something else takes it off the
    // map first.
    RefPtr<Node> held(display);
    world_fx::after(this, kCollectSeconds, [this, held] {
        held->removeFromParent();
        _collecting = false;
        // The top bar takes over the new gold and energy now, after the display has gone.
        initUserData();
    });
}
