#pragma once
// RichText: runs of text, each with its own colour, opacity, font and size, laid out one after
// the other in lines. Measured as Label measures text (see label.h). By default the content
// adapts: lines break only at '\n' and the content size is the text's. Not adapting
// (ignoreContentAdaptWithSize(false) with a size), lines also wrap at the width and are placed
// from the top of that size; what does not fit below stays where it is laid (no clipping).
// Lines stand one line height plus the vertical space apart (a negative space packs them).

#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/widget.h"

namespace engine {

class RichElement : public Ref {
public:
    enum class Type { TEXT };
    Type getType() const { return _type; }
    int getTag() const { return _tag; }
    const Color3B& getColor() const { return _color; }
    uint8_t getOpacity() const { return _opacity; }

protected:
    explicit RichElement(Type type) : _type(type) {}
    Type _type;
    int _tag = 0;
    Color3B _color;
    uint8_t _opacity = 255;
};

class RichElementText : public RichElement {
public:
    // Autoreleased; never null.
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);
    RichElementText() : RichElement(Type::TEXT) {}
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
              const std::string& fontName, float fontSize);

    const std::string& getText() const { return _text; }
    const std::string& getFontName() const { return _fontName; }  // a font file or a system font name
    float getFontSize() const { return _fontSize; }               // points

private:
    std::string _text;
    std::string _fontName;
    float _fontSize = 12.f;
};

// One piece of a laid-out line: the part of a run that fits on it.
struct RichTextPiece {
    std::size_t element = 0;  // index of its run
    std::string text;         // UTF-8
    Vec2 origin;              // bottom left, node space
    Size size;                // design units
    bool measured = false;    // by the front end's real advances (drawn as wide as it is)
};

struct RichTextLine {
    std::vector<RichTextPiece> pieces;
    float top = 0.f;     // node space
    float height = 0.f;  // the tallest run's line height
    float width = 0.f;
};

class RichText : public Widget {
public:
    static RichText* create();  // autoreleased; empty, adapting to its content
    bool init() override;
    std::string getDescription() const override;

    // --- Runs ------------------------------------------------------------------------------------
    void pushBackElement(RichElement* element);           // null is ignored with a log line
    void insertElement(RichElement* element, int index);  // index clamped to 0..count
    void removeElement(int index);                        // out of range: nothing
    void removeElement(RichElement* element);
    std::size_t getElementCount() const { return _elements.size(); }
    RichElement* getElement(std::size_t index) const;  // null outside the range

    // --- Layout ----------------------------------------------------------------------------------
    // The advance of a character in a TrueType run, in design units at the run's font size. A
    // front end that draws with real fonts gives theirs, so runs join as they are drawn; without
    // one (headless, or after setAdvanceMeasurer({})) the estimate of label.h is used. Rich texts
    // laid out before a change keep their layout until formatted again.
    using AdvanceMeasurer = std::function<float(char32_t c, const std::string& fontName, float fontSize)>;
    static void setAdvanceMeasurer(AdvanceMeasurer measurer);
    static bool hasAdvanceMeasurer();

    void setVerticalSpace(float space);  // design units between lines; may be negative
    float getVerticalSpace() const { return _verticalSpace; }
    void formatText();  // lays the runs out again (every change does it too)
    const std::vector<RichTextLine>& getLines() const { return _lines; }
    std::string getPlainText() const;  // every run's text, in order, without line breaks added

    void ignoreContentAdaptWithSize(bool ignore) override;
    Size getVirtualRendererSize() const override { return _textSize; }
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

protected:
    void onSizeChanged() override;

private:
    std::vector<RefPtr<RichElement>> _elements;
    std::vector<RichTextLine> _lines;
    float _verticalSpace = 0.f;
    Size _textSize;
    bool _formatting = false;
};

}  // namespace engine
