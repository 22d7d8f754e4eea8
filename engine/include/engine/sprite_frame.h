#pragma once
// Sprite frames: named rectangles of a texture, and the cache that fills them from
// TexturePacker-style property-list atlases (formats 0 to 3). Rects, offsets and sizes are in
// texture pixels. A rotated frame is stored 90° clockwise in the texture; its rect keeps the
// upright width and height, as the atlas gives them.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/texture.h"
#include "engine/types.h"
#include "engine/value.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Creation (autoreleased; null for an empty texture path)
    static SpriteFrame* create(const std::string& texturePath, const Rect& rect);  // the whole rect, upright
    static SpriteFrame* create(const std::string& texturePath, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    bool init(const std::string& texturePath, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);
    ~SpriteFrame() override;

    // Geometry, in texture pixels
    const Rect& getRect() const { return _rect; }      // where the picture sits in the texture
    bool isRotated() const { return _rotated; }        // stored turned 90° clockwise
    const Vec2& getOffset() const { return _offset; }  // of the trimmed centre from the original centre
    const Size& getOriginalSize() const { return _originalSize; }  // before transparent borders were trimmed

    // Texture
    const std::string& getTexturePath() const { return _texturePath; }
    Texture2D* getTexture() const;  // through the texture cache, loaded on first use; never null

private:
    std::string _texturePath;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    mutable RefPtr<Texture2D> _texture;  // held once asked for, so the cache cannot drop it under us
};

class SpriteFrameCache {
public:
    // Lifetime
    static SpriteFrameCache& getInstance();  // created on first use
    static void destroyInstance();           // releases every frame

    // Atlases. A missing or malformed atlas adds nothing and logs one line naming the file.
    // The texture is the atlas's "realTextureFileName" or "textureFileName", next to the plist,
    // or the plist's own name with ".png" when the metadata names none.
    bool addSpriteFramesWithFile(const std::string& plist);  // true if the frames were added
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void removeSpriteFramesFromFile(const std::string& plist);  // the frames that file added

    // Frames by name
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);  // replaces a frame of that name
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;  // null and one log line if missing
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }  // quiet probe
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();  // every frame and every loaded atlas
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    // The frames each atlas added, so removing the atlas leaves frames added by others alone.
    std::unordered_map<std::string, std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>> _framesOfFile;
};

// Reads "{x,y}" or "{w,h}" and "{{x,y},{w,h}}" as the atlases write them; false if malformed.
bool parseAtlasPoint(const std::string& text, Vec2& out);
bool parseAtlasSize(const std::string& text, Size& out);
bool parseAtlasRect(const std::string& text, Rect& out);

}  // namespace engine
