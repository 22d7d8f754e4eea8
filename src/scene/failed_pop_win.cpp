/*
 * Shows the failure window and sends the player on to a retry, the world map or the upgrade
 * window. init() fills the contents, and onEnter() stops the battle sounds and plays the opening
 * timeline. The buttons get their handlers in wireButtons(), at the timeline's last frame or at
 * once when there is nothing to play. That step chooses between the normal three buttons and the
 * guide, which leaves one. All three exits share _leaving, so only the first one taken has an
 * effect.
 */
#include "scene/failed_pop_win.h"

#include "foundation/global.h"
#include "foundation/jni_util.h"
#include "foundation/sound_mgr.h"
#include "foundation/host_bridge.h"
#include "data/sys_level_info.h"
#include "engine/action.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/layout_loader.h"
#include "engine/rich_text.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "engine/widget.h"
#include "player/user_data.h"
#include "scene/board_view.h"
#include "scene/level_header.h"
#include "scene/result_band.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace {
constexpr int kSoundFail1 = 51;
constexpr int kSoundFail2 = 52;
constexpr int kStatFailed = 4;
constexpr int kGuideZ = 20;

// Spans x 139 to 292 and y 306 to 394. The drawn stencil in showGuide() uses the same four
// constants, so the visible hole and the touchable hole stay equal.
const Rect kHole(FailedPopWin::kHoleX, FailedPopWin::kHoleY, FailedPopWin::kHoleW, FailedPopWin::kHoleH);

// A layout without a widget of this name is tolerated: nothing is wired. Each call adds a
// listener, so callers must not wire the same button twice.
void wire(BaseUI& win, const char* name, const std::function<void(Ref*, BaseUI::TouchType)>& handler) {
    if (auto* button = win.getWidget<Widget>(name)) {
        button->setTouchEnabled(true);
        button->addTouchEventListener(handler);
    }
}

// Builds one text element per run, in file order, so each run keeps its own colour, font and size.
RichText* richTextFromFile(const std::string& path) {
    RichText* text = RichText::create();
    for (const RichTextRun& run : Global::getRTfromJson(path)) {
        text->pushBackElement(RichElementText::create(run.tag, run.color, run.opacity, run.content, run.font,
                                                      static_cast<float>(run.size)));
    }
    return text;
}
}  // namespace

FailedPopWin* FailedPopWin::create(std::function<void()> callback) {
    return createAutoreleased<FailedPopWin>(std::move(callback));
}

void FailedPopWin::registerWindow() {
    PublicPopWin::registerBuilder(WinKind::Fail, [](const PublicPopWin::WinArgs& args) -> BaseUI* {
        return FailedPopWin::create(args.callback);
    });
}

std::string FailedPopWin::getCheckName(int levelId) {
    return SysLevelInfo::getCheckName(levelId);
}

// wireButtons() clears isFirstFail, so this turns false once the guide has been started;
// isGuideShown() is the test to use after that.
bool FailedPopWin::isFirstFailGuideDue() {
    UserData* profile = UserData::getInstance();
    return Global::currMapId == 3 && profile->getOldMapStar(3) == 0 && profile->isFirstFail;
}

bool FailedPopWin::init(std::function<void()> callback) {
    if (!BaseUI::init()) return false;
    _callback = std::move(callback);
    if (!initWidget("PopFail", 1)) return false;
    level_header::fill(*this, "com_num1", "checkName");
    // A layout without "UI" gives a null panel, which fill() accepts by drawing nothing.
    result_band::fill(getWidgetByName("UI"), 0.f);
    runUpgradeWobble();
    return true;
}

void FailedPopWin::onEnter() {
    BaseUI::onEnter();
    if (BoardView* view = Global::boardView) view->stopBattleLoop();
    openPop(true, false);
    SoundMgr::getInstance()->stopBgMusic();
    SoundMgr::getInstance()->playSound(kSoundFail2);
    host::ask(host::Stat{kStatFailed, 0, Global::currMapId, 0});
    Node* root = getLayoutRoot();
    ActionTimeline* timeline = LayoutLoader::createTimeline("pellmoorUI/FailUIAnimotion.csb");
    // Without a playable timeline no last-frame callback would come, and the window would stay
    // without working buttons.
    if (!root || !timeline || timeline->getDuration() == 0) {
        wireButtons();  // nothing to wait for
        return;
    }
    root->runAction(timeline);
    timeline->setFrameEventCallFunc([](Frame* frame) {
        Node* node = frame->getNode();
        // The timeline can raise events for several nodes; the sound belongs to those of the "UI"
        // node.
        if (node && node->getName() == "UI") SoundMgr::getInstance()->playSound(kSoundFail1);
    });
    // The callback's own reference keeps the window alive for as long as the timeline holds that
    // callback, so wireButtons() cannot run on a destroyed window.
    RefPtr<FailedPopWin> self(this);
    timeline->setLastFrameCallFunc([self] { self->wireButtons(); });
    timeline->gotoFrameAndPlay(0, false);
}

