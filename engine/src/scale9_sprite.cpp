/*
 * Draws a picture stretched to a node's size while its corners keep theirs, unless the node is too
 * small for them. The create() variants that take a file or frame pass the picture and its cap
 * insets through make(). draw() hands both, with the content size, to drawNineSlices(), which
 * draws one textured quad for each slice. The slices are computed anew on each draw, so a changed
 * picture, inset or size needs no refresh.
 */
#include "engine/scale9_sprite.h"

#include <algorithm>

#include "draw_support.h"
#include "engine/renderer.h"

namespace engine {
namespace {

Scale9Sprite* make(const Picture& picture, const Rect& capInsets) {
    Scale9Sprite* sprite = Scale9Sprite::create();
    sprite->setPicture(picture);
    sprite->setCapInsets(capInsets);
    return sprite;
}

// Splits `length` of the destination into the two fixed ends and the stretched middle; ends
// shrink together when the destination is shorter than both.
void splitLength(float length, float first, float last, float out[3]) {
    const float ends = first + last;
    if (ends > length && ends > 0.f) {
        // Ends of 20 and 40 in a length of 30 give k = 0.5, so the parts are 10, 0 and 20.
        const float k = length / ends;
        out[0] = first * k;
        out[1] = 0.f;
        out[2] = last * k;
        return;
    }
    out[0] = first;
    out[1] = length - ends;
    out[2] = last;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return createAutoreleased<Scale9Sprite>();
}
Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return make(Picture::fromFile(file), Rect::ZERO);
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    // A rect without a positive width and height selects the whole file.
    const Picture picture = rect.size.width > 0.f && rect.size.height > 0.f ? Picture::fromFile(file, rect)
                                                                            : Picture::fromFile(file);
    return make(picture, capInsets);
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return make(Picture::fromFile(file), capInsets);
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return make(Picture::fromFrameName(frameName), capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

std::string Scale9Sprite::getDescription() const {
    return "<Scale9Sprite | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Picture = " + _picture.name + ">";
}

// Resets the content size to the picture's original size, so a custom size has to be set after
// this call.
void Scale9Sprite::setPicture(const Picture& picture) {
    _picture = picture;
    setContentSize(picture.originalSize);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    _capInsets = insets;
}

// An empty result makes drawNineSlices() draw the picture in one go. That happens for a rotated
// picture, one without area, or a destination without area.
std::vector<NineSlice> computeNineSlices(const Picture& picture, const Rect& capInsets, const Size& size) {
    std::vector<NineSlice> slices;
    const Size pic = picture.rect.size;
    if (pic.width <= 0.f || pic.height <= 0.f || picture.rotated) return slices;
    Rect insets = capInsets;
    // The insets describe the stretched centre, not margins. Unless both its sides are positive,
    // the middle third of the picture is used; Rect::ZERO from create() ends up here.
    if (insets.size.width <= 0.f || insets.size.height <= 0.f)
        insets = Rect(pic.width / 3.f, pic.height / 3.f, pic.width / 3.f, pic.height / 3.f);
    // Source columns and rows in texture pixels (rows counted from the top of the picture).
    const float left = std::clamp(insets.origin.x, 0.f, pic.width);
    // The right end is what remains beyond the centre: a picture 30 wide with a centre at x = 10
    // and 12 wide gives left 10 and right 8. The upper bound pic.width - left stops the ends from
    // overlapping, so the middle is never negative.
    const float right = std::clamp(pic.width - insets.getMaxX(), 0.f, pic.width - left);
    const float top = std::clamp(insets.origin.y, 0.f, pic.height);
    const float bottom = std::clamp(pic.height - insets.getMaxY(), 0.f, pic.height - top);
    const float srcX[3] = {0.f, left, pic.width - right};
    const float srcW[3] = {left, pic.width - left - right, right};
    const float srcY[3] = {0.f, top, pic.height - bottom};  // top, middle, bottom
    const float srcH[3] = {top, pic.height - top - bottom, bottom};
    // Destination in node space (y up): the top row of the picture goes at the top.
    float dstW[3];
    float dstH[3];  // top, middle, bottom
    splitLength(size.width, left, right, dstW);
    splitLength(size.height, top, bottom, dstH);
    const float dstX[3] = {0.f, dstW[0], dstW[0] + dstW[1]};
    // Row 0 is the top one and so starts above the other two: heights of 10, 30 and 10 from top to
    // bottom start at 40, 10 and 0.
    const float dstY[3] = {dstH[2] + dstH[1], dstH[2], 0.f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cells without area are left out, for example when the centre touches an edge of the
            // picture or the ends have used up the destination.
            if (srcW[col] <= 0.f || srcH[row] <= 0.f || dstW[col] <= 0.f || dstH[row] <= 0.f) continue;
            slices.push_back({Rect(picture.rect.origin.x + srcX[col], picture.rect.origin.y + srcY[row],
                                   srcW[col], srcH[row]),
                              Rect(dstX[col], dstY[row], dstW[col], dstH[row])});
        }
    }
    return slices;
}

void drawNineSlices(Renderer& renderer, const AffineTransform& world, const Picture& picture,
                    const Rect& capInsets, const Size& size, const Color3B& color, uint8_t opacity) {
    const std::vector<NineSlice> slices = computeNineSlices(picture, capInsets, size);
    if (slices.empty()) {
        drawPicture(renderer, world, picture, size, color, opacity);
        return;
    }
    TextureQuad quad;
    quad.texturePath = picture.texturePath;
    quad.color = color;
    quad.opacity = opacity;
    for (const NineSlice& slice : slices) {
        quad.textureRect = slice.source;
        quad.size = slice.destination.size;
        renderer.drawTexture(detail::translated(world, slice.destination.origin), quad);
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                        const Color3B& displayedColor) {
    drawNineSlices(renderer, world, _picture, _capInsets, getContentSize(), displayedColor, displayedOpacity);
}

}  // namespace engine
