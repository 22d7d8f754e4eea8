/*
 * Converts between frame pixels and design units under a resolution policy, and turns raw touches
 * and keys into events for the Director's dispatcher. The size setters feed one calculation of
 * scales and viewport, which the visible-area getters and both point conversions then read. The
 * four touch entry points share one routine that keeps a list of fingers that are down, so a
 * finger has to begin before its later phases are passed on.
 */
#include "engine/glview.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/log.h"
#include "engine/touch.h"

namespace engine {

GLView* GLView::create(const std::string& viewName) {
    return createAutoreleased<GLView>(viewName);
}

GLView::GLView() = default;

GLView::~GLView() {
    resetTouches();
}

bool GLView::init(const std::string& viewName) {
    _viewName = viewName;
    updateScale();
    return true;
}

// --- Sizes ----------------------------------------------------------------------------------

void GLView::setFrameSize(float width, float height) {
    // Written as negated comparisons so that NaN is rejected too. A zero frame would give a zero
    // scale, by which convertToDesign divides.
    if (!(width > 0.f) || !(height > 0.f)) {
        log("GLView::setFrameSize: %g x %g is not a size; kept %g x %g", width, height, _frameSize.width,
            _frameSize.height);
        return;
    }
    _frameSize = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0.f) || !(height > 0.f) || policy == ResolutionPolicy::UNKNOWN) {
        log("GLView::setDesignResolutionSize: %g x %g (policy %d) is not usable; kept %g x %g", width, height,
            static_cast<int>(policy), _designSize.width, _designSize.height);
        return;
    }
    // Kept apart from _designSize, which the FIXED_ policies partly overwrite, so that each resize
    // starts from the request and not from the last derived width or height.
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateScale();
}

// Derives the scales, then centres the viewport in the frame. With a 1920x1080 frame and a 960x640
// design the raw scales are 2 and 1.6875: NO_BORDER takes 2, giving a 1920x1280 viewport at y
// -100, while SHOW_ALL takes 1.6875, giving 1620x1080 at x 150.
void GLView::updateScale() {
    _designSize = _requestedDesignSize;
    float sx = _frameSize.width / _designSize.width;
    float sy = _frameSize.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::NO_BORDER:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            // The free axis grows or shrinks to fill the frame. At 1920 pixels and scale 1.6875,
            // 1137.78 rounds up to 1138, so the viewport overhangs slightly instead of leaving a
            // gap.
            _designSize.width = std::ceil(_frameSize.width / sx);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            _designSize.height = std::ceil(_frameSize.height / sy);
            break;
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::UNKNOWN:
            break;
    }
    _scaleX = sx;
    _scaleY = sy;
    const float w = _designSize.width * sx;
    const float h = _designSize.height * sy;
    _viewPort = Rect((_frameSize.width - w) / 2.f, (_frameSize.height - h) / 2.f, w, h);
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    // NO_BORDER can crop the design area, so the visible part may start inside it: for 1920x1080
    // over 960x640, 960x540 is visible from (0, 50).
    if (_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        return Vec2((_designSize.width - visible.width) / 2.f, (_designSize.height - visible.height) / 2.f);
    }
    return Vec2::ZERO;
}

// Pixel y runs down from the top and design y runs up, hence the flip before the viewport offset
// is removed. With those NO_BORDER numbers, pixel (0, 0) becomes (0, 590), the visible area's top
// left corner.
Vec2 GLView::convertToDesign(const Vec2& pixel) const {
    return Vec2((pixel.x - _viewPort.origin.x) / _scaleX,
                (_frameSize.height - pixel.y - _viewPort.origin.y) / _scaleY);
}

Vec2 GLView::convertToPixel(const Vec2& design) const {
    return Vec2(design.x * _scaleX + _viewPort.origin.x,
                _frameSize.height - (design.y * _scaleY + _viewPort.origin.y));
}

// --- Raw input ------------------------------------------------------------------------------

int GLView::findTouch(intptr_t id) const {
    for (std::size_t i = 0; i < _touches.size(); ++i)
        if (_touches[i].id == id) return static_cast<int>(i);
    return -1;
}

void GLView::handleTouches(EventTouch::EventCode code, int num, const intptr_t ids[], const float xs[],
                           const float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    std::vector<RefPtr<Touch>> touches;  // alive through the dispatch, whatever the handlers do
    for (int k = 0; k < num; ++k) {
        const intptr_t id = ids[k];
        const Vec2 pixel(xs[k], ys[k]);
        const Vec2 design = convertToDesign(pixel);
        const int index = findTouch(id);
        if (code == EventTouch::EventCode::BEGAN) {
            if (index >= 0) {
                log("GLView: touch %ld began while already down; ignored", static_cast<long>(id));
                continue;
            }
            if (_touches.size() >= static_cast<std::size_t>(EventTouch::MAX_TOUCHES)) {
                log("GLView: touch %ld is one finger too many (%d down); ignored", static_cast<long>(id),
                    EventTouch::MAX_TOUCHES);
                continue;
            }
            auto* touch = new Touch();
            touch->setTouchInfo(static_cast<int>(id), design, pixel);
            // The list holds a raw pointer, so its reference has to be released by hand, either
            // after the touch ends or in resetTouches.
            _touches.push_back({id, touch});
            touches.emplace_back(touch);
        } else {
            if (index < 0) {
                log("GLView: touch %ld is not down; ignored", static_cast<long>(id));
                continue;
            }
            Touch* touch = _touches[static_cast<std::size_t>(index)].touch;
            touch->moveTo(design, pixel);
            touches.emplace_back(touch);
        }
    }
    if (touches.empty()) return;

    EventTouch event;
    event.setEventCode(code);
    std::vector<Touch*> raw;
    raw.reserve(touches.size());
    for (const auto& t : touches) raw.push_back(t.get());
    event.setTouches(raw);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);

    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Finished touches stay in the list while the handlers run. They are looked up again by
        // pointer because a handler may have changed the list, which would make the indexes found
        // earlier stale.
        for (const auto& t : touches) {
            auto it = std::find_if(_touches.begin(), _touches.end(),
                                   [&t](const ActiveTouch& a) { return a.touch == t.get(); });
            if (it == _touches.end()) continue;  // forgotten meanwhile (resetTouches)
            it->touch->release();
            _touches.erase(it);
        }
    }
}

void GLView::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::BEGAN, num, ids, xs, ys);
}
void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::MOVED, num, ids, xs, ys);
}
void GLView::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}
void GLView::handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouches(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLView::handleKey(EventKeyboard::KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// Ids and positions are copied out first because the cancel path erases from _touches. With no
// finger down the count is 0 and handleTouches returns at once.
void GLView::cancelAllTouches() {
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    for (const ActiveTouch& a : _touches) {
        ids.push_back(a.id);
        xs.push_back(a.touch->getLocationInView().x);
        ys.push_back(a.touch->getLocationInView().y);
    }
    handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
}

// Forgets the touches without dispatching an event. The swap empties _touches before the first
// release, so the member list does not keep pointers to released touches.
void GLView::resetTouches() {
    std::vector<ActiveTouch> touches;
    touches.swap(_touches);
    for (const ActiveTouch& a : touches) a.touch->release();
}

}  // namespace engine
