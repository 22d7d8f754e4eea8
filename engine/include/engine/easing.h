#pragma once
// Easing curves as pure functions of time t in 0..1. Every curve maps 0 to 0 and 1 to 1 exactly;
// in between some overshoot (back, elastic). The ease actions in action_ease.h apply them.

namespace engine::easing {

float linear(float t);
float easeIn(float t, float rate);   // t^rate
float easeOut(float t, float rate);  // t^(1/rate)
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float backIn(float t);
float backOut(float t);
float elasticIn(float t, float period);  // period: of the oscillation, in units of t (0.3 typical)
float elasticOut(float t, float period);
float bounceOut(float t);

}  // namespace engine::easing
