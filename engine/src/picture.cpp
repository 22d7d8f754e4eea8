/*
 * Turns a texture, an image file or an atlas frame into a Picture value, and draws such values
 * through a Renderer. The frame factories end in assignFrameTo, which rewrites the whole value,
 * while the file factories go through fromTexture. drawPicture compares originalSize with the size
 * of rect to tell a trimmed frame from a whole picture, so code that sets one must keep the other
 * in step.
 */
#include "engine/picture.h"

#include "draw_support.h"

namespace engine {

Picture Picture::fromTexture(Texture2D* texture) {
    Picture picture;
    if (!texture) return picture;
    picture.texture = texture;
    picture.name = texture->getPath();
    picture.texturePath = texture->getPath();
    picture.rect = Rect(Vec2::ZERO, texture->getContentSize());
    picture.originalSize = picture.rect.size;
    return picture;
}

Picture Picture::fromFile(const std::string& path) {
    if (path.empty()) return {};
    Picture picture = fromTexture(TextureCache::getInstance().addImage(path));
    // Set even when addImage gave no texture, so the value still carries the path that was asked
    // for.
    picture.name = path;
    return picture;
}

Picture Picture::fromFile(const std::string& path, const Rect& rect) {
    Picture picture = fromFile(path);
    if (picture.empty()) return picture;
    picture.rect = rect;
    // Must follow the new rect: with the whole texture's size left here, drawPicture would take
    // the part for a trimmed frame and draw it too small.
    picture.originalSize = rect.size;
    return picture;
}

Picture Picture::fromFrame(SpriteFrame* frame) {
    Picture picture;
    picture.assignFrame(frame);
    return picture;
}

namespace {
void assignFrameTo(Picture& picture, SpriteFrame* frame, const std::string* asked) {
    // The target may be a Picture already in use, so each field is overwritten on both paths and
    // nothing of the old picture shows through.
    picture.texture = nullptr;
    picture.frame = frame;
    if (!frame) {
        picture.texturePath.clear();
        // A lookup that found no frame keeps the requested name.
        if (asked)
            picture.name = *asked;
        else
            picture.name.clear();
        picture.rect = Rect();
        picture.rotated = false;
        picture.offset = Vec2();
        picture.originalSize = Size();
        return;
    }
    picture.texturePath = frame->getTexturePath();
    picture.name = asked ? *asked : frame->getTexturePath();
    picture.rect = frame->getRect();
    picture.rotated = frame->isRotated();
    picture.offset = frame->getOffset();
    picture.originalSize = frame->getOriginalSize();
    // A frame without an original size counts as untrimmed.
    if (picture.originalSize.width <= 0.f || picture.originalSize.height <= 0.f)
        picture.originalSize = picture.rect.size;
}
}  // namespace

void Picture::assignFrame(SpriteFrame* frame) {
    assignFrameTo(*this, frame, nullptr);
}

void Picture::assignFrameName(const std::string& frameName) {
    if (frameName.empty()) {
        *this = Picture();
        return;
    }
    assignFrameTo(*this, SpriteFrameCache::getInstance().getSpriteFrameByName(frameName), &frameName);
}

Picture Picture::fromFrameName(const std::string& name) {
    Picture picture;
    picture.assignFrameName(name);
    return picture;
}

Picture Picture::load(const std::string& name, TextureResType type) {
    return type == TextureResType::PLIST ? fromFrameName(name) : fromFile(name);
}

SpriteFrame* Picture::toSpriteFrame() const {
    if (frame) return frame.get();
    if (texturePath.empty()) return nullptr;
    return SpriteFrame::create(texturePath, rect, rotated, offset, originalSize);
}

void drawPicture(Renderer& renderer, const AffineTransform& world, const Picture& picture, const Size& size,
                 const Color3B& color, uint8_t opacity, bool flippedX, bool flippedY) {
    if (picture.empty()) return;
    TextureQuad quad;
    quad.texturePath = picture.texturePath.empty() ? picture.name : picture.texturePath;
    quad.textureRect = picture.rect;
    quad.rotated = picture.rotated;
    quad.color = color;
    quad.opacity = opacity;
    quad.flippedX = flippedX;
    quad.flippedY = flippedY;
    const Size original = picture.originalSize;
    // Untrimmed pictures fill the whole size; this also keeps zero sizes out of the divisions
    // below.
    if (original.width <= 0.f || original.height <= 0.f || original == picture.rect.size) {
        quad.size = size;
        renderer.drawTexture(world, quad);
        return;
    }
    // A trimmed frame covers only part of its untrimmed rectangle, off centre by its offset
    // (y up, as the atlases give it); flipping mirrors that placement too.
    const float sx = size.width / original.width;
    const float sy = size.height / original.height;
    quad.size = Size(picture.rect.size.width * sx, picture.rect.size.height * sy);
    // For an original of 200 x 100 drawn at 100 x 50, a 120 x 60 rect with offset (10, 5) gives x
    // = 50 and y = 25, so it lands at (25, 12.5) with size 60 x 30. Flipped in x, x becomes 200 -
    // 120 - 50 = 30 and lands at 15.
    float x = (original.width - picture.rect.size.width) * 0.5f + picture.offset.x;
    float y = (original.height - picture.rect.size.height) * 0.5f + picture.offset.y;
    if (flippedX) x = original.width - picture.rect.size.width - x;
    if (flippedY) y = original.height - picture.rect.size.height - y;
    renderer.drawTexture(detail::translated(world, Vec2(x * sx, y * sy)), quad);
}

}  // namespace engine