void FailedPopWin::runUpgradeWobble() {
    Node* button = getWidgetByName("PopVictory_img_buttonbg");
    if (!button) return;
    button->setRotation(kUpgradeTurn);
    // One round lasts 1.32 s: 0.2 growing to 1.1 while turning from 5 degrees to 0, six shakes of
    // 0.04, 0.24 shrinking back and 0.64 at rest. RotateTo takes absolute angles, so the closing
    // call must restore the 5 degrees; otherwise later rounds would start straight and lose their
    // opening turn.
    auto* wobble = Sequence::create(
        Spawn::create(ScaleTo::create(0.2f, 1.1f), RotateTo::create(0.2f, 0.f)), RotateTo::create(0.04f, 3.f),
        RotateTo::create(0.04f, -3.f), RotateTo::create(0.04f, 3.f), RotateTo::create(0.04f, -3.f),
        RotateTo::create(0.04f, 3.f), RotateTo::create(0.04f, 0.f), ScaleTo::create(0.24f, 1.f),
        DelayTime::create(0.64f), CallFuncN::create([](Node* n) { n->setRotation(kUpgradeTurn); }));
    button->runAction(RepeatForever::create(wobble));
}

void FailedPopWin::wireButtons() {
    // onEnter() can run again if the window re-enters the scene; a second pass would add every
    // listener twice.
    if (_wired) return;
    _wired = true;
    // The test must come before the flags change, since it reads isFirstFail itself. Clearing the
    // flag here limits the guide to one showing.
    if (isFirstFailGuideDue()) {
        UserData* profile = UserData::getInstance();
        profile->isFirstPopStrengthen = true;
        profile->isFirstFail = false;
        showGuide();
        return;
    }
    wireNormal();
}

void FailedPopWin::wireNormal() {
    wire(*this, "StatGame_img_buttonbg", [this](Ref* sender, TouchType type) { confirm(sender, type); });
    wire(*this, "com_back", [this](Ref* sender, TouchType type) { close(sender, type); });
    wire(*this, "PopVictory_img_buttonbg", [this](Ref* sender, TouchType type) { upgrade(sender, type); });
}

// Layers stack upward from kGuideZ: the mask at 20, the guide figure at 21, the finger at 22.
// _guide is set first, so the back key leads to the upgrade from here on.
void FailedPopWin::showGuide() {
    _guide = true;
    wire(*this, "PopVictory_img_buttonbg", [this](Ref* sender, TouchType type) { upgrade(sender, type); });
    enabled("StatGame_img_buttonbg", false);
    enabled("com_back", false);

    auto* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(kHoleX, kHoleY), Vec2(kHoleX + kHoleW, kHoleY + kHoleH), Color4F(1, 1, 1, 1));
    auto* clip = ClippingNode::create(stencil);
    // Inverted clipping draws the dark layer everywhere except inside the stencil, which makes the
    // rectangle a clear hole.
    clip->setInverted(true);
    clip->setName("guideMask");
    clip->addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
    addChild(clip, kGuideZ);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Touches outside the hole are claimed and go no further. A touch inside is refused here, so
    // it passes on to the upgrade button: (200, 350) gets through, (200, 300) does not.
    listener->onTouchBegan = [](Touch* touch, Event*) { return !kHole.containsPoint(touch->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, clip);

    if (Node* guide = LayoutLoader::createNode("pellmoorUI/NewGuideNode.csb")) {
        guide->setName("guideNode");
        guide->setPosition(268.f, 187.f);
        // The figure's looping animation is optional; without the node or its timeline the guide
        // text still appears.
        if (Node* girl = getNodeForName(guide, "girl")) {
            if (ActionTimeline* looping = LayoutLoader::createTimeline("pellmoorUI/XiaoOrlavin.csb")) {
                girl->runAction(looping);
                looping->gotoFrameAndPlay(0, true);
            }
        }
        guide->addChild(richTextFromFile("newGuild/popFail.json"), 1);
        addChild(guide, kGuideZ + 1);
    }
    Sprite* finger = Sprite::create("pellmoorUI/images/NewGuide_finger.png");
    finger->setName("guideFinger");
    finger->setPosition(304.f, 350.f);
    addChild(finger, kGuideZ + 2);
}

void FailedPopWin::upgrade(Ref* sender, TouchType type) {
    // pressBehaviour() sees every touch phase and returns true only for the one that should act,
    // so the button is disabled after that and not on the first contact.
    if (!pressBehaviour(sender, type)) return;
    if (auto* button = dynamic_cast<Widget*>(sender)) button->setTouchEnabled(false);
    goUpgrade();
}

void FailedPopWin::goUpgrade() {
    if (_leaving) return;
    _leaving = true;
    // The scene change may release this window, yet closePopWin() is still to be called on it;
    // keep holds it until the function ends.
    RefPtr<FailedPopWin> keep(this);
    Global::changeScene(1, Global::getCurrChapter());
    PublicPopWin::showRegistered(WinKind::Strengthen, 1);
    closePopWin();
}

void FailedPopWin::btConfirmCallBack() {
    if (_leaving) return;
    _leaving = true;
    RefPtr<FailedPopWin> keep(this);
    closePopWin();
    PublicPopWin::showStartGameWin();
}

void FailedPopWin::btBackCallBack() {
    // During the guide the upgrade is the only way on, the back key included.
    if (_guide) {
        goUpgrade();
        return;
    }
    if (_leaving) return;
    _leaving = true;
    RefPtr<FailedPopWin> keep(this);
    closePopWin();
    Global::changeScene(1, Global::getCurrChapter());
}
