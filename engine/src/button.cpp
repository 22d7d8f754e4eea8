/*
 * Draws a button from up to three pictures and a centred title, choosing by the widget's bright
 * and highlighted state. The normal picture, or the title when there is none, gives the natural
 * size, so changes to either call updateContentSize. Drawing asks the getShown methods and
 * isShownGrey what to show, then paints the picture and puts the title over it with the same zoom.
 */
#include "engine/button.h"

#include "draw_support.h"
#include "engine/renderer.h"
#include "engine/scale9_sprite.h"

namespace engine {
namespace {

// world scaled by `zoom` round the node-space point `centre`.
AffineTransform zoomedAbout(const AffineTransform& world, const Vec2& centre, float zoom) {
    // The centre must stay put: centre * zoom + centre * (1 - zoom) is centre again. At zoom 1.1 a
    // button 100 wide shifts by -5 and spans -5 to 105.
    AffineTransform t = detail::translated(world, centre * (1.f - zoom));
    t.a *= zoom;
    t.b *= zoom;
    t.c *= zoom;
    t.d *= zoom;
    return t;
}

Color3B grey(const Color3B& c) {
    return Color3B(c.r / 2, c.g / 2, c.b / 2);
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType type) {
    Button* button = create();
    button->loadTextures(normalImage, selectedImage, disableImage, type);
    return button;
}

bool Button::init() {
    // getVirtualRendererSize reads _title, so it has to exist before the base init or any size
    // update can ask for it.
    _title = Label::create();
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

std::string Button::getDescription() const {
    return "<Button | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Normal = " + _normal.name + ">";
}

// --- Pictures ---------------------------------------------------------------------------------

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    _normal = Picture::load(name, type);
    updateContentSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    // The natural size does not depend on this picture, so no size update is needed.
    _pressed = Picture::load(name, type);
}
void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    _disabled = Picture::load(name, type);
}

const Picture& Button::getShownPicture() const {
    // Not being bright outranks being highlighted. Without a disabled picture the normal one
    // stands in, and isShownGrey has it dimmed.
    if (!isBright()) return _disabled.empty() ? _normal : _disabled;
    if (isHighlighted() && !_pressed.empty()) return _pressed;
    return _normal;
}

bool Button::isShownGrey() const {
    return !isBright() && _disabled.empty();
}

void Button::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    // Lets the size that was set stand, so the slices stretch to it; turning the option off leaves
    // this setting alone.
    if (enabled) ignoreContentAdaptWithSize(false);
}

float Button::getShownZoom() const {
    // A _zoomScale of 0.1 gives 1.1 while highlighted; a button that is not bright stays at 1.
    return isBright() && isHighlighted() && _pressedActionEnabled ? 1.f + _zoomScale : 1.f;
}

// --- Title ------------------------------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
    _title->setString(text);
    updateContentSize();
}

void Button::setTitleFontSize(float size) {
    if (_title->getFontKind() == Label::FontKind::TTF)
        _title->setTTFFont(_title->getFontName(), size);
    else
        _title->setSystemFontSize(size);
    updateContentSize();
}

void Button::setTitleFontName(const std::string& font) {
    const float size = _title->getFontSize();
    // The length test keeps size() - 4 from wrapping below zero and rules out a bare ".ttf". The
    // match is case-sensitive, so a name ending in ".TTF" is taken as a system font.
    if (font.size() > 4 && font.compare(font.size() - 4, 4, ".ttf") == 0)
        _title->setTTFFont(font, size);
    else
        _title->setSystemFontName(font);
    updateContentSize();
}

// --- Size and drawing -------------------------------------------------------------------------

Size Button::getVirtualRendererSize() const {
    if (!_normal.empty()) return _normal.originalSize;
    return _title->getContentSize();
}

void Button::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                  const Color3B& displayedColor) {
    const Size& size = getContentSize();
    const AffineTransform shown =
        zoomedAbout(world, Vec2(size.width * 0.5f, size.height * 0.5f), getShownZoom());
    const Color3B color = isShownGrey() ? grey(displayedColor) : displayedColor;
    const Picture& picture = getShownPicture();
    if (_scale9)
        drawNineSlices(renderer, shown, picture, _capInsets, size, color, displayedOpacity);
    else
        drawPicture(renderer, shown, picture, size, color, displayedOpacity);
    if (_title->getString().empty()) return;
    const Size& titleSize = _title->getContentSize();
    // Half the spare room goes on each side: a title 80 wide on a button 200 wide starts at 60.
    const Vec2 corner((size.width - titleSize.width) * 0.5f, (size.height - titleSize.height) * 0.5f);
    // Built from the already greyed colour, so the title dims with the picture.
    const Color3B titleColor(detail::scaleChannel(color.r, _titleColor.r),
                             detail::scaleChannel(color.g, _titleColor.g),
                             detail::scaleChannel(color.b, _titleColor.b));
    _title->draw(renderer, detail::translated(shown, corner), displayedOpacity, titleColor);
}

}  // namespace engine
