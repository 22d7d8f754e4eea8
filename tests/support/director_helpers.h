#pragma once
// Driving the Director from tests: fixed 1/60 s frames, and input that goes through the real
// GLView and EventDispatcher exactly as a finger or a key would (design-space points in,
// converted to screen pixels, fed to GLView, converted back by the resolution policy).

#include <functional>

#include "engine/event.h"
#include "engine/types.h"

namespace testsupport {

constexpr float kFrameSeconds = 1.f / 60.f;

// --- Time ---------------------------------------------------------------------------------------
void advanceFrames(int n);      // n × Director::mainLoop(1/60)
void advanceSeconds(double s);  // round(s × 60) frames
// Checks cond before every frame; runs frames until it holds or limitSeconds of frames have
// run. Returns cond's last value.
bool runUntil(const std::function<bool()>& cond, double limitSeconds);

// --- Touches (design-space points; no frame is advanced) ---------------------------------------
void touchBegan(const engine::Vec2& point, int id = 0);
void touchMoved(const engine::Vec2& point, int id = 0);
void touchEnded(const engine::Vec2& point, int id = 0);
void touchCancelled(const engine::Vec2& point, int id = 0);

// --- Gestures (frames advance between the phases, as with a real finger) -----------------------
void tap(const engine::Vec2& point, int id = 0);  // began, one frame, ended
// began at from; then `steps` times: one frame, a move a step closer; then one frame, ended at to.
void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int id = 0);

// --- Keys ----------------------------------------------------------------------------------------
void pressKey(engine::EventKeyboard::KeyCode key);  // pressed, one frame, released
void pressBackKey();                                // the phone's back key (code 6)

}  // namespace testsupport
