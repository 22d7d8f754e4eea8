#pragma once
// GLView: the view the front end owns - its size in pixels, the design resolution and how it
// is fitted, and the entry for raw input. Front ends feed touches in screen pixels (origin at
// the top left, y downwards); the view converts them to design space (origin at the bottom
// left, y upwards) through the resolution policy and hands them to the EventDispatcher.
// Headless, the Director's default view is 640 x 1136 pixels with a 640 x 1136 design.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class Touch;

enum class ResolutionPolicy {
    EXACT_FIT,     // stretch the design over the frame; the aspect ratio is lost
    NO_BORDER,     // keep the aspect, fill the frame, crop what overflows (the game's choice)
    SHOW_ALL,      // keep the aspect, show all of the design, bars where the frame is wider/taller
    FIXED_HEIGHT,  // keep the design height; the design width follows the frame
    FIXED_WIDTH,   // keep the design width; the design height follows the frame
    UNKNOWN,
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName = "headless");  // autoreleased
    GLView();
    ~GLView() override;
    bool init(const std::string& viewName);

    // --- Sizes ------------------------------------------------------------------------------
    virtual void setFrameSize(float width, float height);  // pixels
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;    // design units of the frame's visible part
    Vec2 getVisibleOrigin() const;  // design point at the bottom left of the frame
    Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
    float getScaleX() const { return _scaleX; }  // pixels per design unit
    float getScaleY() const { return _scaleY; }
    Rect getViewPortRect() const { return _viewPort; }  // where the design area lies, in pixels (y up)
    Vec2 convertToDesign(const Vec2& pixel) const;      // screen pixel (y down) -> design point
    Vec2 convertToPixel(const Vec2& design) const;      // design point -> screen pixel (y down)
    const std::string& getViewName() const { return _viewName; }

    // --- Raw input (front ends) -------------------------------------------------------------
    // Touches by id in screen pixels. A began for an id already down, or a move/end/cancel for
    // an id that is not down, is ignored with one log line. At most EventTouch::MAX_TOUCHES.
    void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleKey(EventKeyboard::KeyCode key, bool pressed);  // dispatches an EventKeyboard
    void cancelAllTouches();  // ends every finger with a cancel (the app loses focus)
    void resetTouches();      // forgets every finger without events (Director::reset)
    std::size_t getActiveTouchCount() const { return _touches.size(); }

    // --- Window (desktop front end overrides) -----------------------------------------------
    virtual bool windowShouldClose() { return false; }
    virtual void pollEvents() {}
    virtual void end() {}

private:
    struct ActiveTouch {
        intptr_t id;
        Touch* touch;  // retained
    };
    void updateScale();
    void handleTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const float xs[],
                       const float ys[]);
    int findTouch(intptr_t id) const;

    std::string _viewName;
    Size _frameSize{640.f, 1136.f};
    Size _requestedDesignSize{640.f, 1136.f};
    Size _designSize{640.f, 1136.f};  // FIXED_WIDTH/HEIGHT adapt one side to the frame
    ResolutionPolicy _policy = ResolutionPolicy::NO_BORDER;
    float _scaleX = 1.f, _scaleY = 1.f;
    Rect _viewPort{0.f, 0.f, 640.f, 1136.f};
    std::vector<ActiveTouch> _touches;
};

}  // namespace engine
