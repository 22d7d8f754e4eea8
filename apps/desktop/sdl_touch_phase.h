#pragma once
// The phase of a touch the SDL front end hands to the view, as a trace writes it down; shared by
// the window's and the browser's runs, which record what the player touched.

#include "engine/sdl_platform.h"
#include "robot/touch.h"

inline TouchPhase touchPhaseOf(engine::sdl::SdlPlatform::MousePhase phase) {
    switch (phase) {
        case engine::sdl::SdlPlatform::MousePhase::Began:
            return TouchPhase::Began;
        case engine::sdl::SdlPlatform::MousePhase::Moved:
            return TouchPhase::Moved;
        case engine::sdl::SdlPlatform::MousePhase::Ended:
            return TouchPhase::Ended;
        case engine::sdl::SdlPlatform::MousePhase::Cancelled:
            break;
    }
    return TouchPhase::Cancelled;
}
