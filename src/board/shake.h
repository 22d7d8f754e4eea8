#pragma once
// The screen shake: for its duration the target stands at its starting position plus a random
// offset of at most strength x elapsed fraction on each axis; when it stops the target is put
// back where it started.

#include <cstdint>

#include "engine/action_interval.h"

class Shake : public engine::ActionInterval {
public:
    static Shake* create(float duration, float strength);                    // seconds, design units
    static Shake* create(float duration, float strengthX, float strengthY);  // per axis
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    void update(float time) override;
    void stop() override;
    Shake* clone() const override;

private:
    float nextOffset(float strength);  // uniform in [-strength, strength]

    float _strengthX = 0.f, _strengthY = 0.f;
    engine::Vec2 _initial;
    uint32_t _state = 12345u;  // its own small generator: a shake never moves the game's random draws
};
