/*
 * Turns linear progress t into eased progress, one stateless function per curve. All but linear()
 * run their formula through pinned(). Inputs are not clamped, and the back and elastic curves
 * leave the 0 to 1 range on the way.
 */
#include "engine/easing.h"

#include <cmath>

namespace engine::easing {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

// Every curve is pinned to exactly 0 and 1 at its ends, whatever the formula rounds to.
template <class F>
float pinned(float t, F curve) {
    if (t == 0.f || t == 1.f) return t;
    return curve(t);
}
}  // namespace

float linear(float t) {
    return t;
}

float easeIn(float t, float rate) {
    return pinned(t, [rate](float x) { return std::pow(x, rate); });
}

float easeOut(float t, float rate) {
    return pinned(t, [rate](float x) { return std::pow(x, 1.f / rate); });
}

// Two mirrored halves meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float easeInOut(float t, float rate) {
    return pinned(t, [rate](float x) {
        x *= 2.f;
        if (x < 1.f) return 0.5f * std::pow(x, rate);
        return 1.f - 0.5f * std::pow(2.f - x, rate);
    });
}

float sineIn(float t) {
    return pinned(t, [](float x) { return 1.f - std::cos(x * kPi / 2.f); });
}

float sineOut(float t) {
    return pinned(t, [](float x) { return std::sin(x * kPi / 2.f); });
}

float sineInOut(float t) {
    return pinned(t, [](float x) { return -0.5f * (std::cos(kPi * x) - 1.f); });
}

float exponentialIn(float t) {
    // Unpinned, this formula would give about -0.00002 at 0 and 0.999 at 1.
    return pinned(t, [](float x) { return std::pow(2.f, 10.f * (x - 1.f)) - 0.001f; });
}

float exponentialOut(float t) {
    return pinned(t, [](float x) { return 1.f - std::pow(2.f, -10.f * x); });
}

float backIn(float t) {
    // Dips below zero before rising: t = 0.5 gives about -0.088.
    return pinned(t, [](float x) { return x * x * ((kBackOvershoot + 1.f) * x - kBackOvershoot); });
}

float backOut(float t) {
    return pinned(t, [](float x) {
        x -= 1.f;
        return x * x * ((kBackOvershoot + 1.f) * x + kBackOvershoot) + 1.f;
    });
}

float elasticIn(float t, float period) {
    return pinned(t, [period](float x) {
        // A quarter-period shift puts the sine at -1 when t reaches 1, so the negated product
        // arrives at 1.
        const float s = period / 4.f;
        x -= 1.f;
        return -std::pow(2.f, 10.f * x) * std::sin((x - s) * 2.f * kPi / period);
    });
}

float elasticOut(float t, float period) {
    return pinned(t, [period](float x) {
        const float s = period / 4.f;
        return std::pow(2.f, -10.f * x) * std::sin((x - s) * 2.f * kPi / period) + 1.f;
    });
}

float bounceOut(float t) {
    // Four parabolas, each moved to its own centre and lifted. They meet at height 1, and the low
    // points between are 0.75, 0.9375 and 0.984375.
    return pinned(t, [](float x) {
        if (x < 1.f / 2.75f) return 7.5625f * x * x;
        if (x < 2.f / 2.75f) {
            x -= 1.5f / 2.75f;
            return 7.5625f * x * x + 0.75f;
        }
        if (x < 2.5f / 2.75f) {
            x -= 2.25f / 2.75f;
            return 7.5625f * x * x + 0.9375f;
        }
        x -= 2.625f / 2.75f;
        return 7.5625f * x * x + 0.984375f;
    });
}

}  // namespace engine::easing
