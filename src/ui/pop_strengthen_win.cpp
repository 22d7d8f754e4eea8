#include "ui/pop_strengthen_win.h"

#include <algorithm>
#include <string>

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "data/sys.h"
#include "engine/action.h"
#include "engine/action_camera.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layout_loader.h"
#include "engine/particle_system.h"
#include "engine/text.h"
#include "engine/touch.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"
#include "ui/window_kit.h"

using namespace engine;

namespace {
constexpr int kSoundStrengthen = 61;
constexpr int kSoundExpShort = 62;
constexpr int kHelpPage = 3;
constexpr const char* kTimelineFile = "pellmoorUI/PopStrengthen.csb";
constexpr const char* kStarStateFile = "pellmoorUI/StrengthStarState.csb";
constexpr const char* kStarShineFile = "pellmoorUI/UIStarShine.csb";
constexpr const char* kSuccessFile = "pellmoorUI/PopStrengthen_success.csb";
constexpr const char* kSuccessShineFile = "pellmoorUI/StrengthSuccedShine.csb";
constexpr const char* kParticleFile = "Plist/Particle_StrengthFont_1.plist";
constexpr const char* kStarGlow = "starGlow";
constexpr const char* kBuyLaterKey = "PopStrengthenWin.buyLater";
constexpr const char* kGuideKey = "PopStrengthenWin.guide";
constexpr const char* kStarGainKey = "PopStrengthenWin.starGain";
const Vec2 kPopupPoint(322.f, 567.f);
const Vec2 kSuccessShinePoint(196.f, 628.f);
const Vec2 kStarGlowPoint(19.f, 18.f);
// Covers x 0 to 640 and y 389 to 919. Only the point where the finger lifts is tested against it,
// so a swipe may start outside.
const Rect kSwipeArea(0.f, 389.f, 640.f, 530.f);
constexpr float kInfoSlide = 60.f;

// One hook shared by all windows of this class. As a function-local static it is built on first
// use, so setGuide may be called before any window exists.
PopStrengthenWin::Guide& guide() {
    static PopStrengthenWin::Guide hook;
    return hook;
}

std::string n(int value) {
    return std::to_string(value);
}

// May return null, so callers test the result before they read it.
SysPiece* pieceOf(int id) {
    return Sys::getInstance()->getPieceById(id);
}

// The next piece to the right or the left, wrapping round.
int neighbour(int piece, bool forward) {
    const int count = PopStrengthenWin::kPieceCount;
    // Pieces count from 1, hence the shift around the modulo. With five pieces, forward takes 3 to
    // 4 and 5 to 5 % 5 + 1 = 1; backward takes 3 to 6 % 5 + 1 = 2 and 1 to 4 % 5 + 1 = 5. Adding
    // count - 2 keeps the left operand from going negative.
    return forward ? piece % count + 1 : (piece + count - 2) % count + 1;
}
}  // namespace

void PopStrengthenWin::setGuide(Guide hook) {
    guide() = std::move(hook);
}

PopStrengthenWin* PopStrengthenWin::create(int piece, std::function<void()> done) {
    return createAutoreleased<PopStrengthenWin>(piece, std::move(done));
}

bool PopStrengthenWin::init(int piece, std::function<void()> done) {
    if (!BaseUI::init()) return false;
    _done = std::move(done);
    _selected = std::clamp(piece, 1, kPieceCount);
    if (!initWidget("PopStrengthen", kLayoutZ, kLayoutTag)) return false;
    if (BaseUI* map = PublicPopWin::worldMapRoot()) {
        setVec(window_kit::worldCentre(map->getWidgetByName("MapView_btn_18")));
    }
    loadRes();
    reloadUI(false, false);
    checkItemStrengthen();
    return true;
}

void PopStrengthenWin::loadRes() {
    if (Node* root = getLayoutRoot()) {
        // The timeline is kept in _stars as well as run on the root, because showStars later plays
        // named parts of it. If it could not be loaded, showStars does nothing and the rest of the
        // window still works.
        _stars = LayoutLoader::createTimeline(kTimelineFile);
        if (_stars) root->runAction(_stars);
    }
    wireButtons();
    listenToSwipes();
}

