/*
 * Presents a won level. init takes the star count from the board and fills in the awards, header
 * and result band; onEnter then saves the profile, reports the win, hands out a possible
 * new-player prop and starts the star show, whose length depends on _stars. The buttons lead back
 * to the map, on to the next level or to the start window for another try. The prop rules read the
 * old star snapshot, which btAgainCallBack renews only after this window has closed.
 */
#include "scene/victory_pop_win.h"

#include <algorithm>

#include "foundation/global.h"
#include "foundation/jni_util.h"
#include "foundation/sound_mgr.h"
#include "foundation/host_bridge.h"
#include "board/board.h"
#include "data/sys_level_info.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/layout_loader.h"
#include "engine/particle_system.h"
#include "engine/widget.h"
#include "player/user_data.h"
#include "scene/level_header.h"
#include "scene/result_band.h"
#include "scene/level_targets.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace {
constexpr int kSoundOpenWin = 3;
constexpr int kSoundLightStar1 = 6;
constexpr int kSoundVictory = 53;
constexpr int kStatVictory = 5;
constexpr const char* kBurst = "Plist/yellow_succeed.plist";

// One row of the new-player rules: winning level gives prop as long as both named levels had no
// star on the snapshot. Each level stands in one row only, so at most one rule can apply.
struct NewbieRule {
    int level;
    int firstUnstarred, secondUnstarred;  // both must have no star on the snapshot
    int prop;
};
// Tested in this order: level 5, then 3, then 6.
constexpr NewbieRule kNewbieRules[] = {{5, 5, 6, 3}, {3, 3, 4, 2}, {6, 7, 8, 5}};
}  // namespace

VictoryPopWin* VictoryPopWin::create(std::function<void()> callback) {
    return createAutoreleased<VictoryPopWin>(std::move(callback));
}

void VictoryPopWin::registerWindow() {
    PublicPopWin::registerBuilder(WinKind::Victory, [](const PublicPopWin::WinArgs& args) -> BaseUI* {
        // Unlike the start window's builder, this one passes on the callback from the window
        // arguments.
        return VictoryPopWin::create(args.callback);
    });
}

int VictoryPopWin::getMaxGoldAwardFromJson(unsigned levelId) {
    return SysLevelInfo::getGoldAward(static_cast<int>(levelId));
}

int VictoryPopWin::getMaxExpAwardFromJson(unsigned levelId) {
    return SysLevelInfo::getExpAward(static_cast<int>(levelId));
}

std::string VictoryPopWin::getCheckName(int levelId) {
    return SysLevelInfo::getCheckName(levelId);
}

int VictoryPopWin::newbieRewardProp(int levelId) {
    UserData* profile = UserData::getInstance();
    for (const NewbieRule& rule : kNewbieRules) {
        // The old stars are asked for, not the current ones, because the win being shown may
        // already have changed those. Winning level 5 with no old star on 5 and 6 gives prop 3; an
        // old star on either gives nothing.
        if (levelId == rule.level && profile->getOldMapStar(rule.firstUnstarred) == 0 &&
            profile->getOldMapStar(rule.secondUnstarred) == 0) {
            return rule.prop;
        }
    }
    return 0;
}

int VictoryPopWin::timelineEndFrame(int stars) {
    if (stars >= 3) return 75;
    if (stars == 2) return 65;
    // Also the answer for 0 stars or less, so the timeline always plays at least its one-star
    // part.
    return 55;
}

bool VictoryPopWin::init(std::function<void()> callback) {
    if (!BaseUI::init()) return false;
    _callback = std::move(callback);
    if (!initWidget("PopVictory", 1)) return false;
    const int level = Global::currMapId;
    Board* board = Board::getInstance();
    // The board knows the result just played; without one the stars stored in the profile stand
    // in.
    _stars = board ? board->getStar() : UserData::getInstance()->getMapStar(level);
    // These two lines only display the amounts for this star count; nothing is added to the
    // profile here.
    setValue("com_num_8_2", std::to_string(level_targets::goldAward(level, _stars)));
    setValue("com_num_8_1", std::to_string(level_targets::expAward(level, _stars)));
    level_header::fill(*this, "com_num1", "PV_title");
    result_band::fill(getWidgetByName("PopVictory_panel"), 0.f);
    wireButtons();
    return true;
}

void VictoryPopWin::onEnter() {
    BaseUI::onEnter();
    UserData* profile = UserData::getInstance();
    const int level = Global::currMapId;
    // This flag is set ahead of saveData below, so the profile already holds it when it is saved.
    if (level == 3 && profile->getOldMapStar(4) == 0 && profile->isFirstFail)
        profile->isFirstPopStrengthen = true;
    profile->saveData();
    host::ask(host::Stat{kStatVictory, 0, level, 1});
    // Mask only: the opening movement comes from the timeline that playStars starts.
    openPop(true, false);
    SoundMgr::getInstance()->stopBgMusic();
    SoundMgr::getInstance()->playSound(kSoundVictory);
    giveNewbieReward();
    playStars();
}

