#pragma once
// Two-phase creation for actions whose init takes arguments: new, init, autorelease.

#include "engine/log.h"

namespace engine::detail {

template <class T, class Init>
T* createAction(Init&& init) {
    T* action = new T();
    if (!init(*action)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

inline float clamp01(double t) {
    return static_cast<float>(t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t));
}

// Exact at both ends: t = 0 gives a, t = 1 gives b.
inline float lerp(float a, float b, float t) {
    return a * (1.f - t) + b * t;
}

}  // namespace engine::detail
