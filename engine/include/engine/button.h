#pragma once
// Button: a widget with a normal, a pressed and a disabled picture and an optional title. Touch
// is on from creation. It shows the pressed picture while highlighted (or, without one, the
// normal picture zoomed when the pressed action is on) and the disabled picture when not bright
// (without one, the normal picture greyed). Its content size is the normal picture's unless the
// content does not adapt (a size from a layout, or nine-slice drawing).

#include <string>

#include "engine/label.h"
#include "engine/picture.h"
#include "engine/widget.h"

namespace engine {

class Button : public Widget {
public:
    // --- Creation (autoreleased; never null) ---------------------------------------------------
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    std::string getDescription() const override;

    // --- Pictures ------------------------------------------------------------------------------
    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const Picture& getNormalPicture() const { return _normal; }
    const Picture& getPressedPicture() const { return _pressed; }
    const Picture& getDisabledPicture() const { return _disabled; }
    const Picture& getShownPicture() const;  // the one drawn in the present state
    bool isShownGrey() const;                // disabled without a disabled picture
    void setScale9Enabled(bool enabled);     // pictures drawn in nine parts over the content size
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }

    // --- Press zoom ----------------------------------------------------------------------------
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }  // added to 1 while pressed (default 0.1)
    float getZoomScale() const { return _zoomScale; }
    float getShownZoom() const;  // the scale the picture is drawn with now

    // --- Title ---------------------------------------------------------------------------------
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return _title->getString(); }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _title->getFontSize(); }
    void setTitleFontName(const std::string& font);  // a .ttf file or a system font name
    const std::string& getTitleFontName() const { return _title->getFontName(); }
    Label* getTitleRenderer() const { return _title.get(); }  // drawn centred; not a child

    Size getVirtualRendererSize() const override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    Picture _normal;
    Picture _pressed;
    Picture _disabled;
    bool _scale9 = false;
    Rect _capInsets;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
    RefPtr<Label> _title;
    Color3B _titleColor{255, 255, 255};
};

}  // namespace engine
