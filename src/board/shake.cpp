/*
 * Adds each new offset to the position stored at the start, not to the current one, so offsets do
 * not build up and stopping can restore the node.
 */
#include "board/shake.h"

#include "engine/node.h"

Shake* Shake::create(float duration, float strength) {
    return create(duration, strength, strength);
}

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    auto* shake = new Shake();
    if (!shake->initWithDuration(duration, strengthX, strengthY)) {
        delete shake;
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _strengthX = strengthX;
    _strengthY = strengthY;
    return true;
}

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    _initial = target->getPosition();
}

float Shake::nextOffset(float strength) {
    _state = _state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so unit stays below 1.
    const float unit = static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);  // 0 .. 1
    return (unit * 2.f - 1.f) * strength;
}

void Shake::update(float time) {
    if (!_target) return;
    // The swing grows with time: at strength 10, halfway through, each axis moves at most 5.
    const engine::Vec2 offset(nextOffset(_strengthX * time), nextOffset(_strengthY * time));
    _target->setPosition(_initial + offset);
}

void Shake::stop() {
    if (_target) _target->setPosition(_initial);
    ActionInterval::stop();
}

Shake* Shake::clone() const {
    // Only the settings are copied; the clone stores its own starting position when it starts.
    return create(getDuration(), _strengthX, _strengthY);
}