void PopStrengthenWin::wireButtons() {
    using window_kit::wire;
    wire(*this, "com_back", [this](Ref* s, TouchType t) { close(s, t); });
    wire(*this, "PS_strengthBtn", [this](Ref* s, TouchType t) { strengthen(s, t); });
    wire(*this, "helpBtn", [this](Ref* s, TouchType t) { onTouchHelp(s, t); });
    // Only tabs of pieces the player owns get a tag and a handler: with three owned pieces, tabs 1
    // to 3 respond. The upper bound keeps a longer list from naming tabs beyond the fifth.
    const int owned = static_cast<int>(UserData::getInstance()->getPieces().size());
    for (int k = 1; k <= std::min(owned, kPieceCount); ++k) {
        // tabCallBack reads the piece number back from this tag, so one handler serves every tab.
        if (Node* tab = getWidgetByName("PS_piece_" + n(k))) tab->setTag(k);
        wire(*this, "PS_piece_" + n(k), [this](Ref* s, TouchType t) { tabCallBack(s, t); });
    }
}

void PopStrengthenWin::listenToSwipes() {
    Node* panel = getWidgetByName("Panel_3");
    if (!panel) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);  // the card's buttons and the mask still hear the touch
    // Claiming the touch is what makes onTouchEnded arrive; the decision whether it was a swipe
    // waits until then.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        swiped(touch->getStartLocation(), touch->getLocation());
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, panel);
}

void PopStrengthenWin::swiped(const Vec2& from, const Vec2& to) {
    // Movement of exactly 100 units or less to either side counts as a tap and changes nothing.
    // Vertical movement is not measured.
    if (_left || !kSwipeArea.containsPoint(to)) return;
    const float dx = to.x - from.x;
    if (dx > kSwipeDistance) {
        selectPiece(neighbour(_selected, true), true);
    } else if (dx < -kSwipeDistance) {
        selectPiece(neighbour(_selected, false), false);
    }
}

void PopStrengthenWin::onEnter() {
    BaseUI::onEnter();
    openPop(true, true);
    // The guide starts a moment after opening rather than inside onEnter, when openPop has only
    // just been called.
    scheduleOnce([this](float) { newGuide(); }, kGuideDelay, kGuideKey);
}

// --- Refresh -------------------------------------------------------------------------------------------

void PopStrengthenWin::selectPiece(int piece, bool forward) {
    // Choosing the piece already shown is ignored, so a repeated tap does not replay the card
    // turn.
    if (piece < 1 || piece > kPieceCount || piece == _selected) return;
    _selected = piece;
    reloadUI(forward, true);
}

void PopStrengthenWin::tabCallBack(Ref* sender, TouchType type) {
    auto* tab = dynamic_cast<Node*>(sender);
    if (!tab || type != TouchType::ENDED || _left) return;
    const int piece = tab->getTag();
    // The direction is worked out before selectPiece overwrites _selected: going from piece 2 to 4
    // turns forward, from 4 to 2 backward.
    selectPiece(piece, piece > _selected);
}

void PopStrengthenWin::highlightTab() {
    for (int k = 1; k <= kPieceCount; ++k) {
        const bool selected = k == _selected;
        visible("PopStrengthen_img_2_" + n(k), selected);
        if (auto* text = getWidget<Text>("Text_1_" + n(k))) {
            text->setTextColor(selected ? Color4B(255, 236, 150, 255) : Color4B(255, 255, 255, 255));
        }
    }
}

// Redraws everything that depends on the selected piece. Without data for that piece it returns
// before touching any widget, leaving the previous contents. With animate the picture changes
// halfway through the turn, while the numbers change at once.
void PopStrengthenWin::reloadUI(bool forward, bool animate) {
    SysPiece* piece = pieceOf(_selected);
    if (!piece) return;
    highlightTab();
    const std::string picture = "popWin/strengthen/PopStrengthen_piece_" + n(_selected) + ".png";
    if (animate) {
        turnCard(forward, picture);
        slideInfo(forward);
    } else {
        setPicture("PopTarget_pieceImg", picture);
    }
    setValue("PS_pieceNum", n(piece->rank));
    setPicture("PS_pieceName", "popWin/strengthen/pieceName_" + n(_selected) + ".png");
    setValue("PS_hurtNum1", n(piece->hurts));
    setValue("PS_hurtNum2", n(piece->getUpGradedHurts()));
    setValue("PS_expNum", n(piece->expCost));
    setValue("PS_goldNum", n(piece->goldCost));
    // The level on every tab is refreshed, not just the selected one.
    for (int k = 1; k <= kPieceCount; ++k) {
        if (SysPiece* other = pieceOf(k)) setValue("PS_lv" + n(k), n(other->rank));
    }
    showStars(piece->starLevel);
    shineHalfStar();
}

