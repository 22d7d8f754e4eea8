#pragma once
// Widget: the base of the touchable UI nodes (buttons, image views, texts, panels, page views).
// Anchored at its centre. With touch enabled it listens to one-by-one touches at scene-graph
// priority (front-most first) and swallows them by default, as cocos' ui::Widget:
//
//   BEGAN     a touch starts inside the widget while it, its widget ancestors and every ancestor
//             are enabled and visible (and inside any clipping panel above it);
//   MOVED     each move of that touch; the widget is highlighted while the finger is inside;
//   ENDED     the touch is released inside while still highlighted - then the click listener;
//   CANCELED  the touch is released outside (or a parent, a page view, took it over), or the
//             system cancels it.
//
// A disabled widget gets nothing and shows its disabled look (setEnabled also sets bright).
// Touch events are also offered to the direct parent widget (interceptTouchEvent), which is how
// a page view turns pages dragged on its buttons.
//
// Size: when the content adapts (ignoreContentAdaptWithSize(true), the default of widgets that
// show a picture or text) the content size is what the widget shows; otherwise it is the size
// last set with setContentSize.

#include <functional>
#include <string>

#include "engine/event_listener.h"
#include "engine/node.h"
#include "engine/picture.h"

namespace engine {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };
    using TextureResType = engine::TextureResType;  // Widget::TextureResType::PLIST, as cocos
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    // --- Creation ----------------------------------------------------------------------------
    static Widget* create();  // autoreleased
    Widget();
    ~Widget() override;
    bool init() override;
    std::string getDescription() const override;

    // --- Enabled, bright, highlighted --------------------------------------------------------
    virtual void setEnabled(bool enabled);  // a disabled widget hears no touches; also sets bright
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);  // false: the disabled (grey) look
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    void setHighlighted(bool highlighted);  // the pressed look while bright
    bool isHighlighted() const { return _highlight; }

    // --- Touch -------------------------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);  // default true: a touch this widget takes reaches no one else
    bool isSwallowTouches() const { return _swallowTouches; }
    void setPropagateTouchEvents(bool propagate) {
        _propagateTouchEvents = propagate;
    }  // to the parent widget
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventCallback = callback; }
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }  // design space
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    virtual bool hitTest(const Vec2& worldPoint) const;                // inside the content rectangle
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;  // no clipping panel above cuts it off
    bool isAncestorsEnabled() const;                                   // every widget above is enabled
    bool isAncestorsVisible() const;  // this node and every node above are visible

    // The listener's call-backs; public so that tests and subclasses can drive them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // --- Size --------------------------------------------------------------------------------
    virtual void ignoreContentAdaptWithSize(bool ignore);  // true: the size follows the content
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return _customSize; }
    virtual Size getVirtualRendererSize() const { return _customSize; }  // what it shows, unstretched

protected:
    // A child widget's touch event, offered before the child's own listeners hear it. The base
    // passes it on to this widget's parent widget.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    Widget* getWidgetParent() const;  // the direct parent, if it is a widget

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void onSizeChanged() {}  // the content size changed

    // Subclasses call this when what they show changed size.
    void updateContentSize();

private:
    void fireTouchEvent(TouchEventType type);
    void releaseUpEvent();
    void cancelUpEvent();

    bool _enabled = true;
    bool _bright = true;
    bool _highlight = false;
    BrightStyle _brightStyle = BrightStyle::NONE;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _ignoreSize = false;
    Size _customSize;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventCallback;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
};

}  // namespace engine
