// The world map: building the pages and nodes, the top bar, the buttons and the back key.
// The progress replay is in main_view_replay.cpp, the star bar and chests in main_view_chests.cpp.

#include "world/main_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/jni_util.h"
#include "foundation/sound_mgr.h"
#include "foundation/host_bridge.h"
#include "data/sys.h"
#include "data/sys_map.h"
#include "engine/action.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/layout_loader.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/skeleton_node.h"
#include "engine/sprite.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"
#include "world/check_point.h"
#include "world/ct_page_view.h"
#include "ui/effects.h"

using namespace engine;

namespace {
constexpr const char* kCheckPositionsFile = "UItex/main/checkpos.plist";
constexpr const char* kTextsFile = "Plist/text.plist";
constexpr const char* kNodePicture = "pellmoorUI/images/MapView_img_24.png";
constexpr const char* kLockedPicture = "pellmoorUI/images/MapView_img_locked.png";  // until it is reached
constexpr const char* kLitPathPicture = "pellmoorUI/images/MapView_img_28.png";
constexpr const char* kNumberFont = "pellmoorUI/images/fnt/num10.fnt";
constexpr const char* kCloudSkeleton = "pellmoorUI/M3_Scene_4_FX_Cloud.json";
constexpr const char* kCloudAnimation = "animation";
// Level 1 has index 0, which getCheckPointPos answers from here without looking in the positions
// file.
const Vec2 kFirstLevelPosition(365.5f, 144.5f);
const Vec2 kMissingPosition(320.f, 568.f);
const Vec2 kCloudAt(405.f, 568.f);
const Vec2 kNumberOffset(3.f, 65.f);
constexpr float kNodeDrop = 10.f;  // a node stands this far below its listed position
constexpr int kNodeZ = 2;
constexpr int kNumberZ = 3;
constexpr int kCloudZ = 1;  // scenery: under the nodes, so it never hides a level
constexpr int kMapMusic = 1;
constexpr float kTitleFadeSeconds = 0.6f;
constexpr float kTitleHoldSeconds = 1.5f;
constexpr float kDotY = 76.92f;
constexpr float kRedeemScale = 0.85f;
// The value of Global::setDuihuanPackage that hides the redeem button; with any other value it
// shows.
constexpr int kRedeemHidden = 2;
constexpr int kMaxPieceRank = 10;

// moveForVisibleOrigin lowers these widgets by the visible origin's y and raises those of the next
// list by the same amount. A name the layout lacks is skipped.
const char* const kMovedDown[] = {"MapView_Panel_1", "MapView_Panel_2",  "MapView_Panel_3",
                                  "MapView_btn_12",  "MapView_img_1",    "fudai",
                                  "MapView_btn_14",  "MapView_btn_12_0", "moreGameBtn"};
const char* const kMovedUp[] = {"MapView_node_1", "MapView_btn_18", "MapView_btn_16", "tabNode"};
const char* const kProfileEvents[] = {"DC_Gold", "DC_AP", "DC_Exp"};

// The hooks live outside any view, so they can be set before the first map is built and serve
// every later one.
MainView::GuideHooks& guideHooks() {
    static MainView::GuideHooks hooks;
    return hooks;
}

// First level id of a chapter 1..4.
int firstLevelOf(int chapter) {
    // Level ids run on through the chapters. If chapters 1 and 2 held 15 and 20 levels, chapter 3
    // would start at 1 + 15 + 20 = 36.
    int first = 1;
    for (int c = 1; c < chapter; ++c) first += Global::getChapterCheckPointNum(c);
    return first;
}
int lastLevelOf(int chapter) {
    return firstLevelOf(chapter) + Global::getChapterCheckPointNum(chapter) - 1;
}

// The page's name is its key: addChapterPage sets it and getChapterPage finds the page by it, so
// both must build it here.
std::string pageName(int chapter) {
    return "chapterPage" + std::to_string(chapter);
}
}  // namespace

// --- Creation -------------------------------------------------------------------------------------

