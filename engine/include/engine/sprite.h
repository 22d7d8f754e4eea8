#pragma once
// Sprite: a node that shows a picture - a texture file, a rectangle of one, or a sprite frame of
// an atlas. Anchored at its centre; its content size is the picture's (untrimmed) size in
// pixels. A missing file or frame is not an error: the sprite exists with size 0 (or the size
// given) and remembers the name, so the game keeps running before its art exists.

#include <string>

#include "engine/node.h"
#include "engine/picture.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace engine {

class Sprite : public Node {
public:
    // --- Creation (autoreleased; never null) ---------------------------------------------------
    static Sprite* create();                                               // no picture, size 0
    static Sprite* create(const std::string& filename);                    // the whole image
    static Sprite* create(const std::string& filename, const Rect& rect);  // a rectangle of it (pixels)
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);           // null frame: no picture
    static Sprite* createWithSpriteFrameName(const std::string& name);  // missing: no picture, one log line
    bool init() override;
    std::string getDescription() const override;

    // --- Picture -------------------------------------------------------------------------------
    void setTexture(const std::string& filename);  // the whole image; content size follows
    void setTexture(Texture2D* texture);           // the whole texture; content size follows
    Texture2D* getTexture() const;  // the texture shown (loaded on first ask for frames); null for none
    void setTextureRect(const Rect& rect);  // pixels of the current texture; content size follows
    const Rect& getTextureRect() const { return _picture.rect; }
    bool isTextureRectRotated() const { return _picture.rotated; }
    const std::string& getTexturePath() const { return _picture.texturePath; }  // "" for no picture
    void setSpriteFrame(SpriteFrame* frame);                                    // null clears the picture
    void setSpriteFrame(const std::string& name);  // by name in the SpriteFrameCache
    // The frame shown: the one set, or a frame made of the texture and rect; null for no picture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;  // same texture and rectangle
    const Picture& getPicture() const { return _picture; }
    void setPicture(const Picture& picture);  // what Animate and the layouts use; content size follows

    // --- Flipping (mirrors the picture, not the children) ---------------------------------------
    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // --- Drawing -------------------------------------------------------------------------------
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;  // the picture over the content rectangle

private:
    Picture _picture;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