void VictoryPopWin::giveNewbieReward() {
    const int prop = newbieRewardProp(Global::currMapId);
    // The node is switched both ways, so it is hidden whenever the level brings no prop.
    visible("newbieReward", prop != 0);
    if (prop == 0) return;
    setPicture("newbieReward_pic", "UItex/prop/prop_" + std::to_string(prop) + ".png");
    setValue("newbieReward_cnt", "1");
    UserData::getInstance()->addProps(prop, 1);
}

void VictoryPopWin::playStars() {
    Node* root = getLayoutRoot();
    if (!root) return;
    if (ActionTimeline* timeline = LayoutLoader::createTimeline("pellmoorUI/VictoryUIAnimotion.csb")) {
        root->runAction(timeline);
        // The star sounds hang on events inside the timeline, not on timers, so they follow its
        // frames. Stopping at an earlier end frame also leaves out the events behind it.
        timeline->setFrameEventCallFunc([](Frame* frame) {
            auto* event = dynamic_cast<EventFrame*>(frame);
            if (!event) return;
            const std::string& name = event->getEvent();
            if (name == "starShine1" || name == "starShine2" || name == "starShine3") {
                SoundMgr::getInstance()->playSound(kSoundLightStar1);
            }
        });
        timeline->gotoFrameAndPlay(0, timelineEndFrame(_stars), false);
    }
    // The burst positions are relative to this node; the layout root takes over when it has no
    // child to animate.
    Node* burstParent = getAnimRoot() ? getAnimRoot() : root;
    const Vec2 bursts[3] = {Vec2(-100.f, 85.f), Vec2(1.5f, 84.6f), Vec2(97.3f, 86.1f)};
    // At least one burst is shown even for 0 stars, and never more than the three positions in the
    // table.
    for (int i = 0; i < 3 && i < std::max(_stars, 1); ++i) {
        const Vec2 at = bursts[i];
        // The bursts follow each other 0.4 seconds apart, at 1.96, 2.36 and 2.76 seconds for three
        // stars. The position is captured by value because the loop variable is gone by the time
        // the action runs.
        burstParent->runAction(Sequence::create(DelayTime::create(1.96f + 0.4f * static_cast<float>(i)),
                                                CallFuncN::create([at](Node* parent) {
                                                    ParticleSystem* burst = ParticleSystem::create(kBurst);
                                                    burst->setPosition(at);
                                                    parent->addChild(burst, 10);
                                                })));
    }
    if (Node* shine = getWidgetByName("victoryShine")) {
        // A quarter turn each second, so one full turn every four seconds until the node goes
        // away.
        shine->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    }
}

void VictoryPopWin::wireButtons() {
    if (auto* back = getWidget<Widget>("com_back")) {
        back->setTouchEnabled(true);
        back->addTouchEventListener([this](Ref* sender, TouchType type) { close(sender, type); });
    }
    if (auto* next = getWidget<Widget>("StatGame_img_buttonbg")) {
        next->setTouchEnabled(true);
        next->addTouchEventListener([this](Ref* sender, TouchType type) { confirm(sender, type); });
    }
    if (auto* again = getWidget<Widget>("PopVictory_img_buttonbg")) {
        again->setTouchEnabled(true);
        again->addTouchEventListener([this](Ref* sender, TouchType type) { btAgain(sender, type); });
    }
}

void VictoryPopWin::btBackCallBack() {
    closePopWin();
    // Going back and going on switch to the same scene and chapter; this flag is the only
    // difference, and it is set before the switch.
    Global::is_EnterNextPoint = false;
    Global::changeScene(1, Global::getCurrChapter());
}

void VictoryPopWin::btConfirmCallBack() {
    closePopWin();
    Global::is_EnterNextPoint = true;
    Global::changeScene(1, Global::getCurrChapter());
}

void VictoryPopWin::btAgain(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type)) return;
    // A second tap during the slide would start another sequence and run btAgainCallBack twice.
    if (auto* button = dynamic_cast<Widget*>(sender)) button->setEnabled(false);
    SoundMgr::getInstance()->playSound(kSoundOpenWin);
    Node* root = getLayoutRoot();
    if (!root) {
        btAgainCallBack();
        return;
    }
    const Size size = Director::getInstance()->getVisibleSize();
    // The sequence runs on the layout root, so the window itself is kept alive until the callback
    // has been called.
    RefPtr<VictoryPopWin> self(this);
    // The layout slides up and out instead of shrinking, ending 300 units above the visible
    // height.
    root->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(size.width * 0.5f, size.height + 300.f)),
                                     CallFunc::create([self] { self->btAgainCallBack(); })));
}

void VictoryPopWin::btAgainCallBack() {
    RefPtr<VictoryPopWin> keep(this);
    closePopWin();
    // Static call, so it needs nothing from the window just closed. The star snapshot is renewed
    // last.
    PublicPopWin::showStartGameWin();
    UserData::getInstance()->setOldMapStar();
}
