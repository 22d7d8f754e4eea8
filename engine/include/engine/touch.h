#pragma once
// Touch: one finger, from began to ended or cancelled. Locations are in design space (origin at
// the bottom left); the view location is the raw screen position in pixels (y grows downwards).

#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }              // design space, now
    Vec2 getPreviousLocation() const { return _previous; }      // design space, at the last move
    Vec2 getStartLocation() const { return _start; }            // design space, at began
    Vec2 getDelta() const { return _location - _previous; }     // design units since the last move
    Vec2 getLocationInView() const { return _locationInView; }  // pixels
    Vec2 getPreviousLocationInView() const { return _previousInView; }
    Vec2 getStartLocationInView() const { return _startInView; }

    // Front ends (GLView) only: a new finger, and its later positions.
    void setTouchInfo(int id, const Vec2& location, const Vec2& locationInView);  // began
    void moveTo(const Vec2& location, const Vec2& locationInView);                // moved/ended

private:
    int _id = 0;
    Vec2 _location, _previous, _start;
    Vec2 _locationInView, _previousInView, _startInView;
};

}  // namespace engine
