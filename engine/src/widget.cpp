/*
 * Implements a touchable widget: it turns touches into highlight changes, notices to parent
 * widgets and user call-backs, and keeps a size that is either its own or its content's. Enabling
 * touch registers a listener whose lambdas call the onTouch methods. A touch accepted by
 * onTouchBegan finishes in onTouchEnded, as a click or a cancel, or in onTouchCancelled. The
 * bright and highlight flags together select which onPressStateChanged hook sets the look.
 */
#include "engine/widget.h"

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/touch.h"

namespace engine {
namespace {

EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a raw this, so it must leave the dispatcher before the widget is
    // gone.
    if (_touchListener) dispatcher().removeEventListener(_touchListener.get());
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setBright(true);
    return true;
}

std::string Widget::getDescription() const {
    return "<Widget | Tag = " + std::to_string(getTag()) + ", Name = " + getName() + ">";
}

// --- Enabled, bright, highlighted -------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    if (_bright) {
        // Disabling leaves the old style in place, so without this reset setBrightStyle would see
        // no change and the disabled look would stay.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(_highlight ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style) return;
    _brightStyle = style;
    if (style == BrightStyle::NORMAL)
        onPressStateChangedToNormal();
    else if (style == BrightStyle::HIGHLIGHT)
        onPressStateChangedToPressed();
}

void Widget::setHighlighted(bool highlighted) {
    if (_highlight == highlighted) return;
    _highlight = highlighted;
    // While the widget is not bright the flag is still recorded, and setBright(true) later picks
    // the style from it.
    if (_bright)
        setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    else
        onPressStateChangedToDisabled();
}

// --- Touch ------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    // Enabling twice would otherwise replace the listener while the first was still registered.
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (!enabled) {
        if (_touchListener) dispatcher().removeEventListener(_touchListener.get());
        _touchListener = nullptr;
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    dispatcher().addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Widget::setSwallowTouches(bool swallow) {
    // Kept in the widget too, because a listener made later by setTouchEnabled starts from this
    // flag.
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    // Testing in the node's own space lets a plain box from the origin serve for a moved, scaled
    // or rotated widget.
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

// Each clipping Layout up the tree must contain the point, so a button scrolled out of its panel's
// view can't be pressed.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (const Node* p = getParent(); p; p = p->getParent()) {
        const auto* panel = dynamic_cast<const Layout*>(p);
        if (panel && panel->isClippingEnabled() && !panel->hitTest(worldPoint)) return false;
    }
    return true;
}

// Leaves out this widget's own flag, which onTouchBegan tests separately. Parents that are not
// widgets are passed over.
bool Widget::isAncestorsEnabled() const {
    for (const Node* p = getParent(); p; p = p->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(p);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    // Starts at this widget, unlike isAncestorsEnabled.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Widget* Widget::getWidgetParent() const {
    return dynamic_cast<Widget*>(getParent());
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

// Passes the event on with its original sender, so it climbs widget by widget and stops at the
// first parent that is a plain node.
void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    propagateTouchEvent(event, sender, touch);
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> keep(this);  // a call-back may remove and release this widget
    // Stored before the hit test, so it changes even when the touch is refused.
    _touchBeganPosition = touch->getLocation();
    const bool hit = isEnabled() && isAncestorsEnabled() && isAncestorsVisible() &&
                     hitTest(_touchBeganPosition) && isClippingParentContainsPoint(_touchBeganPosition);
    if (!hit) return false;
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    // Sliding off the widget drops the highlight and sliding back restores it.
    setHighlighted(hitTest(_touchMovePosition));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Must be read before the highlight is cleared below, and after the parents were told: a
    // parent that clears the highlight in interceptTouchEvent turns this release into a cancel.
    const bool inside = _highlight && hitTest(_touchEndPosition);
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    // Never a click, even when the finger is still over the widget.
    cancelUpEvent();
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (_touchEventCallback) {
        const ccWidgetTouchCallback callback = _touchEventCallback;  // it may replace itself
        callback(this, type);
    }
}

void Widget::releaseUpEvent() {
    fireTouchEvent(TouchEventType::ENDED);
    // Read after the touch call-back has run, so that call-back can still set or clear the click
    // handler.
    if (_clickEventCallback) {
        const ccWidgetClickCallback callback = _clickEventCallback;
        callback(this);
    }
}

// Also serves a release outside the widget: the call-back then gets CANCELED although the parents
// were sent ENDED.
void Widget::cancelUpEvent() {
    fireTouchEvent(TouchEventType::CANCELED);
}

// --- Size -------------------------------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == _ignoreSize) return;
    // A widget that always followed its content keeps its present size as its own.
    if (!ignore && _customSize == Size::ZERO) _customSize = getContentSize();
    // Must be set before the update, which chooses the size's source by it.
    _ignoreSize = ignore;
    updateContentSize();
}

void Widget::setContentSize(const Size& size) {
    // Negative and NaN sides fail the comparison and become 0, so (-5, 20) is stored as (0, 20).
    // While _ignoreSize is set the size is only remembered.
    _customSize = Size(size.width > 0.f ? size.width : 0.f, size.height > 0.f ? size.height : 0.f);
    updateContentSize();
}

void Widget::updateContentSize() {
    const Size size = _ignoreSize ? getVirtualRendererSize() : _customSize;
    // Keeps onSizeChanged from running when nothing changed.
    if (size == getContentSize()) return;
    // The qualified call is needed: Widget's own setContentSize would overwrite _customSize and
    // call back into this method.
    Node::setContentSize(size);
    onSizeChanged();
}

}  // namespace engine
