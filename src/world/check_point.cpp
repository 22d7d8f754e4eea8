/*
 * Builds one level's map node from a button and three star sprites, and changes it as progress is
 * shown. Stars, avatar and marker are looked up again by tag or name, so the children themselves
 * record what is on show. A replay is a chain: ShiningStar pops a copy of one star, shiningCall
 * ends the pop and may open the node, and ShiningDone starts the next star until lastStar is
 * reached. The avatar file and the events are read when a step runs, so they have to be set before
 * the replay starts.
 */
#include "world/check_point.h"

#include "foundation/sound_mgr.h"
#include "engine/action.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/button.h"
#include "engine/sprite.h"
#include "ui/effects.h"

using namespace engine;

namespace {
const Vec2 kButtonAt(40.f, 60.f);
const Vec2 kAvatarAt(43.f, 88.f);
const Vec2 kStarAt[3] = {Vec2(12.f, 27.f), Vec2(42.f, 27.f), Vec2(72.f, 27.f)};
// The button's size when its picture is missing, so that the node can still be touched.
const Size kFallbackButtonSize(64.f, 64.f);
constexpr const char* kOpenEffect = "pellmoorUI/openNodeEffect.csb";
constexpr const char* kCurrentMarker = "pellmoorUI/currentNodeAnimotion.csb";
constexpr const char* kMarkerName = "knifeNode";
constexpr const char* kAvatarName = "avatar";
constexpr int kStarTagBase = 0;  // star k has tag k
constexpr int kStarCopyZ = 5;
constexpr int kEffectZ = 4;

std::string starFile(int k) {
    return "UItex/main/star" + std::to_string(k) + ".png";
}
}  // namespace

CheckPoint* CheckPoint::create(int level, int stars, const std::string& normal, const std::string& pressed,
                               const std::string& disabled) {
    return createAutoreleased<CheckPoint>(level, stars, normal, pressed, disabled);
}

bool CheckPoint::init(int level, int stars, const std::string& normal, const std::string& pressed,
                      const std::string& disabled) {
    if (!Layout::init()) return false;
    _level = level;
    setName("btCheckPoint_" + std::to_string(level));
    setTag(level);
    setContentSize(Size(kWidth, kHeight));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);

    _button = Button::create(normal, pressed, disabled);
    if (!_button->getNormalPicture().hasImage()) {
        // Following the picture's size must be switched off first, or the size set next would not
        // hold.
        _button->ignoreContentAdaptWithSize(false);
        _button->setContentSize(kFallbackButtonSize);
    }
    _button->setPosition(kButtonAt);
    addChild(_button, 1);

    for (int k = 1; k <= 3; ++k) {
        Sprite* star = Sprite::create(starFile(k));
        star->setPosition(kStarAt[k - 1]);
        addChild(star, 2, kStarTagBase + k);
    }
    // This comes before setStars because that call can switch touch on but not off. A node created
    // with 0 stars therefore stays dim until setTouchable(true) is called, for instance by
    // setNowPass.
    setTouchable(false);
    setStars(stars);
    return true;
}

// --- What it shows ----------------------------------------------------------------------------

Sprite* CheckPoint::getStar(int k) const {
    if (k < 1 || k > 3) return nullptr;
    return dynamic_cast<Sprite*>(getChildByTag(kStarTagBase + k));
}

int CheckPoint::getShownStars() const {
    int shown = 0;
    for (int k = 1; k <= 3; ++k) {
        if (Sprite* star = getStar(k); star && star->isVisible()) ++shown;
    }
    return shown;
}

void CheckPoint::setStars(int stars) {
    for (int k = 1; k <= 3; ++k) {
        // With stars = 2 the first two show and the third is hidden; a value above 3 shows all
        // three and a negative one hides them all.
        if (Sprite* star = getStar(k)) star->setVisible(k <= stars);
    }
    if (stars > 0) setTouchable(true);
}

void CheckPoint::setTouchable(bool on) {
    _button->setTouchEnabled(on);
    _button->setBright(on);
}

bool CheckPoint::isTouchable() const {
    return _button->isTouchEnabled();
}

