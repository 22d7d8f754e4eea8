/*
 * Performs one-shot changes to a node or calls a function. ActionInstant::step calls update once
 * with 1 and marks the action done, and composites call update(1) themselves when its turn comes.
 * These updates ignore the fraction and act each time they are called, so a caller must not repeat
 * them within a run. Those that change the node do nothing once stop has cleared the target.
 */
#include "engine/action_instant.h"

#include "action_support.h"
#include "engine/node.h"

namespace engine {

using detail::createAction;

// --- Visibility -------------------------------------------------------------------------------

Show* Show::create() {
    return createAction<Show>([](Show&) { return true; });
}
void Show::update(float /*time*/) {
    if (_target) _target->setVisible(true);
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return createAction<Hide>([](Hide&) { return true; });
}
void Hide::update(float /*time*/) {
    if (_target) _target->setVisible(false);
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return createAction<ToggleVisibility>([](ToggleVisibility&) { return true; });
}
void ToggleVisibility::update(float /*time*/) {
    // The state is read when the action runs, not when it is created, so a toggle is its own
    // reverse: two in a row restore the node.
    if (_target) _target->setVisible(!_target->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

// --- Place ------------------------------------------------------------------------------------

Place* Place::create(const Vec2& position) {
    return createAction<Place>([&](Place& a) { return a.initWithPosition(position); });
}
bool Place::initWithPosition(const Vec2& position) {
    _position = position;
    return true;
}
void Place::update(float /*time*/) {
    if (_target) _target->setPosition(_position);
}
Place* Place::clone() const {
    return create(_position);
}

// --- RemoveSelf -------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    return createAction<RemoveSelf>([&](RemoveSelf& a) { return a.init(isNeedCleanUp); });
}
bool RemoveSelf::init(bool isNeedCleanUp) {
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}
void RemoveSelf::update(float /*time*/) {
    // Nothing after this call uses _target; keep it so, since the removal may release the node.
    if (_target) _target->removeFromParentAndCleanup(_isNeedCleanUp);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(_isNeedCleanUp);
}
RemoveSelf* RemoveSelf::reverse() const {
    // Removes again rather than restoring the node. Sequence::reverse puts members last first, so
    // a RemoveSelf that ended a sequence starts the reversed one.
    return create(_isNeedCleanUp);
}

// --- Call-backs -------------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& func) {
    return createAction<CallFunc>([&](CallFunc& a) { return a.initWithFunction(func); });
}
bool CallFunc::initWithFunction(const std::function<void()>& func) {
    _function = func;
    return true;
}
void CallFunc::execute() {
    // An empty std::function would throw when called, so it is skipped.
    if (_function) _function();
}
void CallFunc::update(float /*time*/) {
    execute();
}
CallFunc* CallFunc::clone() const {
    // The function object is copied; pointers and references it captured still lead to the same
    // objects.
    return create(_function);
}
CallFunc* CallFunc::reverse() const {
    // A call cannot be undone, so the reverse calls the same function again.
    return clone();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    return createAction<CallFuncN>([&](CallFuncN& a) { return a.initWithFunction(func); });
}
bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
    _function = func;
    return true;
}
void CallFuncN::update(float /*time*/) {
    if (_function) _function(_target);
}
CallFuncN* CallFuncN::clone() const {
    return create(_function);
}
CallFuncN* CallFuncN::reverse() const {
    return clone();
}

}  // namespace engine
