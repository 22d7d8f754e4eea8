/*
 * Opens the window that stands between choosing a level and playing it. init reads the level named
 * by Global::currMapId and fills the title, targets and recommended piece levels; onEnter adds the
 * mask and plays the opening timeline. A tap on the start button goes through btConfirm, which
 * checks energy, and the shrink animation to btConfirmCallBack, which checks again, closes the
 * window and puts up a wait picture. That picture, not the window, carries the timer that switches
 * to the battle scene.
 */
#include "scene/start_game_pop_win.h"

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/jni_util.h"
#include "foundation/sound_mgr.h"
#include "foundation/host_bridge.h"
#include "data/sys_level_info.h"
#include "data/sys_map.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/layout_loader.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/widget.h"
#include "player/user_data.h"
#include "scene/level_header.h"
#include "scene/level_targets.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace {
constexpr int kSoundOpenWin = 3;
constexpr int kStatLevelStarted = 3;
constexpr int kBattleScene = 2;
constexpr const char* kUnusableLevelText = "This level cannot be played: its level file is damaged";
const Color3B kLevelColour(117, 43, 15);
const Color3B kLevelTooLow(255, 0, 0);
const char* const kPiecePictures[] = {"StatGame_img_BuBing", "StatGame_img_QiBing", "StatGame_img_GongJian",
                                      "StatGame_img_JunShi", "StatGame_img_WuJi"};
}  // namespace

StartGamePopWin* StartGamePopWin::create(std::function<void()> callback) {
    return createAutoreleased<StartGamePopWin>(std::move(callback));
}

void StartGamePopWin::registerWindow() {
    // The window arguments are ignored and the callback is empty, so a window built this way goes
    // straight from closing to the wait overlay.
    PublicPopWin::registerBuilder(WinKind::StartGame, [](const PublicPopWin::WinArgs&) -> BaseUI* {
        return StartGamePopWin::create(nullptr);
    });
}

StartGamePopWin::~StartGamePopWin() {
    // The listener added in init captures this, so it has to be gone before the object is.
    GameCustomEvent::getInstance()->removeEventListener(this, "StrengthenSuccess");
}

bool StartGamePopWin::init(std::function<void()> callback) {
    if (!BaseUI::init()) return false;
    _callback = std::move(callback);
    // The layout must be loaded before anything below, because the setters find their nodes by
    // name among this window's children.
    if (!initWidget("StartGame", 1)) return false;
    _levelUsable = Global::getSysMap() != nullptr;
    getTargets();
    level_header::fill(*this, "chapterAndCheck", "check_title");
    setPicture("SG_title", "popWin/checkTitle/" + Global::getChapterAndCheckStr() + ".png");
    // This has to come after level_header::fill, which is handed the same "check_title" node and
    // could otherwise write over the message.
    if (!_levelUsable) {
        // Tell the player instead of starting a level that cannot be played.
        setTextValue("check_title", kUnusableLevelText);
        enabled("btStart", false);
    }
    initItem();
    wireButtons();
    // A successful strengthening can happen while this window is still open, so the labels are
    // filled again to bring their colours up to date.
    GameCustomEvent::getInstance()->addEventListener(this, "StrengthenSuccess",
                                                     [this](const GameEvent&) { initItem(); });
    return true;
}

void StartGamePopWin::onEnter() {
    BaseUI::onEnter();
    // Only the mask is wanted from openPop; its scale animation is turned off because the timeline
    // below does the opening, once and without looping.
    openPop(true, false);
    if (Node* root = getLayoutRoot()) {
        if (ActionTimeline* timeline = LayoutLoader::createTimeline("pellmoorUI/StarGameUIAnimotion.csb")) {
            root->runAction(timeline);
            timeline->gotoFrameAndPlay(0, false);
        }
    }
}

void StartGamePopWin::wireButtons() {
    for (int tag = 1; tag <= 5; ++tag) {
        auto* picture = getWidget<Widget>(kPiecePictures[tag - 1]);
        if (!picture) continue;
        // The tag is the piece number from 1 to 5; openStrengthenWin reads it back to tell which
        // picture was tapped.
        picture->setTag(tag);
        picture->setTouchEnabled(true);
        picture->addTouchEventListener(
            [this](Ref* sender, TouchType type) { openStrengthenWin(sender, type); });
    }
    if (auto* back = getWidget<Widget>("com_back")) {
        back->setTouchEnabled(true);
        back->addTouchEventListener([this](Ref* sender, TouchType type) { close(sender, type); });
    }
    if (auto* start = getWidget<Widget>("btStart")) {
        start->setTouchEnabled(true);
        start->addTouchEventListener([this](Ref* sender, TouchType type) { btConfirm(sender, type); });
    }
}

void StartGamePopWin::getTargets() {
    SysMap* map = Global::getSysMap();
    // Without a readable level the count is 0 and all target lines are hidden. With a count of 2,
    // "target_1" and "target_2" are filled and "target_3" is hidden.
    const int count = map ? level_targets::targetCount(*map) : 0;
    for (int slot = 1; slot <= level_targets::kSlots; ++slot) {
        const std::string name = "target_" + std::to_string(slot);
        visible(name, slot <= count);
        if (slot <= count) setTextValue(name, level_targets::startWindowText(*map, slot));
    }
}

