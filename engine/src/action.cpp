/*
 * Supplies the default behaviour of actions and the clock that interval actions share. An action
 * is run by startWithTarget, then step until isDone, then stop; step turns the elapsed seconds
 * into a fraction and hands it to the virtual update.
 */
#include "engine/action.h"

#include <typeinfo>

#include "engine/log.h"
#include "engine/scheduler.h"

namespace engine {

// --- Action ---------------------------------------------------------------------------------

Action* Action::reverse() const {
    log("%s has no reverse", getDescription().c_str());
    return nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    // Only _target is cleared; composites restart their members with _originalTarget.
    _target = nullptr;
}

void Action::update(float /*time*/) {}

std::string Action::getDescription() const {
    return std::string("<") + typeid(*this).name() + " | Tag = " + std::to_string(_tag) + ">";
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("%s has no reverse", getDescription().c_str());
    return nullptr;
}

// --- ActionInterval -------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float seconds) {
    // A negative or NaN duration fails the comparison and becomes 0, which finishes at the first
    // step.
    _duration = seconds > 0.f ? seconds : 0.f;
    _elapsed = 0.0;
    _done = false;
    return true;
}

bool ActionInterval::isDone() const {
    return _done;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _done = false;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    const double duration = _duration;
    // With a duration of 2, an _elapsed of 0.5 gives update(0.25). The tolerance lets summed steps
    // with rounding errors still end on time, and the last update gets exactly 1. _elapsed is not
    // capped, since RepeatForever reads the excess.
    const bool finished = duration <= 0.0 || _elapsed >= duration - kTimeTolerance;
    const float t = finished ? 1.f : static_cast<float>(_elapsed > 0.0 ? _elapsed / duration : 0.0);
    update(t);
    if (finished) _done = true;
}

ActionInterval* ActionInterval::reverse() const {
    log("%s has no reverse", getDescription().c_str());
    return nullptr;
}

// --- ActionInstant --------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float /*dt*/) {
    update(1.f);
    _done = true;
}

ActionInstant* ActionInstant::reverse() const {
    log("%s has no reverse", getDescription().c_str());
    return nullptr;
}

}  // namespace engine
