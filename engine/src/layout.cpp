/*
 * Draws a widget panel: an optional flat or two-band background, an optional picture over it, and
 * children that can be cut off at the panel's edges. draw paints the background only; visit
 * decides whether the usual Widget traversal runs, or whether the children and the background are
 * drawn here between a clip push and its pop.
 */
#include "engine/layout.h"

#include "draw_support.h"
#include "engine/renderer.h"
#include "engine/scale9_sprite.h"

namespace engine {

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

std::string Layout::getDescription() const {
    return "<Layout | Tag = " + std::to_string(getTag()) + ", Name = " + getName() + ">";
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    _backGroundImage = Picture::load(name, type);
}

void Layout::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                  const Color3B& displayedColor) {
    const Size& size = getContentSize();
    const Rect area(0.f, 0.f, size.width, size.height);
    // The background has its own colour and opacity. They are scaled by the displayed ones, so
    // tinting or fading the panel affects its background too.
    const auto tinted = [&](const Color3B& c) {
        return Color4B(detail::scaleChannel(c.r, displayedColor.r),
                       detail::scaleChannel(c.g, displayedColor.g),
                       detail::scaleChannel(c.b, displayedColor.b),
                       detail::scaleChannel(_colorOpacity, displayedOpacity));
    };
    if (_colorType == BackGroundColorType::SOLID) {
        renderer.drawSolidRect(world, area, tinted(_color));
    } else if (_colorType == BackGroundColorType::GRADIENT) {
        // Two bands are enough for a renderer without gradients to show the direction.
        renderer.drawSolidRect(world, Rect(0.f, 0.f, size.width, size.height * 0.5f), tinted(_gradientStart));
        // With a height of 100 the start colour fills y 0 to 50 and the end colour y 50 to 100.
        renderer.drawSolidRect(world, Rect(0.f, size.height * 0.5f, size.width, size.height * 0.5f),
                               tinted(_gradientEnd));
    }
    if (_backGroundImage.empty()) return;
    if (_backGroundScale9) {
        drawNineSlices(renderer, world, _backGroundImage, _backGroundCapInsets, size, displayedColor,
                       displayedOpacity);
    } else {
        drawPicture(renderer, world, _backGroundImage, size, displayedColor, displayedOpacity);
    }
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t inheritedOpacity,
                   const Color3B& inheritedColor) {
    if (!isVisible()) return;
    if (!_clipping) {
        Widget::visit(renderer, parentWorld, inheritedOpacity, inheritedColor);
        return;
    }
    const VisitState state = makeVisitState(parentWorld, inheritedOpacity, inheritedColor);
    const Size& size = getContentSize();
    // Pushed before the first child pass so that children drawn beneath the background are cut
    // too. The push needs the popClip below; a return in between would leave the clip active for
    // nodes drawn later.
    renderer.pushClipRect(state.world, Rect(0.f, 0.f, size.width, size.height));
    visitChildren(renderer, state, true);
    draw(renderer, state.world, state.displayedOpacity, state.displayedColor);
    visitChildren(renderer, state, false);
    renderer.popClip();
}

}  // namespace engine
