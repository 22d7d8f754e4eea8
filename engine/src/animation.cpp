/*
 * Holds timed lists of sprite frames and a shared cache that finds them by name. Creation goes
 * through init, which refuses null frames and unusable delays, so callers have to check for null.
 * _totalDelayUnits is kept in step with _frames, and a cached animation stays until it is
 * replaced, removed or the cache is destroyed.
 */
#include "engine/animation.h"

#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {

AnimationCache* s_animationCache = nullptr;

// Zero is allowed; negative, infinite and NaN values are refused.
bool isUsableDelay(float seconds) {
    return std::isfinite(seconds) && seconds >= 0.f;
}

}  // namespace

// ---- AnimationFrame -------------------------------------------------------------------------

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    return createAutoreleased<AnimationFrame>(spriteFrame, delayUnits, userInfo);
}

bool AnimationFrame::init(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    if (!spriteFrame || !isUsableDelay(delayUnits)) {
        log("AnimationFrame: %s", spriteFrame ? "bad delay units" : "no sprite frame");
        return false;
    }
    _spriteFrame = spriteFrame;
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

// ---- Animation ------------------------------------------------------------------------------

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    // Starting empty lets init check the delay before any frame is added. Each frame then lasts
    // one unit, so three frames total 3 units.
    Animation* animation = create({}, delayPerUnit, loops);
    if (!animation) return nullptr;
    for (SpriteFrame* frame : frames) {
        if (!frame) {
            log("Animation: a null sprite frame in the list");
            return nullptr;  // the pool frees the half-built animation
        }
        animation->addSpriteFrame(frame);
    }
    return animation;
}

bool Animation::init(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    if (!isUsableDelay(delayPerUnit)) {
        log("Animation: bad delay per unit %f", static_cast<double>(delayPerUnit));
        return false;
    }
    // A null entry fails the whole list, even if earlier frames were already added.
    for (AnimationFrame* frame : frames) {
        if (!frame) {
            log("Animation: a null frame in the list");
            return false;
        }
        _frames.emplace_back(frame);
        _totalDelayUnits += frame->getDelayUnits();
    }
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A null sprite frame is dropped here with a log, whereas createWithSpriteFrames gives up on
    // the whole animation.
    AnimationFrame* animationFrame = AnimationFrame::create(frame, 1.f);
    if (!animationFrame) return;
    _frames.emplace_back(animationFrame);
    _totalDelayUnits += 1.f;
}

// Set this before building an Animate, which works out its frame start times from the delay once,
// when initialised.
void Animation::setDelayPerUnit(float seconds) {
    if (!isUsableDelay(seconds)) {
        log("Animation: bad delay per unit %f", static_cast<double>(seconds));
        return;
    }
    _delayPerUnit = seconds;
}

// ---- AnimationCache -------------------------------------------------------------------------

AnimationCache& AnimationCache::getInstance() {
    // Built on first use, so the next call after destroyInstance starts an empty cache.
    if (!s_animationCache) s_animationCache = new AnimationCache();
    return *s_animationCache;
}

void AnimationCache::destroyInstance() {
    delete s_animationCache;
    s_animationCache = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) {
        log("AnimationCache: cannot add animation '%s'", name.c_str());
        return;
    }
    // A second animation under the same name replaces the first.
    _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    const auto it = _animations.find(name);
    if (it == _animations.end()) {
        log("AnimationCache: no animation named %s", name.c_str());
        return nullptr;
    }
    // The pointer carries no reference of its own; retain it if it must outlive the cache entry.
    return it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

}  // namespace engine
