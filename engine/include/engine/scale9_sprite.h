#pragma once
// Scale9Sprite: a picture cut in nine by its cap insets - the corners keep their size, the edges
// stretch along their length, the centre stretches both ways - drawn over its preferred size
// (= its content size). Anchored at its centre. Without insets the picture is cut in thirds.

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/picture.h"

namespace engine {

// One of the nine parts: a rectangle of the picture (texture pixels) and where it goes (node space).
struct NineSlice {
    Rect source;
    Rect destination;
};
// The parts of `picture` cut by capInsets (pixels of the picture, rows from its top; zero: in
// thirds) stretched over (0,0)-(size). Empty for a picture without size or a rotated frame.
std::vector<NineSlice> computeNineSlices(const Picture& picture, const Rect& capInsets, const Size& size);
// Draws those parts, or the whole picture over the size when there are none.
void drawNineSlices(Renderer& renderer, const AffineTransform& world, const Picture& picture,
                    const Rect& capInsets, const Size& size, const Color3B& color, uint8_t opacity);

class Scale9Sprite : public Node {
public:
    // --- Creation (autoreleased; never null; a missing picture draws as one placeholder) ---------
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect::ZERO);
    bool init() override;
    std::string getDescription() const override;

    // --- Picture and insets (pixels of the picture) --------------------------------------------
    void setPicture(const Picture& picture);  // the preferred size becomes the picture's size
    const Picture& getPicture() const { return _picture; }
    void setCapInsets(const Rect& insets);  // the rectangle of the picture that stretches both ways
    const Rect& getCapInsets() const { return _capInsets; }

    // --- Size (design units) -----------------------------------------------------------------
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const { return _picture.originalSize; }

    // --- Drawing -------------------------------------------------------------------------------
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    Picture _picture;
    Rect _capInsets;
};

}  // namespace engine
