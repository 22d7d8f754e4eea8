#pragma once
// Picture: what a node shows of a texture - a file, or a named sprite frame of an atlas - and
// how to draw it. Sprites, buttons, image views, bars and nine-slice sprites keep one each, so a
// renderer finds the texture path and rectangle on every node that shows a picture. A picture
// whose file or frame is missing is not an error: it has an empty size and still names what was
// asked for, so a renderer can draw a placeholder.

#include <string>

#include "engine/affine_transform.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/types.h"

namespace engine {

// Where a widget's picture name points (cocos' TextureResType).
enum class TextureResType {
    LOCAL = 0,  // a file name through the search paths
    PLIST = 1,  // a sprite-frame name in the SpriteFrameCache
};

struct Picture {
    std::string name;         // the file or frame name asked for; "" for no picture
    std::string texturePath;  // as the texture cache knows it (full path when found)
    Rect rect;                // pixels inside the texture
    bool rotated = false;     // stored turned 90 degrees clockwise in the atlas
    Vec2 offset;              // of a trimmed frame's centre from the untrimmed centre (pixels)
    Size originalSize;        // untrimmed size (pixels) = the natural content size of the picture
    RefPtr<Texture2D> texture;
    RefPtr<SpriteFrame> frame;  // when it came from a sprite frame

    bool empty() const { return name.empty() && texturePath.empty(); }  // nothing asked for
    bool hasImage() const { return rect.size.width > 0.f && rect.size.height > 0.f; }

    // --- Loading (never fail; a missing file or frame gives an empty size) ----------------------
    static Picture fromFile(const std::string& path);                    // the whole texture
    static Picture fromFile(const std::string& path, const Rect& rect);  // a rectangle of it
    static Picture fromFrameName(const std::string& name);  // one log line if the frame is missing
    static Picture fromFrame(SpriteFrame* frame);           // null: an empty picture
    static Picture load(const std::string& name, TextureResType type);  // file or frame by type
    static Picture fromTexture(Texture2D* texture);                     // the whole texture

    // The same as fromFrame / fromFrameName, but in place: the strings keep their storage, so a
    // sprite stepping through the frames of an atlas allocates nothing.
    void assignFrame(SpriteFrame* frame);
    void assignFrameName(const std::string& frameName);

    // A sprite frame showing the same thing (for Animate's restore), or null for no texture.
    SpriteFrame* toSpriteFrame() const;
};

// Draws the picture stretched over (0,0)-(size) of node space, a trimmed frame placed by its
// offset inside its untrimmed rectangle. Nothing is drawn for a picture that names nothing.
void drawPicture(Renderer& renderer, const AffineTransform& world, const Picture& picture, const Size& size,
                 const Color3B& color, uint8_t opacity, bool flippedX = false, bool flippedY = false);

}  // namespace engine
