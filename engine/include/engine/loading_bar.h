#pragma once
// LoadingBar: a widget that shows the left (or right) part of its picture by a percentage.
// Its content size is the picture's unless it does not adapt (nine-slice drawing).

#include <string>

#include "engine/picture.h"
#include "engine/widget.h"

namespace engine {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };  // the side the bar grows from

    static LoadingBar* create();  // autoreleased; no picture, 0 %
    static LoadingBar* create(const std::string& textureName, float percentage = 0.f);
    static LoadingBar* create(const std::string& textureName, TextureResType type, float percentage = 0.f);
    bool init() override;
    std::string getDescription() const override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const Picture& getPicture() const { return _picture; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setPercent(float percent);  // 0..100, clamped
    float getPercent() const { return _percent; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }

    Rect getVisibleRect() const;  // the part shown, in node space
    Size getVirtualRendererSize() const override { return _picture.originalSize; }
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    Picture _picture;
    Direction _direction = Direction::LEFT;
    float _percent = 100.f;
    bool _scale9 = false;
    Rect _capInsets;
};

}  // namespace engine
