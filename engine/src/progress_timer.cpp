/*
 * Shows part of a sprite according to a percentage, and provides actions that animate that
 * percentage. The sprite serves as a source of picture, tint and flips, which draw() reads anew
 * each time. A bar is cut out with a clip rectangle, other types with a polygon used as a stencil.
 * The actions change the timer through setPercentage(), which keeps the value in 0..100.
 */
#include "engine/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "action_support.h"
#include "draw_support.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {
namespace {

// NaN would pass through std::clamp unchanged, so it is caught first. Infinity gives 0 as well,
// not 100.
float clampPercent(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.f, 100.f) : 0.f;
}

// Slides the interval [lo, hi] back inside [0, 1] without changing its length.
void keepInside(float& lo, float& hi) {
    // For example -0.25..0.25 becomes 0..0.5. This is how a bar with its midpoint on an edge grows
    // away from that edge.
    if (lo < 0.f) {
        hi += -lo;
        lo = 0.f;
    }
    if (hi > 1.f) {
        lo -= hi - 1.f;
        hi = 1.f;
    }
    // An interval longer than 1 would be pushed below 0 by the second shift; it ends as 0..1.
    lo = std::max(lo, 0.f);
}

// Returns null for a target of another type and logs it once per start; a null target gives null
// without a message.
ProgressTimer* progressTarget(Node* target, const char* action) {
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (!timer && target)
        log("%s: %s is not a ProgressTimer; nothing moves", action, target->getDescription().c_str());
    return timer;
}

}  // namespace

// --- ProgressTimer ----------------------------------------------------------------------------

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    // Reached when the node's own init fails. A null sprite is accepted and gives a timer that
    // draws nothing.
    delete timer;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (!sprite) log("ProgressTimer: null sprite; it shows nothing");
    setSprite(sprite);
    return true;
}

