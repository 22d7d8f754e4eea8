#pragma once
// Label: a block of text - a TrueType font file, a system font by name, or a bitmap font (.fnt).
// Anchored at its centre. Headless there are no glyphs: the content size is estimated from the
// text (see the numbers below) so that layouts and alignment behave, and a renderer gets the
// text, font, size, area and alignment through drawText.
//
// Size estimate: an ASCII character is half the font size wide, any other character a full
// font size; lines are 1.2 font sizes apart. A bitmap font is measured from its .fnt advances
// and line height when the file can be read, else as a 24-point font. With dimensions set the
// width (and a non-zero height) are those dimensions and lines wrap at the width.

#include <string>

#include "engine/node.h"

namespace engine {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

class Label : public Node {
public:
    enum class FontKind { SYSTEM, TTF, BMFONT };

    // --- Creation (autoreleased; never null, whatever the font) --------------------------------
    static Label* create();  // empty system-font label, 12 points
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    bool init() override;
    std::string getDescription() const override;

    // --- Text ----------------------------------------------------------------------------------
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const;    // characters (code points)
    int getStringNumLines() const;  // lines after wrapping

    // --- Font ----------------------------------------------------------------------------------
    FontKind getFontKind() const { return _kind; }
    const std::string& getFontName() const { return _font; }  // the file or system font name
    void setSystemFontName(const std::string& font);          // switches to a system font
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    void setTTFFont(const std::string& fontFile, float fontSize);  // switches to a TrueType font
    void setBMFontFilePath(const std::string& fntFile);            // switches to a bitmap font
    const std::string& getBMFontFilePath() const;                  // "" unless a bitmap font
    float getFontSize() const { return _fontSize; }  // points (the estimate's size for bitmap fonts)

    // --- Layout --------------------------------------------------------------------------------
    void setDimensions(float width, float height);  // 0 = as the text needs
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setMaxLineWidth(float width);  // wraps at width without fixing the label's width; 0 = never
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setAlignment(TextHAlignment h) { _hAlignment = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        _hAlignment = h;
        _vAlignment = v;
    }
    void setHorizontalAlignment(TextHAlignment h) { _hAlignment = h; }
    void setVerticalAlignment(TextVAlignment v) { _vAlignment = v; }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // --- Colour (the text colour multiplies the node colour) ------------------------------------
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    // --- Drawing -------------------------------------------------------------------------------
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    void relayout();

    std::string _text;
    FontKind _kind = FontKind::SYSTEM;
    std::string _font;
    float _fontSize = 12.f;
    Size _dimensions;
    float _maxLineWidth = 0.f;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor{255, 255, 255, 255};
    int _lineCount = 0;
};

}  // namespace engine
