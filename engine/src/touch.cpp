/*
 * Keeps the start, previous and current points of one touch in two coordinate sets; setTouchInfo
 * begins a touch and moveTo shifts current into previous.
 */
#include "engine/touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location, const Vec2& locationInView) {
    _id = id;
    _location = _previous = _start = location;
    _locationInView = _previousInView = _startInView = locationInView;
}

void Touch::moveTo(const Vec2& location, const Vec2& locationInView) {
    _previous = _location;
    _previousInView = _locationInView;
    _location = location;
    _locationInView = locationInView;
}

}  // namespace engine
