#pragma once
// Layout: a panel - a widget that holds other nodes, with an optional background colour or
// picture and optional clipping of its children to its rectangle. Anchored at its bottom-left
// corner. Children are placed by their own positions (absolute layout only). A clipping panel
// also refuses touches to its widgets outside its rectangle.

#include <string>

#include "engine/picture.h"
#include "engine/widget.h"

namespace engine {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };  // only ABSOLUTE places children

    static Layout* create();  // autoreleased
    bool init() override;
    std::string getDescription() const override;

    // --- Background --------------------------------------------------------------------------
    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _color = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end) {  // a gradient from bottom to top
        _gradientStart = start;
        _gradientEnd = end;
    }
    const Color3B& getBackGroundColor() const { return _color; }
    const Color3B& getBackGroundStartColor() const { return _gradientStart; }
    const Color3B& getBackGroundEndColor() const { return _gradientEnd; }
    void setBackGroundColorOpacity(uint8_t opacity) { _colorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage() { _backGroundImage = Picture(); }
    const Picture& getBackGroundImage() const { return _backGroundImage; }
    void setBackGroundImageScale9Enabled(bool enabled) { _backGroundScale9 = enabled; }
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9; }
    void setBackGroundImageCapInsets(const Rect& insets) { _backGroundCapInsets = insets; }
    const Rect& getBackGroundImageCapInsets() const { return _backGroundCapInsets; }

    // --- Clipping and placement ----------------------------------------------------------------
    virtual void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }
    void setLayoutType(Type type) { _layoutType = type; }
    Type getLayoutType() const { return _layoutType; }

    // --- Drawing -------------------------------------------------------------------------------
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;  // the colour, then the picture
    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t inheritedOpacity,
               const Color3B& inheritedColor) override;  // clips the children when clipping is on

private:
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color{255, 255, 255};
    Color3B _gradientStart{255, 255, 255};
    Color3B _gradientEnd{255, 255, 255};
    uint8_t _colorOpacity = 255;
    Picture _backGroundImage;
    bool _backGroundScale9 = false;
    Rect _backGroundCapInsets;
    bool _clipping = false;
    Type _layoutType = Type::ABSOLUTE;
};

}  // namespace engine