std::string ProgressTimer::getDescription() const {
    return "<ProgressTimer | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Percentage = " + std::to_string(_percentage) + ">";
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    // The size is taken at this moment; a later change to the sprite's size has no effect here
    // until setSprite() is called again.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

// Sets how much each axis follows the percentage: at 1 the axis grows from nothing to full, at 0
// it stays full throughout.
void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

void ProgressTimer::setPercentage(float percentage) {
    _percentage = clampPercent(percentage);
}

// Works in fractions of the size, then scales. At 50 percent with rate (1, 0), midpoint (0, 0.5)
// and size 200x40, the half extents are 0.25 and 0.5. The x interval -0.25..0.25 slides to 0..0.5,
// which gives a rectangle of 100x40 at the left edge.
Rect ProgressTimer::getBarVisibleRect() const {
    const float alpha = _percentage / 100.f;
    const float halfX = ((1.f - _barChangeRate.x) + alpha * _barChangeRate.x) * 0.5f;
    const float halfY = ((1.f - _barChangeRate.y) + alpha * _barChangeRate.y) * 0.5f;
    float minX = _midpoint.x - halfX, maxX = _midpoint.x + halfX;
    float minY = _midpoint.y - halfY, maxY = _midpoint.y + halfY;
    keepInside(minX, maxX);
    keepInside(minY, maxY);
    const Size& size = getContentSize();
    return Rect(minX * size.width, minY * size.height, (maxX - minX) * size.width,
                (maxY - minY) * size.height);
}

// Builds a fan around the midpoint, in the node's coordinates. An empty result means nothing is
// visible, and a full timer is simply the four corners.
std::vector<Vec2> ProgressTimer::getRadialOutline() const {
    const Size& size = getContentSize();
    if (_percentage <= 0.f) return {};
    if (_percentage >= 100.f)
        return {Vec2(0.f, 0.f), Vec2(size.width, 0.f), Vec2(size.width, size.height), Vec2(0.f, size.height)};
    const Vec2 centre(_midpoint.x * size.width, _midpoint.y * size.height);
    const float radius = (size.width + size.height) * 2.f;  // reaches past every corner
    const float sweep = _percentage / 100.f * 360.f;
    // One point for at most every 10 degrees: 25 percent sweeps 90 degrees in 9 steps, giving 10
    // rim points plus the centre. With the two end points alone, a half turn would collapse to a
    // straight line.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / 10.f)));
    std::vector<Vec2> outline{centre};
    for (int i = 0; i <= steps; ++i) {
        const float turned = sweep * static_cast<float>(i) / static_cast<float>(steps);
        // Clockwise on screen from straight up; counter-clockwise when reversed.
        const float degrees = _reverseDirection ? 90.f + turned : 90.f - turned;
        outline.emplace_back(centre.x + radius * cosDegrees(degrees),
                             centre.y + radius * sinDegrees(degrees));
    }
    return outline;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                         const Color3B& displayedColor) {
    if (!_sprite || _percentage <= 0.f) return;
    const Color3B& own = _sprite->getColor();
    // The sprite's own tint and opacity are multiplied in here, because the displayed values
    // passed in are the timer's.
    const Color3B color(detail::scaleChannel(displayedColor.r, own.r),
                        detail::scaleChannel(displayedColor.g, own.g),
                        detail::scaleChannel(displayedColor.b, own.b));
    const uint8_t opacity = detail::scaleChannel(displayedOpacity, _sprite->getOpacity());
    const auto drawSprite = [&] {
        drawPicture(renderer, world, _sprite->getPicture(), getContentSize(), color, opacity,
                    _sprite->isFlippedX(), _sprite->isFlippedY());
    };
    if (_type == Type::BAR) {
        const Rect visible = getBarVisibleRect();
        // Leaving before the clip is pushed keeps pushClipRect() and popClip() in pairs.
        if (visible.size.width <= 0.f || visible.size.height <= 0.f) return;
        renderer.pushClipRect(world, visible);
        drawSprite();
        renderer.popClip();
        return;
    }
    const std::vector<Vec2> outline = getRadialOutline();
    // The order matters: the polygon drawn first forms the mask, and the sprite drawn after
    // beginStencilContent() is limited to it.
    renderer.beginStencil(false, 0.f);
    renderer.drawSolidPolygon(world, outline.data(), outline.size(), Color4B(255, 255, 255, 255));
    renderer.beginStencilContent();
    drawSprite();
    renderer.endStencil();
}

// --- ProgressTo -------------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent) {
    return detail::createAction<ProgressTo>(
        [&](ProgressTo& a) { return a.initWithDuration(duration, percent); });
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    _to = clampPercent(percent);
    return ActionInterval::initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The starting value is read when the action starts, not when it is created, so the movement
    // continues from wherever the timer then is.
    if (ProgressTimer* timer = progressTarget(target, "ProgressTo")) _from = timer->getPercentage();
}

void ProgressTo::update(float time) {
    // The type is checked on each update, so a target that isn't a timer is left unchanged.
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(detail::lerp(_from, _to, time));
}

ProgressTo* ProgressTo::clone() const {
    // _from is not passed on, since the copy reads its own when it starts.
    return create(_duration, _to);
}

// --- ProgressFromTo ---------------------------------------------------------------------------

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return detail::createAction<ProgressFromTo>(
        [&](ProgressFromTo& a) { return a.initWithDuration(duration, fromPercentage, toPercentage); });
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    _from = clampPercent(fromPercentage);
    _to = clampPercent(toPercentage);
    return ActionInterval::initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Called for its log message alone; both ends of the movement are already known.
    progressTarget(target, "ProgressFromTo");
}

void ProgressFromTo::update(float time) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(detail::lerp(_from, _to, time));
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(_duration, _from, _to);
}
// Swaps the ends over the same duration: 20 to 80 becomes 80 to 20.
ProgressFromTo* ProgressFromTo::reverse() const {
    return create(_duration, _to, _from);
}

}  // namespace engine
