// The world map's replay of progress: what the old-stars snapshot has not seen yet is animated
// (stars shine and fly, the next node unlocks, a finished chapter adds its page), then the
// snapshot catches up. Page turns and the first-pass-chapter guide are here too.

#include <algorithm>
#include <vector>

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "engine/action.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/layout.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "ui/guide_art.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"
#include "world/check_point.h"
#include "world/ct_page_view.h"
#include "ui/effects.h"
#include "world/main_view.h"

using namespace engine;

namespace {
// Plays back on the map what the last level earned and then leads the player on. setPassEvent
// compares the old-stars snapshot with the profile and picks one of three ways: nothing new, a
// finished chapter through replayChapterEnd, or new stars through shinningStar and then addStar.
// FocusAction lights the path to the next level and ends in ScrollActionDone, which makes that
// level current. The "PreventTouch" blocker goes up at the start and has to come down at the end
// of each way, and Global::is_EnterNextPoint tells whether a window should open afterwards.
// mapPageEvent refreshes the map's displays when a page turns.
constexpr const char* kLitPathPicture = "pellmoorUI/images/MapView_img_28.png";
constexpr const char* kNodeEffect = "export/checkpoint/newCheckPoint.csb";
constexpr const char* kPathEffect = "pellmoorUI/unlockGuangzhuAnimotion.csb";
constexpr const char* kStarParticle = "Plist/xiaoguailizi-a.plist";
constexpr const char* kStarShine = "pellmoorUI/UIStarShine.csb";
constexpr const char* kGuideName = "firstPassChapterGuide";
constexpr const char* kGuideText = "newGuild/mainView_firstPassChapter.json";
constexpr const char* kGuideFinger = "newGuild/NewGuide_finger.png";
const Vec2 kGuideNodeAt(340.f, 719.f);
const Vec2 kGuideFingerAt(480.f, 447.f);
constexpr float kFingerSlide = 320.f;
constexpr float kFingerSeconds = 1.5f;
constexpr uint8_t kGuideShade = 150;
const Vec2 kPathEffectAt(11.f, 10.f);
constexpr int kGuideZ = 99;
constexpr int kStarFlightZ = 9;
constexpr int kNodeEffectZ = 4;
constexpr int kSoundPathLit = 50;     // "checkpoint_gz"
constexpr int kSoundChangePage = 65;  // "changepage"
constexpr int kPackSource = 2;        // the pack window opened by the map
constexpr int kGiftKindLevel = 1;     // gifts offered when a level opens

// The node's shake before its stars light: (offset, seconds) one after another.
struct ShakeStep {
    Vec2 by;
    float seconds;
};
// The offsets add up to zero in x (10 - 18 + 11 - 3) and in y (4 - 10 + 8 - 2), so the node ends
// where it stood. A changed step has to keep that balance or the node drifts with every replay.
const ShakeStep kShake[] = {{Vec2(0.f, 4.f), 0.2f},
                            {Vec2(10.f, -10.f), 0.08f},
                            {Vec2(-18.f, 0.f), 0.08f},
                            {Vec2(11.f, 8.f), 0.08f},
                            {Vec2(-3.f, -2.f), 0.08f}};
constexpr float kPathFirstDelay = 0.4f;
constexpr float kPathSecondDelay = 0.8f;
constexpr float kPathDoneDelay = 1.2f;

// 0.2 + 4 * 0.08 = 0.52 seconds; shinningStar times the star bar by it, so the table can change
// without touching the delay.
float shakeSeconds() {
    float total = 0.f;
    for (const ShakeStep& step : kShake) total += step.seconds;
    return total;
}

}  // namespace

// --- The pass event ------------------------------------------------------------------------------

void MainView::showBlocker(bool shown) {
    visible("PreventTouch", shown);
}

// The blocker's visibility is the only record of a running replay; without that widget the answer
// is false.
bool MainView::isReplaying() {
    Node* blocker = getWidgetByName("PreventTouch");
    return blocker && blocker->isVisible();
}