void MainView::setGuideHooks(GuideHooks hooks) {
    // Replaces the whole set, so a hook left empty in the new set is switched off; enterMap tests
    // each one before calling it.
    guideHooks() = std::move(hooks);
}

Scene* MainView::scene(int chapter) {
    MainView* view = create(chapter);
    if (!view) return nullptr;
    Scene* scene = Scene::create();
    scene->setTag(kSceneTag);
    scene->addChild(view);
    // Set after create has returned, so code that runs during init cannot yet reach this view
    // through Global::mainView.
    Global::mainView = view;
    return scene;
}

MainView* MainView::create(int chapter) {
    return createAutoreleased<MainView>(chapter);
}

MainView::MainView() = default;

MainView::~MainView() {
    // The listeners added in listenToProfile capture this view, so they must not outlive it.
    for (const char* name : kProfileEvents) GameCustomEvent::getInstance()->removeEventListener(this, name);
    // A new map may have registered itself before the old one is destroyed; its pointer must then
    // stay.
    if (Global::mainView == this) Global::mainView = nullptr;
}

bool MainView::init(int chapter) {
    if (!BaseUI::init()) return false;
    // Chapter 0 stands for the newest page; values outside 0..kChapterCount are pulled to the
    // nearer end.
    _requestedChapter = std::clamp(chapter, 0, Global::kChapterCount);
    _checkPositions = FileUtils::getInstance().getValueMapFromFile(kCheckPositionsFile);
    initWidget("MapView", 1);  // without it the pages still work; the loader has logged it
    schedule(&MainView::apTimer, 1.f);
    schedule([this](float) { fadeGuidesUnderWindows(); }, "guidesUnderWindows");
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleased(key, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    createPageView();
    UserData* profile = UserData::getInstance();
    // The map is first drawn from the old progress, so that what was won since can be replayed on
    // it. A fresh profile with next level 1 would give 0 here, and max makes it level 1, so
    // chapter 1 gets its page.
    const int lastPassed = std::max(1, profile->getOldNextMapId() - 1);
    for (int c = 1; c <= Global::getCurrChapter(lastPassed); ++c) addChapterPage(c);
    const int pages = getChapterCount();
    // Pages count from 0 and chapters from 1. A request for chapter 3 with two pages gives min(2,
    // 1) = 1, the last page there is.
    _currentPage = _requestedChapter == 0 ? pages - 1 : std::min(_requestedChapter - 1, pages - 1);
    _pageView->setCurrentPageIndex(_currentPage);

    // The page view must have its current page by now, because loadRes takes the title, star count
    // and star bar from the visible chapter.
    loadRes();
    // This may add one more page, so the nodes are created after it and for the count it returns.
    const int shown = addNewScene(lastPassed, Global::getCurrChapter(lastPassed));
    for (int c = 1; c <= shown; ++c) {
        createChapterNodes(c, false);
        setSceneAnimation(c);
    }
    // Last, because the dots depend on the final number of pages.
    updataTab();
    return true;
}

void MainView::createPageView() {
    _pageView = CTPageView::create();
    _pageView->setName("mapPageView");
    _pageView->setContentSize(Size(kPageWidth, kPageHeight));
    _pageView->setCustomScrollThreshold(kScrollThreshold);
    _pageView->addEventListener(
        [this](Ref* sender, PageView::EventType type) { mapPageEvent(sender, type); });
    addChild(_pageView, 0);
}

void MainView::addChapterPage(int chapter) {
    // A second call for the same chapter changes nothing, so callers need not check first.
    if (getChapterPage(chapter)) return;
    Layout* page = Layout::create();
    page->setName(pageName(chapter));
    page->setContentSize(Size(kPageWidth, kPageHeight));
    Node* scenery = LayoutLoader::createNode("pellmoorUI/scenes" + std::to_string(chapter) + ".csb");
    if (!scenery) scenery = Node::create();  // the nodes still stand without the drawn path
    scenery->setName("scene" + std::to_string(chapter));
    page->addChild(scenery, 0);
    _pageView->addPage(page);
}

void MainView::loadRes() {
    // This shifts widgets from where they stand, so it may run once per view; a second call would
    // move them by the same distance again.
    moveForVisibleOrigin();
    wireButtons();
    // The blocker is made ready but hidden. It takes no touches until it is shown, and then
    // swallows them before they reach what lies under it.
    if (auto* blocker = getWidget<Widget>("PreventTouch")) {
        blocker->setTouchEnabled(true);
        blocker->setSwallowTouches(true);
        blocker->setVisible(false);
    }
    setChestEvent();
    initChestBar();
    const int chapter = getVisibleChapter();
    showChapterTitle(chapter);
    showStarInfo(chapter, Global::getCurrStarsInChapter(chapter));
    placeStarBar(chapter);
    showFuDai();
    if (Node* redeem = getWidgetByName("MapView_btn_12_0")) {
        redeem->setScale(kRedeemScale);
        redeem->setVisible(Global::setDuihuanPackage.load() != kRedeemHidden);
    }
    initUserData();
    listenToProfile();
}

void MainView::moveForVisibleOrigin() {
    // When the screen cuts off the design's top and bottom, the visible origin's y is the height
    // lost at each end. With 40 lost, the upper widgets go down by 40 and the lower ones up by 40;
    // with 0 nothing moves.
    const float dy = Director::getInstance()->getVisibleOrigin().y;
    for (const char* name : kMovedDown) {
        if (Node* node = getWidgetByName(name)) node->setPositionY(node->getPositionY() - dy);
    }
    for (const char* name : kMovedUp) {
        if (Node* node = getWidgetByName(name)) node->setPositionY(node->getPositionY() + dy);
    }
}

void MainView::listenToProfile() {
    // A one-cent pack paid after its window closed marks the profile before its gold arrives, so
    // the gold change also takes its button away.
    for (const char* name : kProfileEvents)
        GameCustomEvent::getInstance()->addEventListener(this, name, [this](const GameEvent&) {
            initUserData();
            showFuDai();
        });
}

namespace {
// Every part of a guide passes its opacity on, so the guide fades as one; the parts' own flags
// are kept to be given back.
void cascadeOpacityThrough(Node* node, std::vector<std::pair<RefPtr<Node>, bool>>& kept) {
    // The flag is saved before it is overwritten, and the reference keeps the part alive until the
    // flag is given back, even if the guide drops it meanwhile.
    kept.emplace_back(RefPtr<Node>(node), node->isCascadeOpacityEnabled());
    node->setCascadeOpacityEnabled(true);
    for (Node* child : node->getChildren()) cascadeOpacityThrough(child, kept);
}
}  // namespace

void MainView::fadeGuidesUnderWindows() {
    // Faded, not hidden: a hidden node hears no touch, and a guide may be waiting for the end
    // of the touch that opened the window.
    if (PublicPopWin::getOpenWins().empty()) {
        // Nothing is open any more: each part gets its own cascade flag back and each guide the
        // opacity it had, then the references are let go.
        for (const FadedGuide& faded : _fadedGuides) {
            for (const auto& [part, cascades] : faded.cascades) part->setCascadeOpacityEnabled(cascades);
            faded.guide->setOpacity(faded.opacity);
        }
        _fadedGuides.clear();
        return;
    }
    for (Node* child : getChildren()) {
        if (child->getTag() != kGuideLayerTag) continue;
        const bool known = std::any_of(_fadedGuides.begin(), _fadedGuides.end(),
                                       [child](const FadedGuide& f) { return f.guide.get() == child; });
        // A guide already faded is left alone. Recording it again would save opacity 0 and the
        // forced flags as its own, and it would stay invisible after the windows close.
        if (known) continue;
        FadedGuide faded{RefPtr<Node>(child), child->getOpacity(), {}};
        cascadeOpacityThrough(child, faded.cascades);
        child->setOpacity(0);
        _fadedGuides.push_back(std::move(faded));
    }
}

void MainView::showFuDai() {
    // The button shows until the profile marks this pack as bought; listenToProfile repeats the
    // check at each profile event.
    visible("fudai", !UserData::getInstance()->getBuyYiFenQian());
}

int MainView::addNewScene(int lastPassed, int chapter) {
    // The next chapter opens once the last passed level ends its chapter. The very last level is
    // excluded since no chapter follows it.
    const bool chapterDone = Global::isChapterEndingCheck(lastPassed) && lastPassed != Global::kLevelCount;
    if (chapterDone && !getChapterPage(chapter + 1)) {
        addChapterPage(chapter + 1);
        const int pages = getChapterCount();
        // The target is worked out again because there is now one page more. With chapter 1 just
        // finished and request 0, the view stands on page 0 and scrolls to page 1; with request 1
        // it stays on page 0.
        const int target = _requestedChapter == 0 ? pages - 1 : std::min(_requestedChapter - 1, pages - 1);
        if (target != _currentPage) _pageView->scrollToPage(target);
    }
    return getChapterCount();
}

void MainView::createChapterNodes(int chapter, bool markFirstCurrent) {
    Layout* page = getChapterPage(chapter);
    if (!page) return;
    const UserData* profile = UserData::getInstance();
    const int first = firstLevelOf(chapter);
    // Nodes are built for the whole chapter, reached or not; those without old stars stay dim
    // unless they are marked as current below.
    for (int level = first; level <= lastLevelOf(chapter); ++level) {
        CheckPoint* node = createCheckPoint(level);
        // Positions are listed by level - 1, so level 7 asks for index 6.
        const Point at = getCheckPointPos(level - 1);
        node->setPosition(at.x, at.y - kNodeDrop);
        // The node must be on its page before the calls below, because addCheckNumOnCheckPoint
        // finds it through the page by name.
        page->addChild(node, kNodeZ);
        const int oldStars = profile->getOldMapStar(level);
        node->setStars(oldStars);
        if (oldStars > 0) {
            // The file has to be set before addAvatar, which creates the sprite from it at once.
            node->setAvatarFile(getAvatarPath(level));
            node->addAvatar();
            addCheckNumOnCheckPoint(level);
            lightPathAfter(level);
        }
        // A level that gained stars since the old state is not marked yet, so the replay can show
        // them first. With the old next level at 5, 0 old stars and 2 new ones, 0 >= 2 fails and
        // level 5 gets no marker; with 0 and 0 it does.
        const bool isNext = level == profile->getOldNextMapId() && oldStars >= profile->getMapStar(level);
        // markFirstCurrent lets a caller open a chapter at its first level whatever the old
        // progress says.
        if (isNext || (markFirstCurrent && level == first)) {
            node->setNowPass();
            addCheckNumOnCheckPoint(level);
        }
    }
}

CheckPoint* MainView::createCheckPoint(int level) {
    // There is no pressed picture: onTouchCheckPointButton shows the press by scaling the button.
    // The disabled picture is what a dim node shows.
    CheckPoint* node = CheckPoint::create(level, 0, kNodePicture, "", kLockedPicture);
    node->getButton()->addTouchEventListener(
        [this](Ref* sender, TouchType type) { onTouchCheckPointButton(sender, type); });
    CheckPointEvents events;
    // These calls capture the map, which owns the node through its page. They link the node's
    // replay to the map: a lit star flies off, a hatched level gets its number, and the end of the
    // opening effect moves the focus on, counted within the chapter.
    events.starLit = [this](int, Vec2 world) { flyStar(world); };
    events.eggOpened = [this](int lit) { addCheckNumOnCheckPoint(lit); };
    events.eggDone = [this](int lit) { FocusAction(Global::getCheckIdInChapter(lit)); };
    node->setEvents(std::move(events));
    return node;
}

void MainView::lightPathAfter(int level) {
    const int chapter = Global::getCurrChapter(level);
    // The last level of a chapter has no onward path on its page.
    if (level >= lastLevelOf(chapter)) return;
    Layout* page = getChapterPage(chapter);
    if (!page) return;
    // The scenery numbers its paths within the chapter. For the third level of any chapter the
    // pieces are check_3_path_1 and check_3_path_2; a piece the scenery lacks is skipped.
    const std::string prefix = "check_" + std::to_string(Global::getCheckIdInChapter(level)) + "_path_";
    for (const char* part : {"1", "2"}) {
        if (Node* piece = page->seekByName(prefix + part)) setPictureOf(piece, kLitPathPicture);
    }
}

void MainView::onEnter() {
    BaseUI::onEnter();
    // A view can enter more than once; the story window, the replay and the guides must start on
    // the first entry alone.
    if (_entered) return;
    _entered = true;
    enterMap();
}

void MainView::enterMap() {
    SoundMgr::getInstance()->playBgMusic(kMapMusic);
    UserData* profile = UserData::getInstance();
    const int chapter = Global::getCurrChapter();
    // The chapter's story opens by itself while level 1 has no stars and the story's status is
    // still 0.
    if (profile->getMapStar(1) == 0 && profile->getChapterStoryStatus(static_cast<unsigned>(chapter)) == 0)
        PublicPopWin::showStoryWin(chapter, nullptr);

    const GuideHooks& hooks = guideHooks();
    // The strengthen guide takes the place of the progress replay on this entry. It needs its
    // flag, at least one star on level 3 and a hook that is set; if any of these fails, the replay
    // runs instead.
    if (profile->isFirstPopStrengthen && profile->getMapStar(3) > 0 && hooks.strengthen) {
        hooks.strengthen(this);
    } else {
        const int lastPassed = std::max(1, profile->getOldNextMapId() - 1);
        setPassEvent(lastPassed, Global::currMapId, Global::getCurrChapter(Global::currMapId));
    }
    // Offered after either branch, so this hook itself has to decide whether there is anything to
    // show.
    if (hooks.firstGame) hooks.firstGame(this);
}

void MainView::onExit() {
    SoundMgr::getInstance()->stopBgMusic();
    BaseUI::onExit();
}

// --- Pages and nodes -----------------------------------------------------------------------------

int MainView::getVisibleChapter() const {
    // Page index 0 is chapter 1; before the page view exists the answer is also 1.
    return (_pageView ? _pageView->getCurrentPageIndex() : 0) + 1;
}

int MainView::getChapterCount() const {
    return _pageView ? _pageView->getPageCount() : 0;
}

Layout* MainView::getChapterPage(int chapter) const {
    if (!_pageView) return nullptr;
    for (Layout* page : _pageView->getPages()) {
        // Pages are matched by name, so a chapter that is not open yet gives null, and callers
        // have to test for it.
        if (page->getName() == pageName(chapter)) return page;
    }
    return nullptr;
}

CheckPoint* MainView::getCheckPoint(int level) const {
    // The range is checked before the level is turned into a chapter. A valid level whose chapter
    // has no page yet also gives null.
    if (level < 1 || level > Global::kLevelCount) return nullptr;
    Layout* page = getChapterPage(Global::getCurrChapter(level));
    return page ? dynamic_cast<CheckPoint*>(page->getChildByName("btCheckPoint_" + std::to_string(level)))
                : nullptr;
}

Point MainView::getCheckPointPos(int index) {
    if (index == 0) return kFirstLevelPosition;
    // The index is the key, so level 2 reads entry "1". A text such as "200,340" gives x 200 and y
    // 340.
    const std::string text = _checkPositions.at(std::to_string(index)).asString();
    float x = 0.f, y = 0.f;
    // Both numbers must be read. An empty or half-filled entry is logged with its level, and the
    // node stands at the fallback position rather than stopping the map.
    if (text.empty() || std::sscanf(text.c_str(), "%f,%f", &x, &y) != 2) {
        log("MainView: no position for level %d in %s (got \"%s\")", index + 1, kCheckPositionsFile,
            text.c_str());
        return kMissingPosition;
    }
    return Point(x, y);
}

void MainView::addCheckNumOnCheckPoint(int level) {
    CheckPoint* node = getCheckPoint(level);
    Node* page = node ? node->getParent() : nullptr;
    const std::string name = "checkNum_" + std::to_string(level);
    // The label's name guards against a second copy, since both building the page and the egg's
    // event may ask for the same level.
    if (!page || page->getChildByName(name)) return;
    Label* number = Label::createWithBMFont(kNumberFont, Global::getSpecificChapterAndCheckStr(level));
    number->setName(name);
    // The number is a child of the page, not of the node, so it is placed from the node's
    // position. Level 1 stands at (365.5, 134.5) after the drop and its number at (368.5, 199.5).
    number->setPosition(node->getPosition() + kNumberOffset);
    page->addChild(number, kNumberZ);
}

std::string MainView::getAvatarPath(int level) {
    SysMap* map = SysMap::create(1, level);  // null has been logged by the reader
    // With no map record the name falls back to avatar 0.
    return "UItex/main/target_" + std::to_string(map ? map->avatarId : 0) + ".png";
}

void MainView::setSceneAnimation(int chapter) {
    // Chapter 1 alone has the moving clouds; the name check below keeps a repeated call from
    // adding them twice.
    if (chapter != 1) return;
    Layout* page = getChapterPage(chapter);
    if (!page || page->getChildByName("M3_Scene_4_FX_Cloud")) return;
    SkeletonNode* cloud = SkeletonNode::create(kCloudSkeleton);
    cloud->setName("M3_Scene_4_FX_Cloud");
    cloud->setPosition(kCloudAt);
    page->addChild(cloud, kCloudZ);
    cloud->playAnimation(kCloudAnimation, true);
}

void MainView::updataTab() {
    Node* tabs = getWidgetByName("tabNode");
    if (!tabs) return;
    // The dots are rebuilt from nothing each time, so this can be called after any change of page
    // or page count.
    tabs->removeAllChildren();
    const int pages = getChapterCount();
    const int shown = _pageView->getCurrentPageIndex();
    for (int i = 1; i <= pages; ++i) {
        const bool lit = i - 1 == shown;
        Sprite* dot = Sprite::create(lit ? "pellmoorUI/images/BoardView_wave_ligth.png"
                                         : "pellmoorUI/images/BoardView_wave_dark.png");
        dot->setName(lit ? "tabLit" : "tabDark");
        // The dots are 30 apart and centred on x = 320 for any count: two pages give 305 and 335,
        // four give 275, 305, 335 and 365.
        dot->setPosition(335.f - 15.f * static_cast<float>(pages) + 30.f * static_cast<float>(i - 1), kDotY);
        tabs->addChild(dot);
    }
}

void MainView::showChapterTitle(int chapter) {
    const ValueMap texts = FileUtils::getInstance().getValueMapFromFile(kTextsFile);
    setTextValue("MapView_num_9", texts.at("chapter" + std::to_string(chapter)).asString());
    setPicture("MapView_img_3", "UItex/main/chapterName_" + std::to_string(chapter) + ".png");
    Node* title = getWidgetByName("MapView_img_1");
    if (!title) return;
    title->setCascadeOpacityEnabled(true);
    // When pages turn quickly the last title may still be fading. Its sequence is stopped and the
    // opacity set to 0, so that two fades never work on one node; the new one lasts 0.6 + 1.5 +
    // 0.6 = 2.7 s.
    title->stopAllActions();
    title->setOpacity(0);
    title->runAction(Sequence::create(FadeIn::create(kTitleFadeSeconds), DelayTime::create(kTitleHoldSeconds),
                                      FadeOut::create(kTitleFadeSeconds)));
}

void MainView::showStarInfo(int chapter, int stars) {
    setValue("MV_currStarInfo",
             std::to_string(stars) + "/" + std::to_string(Global::getChapterCheckPointNum(chapter) * 3));
}

// --- Top bar ---------------------------------------------------------------------------------------

std::string MainView::formatApTime(int seconds) {
    // A time already past shows as "0:00". Minutes are not turned into hours: 125 s gives "2:05"
    // and 3725 s gives "62:05". Even the largest int needs 11 characters, so the buffer holds it.
    seconds = std::max(0, seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

void MainView::apTimer(float) {
    const UserData* profile = UserData::getInstance();
    // The field has two uses: the count of AP while there is some, written by initUserData, and
    // the time to the next one while there is none. The timer must therefore leave it alone unless
    // AP is 0.
    if (profile->getAP() == 0) setValue("MapView_num_2_1", formatApTime(profile->getNextAddApTime()));
}

void MainView::initUserData() {
    const UserData* profile = UserData::getInstance();
    if (profile->getAP() != 0) {
        setValue("MapView_num_2_1", std::to_string(profile->getAP()));
    } else {
        // Shows the countdown at once instead of leaving the old text until the timer's next tick.
        apTimer(0.f);
    }
    setValue("MapView_num_2_2", std::to_string(profile->getGold()));
    setValue("MapView_num_2_3", std::to_string(profile->getExp()));
    checkEnableStrengthen();
}

void MainView::checkEnableStrengthen() {
    Node* badge = getWidgetByName("MapView_img_18");
    Node* glow = getWidgetByName("MapView_img_19");
    for (Node* node : {badge, glow}) {
        if (!node) continue;
        // Stopping the actions can leave a node half turned or enlarged, so scale and rotation are
        // put back before anything new starts. This is also how the hint goes quiet when nothing
        // is affordable.
        node->stopAllActions();
        node->setScale(1.f);
        node->setRotation(0.f);
    }
    const UserData* profile = UserData::getInstance();
    const Sys* sys = Sys::getInstance();
    bool affordable = false;
    // The search ends at the first of pieces 1 to 5 that is below rank 10 and covered by both gold
    // and exp. A piece with enough gold but too little exp does not count.
    for (int id = 1; id <= 5 && !affordable; ++id) {
        const SysPiece* piece = sys->getPieceById(id);
        affordable = piece && piece->rank < kMaxPieceRank && profile->getGold() >= piece->goldCost &&
                     profile->getExp() >= piece->expCost;
    }
    if (!affordable) return;
    if (badge) {
        // The turns swing between 10 degrees and 0, and RotateTo settles the badge at exactly 0 so
        // no drift builds up over the repeats. One round lasts 0.56 s of movement and 1 s of rest.
        badge->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(0.12f, 1.1f), RotateBy::create(0.04f, 10.f), RotateBy::create(0.08f, -10.f),
            RotateBy::create(0.08f, 10.f), RotateBy::create(0.08f, -10.f), RotateTo::create(0.04f, 0.f),
            ScaleTo::create(0.12f, 1.f), DelayTime::create(1.f))));
    }
    if (glow) {
        // This round also lasts 1.56 s, so glow and badge keep in step; change the times of both
        // together.
        glow->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(0.12f, 1.2f), ScaleTo::create(0.32f, 1.1f),
                                                   ScaleTo::create(0.12f, 1.f), DelayTime::create(1.f))));
    }
}

