/*
 * Sets up window-sized container nodes and a variant that paints itself as one flat rectangle. The
 * three LayerColor init routes end in the overload taking a width and height, which first runs
 * Layer::init and then stores the colour as the node's colour plus its opacity. Nothing is painted
 * until draw receives the values computed for display and hands a single rectangle to the
 * renderer.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

// --- Layer ----------------------------------------------------------------------------------

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Layer::getDescription() const {
    return "<Layer | Tag = " + std::to_string(getTag()) + ", Name = " + getName() + ">";
}

// --- LayerColor -----------------------------------------------------------------------------

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    // A failed init leaves an object that was not autoreleased, so this function still owns it and
    // must delete it.
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    // Zero alpha keeps the default layer invisible until an opacity is set.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the window size; a 200 by 50 layer would otherwise end
    // up as large as the window.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, getContentSize().height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}
void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                      const Color3B& displayedColor) {
    const Size& size = getContentSize();
    // Uses the colour and opacity passed in, not the node's own, so what visit worked out from the
    // parents shows.
    renderer.drawSolidRect(world, Rect(0.f, 0.f, size.width, size.height),
                           Color4B(displayedColor.r, displayedColor.g, displayedColor.b, displayedOpacity));
}

std::string LayerColor::getDescription() const {
    return "<LayerColor | Tag = " + std::to_string(getTag()) + ", Name = " + getName() + ">";
}

}  // namespace engine
