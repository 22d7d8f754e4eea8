/*
 * A widget that shows one picture, drawn either whole or as nine slices. Loading a texture or
 * choosing a rectangle replaces the picture data and then updates the content size, which drawing
 * uses as the target size.
 */
#include "engine/image_view.h"

#include "engine/scale9_sprite.h"

namespace engine {

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& imageFileName, TextureResType type) {
    ImageView* view = create();
    view->loadTexture(imageFileName, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

std::string ImageView::getDescription() const {
    return "<ImageView | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Picture = " + _picture.name + ">";
}

void ImageView::loadTexture(const std::string& fileName, TextureResType type) {
    _picture = Picture::load(fileName, type);
    updateContentSize();
}

// Detaches the picture from its sprite frame and clears the frame's rotation and offset, which
// would otherwise still apply to the new rectangle.
void ImageView::setTextureRect(const Rect& rect) {
    _picture.frame = nullptr;
    _picture.rect = rect;
    _picture.rotated = false;
    _picture.offset = Vec2::ZERO;
    _picture.originalSize = rect.size;
    updateContentSize();
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    // Nine slices stretch to the content size, so that size must be free to differ from the
    // picture's. Disabling slices later leaves this setting as it is.
    if (enabled) ignoreContentAdaptWithSize(false);
}

void ImageView::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                     const Color3B& displayedColor) {
    if (_scale9)
        drawNineSlices(renderer, world, _picture, _capInsets, getContentSize(), displayedColor,
                       displayedOpacity);
    else
        drawPicture(renderer, world, _picture, getContentSize(), displayedColor, displayedOpacity, _flippedX,
                    _flippedY);
}

}  // namespace engine