void PopStrengthenWin::turnCard(bool forward, const std::string& picture) {
    Node* card = getWidgetByName("PopTarget_pieceImg");
    if (!card) return;
    const float half = kCardTurnSeconds * 0.5f;
    const float away = forward ? kCardTurnDegrees : -kCardTurnDegrees;
    // Drops a turn still in progress together with its pending picture change, so a quick second
    // selection cannot be overwritten by the earlier picture.
    card->stopAllActions();
    // Two halves of 0.2 s each. Going forward, the card turns from 0 to 86.5 degrees, where it is
    // nearly edge-on and the picture can be swapped unnoticed, then continues from -86.5 back to
    // 0. The picture name is captured by value because the swap runs after this method has
    // returned.
    card->runAction(
        Sequence::create(OrbitCamera::create(half, 1.f, 0.f, 0.f, away, 0.f, 0.f),
                         CallFuncN::create([picture](Node* node) { setPictureOf(node, picture); }),
                         OrbitCamera::create(half, 1.f, 0.f, -away, away, 0.f, 0.f)));
}

void PopStrengthenWin::slideInfo(bool forward) {
    Node* info = getWidgetByName("infoComponent");
    if (!info) return;
    const float half = kCardTurnSeconds * 0.5f;
    const Vec2 home = info->getPosition();
    const Vec2 out(forward ? -kInfoSlide : kInfoSlide, 0.f);
    info->stopAllActions();
    // Lets the fade reach the labels inside the component, not just the component itself.
    info->setCascadeOpacityEnabled(true);
    // Going forward, the text moves 60 units left while fading out, is placed 60 units to the
    // right of home while invisible, and slides back in. It takes as long as the card turn, so
    // both finish together.
    info->runAction(Sequence::create(Spawn::create(MoveTo::create(half, home + out), FadeOut::create(half)),
                                     Place::create(home - out),
                                     Spawn::create(MoveTo::create(half, home), FadeIn::create(half))));
}

void PopStrengthenWin::showStars(int stars) {
    if (!_stars) return;
    // Levels from 2 up have an animation named after them, such as "lv4". Level 1 and values
    // outside the range rest on the first frame instead.
    if (stars >= 2 && stars <= SysPiece::kMaxRank) {
        _stars->play("lv" + n(stars), false);
    } else {
        _stars->gotoFrameAndPause(0);
    }
}

void PopStrengthenWin::shineHalfStar() {
    // Clears the glow from every star first, since the previous one may sit on a different star
    // after a change of piece or level. At the top level this clearing is all that happens.
    for (int star = 1; star <= kStarCount; ++star) {
        Node* gray = getWidgetByName("PS_star" + n(star) + "_gray");
        if (Node* old = gray ? gray->getChildByName(kStarGlow) : nullptr) old->removeFromParent();
    }
    SysPiece* piece = pieceOf(_selected);
    if (!piece || piece->rank >= SysPiece::kMaxRank) return;
    const int level = piece->rank;
    const bool odd = level % 2 == 1;
    // Two levels per star: level 3 is odd, so (3 + 1) / 2 = 2 and star 2 gets its second half;
    // level 4 is even, so 4 / 2 + 1 = 3 and star 3 gets its first.
    const int star = odd ? (level + 1) / 2 : level / 2 + 1;
    Node* gray = getWidgetByName("PS_star" + n(star) + "_gray");
    Node* glow = gray ? LayoutLoader::createNode(kStarStateFile) : nullptr;
    if (!glow) return;
    glow->setPosition(kStarGlowPoint);
    gray->addChild(glow, 1, kStarGlow);
    // An odd level fills the second half of a star, an even one starts the next star.
    if (odd) {
        window_kit::loopTimeline(glow, kStarStateFile, 41, 80);
    } else {
        window_kit::loopTimeline(glow, kStarStateFile, 0, 40);
    }
}

void PopStrengthenWin::checkItemStrengthen() {
    UserData* profile = UserData::getInstance();
    for (int id = 1; id <= kPieceCount; ++id) {
        SysPiece* piece = pieceOf(id);
        // The same three conditions that upgradeSelected checks; keep them in step, or a dot would
        // promise an upgrade that is then refused.
        const bool ready = piece && piece->rank < SysPiece::kMaxRank &&
                           profile->getGold() >= piece->goldCost && profile->getExp() >= piece->expCost;
        visible("pot_" + n(id), ready);
    }
}

// --- Upgrading -------------------------------------------------------------------------------------------

void PopStrengthenWin::strengthen(Ref* sender, TouchType type) {
    if (!pressBehaviour(sender, type) || _left) return;
    ParticleSystem* particle = ParticleSystem::create(kParticleFile);
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(window_kit::worldCentre(dynamic_cast<Node*>(sender)));
    addChild(particle, kPopupZ);
    // The particle plays whatever the outcome; the result is not needed here because
    // upgradeSelected shows its own message.
    upgradeSelected();
}

