#include "engine/sprite.h"

#include "engine/log.h"

namespace engine {
namespace {

Sprite* createShowing(const Picture& picture) {
    Sprite* sprite = Sprite::create();
    sprite->setPicture(picture);
    return sprite;
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}
Sprite* Sprite::create(const std::string& filename) {
    return createShowing(Picture::fromFile(filename));
}
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createShowing(Picture::fromFile(filename, rect));
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createShowing(Picture::fromTexture(texture));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    // A null frame is logged but still passed on, so the caller gets a sprite to place and fill
    // later.
    if (!frame) log("Sprite::createWithSpriteFrame: null frame; the sprite shows nothing");
    return createShowing(Picture::fromFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createShowing(Picture::fromFrameName(name));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    // Set after Node::init so that base set-up cannot overwrite it; positions then refer to the
    // middle of the sprite.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

std::string Sprite::getDescription() const {
    return "<Sprite | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Picture = " + _picture.name + ">";
}

// --- Picture ----------------------------------------------------------------------------------

void Sprite::setPicture(const Picture& picture) {
    _picture = picture;
    // The node takes the untrimmed size: a frame cut to 60x40 from a 100x80 image still occupies
    // 100x80, so swapping trimmed frames does not move the layout.
    setContentSize(picture.originalSize);
}

void Sprite::setTexture(const std::string& filename) {
    setPicture(Picture::fromFile(filename));
}
void Sprite::setTexture(Texture2D* texture) {
    setPicture(Picture::fromTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    _picture.frame = nullptr;  // a rectangle of the texture is no longer that frame
    _picture.rect = rect;
    _picture.rotated = false;
    _picture.offset = Vec2::ZERO;
    _picture.originalSize = rect.size;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    setPicture(Picture::fromFrame(frame));
}
void Sprite::setSpriteFrame(const std::string& name) {
    _picture.assignFrameName(name);
    setContentSize(_picture.originalSize);
}

Texture2D* Sprite::getTexture() const {
    // The picture's own texture wins; otherwise the frame is asked, which may load the image at
    // that moment.
    if (_picture.texture) return _picture.texture.get();
    return _picture.frame ? _picture.frame->getTexture() : nullptr;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return _picture.toSpriteFrame();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    // With a frame in hand identity decides, so an equal frame built separately does not match.
    // Without one, the same texture path and rectangle are enough.
    if (_picture.frame) return _picture.frame.get() == frame;
    return frame->getTexturePath() == _picture.texturePath && frame->getRect() == _picture.rect;
}

// --- Drawing ----------------------------------------------------------------------------------

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                  const Color3B& displayedColor) {
    drawPicture(renderer, world, _picture, getContentSize(), displayedColor, displayedOpacity, _flippedX,
                _flippedY);
}

}  // namespace engine
