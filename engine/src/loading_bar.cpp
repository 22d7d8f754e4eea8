/*
 * Draws a picture cropped to a percentage of its width. The picture is drawn at the full content
 * size whatever the percentage is; only the clip rectangle from getVisibleRect changes, so the
 * image is cut off rather than squeezed.
 */
#include "engine/loading_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer.h"
#include "engine/scale9_sprite.h"

namespace engine {

LoadingBar* LoadingBar::create() {
    return createAutoreleased<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType type, float percentage) {
    LoadingBar* bar = create();
    bar->loadTexture(textureName, type);
    bar->setPercent(percentage);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    _percent = 0.f;
    return true;
}

std::string LoadingBar::getDescription() const {
    return "<LoadingBar | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Percent = " + std::to_string(_percent) + ">";
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    _picture = Picture::load(name, type);
    updateContentSize();
}

// NaN and infinities become 0, because std::clamp would let NaN through and spoil the clip width.
// Finite input is limited: 150 gives 100 and -5 gives 0.
void LoadingBar::setPercent(float percent) {
    _percent = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

void LoadingBar::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    if (enabled) ignoreContentAdaptWithSize(false);
}

Rect LoadingBar::getVisibleRect() const {
    const Size& size = getContentSize();
    // With a width of 200 and 25 percent, the strip is 50 wide. It starts at x 0 for LEFT and at x
    // 150 otherwise, staying against the right edge.
    const float width = size.width * _percent / 100.f;
    const float x = _direction == Direction::LEFT ? 0.f : size.width - width;
    return Rect(x, 0.f, width, size.height);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                      const Color3B& displayedColor) {
    const Rect visible = getVisibleRect();
    // Returning before pushClipRect keeps each push matched by the popClip below.
    if (visible.size.width <= 0.f || visible.size.height <= 0.f) return;
    renderer.pushClipRect(world, visible);
    if (_scale9)
        drawNineSlices(renderer, world, _picture, _capInsets, getContentSize(), displayedColor,
                       displayedOpacity);
    else
        drawPicture(renderer, world, _picture, getContentSize(), displayedColor, displayedOpacity);
    renderer.popClip();
}

}  // namespace engine