// --- Buttons and keys ----------------------------------------------------------------------------

void MainView::wireButton(const std::string& name, void (MainView::*handler)(Ref*, TouchType)) {
    auto* button = getWidget<Widget>(name);
    // A layout without this button is accepted, and the rest are still wired.
    if (!button) return;
    button->setTouchEnabled(true);
    // The handler is a member pointer, so one helper serves all the buttons; this view must
    // outlive the widget's use of the call.
    button->addTouchEventListener(
        [this, handler](Ref* sender, TouchType type) { (this->*handler)(sender, type); });
}

void MainView::wireButtons() {
    wireButton("MapView_btn_14", &MainView::onTouchShopBtn);
    wireButton("MapView_btn_18", &MainView::onTouchPowerUpBtn);
    wireButton("MapView_btn_16", &MainView::onTouchSettingBtn);
    wireButton("MV_buyAPBtn", &MainView::onTouchBuyAP);
    wireButton("MV_buyExpBtn", &MainView::onTouchBuyExp);
    wireButton("MV_buyGoldBtn", &MainView::onTouchBuyGold);
    wireButton("MapView_btn_12", &MainView::onTouchPackageBtn);
    wireButton("fudai", &MainView::onTouchFuDaiBtn);
    wireButton("MapView_btn_12_0", &MainView::onTouchDuihuanPackage);
    wireButton("moreGameBtn", &MainView::onTouchMoreGameBtn);
}