std::string StartGamePopWin::getCheckName(int levelId) {
    return SysLevelInfo::getCheckName(levelId);
}

// Joins the five recommended levels into one decimal number, the first digit leading: 1, 2, 3, 4,
// 5 gives 12345. This can be taken apart again only while each level is a single digit from 0 to
// 9.
int StartGamePopWin::getLevels(int levelId) {
    std::array<int, 5> digits{};
    if (!SysLevelInfo::getRecommendedLevels(levelId, digits)) return -1;
    int value = 0;
    for (int d : digits) value = value * 10 + d;
    return value;
}

void StartGamePopWin::initItem() {
    std::array<int, 5> recommended{};
    // When the level has no recommendation the labels keep whatever the layout or an earlier call
    // gave them.
    if (!SysLevelInfo::getRecommendedLevels(Global::currMapId, recommended)) return;
    const std::vector<int> ranks = UserData::getInstance()->getPieces();
    // The loop stops at the shorter of the two lists, so a profile with fewer than five pieces
    // leaves the remaining labels alone.
    for (std::size_t k = 0; k < ranks.size() && k < recommended.size(); ++k) {
        const std::string name = "SG_lv" + std::to_string(k + 1);
        setTextValue(name, "LV:" + std::to_string(recommended[k]));
        if (Node* label = getWidgetByName(name)) {
            // Reaching the recommendation is enough: rank 3 against a recommended 4 is red, rank 4
            // against 4 has the normal colour.
            label->setColor(ranks[k] < recommended[k] ? kLevelTooLow : kLevelColour);
        }
    }
}

std::vector<std::string> StartGamePopWin::splitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // An empty separator is found at every position without moving the search forward, so the loop
    // below would never end; the text is returned whole instead.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    // The rest after the last separator is always added, even when empty. "1,,2" split at ","
    // gives "1", "" and "2", and an empty text gives one empty part.
    parts.push_back(text.substr(from));
    return parts;
}

void StartGamePopWin::openStrengthenWin(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type)) return;
    auto* node = dynamic_cast<Node*>(sender);
    PublicPopWin::showRegistered(WinKind::Strengthen, node ? node->getTag() : 1);
}

void StartGamePopWin::openBuyEnergy() {
    PublicPopWin::showRegistered(WinKind::BuyAp, 0);
}

void StartGamePopWin::btConfirm(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type)) return;
    auto* button = dynamic_cast<Widget*>(sender);
    // Disabled at once so that a second tap during the shrink animation cannot start the level
    // twice.
    if (button) button->setEnabled(false);
    SoundMgr::getInstance()->playSound(Sound::Click);
    // Energy is checked before the animation, so a player without any keeps this window open under
    // the purchase window and gets the button back.
    if (UserData::getInstance()->getAP() > 0) {
        SoundMgr::getInstance()->playSound(kSoundOpenWin);
        runShrink([this] { btConfirmCallBack(); });
        return;
    }
    openBuyEnergy();
    if (button) button->setEnabled(true);
}

void StartGamePopWin::btConfirmCallBack() {
    const int level = Global::currMapId;
    // Runs after the shrink animation, so the energy is read afresh rather than taken from the
    // check in btConfirm.
    if (UserData::getInstance()->getAP() < 1) {
        closePopWin();
        openBuyEnergy();
        return;
    }
    // A level opens only once the one before it has a star: level 7 needs a star on level 6. Level
    // 1 has no predecessor and skips the test.
    if (level > 1 && UserData::getInstance()->getMapStar(level - 1) == 0) {
        closePopWin();
        return;
    }
    // init already disables the start button for such a level; this check also covers calls that
    // do not come from the button.
    if (!_levelUsable) {
        log("StartGamePopWin: level %d cannot be started, its level file is unusable", level);
        return;
    }
    // Reported only after the checks above have passed, so refused starts are not counted.
    host::ask(host::Stat{kStatLevelStarted, 0, level, 0});
    closePopWin();
    if (_callback) _callback();
    showWaitOverlay();
}

void StartGamePopWin::showWaitOverlay() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    const Size size = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    Sprite* wait = Sprite::create("UItex/wait/wait.png");
    wait->setName("waitOverlay");
    wait->setPosition(origin.x + size.width * 0.5f, origin.y + size.height * 0.5f);
    Sprite* pic = Sprite::create("UItex/wait/pic.png");
    pic->setPosition(wait->getContentSize().width * 0.5f, wait->getContentSize().height * 0.5f);
    wait->addChild(pic);
    // The overlay belongs to the scene, since the window has already been closed by now and could
    // not carry it.
    scene->addChild(wait, kWaitOverlayZ);
    // The timer runs on the overlay and captures nothing from the window, so it does not matter
    // whether the window still exists when it fires.
    wait->scheduleOnce([](float) { Global::changeScene(kBattleScene, 0); }, kSceneSwitchDelay, "startBattle");
}

void StartGamePopWin::btBackCallBack() {
    closePopWin();
    Scene* scene = Director::getInstance()->getRunningScene();
    // The window can also be opened over the battle scene, where backing out has to leave the
    // battle; over another scene closing it is enough.
    if (scene && scene->getTag() == kBattleScene) Global::changeScene(1, Global::getCurrChapter());
}