void MainView::setPassEvent(int /*lastPassed*/, int level, int chapter) {
    showBlocker(true);
    UserData* profile = UserData::getInstance();
    const int before = profile->getOldMapStar(level);
    const int now = profile->getMapStar(level);
    // Nothing improved, so the snapshot stays as it is. The flag is copied and cleared before the
    // window opens, so one request opens one window.
    if (before >= now) {
        const bool goOn = Global::is_EnterNextPoint;
        Global::is_EnterNextPoint = false;
        showBlocker(false);
        if (goOn) openNextStartWindow(level);
        return;
    }
    const bool firstPass = before == 0;
    // A chapter's last level needs the next page, except for the very last level, which has no
    // chapter after it.
    if (Global::isChapterEndingCheck(level) && level != Global::kLevelCount) {
        replayChapterEnd(level, chapter);
    } else {
        // Only the new stars light: from 1 to 3 stars it is 2..3, on a first pass with 2 stars it
        // is 1..2.
        shinningStar(before + 1, now, level, firstPass);
    }
}

void MainView::openNextStartWindow(int level) {
    const int next = level + 1;
    if (next > Global::kLevelCount) return;  // the last level has no next one
    Global::setCurrMapId(next);
    const int page = Global::getCurrChapter(next) - 1;
    // Page indices start at 0, chapters at 1. If the page has not been added yet the map stays
    // put, but the start window still opens.
    if (page < getChapterCount() && page != _pageView->getCurrentPageIndex()) _pageView->scrollToPage(page);
    PublicPopWin::showStartGameWin();
}

void MainView::replayChapterEnd(int level, int chapter) {
    UserData* profile = UserData::getInstance();
    // The node takes its final look at once; this way has no shake and no flying stars.
    if (CheckPoint* node = getCheckPoint(level)) {
        node->setAvatarFile(getAvatarPath(level));
        node->addAvatar();
        node->setStars(profile->getMapStar(level));
        addCheckNumOnCheckPoint(level);
    }
    const int next = chapter + 1;
    // The page may already exist, for instance when the last level is replayed for more stars, and
    // must not be added twice. The nodes come after the page because they stand on it.
    if (!getChapterPage(next)) {
        addChapterPage(next);
        updataTab();
        createChapterNodes(next, true);
        setSceneAnimation(next);
    }
    // The second chapter's first level tells whether the player has moved on past the first
    // chapter; before that the swipe guide shows the way instead.
    if (profile->getMapStar(11) > 0) _pageView->scrollToPage(next - 1);
    if (profile->isFirstPassChapter) addFirstPassChapterGuide();
    // The snapshot catches up here because addStar, which does it for other levels, is not part of
    // this way.
    profile->setOldMapStar();
    showBlocker(false);
    Global::setCurrMapId(level + 1);
    if (chapter != 1) {
        openStoryOrGoOn(next);
    } else {
        Global::is_EnterNextPoint = false;  // the swipe guide leads on; nothing else opens
    }
}

void MainView::openStoryOrGoOn(int chapter) {
    if (UserData::getInstance()->getChapterStoryStatus(static_cast<unsigned>(chapter)) == 0) {
        PublicPopWin::showStoryWin(chapter, nullptr);  // it opens the start window when it closes
        return;
    }
    if (!Global::is_EnterNextPoint) return;
    Global::is_EnterNextPoint = false;
    PublicPopWin::showStartGameWin();
}