// --- Avatar -----------------------------------------------------------------------------------

bool CheckPoint::hasAvatar() const {
    return getChildByName(kAvatarName) != nullptr;
}

void CheckPoint::addAvatar() {
    addAvatarSprite(false);
}

void CheckPoint::addAvatarSprite(bool fadeIn) {
    if (hasAvatar()) return;
    // The file name is read at this moment; changing it later leaves an avatar that already stands
    // as it was.
    Sprite* avatar = Sprite::create(_avatarFile);
    avatar->setName(kAvatarName);
    avatar->setPosition(kAvatarAt);
    addChild(avatar, 3);
    if (fadeIn) {
        avatar->setOpacity(0);
        avatar->runAction(FadeIn::create(kAvatarFadeSeconds));
    }
}

// --- Current level ----------------------------------------------------------------------------

void CheckPoint::setNowPass() {
    setTouchable(true);
    _button->setHighlighted(false);
    world_fx::playOnce(this, kOpenEffect, kButtonAt, kEffectZ);
    // The marker loops until removed, so a second call must not stack another on it. The opening
    // effect above does replay on each call.
    if (!isNowPass()) world_fx::playLoop(this, kCurrentMarker, kButtonAt, kEffectZ, kMarkerName);
}

bool CheckPoint::isNowPass() const {
    return getChildByName(kMarkerName) != nullptr;
}

// --- Replaying progress -----------------------------------------------------------------------

void CheckPoint::ShiningStar(int star, int lastStar, bool firstPass) {
    Sprite* sprite = getStar(star);
    // A star number outside 1..3 ends the chain here, before any sound or event.
    if (!sprite) return;
    setTouchable(true);
    sprite->setVisible(true);
    SoundMgr::getInstance()->playSound(kSoundLightStar);
    // The star's position is in this node's own space, so this node does the conversion.
    if (_events.starLit) _events.starLit(star, convertToWorldSpace(sprite->getPosition()));

    Sprite* copy = Sprite::create(starFile(star));
    copy->setPosition(sprite->getPosition());
    addChild(copy, kStarCopyZ);
    // The pop takes 0.2 s and the wait another 0.2 s, so stars 1 to 3 start at 0, 0.4 and 0.8 s.
    // The sequence runs on the copy, so RemoveSelf has to stay last: removing the copy earlier
    // would stop its actions and the next star would not light.
    copy->runAction(Sequence::create(
        ScaleTo::create(kStarPopSeconds, kStarPopScale), ScaleTo::create(kStarPopSeconds, 1.f),
        CallFuncN::create([this, star, firstPass](Node* node) { shiningCall(node, star, firstPass); }),
        DelayTime::create(kNextStarSeconds),
        CallFunc::create([this, star, lastStar, firstPass] { ShiningDone(star, lastStar, firstPass); }),
        RemoveSelf::create()));
}

void CheckPoint::shiningCall(Node* copy, int star, bool firstPass) {
    if (copy) copy->setVisible(false);  // it goes at the end of its own sequence
    if (Sprite* sprite = getStar(star)) sprite->setTexture(starFile(star));
    // The egg opens during star 1's wait, so the later stars go on lighting while the opening
    // effect plays.
    if (star == 1 && firstPass) SmashEgg();
}

void CheckPoint::ShiningDone(int star, int lastStar, bool firstPass) {
    if (star < lastStar) ShiningStar(star + 1, lastStar, firstPass);
}

void CheckPoint::SmashEgg() {
    addAvatarSprite(true);
    setTouchable(true);
    const int level = _level;
    // eggDone waits for the end of the effect, while eggOpened below is reported at once; the
    // owner hears of the avatar first and of the path afterwards.
    playOpenEffect([this, level] {
        if (_events.eggDone) _events.eggDone(level);
    });
    if (_events.eggOpened) _events.eggOpened(level);
}

void CheckPoint::playOpenEffect(const std::function<void()>& atEnd) {
    world_fx::playOnce(this, kOpenEffect, kButtonAt, kEffectZ, atEnd);
}