namespace {
// The press look and the click of the map's buttons; true when the action is due.
bool released(Ref* sender, Widget::TouchEventType type) {
    // Every touch event has to pass through here, not just the release, because pressBehaviour
    // also draws the pressed look. Handlers therefore call released first and act on true.
    if (!BaseUI::pressBehaviour(sender, type)) return false;
    SoundMgr::getInstance()->playSound(Sound::Click);
    return true;
}
}  // namespace

void MainView::onTouchShopBtn(Ref* sender, TouchType type) {
    if (released(sender, type)) PublicPopWin::showRegistered(WinKind::Store);
}

void MainView::onTouchPowerUpBtn(Ref* sender, TouchType type) {
    if (released(sender, type)) PublicPopWin::showRegistered(WinKind::Strengthen, 1);
}

void MainView::onTouchSettingBtn(Ref* sender, TouchType type) {
    if (released(sender, type)) PublicPopWin::showRegistered(WinKind::Setting);
}

void MainView::onTouchBuyAP(Ref* sender, TouchType type) {
    if (released(sender, type)) PublicPopWin::showRegistered(WinKind::BuyAp);
}

void MainView::onTouchBuyExp(Ref* sender, TouchType type) {
    if (released(sender, type)) PublicPopWin::showRegistered(WinKind::BuyExp);
}