void MainView::addFirstPassChapterGuide() {
    // One guide at a time; mapPageEvent finds it by the same name to remove it.
    if (getChildByName(kGuideName)) return;
    LayerColor* guide = LayerColor::create(Color4B(0, 0, 0, kGuideShade));
    guide->setName(kGuideName);
    guide->setTag(kGuideLayerTag);
    guide->setPosition(Director::getInstance()->getVisibleOrigin());
    // The girl speaks from her bubble: the text travels inside the guide node.
    Node* speaker = guide_art::createGuideNode(kGuideText);
    speaker->setName("dialogNode");
    speaker->setPosition(kGuideNodeAt);
    guide->addChild(speaker, 1);
    Sprite* finger = Sprite::create(kGuideFinger);
    finger->setName("finger");
    finger->setPosition(kGuideFingerAt);
    // The finger slides from x 480 to 160 in 1.5 seconds, then jumps back and starts over, showing
    // the swipe to the next page.
    finger->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(kFingerSeconds, Vec2(-kFingerSlide, 0.f)), Place::create(kGuideFingerAt))));
    guide->addChild(finger, 2);
    addChild(guide, kGuideZ);  // no listener: touches reach the pages below
}

// --- Stars ---------------------------------------------------------------------------------------

void MainView::shinningStar(int fromStar, int toStar, int level, bool firstPass) {
    CheckPoint* node = getCheckPoint(level);
    // With no node to animate, the bar and the snapshot are brought up to date at once.
    if (!node) {
        addStar(level);
        return;
    }
    if (firstPass) node->setAvatarFile(getAvatarPath(level));
    world_fx::playOnce(node->getParent(), kNodeEffect, node->getPosition(), kNodeEffectZ);
    std::vector<FiniteTimeAction*> steps;
    for (const ShakeStep& step : kShake) steps.push_back(MoveBy::create(step.seconds, step.by));
    steps.push_back(CallFunc::create(
        [node, fromStar, toStar, firstPass] { node->ShiningStar(fromStar, toStar, firstPass); }));
    // The stars light as the last step of the shake, when the node is back in place.
    node->runAction(Sequence::create(steps));
    // Comes 0.52 + 1.6 = 2.12 seconds after the call, time for the shake and one star flight, so
    // the bar grows as the stars reach it.
    world_fx::after(this, shakeSeconds() + kStarFlightSeconds, [this, level] { addStar(level); });
}

void MainView::flyStar(Vec2 fromWorld) {
    Node* marker = getWidgetByName("MapView_img_20");
    if (!marker) return;
    // Both ends of the flight are turned into the map's space, because the particle is a child of
    // the map and not of the page or the bar.
    const Vec2 to = convertToNodeSpace(marker->convertToWorldSpaceAR(Vec2()));
    ParticleSystem* star = ParticleSystem::create(kStarParticle);
    star->setName("flyingStar");
    star->setPosition(convertToNodeSpace(fromWorld));
    addChild(star, kStarFlightZ);
    // The shine is added to the map and not to the star, which removes itself in the next step.
    star->runAction(Sequence::create(MoveTo::create(kStarFlightSeconds, to), CallFunc::create([this, to] {
                                         world_fx::playOnce(this, kStarShine, to, kStarFlightZ);
                                     }),
                                     RemoveSelf::create()));
}

void MainView::addStar(int level) {
    UserData* profile = UserData::getInstance();
    const int chapter = Global::getCurrChapter(level);
    const int before = profile->getOldMapStar(level);
    // Both values are read before setOldMapStar below, which would otherwise wipe out the
    // difference.
    const int gained = profile->getMapStar(level) - before;
    const int chapterStars = Global::getCurrStarsInChapter(chapter);
    // With 12 stars in the chapter and a level going from 1 to 3, the bar moves from 12 to 14.
    moveStarBar(Global::getPiexPerStar(chapter), chapterStars, chapterStars + gained, chapter, true);
    showStarInfo(chapter, chapterStars + gained);
    profile->setOldMapStar();
    if (before == 0) return;  // a first pass goes on with the unlock
    // On a better result for a level already passed, the replay ends here; a first pass keeps the
    // blocker up until ScrollActionDone.
    showBlocker(false);
    if (!Global::is_EnterNextPoint) return;
    Global::is_EnterNextPoint = false;
    openNextStartWindow(level);
}

// --- Unlocking the next level ----------------------------------------------------------------------

