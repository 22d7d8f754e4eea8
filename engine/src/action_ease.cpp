/*
 * Wraps an interval action and bends its time: the base step works out a linear fraction, ease
 * maps it through a curve, and the result goes to the inner update. The inner action's step is
 * bypassed, so its own clock stands still and the wrapper alone decides when the action is done.
 * Start and stop are passed on so that the inner action reads its start values and lets go of its
 * target. Clone and reverse build a new wrapper around a cloned or reversed inner action.
 */
#include "engine/action_ease.h"

#include "action_support.h"
#include "engine/easing.h"
#include "engine/log.h"

namespace engine {

using detail::createAction;

// --- ActionEase -----------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    // Checked first because the duration is read through the pointer below, and the other methods
    // use _inner without a null check.
    if (!action) {
        log("ActionEase: a null action; not created");
        return false;
    }
    _inner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    // The curve's result is passed on unclamped, so an inner update has to cope with values below
    // 0 or above 1 from curves that overshoot.
    _inner->update(ease(time));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    _rate = rate;
    return ActionEase::initWithAction(action);
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    _period = period;
    return ActionEase::initWithAction(action);
}

namespace {
// Builds a T whose init takes one number besides the action: the rate of the rated eases or the
// period of the elastic ones.
template <class T>
T* createRated(ActionInterval* action, float rate) {
    return createAction<T>([&](T& a) { return a.initWithAction(action, rate); });
}
template <class T>
T* createPlain(ActionInterval* action) {
    return createAction<T>([&](T& a) { return a.initWithAction(action); });
}
// The reversed inner action, or null (its own log line) so that callers return null too.
ActionInterval* reversedInner(const ActionInterval* inner) {
    return inner->reverse();
}
}  // namespace

// --- Rated eases ----------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createRated<EaseIn>(action, rate);
}
EaseIn* EaseIn::clone() const {
    // The inner action is cloned too, because it holds its target and start values, and two
    // wrappers sharing it would overwrite each other's.
    return create(_inner->clone(), _rate);
}
EaseIn* EaseIn::reverse() const {
    ActionInterval* r = reversedInner(_inner);
    // The curve type is kept and the rate inverted, so rate 2 becomes 0.5. Null from the inner
    // reverse is passed on.
    return r ? create(r, 1.f / _rate) : nullptr;
}
float EaseIn::ease(float time) const {
    return easing::easeIn(time, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createRated<EaseOut>(action, rate);
}
EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}
EaseOut* EaseOut::reverse() const {
    ActionInterval* r = reversedInner(_inner);
    return r ? create(r, 1.f / _rate) : nullptr;
}
float EaseOut::ease(float time) const {
    return easing::easeOut(time, _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createRated<EaseInOut>(action, rate);
}
EaseInOut* EaseInOut::clone() const {
    return create(_inner->clone(), _rate);
}
EaseInOut* EaseInOut::reverse() const {
    ActionInterval* r = reversedInner(_inner);
    // The rate stays as it is here, unlike in the two eases above.
    return r ? create(r, _rate) : nullptr;
}
float EaseInOut::ease(float time) const {
    return easing::easeInOut(time, _rate);
}

// --- Plain eases ----------------------------------------------------------------------------

#define ENGINE_DEFINE_EASE(Name, Reverse, curve)                           \
    Name* Name::create(ActionInterval* action) {                           \
        return createPlain<Name>(action);                                  \
    }                                                                      \
    Name* Name::clone() const {                                            \
        return create(_inner->clone());                                    \
    }                                                                      \
    ActionEase* Name::reverse() const {                                    \
        ActionInterval* r = reversedInner(_inner);                         \
        return r ? static_cast<ActionEase*>(Reverse::create(r)) : nullptr; \
    }                                                                      \
    float Name::ease(float time) const {                                   \
        return curve(time);                                                \
    }

// Each line defines create, clone, reverse and ease for the first name; the second is the wrapper
// type that reverse builds, and the third is the curve function. Each class must already be
// declared with these four methods.
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, easing::sineIn)
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, easing::sineOut)
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut, easing::sineInOut)
ENGINE_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, easing::exponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, easing::exponentialOut)
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, easing::backIn)
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, easing::backOut)
ENGINE_DEFINE_EASE(EaseBounceOut, EaseBounceOut, easing::bounceOut)
#undef ENGINE_DEFINE_EASE

// --- Elastic --------------------------------------------------------------------------------

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return createRated<EaseElasticIn>(action, period);
}
EaseElasticIn* EaseElasticIn::clone() const {
    return create(_inner->clone(), _period);
}
EaseElastic* EaseElasticIn::reverse() const {
    ActionInterval* r = reversedInner(_inner);
    // In and Out swap on reversal while the period is kept; the return type is their common base
    // because the two classes differ.
    return r ? EaseElasticOut::create(r, _period) : nullptr;
}
float EaseElasticIn::ease(float time) const {
    return easing::elasticIn(time, _period);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createRated<EaseElasticOut>(action, period);
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(_inner->clone(), _period);
}
EaseElastic* EaseElasticOut::reverse() const {
    ActionInterval* r = reversedInner(_inner);
    return r ? EaseElasticIn::create(r, _period) : nullptr;
}
float EaseElasticOut::ease(float time) const {
    return easing::elasticOut(time, _period);
}

}  // namespace engine