void MainView::onTouchBuyGold(Ref* sender, TouchType type) {
    if (released(sender, type)) PublicPopWin::showRegistered(WinKind::BuyGold, 1);
}

void MainView::onTouchPackageBtn(Ref* sender, TouchType type) {
    if (released(sender, type)) PublicPopWin::showRegistered(WinKind::PackageList);
}

void MainView::onTouchFuDaiBtn(Ref* sender, TouchType type) {
    if (released(sender, type)) PublicPopWin::showRegistered(WinKind::YiFenQian);
}

void MainView::onTouchDuihuanPackage(Ref* sender, TouchType type) {
    if (released(sender, type)) host::ask(host::RedeemPage{});
}

void MainView::onTouchMoreGameBtn(Ref* sender, TouchType type) {
    if (released(sender, type)) host::ask(host::MoreGames{});
}

void MainView::onTouchCheckPointButton(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Button*>(sender);
    // The listener sits on the button, but the level belongs to the node around it. Any other
    // sender is ignored.
    auto* node = button ? dynamic_cast<CheckPoint*>(button->getParent()) : nullptr;
    if (!node) return;
    switch (type) {
        case TouchType::BEGAN:
            button->setScale(CheckPoint::kPressedScale);
            return;
        case TouchType::MOVED:
            // The finger can slide off and back on, and the button shrinks and grows with it.
            button->setScale(button->hitTest(button->getTouchMovePosition()) ? CheckPoint::kPressedScale
                                                                             : 1.f);
            return;
        case TouchType::CANCELED:
            button->setScale(1.f);
            return;
        case TouchType::ENDED:
            // Only a release on the button goes on past the switch.
            break;
    }
    SoundMgr::getInstance()->playSound(Sound::Click);
    button->setScale(1.f);
    UserData* profile = UserData::getInstance();
    const int level = node->getLevel();
    // This asks the present progress, not the old one the nodes were drawn from, so a level opened
    // by the last game can be played.
    if (level > profile->getNextMapId()) return;  // locked
    // Without AP the purchase window opens instead, and the current level is left unchanged.
    if (profile->getAP() < 1) {
        PublicPopWin::showRegistered(WinKind::BuyAp);
        return;
    }
    // The level is stored before the start window opens, because the window is given no level of
    // its own.
    Global::setCurrMapId(level);
    PublicPopWin::showStartGameWin();
}

void MainView::onKeyReleased(EventKeyboard::KeyCode key, Event*) {
    const int code = static_cast<int>(key);
    log("MainView::onKeyReleased-->keyCode=%d", code);
    // The back key is handed to the shared handler; other keys are just logged.
    if (key == EventKeyboard::KeyCode::KEY_BACK) Global::onPressReturn();
}
