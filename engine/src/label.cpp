/*
 * A text node that uses one of three font kinds, measures its text and hands a text run to the
 * renderer. The factories share one helper that applies font, alignment, box and text in turn. The
 * setters for text, font and box store their value and lay out again at once, so the content size
 * is already current when drawing reuses it.
 */
#include "engine/label.h"

#include "draw_support.h"
#include "engine/renderer.h"
#include "text_metrics.h"

namespace engine {
namespace {

// Sets the text last, so the layouts triggered by the earlier setters run on a label that is still
// empty and the real text is measured with its final font and box. For BMFONT the fontSize
// argument is not used, as setBMFontFilePath sets its own.
Label* makeLabel(Label::FontKind kind, const std::string& text, const std::string& font, float fontSize,
                 const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* label = Label::create();
    if (kind == Label::FontKind::BMFONT)
        label->setBMFontFilePath(font);
    else if (kind == Label::FontKind::TTF)
        label->setTTFFont(font, fontSize);
    else {
        label->setSystemFontName(font);
        label->setSystemFontSize(fontSize);
    }
    label->setAlignment(h, v);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    return label;
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

Label* Label::create() {
    return createAutoreleased<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return makeLabel(FontKind::TTF, text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return makeLabel(FontKind::SYSTEM, text, font, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth) {
    Label* label = makeLabel(FontKind::BMFONT, text, fntFile, text::kDefaultBitmapFontSize, Size::ZERO,
                             hAlignment, TextVAlignment::TOP);
    // The box was created with zero width, so this limit decides where lines wrap. Zero or less
    // means no limit is set.
    label->setMaxLineWidth(static_cast<float>(maxLineWidth));
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

std::string Label::getDescription() const {
    return "<Label | Tag = " + std::to_string(getTag()) + ", Name = " + getName() + ", Text = " + _text + ">";
}

// --- Text and font ----------------------------------------------------------------------------

void Label::setString(const std::string& text) {
    _text = text;
    relayout();
}

int Label::getStringLength() const {
    // Counts decoded characters and not bytes: a precomposed é takes two bytes in UTF-8 but adds
    // one to the length.
    return static_cast<int>(text::decodeUtf8(_text).size());
}
int Label::getStringNumLines() const {
    return _lineCount;
}

void Label::setSystemFontName(const std::string& font) {
    _kind = FontKind::SYSTEM;
    _font = font;
    relayout();
}

void Label::setSystemFontSize(float size) {
    _fontSize = size > 0.f ? size : 0.f;
    // A size can't be chosen for a bitmap font here, so such a label switches to the system kind.
    // A TTF label keeps its kind and changes only its size.
    if (_kind == FontKind::BMFONT) _kind = FontKind::SYSTEM;
    relayout();
}

void Label::setTTFFont(const std::string& fontFile, float fontSize) {
    _kind = FontKind::TTF;
    _font = fontFile;
    _fontSize = fontSize > 0.f ? fontSize : 0.f;
    relayout();
}

void Label::setBMFontFilePath(const std::string& fntFile) {
    _kind = FontKind::BMFONT;
    _font = fntFile;
    _fontSize = text::kDefaultBitmapFontSize;
    relayout();
}

const std::string& Label::getBMFontFilePath() const {
    // Static because the method returns a reference, which must stay valid after the call when the
    // label has no bitmap font.
    static const std::string none;
    return _kind == FontKind::BMFONT ? _font : none;
}

// --- Layout -----------------------------------------------------------------------------------

void Label::setDimensions(float width, float height) {
    // Zero stands for an axis that is not fixed. Negative values and NaN fail the comparison and
    // become zero as well.
    _dimensions = Size(width > 0.f ? width : 0.f, height > 0.f ? height : 0.f);
    relayout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = width > 0.f ? width : 0.f;
    relayout();
}

void Label::relayout() {
    const text::Metrics metrics =
        _kind == FontKind::BMFONT ? text::bitmapMetrics(_font) : text::ttfMetrics(_fontSize);
    // A fixed box width takes priority over the maximum line width. With a 200x0 box and a maximum
    // of 300, text wraps at 200, the content width is 200 and the height comes from the measured
    // text. The maximum alone affects wrapping but does not force the content width.
    const float wrapAt = _dimensions.width > 0.f ? _dimensions.width : _maxLineWidth;
    const std::vector<text::Line> lines = text::breakLines(text::decodeUtf8(_text), metrics, wrapAt);
    // Empty text counts as zero lines, whatever breakLines returns for it.
    _lineCount = _text.empty() ? 0 : static_cast<int>(lines.size());
    Size size = text::measure(_text, metrics, wrapAt);
    if (_dimensions.width > 0.f) size.width = _dimensions.width;
    if (_dimensions.height > 0.f) size.height = _dimensions.height;
    setContentSize(size);
}

// --- Drawing ----------------------------------------------------------------------------------

void Label::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                 const Color3B& displayedColor) {
    if (_text.empty()) return;
    TextRun run;
    run.text = _text;
    run.fontName = _font;
    run.fontSize = _fontSize;
    // Passes the laid-out size and not _dimensions, whose axes may be zero, so the run carries the
    // measured extent on an axis that is not fixed.
    run.dimensions = getContentSize();
    run.horizontalAlignment = static_cast<int>(_hAlignment);
    run.verticalAlignment = static_cast<int>(_vAlignment);
    run.color = Color3B(detail::scaleChannel(displayedColor.r, _textColor.r),
                        detail::scaleChannel(displayedColor.g, _textColor.g),
                        detail::scaleChannel(displayedColor.b, _textColor.b));
    // The text colour's alpha is combined with the node's displayed opacity, so both can fade the
    // text.
    run.opacity = detail::scaleChannel(displayedOpacity, _textColor.a);
    renderer.drawText(world, run);
}

}  // namespace engine