// Checks everything before spending anything, so a refused upgrade leaves the profile untouched.
// When experience and gold are both short, only the experience error appears. A piece without data
// is answered like one at the top level.
PopStrengthenWin::Upgrade PopStrengthenWin::upgradeSelected() {
    SysPiece* piece = pieceOf(_selected);
    UserData* profile = UserData::getInstance();
    if (!piece || piece->rank >= SysPiece::kMaxRank) {
        showError_2();
        return Upgrade::MaxLevel;
    }
    if (profile->getExp() < piece->expCost) {
        SoundMgr::getInstance()->playSound(kSoundExpShort);
        showError_1();
        scheduleOnce(
            [](float) {
                // Asks again when the delay is over, since a buy window may have been opened in
                // the meantime.
                if (!PublicPopWin::isUniqueOpen(WinKind::BuyExp)) PublicPopWin::showBuyExpWin(nullptr);
            },
            kBuyWindowDelay, kBuyLaterKey);
        return Upgrade::ExpShort;
    }
    if (profile->getGold() < piece->goldCost) {
        showError_3();
        scheduleOnce(
            [](float) {
                PublicPopWin::showBuyGold(
                    Global::mainView ? BuyGoldShowFrom::WorldMap : BuyGoldShowFrom::Battle, nullptr);
            },
            kBuyWindowDelay, kBuyLaterKey);
        return Upgrade::GoldShort;
    }
    SoundMgr::getInstance()->playSound(kSoundStrengthen);
    // Both costs are taken before upPiece, so the price paid is the one just checked even if the
    // new level has another.
    profile->subExp(piece->expCost);
    profile->subGold(piece->goldCost);
    profile->upPiece(_selected);
    showSuccess();
    scheduleOnce([this](float) { playStarGain(); }, kStarGainDelay, kStarGainKey);
    // Spending may have put other pieces out of reach, so all the dots are worked out again.
    checkItemStrengthen();
    reloadUI(false, false);
    return Upgrade::Done;
}

void PopStrengthenWin::playStarGain() {
    SysPiece* piece = pieceOf(_selected);
    if (!piece) return;
    // Maps a level to the star it belongs to: 3 and 4 both give 2, and 5 gives 3. The clamp keeps
    // level 0 on star 1.
    const int star = std::clamp((piece->starLevel + 1) / 2, 1, kStarCount);
    if (Node* node = getWidgetByName("PS_star" + n(star))) {
        window_kit::playLayoutOnce(node, kStarShineFile, Vec2(), 2);
    }
    showStars(piece->starLevel);
}

void PopStrengthenWin::showSuccess() {
    window_kit::playLayoutOnce(this, kSuccessFile, kPopupPoint, kPopupZ);
    window_kit::playLayoutOnce(this, kSuccessShineFile, kSuccessShinePoint, kPopupZ);
    // Sent after the costs are paid and the level is raised, so listeners see the updated profile;
    // the window's own numbers are redrawn later.
    GameCustomEvent::getInstance()->dispatch("StrengthenSuccess", 0);
}

void PopStrengthenWin::showError_1() {
    window_kit::playLayoutOnce(this, "pellmoorUI/PopStrengthen_error_1.csb", kPopupPoint, kPopupZ);
}

void PopStrengthenWin::showError_2() {
    window_kit::playLayoutOnce(this, "pellmoorUI/PopStrengthen_error_2.csb", kPopupPoint, kPopupZ);
}

void PopStrengthenWin::showError_3() {
    window_kit::playLayoutOnce(this, "pellmoorUI/PopStrengthen_error_3.csb", kPopupPoint, kPopupZ);
}

// --- Help, guide, closing --------------------------------------------------------------------------------

void PopStrengthenWin::onTouchHelp(Ref* sender, TouchType type) {
    if (pressBehaviour(sender, type)) PublicPopWin::showHelpWin(kHelpPage);
}

void PopStrengthenWin::newGuide() {
    // The flag is only read here, so the guide comes up on each opening until something else
    // clears it.
    if (!UserData::getInstance()->isFirstPopStrengthen || !guide()) return;
    guide()(this);
}

void PopStrengthenWin::runDoneCallback() {
    if (!_done) return;
    // Moved out and cleared before the call, so a callback that gets back here finds nothing to
    // run, and one that destroys the window does not destroy the function being executed.
    auto done = std::move(_done);
    _done = nullptr;
    done();
}

void PopStrengthenWin::btBackCallBack() {
    if (_left) return;
    // Set before closing begins, so a second press of back does nothing and late touches are
    // refused while the window leaves.
    _left = true;
    closePopWin();
}
