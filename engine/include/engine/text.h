#pragma once
// Text widgets: Text, a label in a TrueType or system font, and TextBMFont, a label in a bitmap
// font (the number labels of the layouts, "BitmapFontLabel_1" and the like). Both measure their
// text as Label does (see label.h); their content size is the text's unless it does not adapt,
// in which case the text wraps inside the widget's own size.

#include <string>

#include "engine/label.h"
#include "engine/widget.h"

namespace engine {

class Text : public Widget {
public:
    static Text* create();  // autoreleased; empty, system font, 10 points
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    std::string getDescription() const override;

    // --- Text and font -------------------------------------------------------------------------
    void setString(const std::string& text);
    const std::string& getString() const { return _label->getString(); }
    int getStringLength() const { return _label->getStringLength(); }
    void setFontSize(float size);  // points
    float getFontSize() const { return _label->getFontSize(); }
    void setFontName(const std::string& name);  // a .ttf file or a system font name
    const std::string& getFontName() const { return _label->getFontName(); }
    void setTextColor(const Color4B& color) { _label->setTextColor(color); }
    const Color4B& getTextColor() const { return _label->getTextColor(); }
    void setTextHorizontalAlignment(TextHAlignment alignment) { _label->setHorizontalAlignment(alignment); }
    TextHAlignment getTextHorizontalAlignment() const { return _label->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment) { _label->setVerticalAlignment(alignment); }
    TextVAlignment getTextVerticalAlignment() const { return _label->getVerticalAlignment(); }
    void setTextAreaSize(const Size& size);  // wraps at that size; stops adapting to the text
    Size getTextAreaSize() const { return _label->getDimensions(); }
    Label* getVirtualRenderer() const { return _label.get(); }  // the label drawn; not a child

    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

protected:
    void onSizeChanged() override;

private:
    void fitLabel();
    RefPtr<Label> _label;
};

class TextBMFont : public Widget {
public:
    static TextBMFont* create();  // autoreleased; no font yet
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;
    std::string getDescription() const override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _label->getBMFontFilePath(); }
    void setString(const std::string& text);
    const std::string& getString() const { return _label->getString(); }
    int getStringLength() const { return _label->getStringLength(); }
    Label* getVirtualRenderer() const { return _label.get(); }  // the label drawn; not a child

    Size getVirtualRendererSize() const override { return _label->getContentSize(); }
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    RefPtr<Label> _label;
};

}  // namespace engine
