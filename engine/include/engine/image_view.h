#pragma once
// ImageView: a widget that shows one picture (a file or a sprite frame), optionally in nine
// parts over a size of its own. Its content size is the picture's unless it does not adapt.

#include <string>

#include "engine/picture.h"
#include "engine/widget.h"

namespace engine {

class ImageView : public Widget {
public:
    static ImageView* create();  // autoreleased; no picture
    static ImageView* create(const std::string& imageFileName, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    std::string getDescription() const override;

    void loadTexture(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    const Picture& getPicture() const { return _picture; }
    const std::string& getRenderFile() const { return _picture.name; }  // the name last loaded
    void setTextureRect(const Rect& rect);                              // pixels of the picture's texture
    void setScale9Enabled(
        bool enabled);  // on: drawn in nine parts over the content size, which stops adapting
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    Size getVirtualRendererSize() const override { return _picture.originalSize; }
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    Picture _picture;
    bool _scale9 = false;
    Rect _capInsets;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