void MainView::lightPathPiece(Node* piece) {
    if (!piece) return;
    setPictureOf(piece, kLitPathPicture);
    world_fx::playOnce(piece, kPathEffect, kPathEffectAt, 1);
    SoundMgr::getInstance()->playSound(kSoundPathLit);
}

// Looks for "check_3_path_1" and "check_3_path_2" when the position is 3. The three timers start
// together, so the pieces light at 0.4 and 0.8 seconds and the unlock follows at 1.2, even when a
// piece is missing.
void MainView::FocusAction(int positionInChapter) {
    Layout* page = _pageView->getPage(_pageView->getCurrentPageIndex());
    const std::string prefix = "check_" + std::to_string(positionInChapter) + "_path_";
    // A piece the page does not have (after a chapter's last level) is skipped.
    RefPtr<Node> first(page ? page->seekByName(prefix + "1") : nullptr);
    RefPtr<Node> second(page ? page->seekByName(prefix + "2") : nullptr);
    // The captured references keep the pieces alive until their timers fire.
    world_fx::after(this, kPathFirstDelay, [this, first] { lightPathPiece(first.get()); });
    world_fx::after(this, kPathSecondDelay, [this, second] { lightPathPiece(second.get()); });
    world_fx::after(this, kPathDoneDelay, [this, positionInChapter] { ScrollActionDone(positionInChapter); });
}

// The argument is ignored: the level to unlock comes from the profile, not from the position in
// the chapter.
void MainView::ScrollActionDone(int /*positionInChapter*/) {
    const int next = UserData::getInstance()->getNextMapId();
    Global::setCurrMapId(next);
    if (CheckPoint* node = getCheckPoint(next)) {
        node->setNowPass();
        addCheckNumOnCheckPoint(next);
    }
    // A gift takes precedence over the start window, even when is_EnterNextPoint is set. In both
    // cases the blocker stays up through the 1.2 second pause, so no touch can slip in before the
    // window.
    const int gift = Global::getPointGiftId(next, kGiftKindLevel);
    if (gift != 0) {
        world_fx::after(this, kNextWindowDelay, [this, gift] {
            showBlocker(false);
            PublicPopWin::showRegistered(WinKind::Packages, kPackSource, gift);
        });
    } else if (Global::is_EnterNextPoint) {
        world_fx::after(this, kNextWindowDelay, [this] {
            showBlocker(false);
            Global::is_EnterNextPoint = false;
            PublicPopWin::showStartGameWin();
        });
    } else {
        // No window follows, so the map is free at once.
        showBlocker(false);
    }
}

// --- Page turns ------------------------------------------------------------------------------------

void MainView::mapPageEvent(Ref*, PageView::EventType type) {
    if (type != PageView::EventType::TURNING) return;
    _currentPage = _pageView->getCurrentPageIndex();
    const int chapter = _currentPage + 1;
    updataTab();
    SoundMgr::getInstance()->playSound(kSoundChangePage);
    UserData* profile = UserData::getInstance();
    // A status of 0 means the chapter's story is still to be shown, so turning to a new chapter
    // brings it up.
    if (profile->getChapterStoryStatus(static_cast<unsigned>(chapter)) == 0)
        PublicPopWin::showStoryWin(chapter, nullptr);
    // The swipe guide has done its work once the page turns with level 11, the second chapter's
    // first, as the next one. The flag is saved so the guide does not return.
    if (profile->isFirstPassChapter && profile->getOldNextMapId() == 11) {
        profile->isFirstPassChapter = false;
        profile->saveData();
        if (Node* guide = getChildByName(kGuideName)) guide->removeFromParent();
    }
    const int stars = Global::getCurrStarsInChapter(chapter);
    showStarInfo(chapter, stars);
    // Starting from 0 stars makes the bar fill up anew for the chapter just shown; the call also
    // redraws the chests for it.
    moveStarBar(Global::getPiexPerStar(chapter), 0, stars, chapter, false);
    showChapterTitle(chapter);
}
