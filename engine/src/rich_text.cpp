/*
 * Lays out runs of differently styled text as lines of positioned pieces, and draws them. Changes
 * to the elements, the spacing or the size lead to formatText, which measures each run, feeds it
 * to a LineBuilder, sums the lines into the text size and then places them from the top down. draw
 * only replays the stored lines and looks each run up by its index in _elements, so the lines have
 * to be rebuilt whenever that list changes. One advance measurer is shared by all rich texts.
 */
#include "engine/rich_text.h"

#include <algorithm>

#include "draw_support.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "text_metrics.h"

namespace engine {
namespace {

// A function-local static is built on first use, so it can be set before any RichText exists.
RichText::AdvanceMeasurer& advanceMeasurer() {
    static RichText::AdvanceMeasurer measurer;
    return measurer;
}

// How one run measures: a bitmap font by its file, a TrueType font by the front end's real
// advances when there are any, else by the estimate.
struct RunMetrics {
    text::Metrics estimate;
    const RichText::AdvanceMeasurer* real = nullptr;
    const std::string* fontName = nullptr;

    float advance(char32_t c) const {
        return real ? (*real)(c, *fontName, estimate.fontSize) : estimate.advance(c);
    }
    // The height comes from the estimate even when the advances are real.
    float lineHeight() const { return estimate.lineHeight(); }
    float widthOf(std::u32string_view chars) const {
        float width = 0.f;
        for (char32_t c : chars) width += advance(c);
        return width;
    }
};

// The result points into the element's font name and at the shared measurer, so it must not
// outlive the element. A bitmap font leaves real null and keeps its own metrics even when a
// measurer is set.
RunMetrics metricsOf(const RichElementText& element) {
    const std::string& font = element.getFontName();
    if (font.size() > 4 && font.compare(font.size() - 4, 4, ".fnt") == 0) return {text::bitmapMetrics(font)};
    const RichText::AdvanceMeasurer& real = advanceMeasurer();
    return {text::ttfMetrics(element.getFontSize()), real ? &real : nullptr, &font};
}

// Builds the lines run by run; a run's text goes into pieces, a piece ends where its line does.
class LineBuilder {
public:
    // One line exists from the start, because raiseLine and flush use _lines.back() without a
    // check.
    explicit LineBuilder(float wrapWidth) : _wrap(wrapWidth) { _lines.emplace_back(); }

    // Keeps only a pointer to metrics, which in formatText lives for one loop pass. The flush at
    // the end empties _piece, so the later flush in finish does not read through that pointer.
    void add(std::size_t element, std::u32string_view chars, const RunMetrics& metrics) {
        _element = element;
        _metrics = &metrics;
        for (char32_t c : chars) {
            if (c == U'\n') {
                // Raised before the break, so that an empty line still gets the height of the
                // run's font.
                raiseLine();
                newLine();
                continue;
            }
            const float advance = metrics.advance(c);
            // Spaces may hang past the edge and do not start a new line. The test on _x lets a
            // character wider than the line stay on it instead of leaving an empty line behind.
            // With width 50 and advances of 10, "aaa bbb" overflows at the second b: "aaa" stays
            // and "b" is carried over, to be joined by the rest.
            if (_wrap > 0.f && c != U' ' && _x + advance > _wrap && _x > 0.f) wrap();
            _piece.push_back(c);
            _x += advance;
            raiseLine();
        }
        flush();
    }

    std::vector<RichTextLine> finish() {
        if (_metrics) flush();
        return std::move(_lines);
    }

private:
    void raiseLine() { _lines.back().height = std::max(_lines.back().height, _metrics->lineHeight()); }

    // Moves the words after the last space of the piece (or nothing, if it has none) to a new line.
    void wrap() {
        std::u32string carry;
        // If the piece ends in a space, or is a single word alone on its line, nothing is carried
        // and the line breaks right here, inside the word if need be.
        const std::size_t space = _piece.rfind(U' ');
        if (space != std::u32string::npos && space + 1 < _piece.size()) {
            carry = _piece.substr(space + 1);
            // Drops the space at the break too, so it adds no width to the finished line.
            _piece.erase(space);
        } else if (space == std::u32string::npos && !_lines.back().pieces.empty()) {
            carry = std::move(_piece);  // a word that began this run moves whole, after the runs before it
            // A moved-from string has unspecified contents, and newLine flushes _piece next.
            _piece.clear();
        }
        newLine();
        _piece = std::move(carry);
        // newLine set _x to 0, but the carried characters already take up room on the new line.
        _x = _metrics->widthOf(_piece);
        if (!_piece.empty()) raiseLine();
    }

    void newLine() {
        // Must come before the new line is added, since flush writes to the last line.
        flush();
        _lines.emplace_back();
        _x = 0.f;
    }

    void flush() {
        RichTextLine& line = _lines.back();
        const float width = _piece.empty() ? 0.f : _metrics->widthOf(_piece);
        if (!_piece.empty()) {
            RichTextPiece piece;
            piece.element = _element;
            piece.text = text::encodeUtf8(_piece);
            // The piece starts where the line ended so far; its y is filled in by formatText once
            // the heights are known.
            piece.origin = Vec2(line.width, 0.f);
            piece.size = Size(width, _metrics->lineHeight());
            piece.measured = _metrics->real != nullptr;
            line.pieces.push_back(std::move(piece));
        }
        line.width += width;
        _x = line.width;
        _piece.clear();
    }

    float _wrap;
    std::vector<RichTextLine> _lines;
    std::u32string _piece;
    float _x = 0.f;
    std::size_t _element = 0;
    const RunMetrics* _metrics = nullptr;
};

}  // namespace

// --- RichElementText --------------------------------------------------------------------------

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity,
                                         const std::string& text, const std::string& fontName,
                                         float fontSize) {
    auto* element = new RichElementText();
    element->init(tag, color, opacity, text, fontName, fontSize);
    element->autorelease();
    return element;
}

bool RichElementText::init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    _text = text;
    _fontName = fontName;
    // Negative sizes and NaN become 0.
    _fontSize = fontSize > 0.f ? fontSize : 0.f;
    return true;
}

// --- RichText ---------------------------------------------------------------------------------

RichText* RichText::create() {
    return createAutoreleased<RichText>();
}

bool RichText::init() {
    if (!Widget::init()) return false;
    // Starts without wrapping: formatText then passes width 0 and lines end only at newlines.
    ignoreContentAdaptWithSize(true);
    return true;
}

// Texts already laid out keep their lines until something makes them format again. An empty
// function brings back the estimate.
void RichText::setAdvanceMeasurer(AdvanceMeasurer measurer) {
    advanceMeasurer() = std::move(measurer);
}

bool RichText::hasAdvanceMeasurer() {
    return static_cast<bool>(advanceMeasurer());
}

std::string RichText::getDescription() const {
    return "<RichText | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Runs = " + std::to_string(_elements.size()) + ">";
}

void RichText::pushBackElement(RichElement* element) {
    insertElement(element, static_cast<int>(_elements.size()));
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) {
        log("RichText::insertElement: null element; not added to %s", getDescription().c_str());
        return;
    }
    // An index out of range is moved to the nearest end, so -5 inserts at the front, whereas
    // removeElement ignores such an index.
    index = std::clamp(index, 0, static_cast<int>(_elements.size()));
    _elements.insert(_elements.begin() + index, RefPtr<RichElement>(element));
    formatText();
}

void RichText::removeElement(int index) {
    if (index < 0 || index >= static_cast<int>(_elements.size())) return;
    _elements.erase(_elements.begin() + index);
    formatText();
}

// Removes the first match only; an element inserted twice stays once.
void RichText::removeElement(RichElement* element) {
    auto it = std::find_if(_elements.begin(), _elements.end(),
                           [element](const RefPtr<RichElement>& e) { return e.get() == element; });
    if (it != _elements.end()) removeElement(static_cast<int>(it - _elements.begin()));
}

RichElement* RichText::getElement(std::size_t index) const {
    return index < _elements.size() ? _elements[index].get() : nullptr;
}

void RichText::setVerticalSpace(float space) {
    _verticalSpace = space;
    formatText();
}

// Runs are joined with nothing between them, and elements that are not text are skipped.
std::string RichText::getPlainText() const {
    std::string plain;
    for (const auto& element : _elements)
        if (const auto* run = dynamic_cast<const RichElementText*>(element.get())) plain += run->getText();
    return plain;
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    formatText();
}

void RichText::onSizeChanged() {
    formatText();
}

void RichText::formatText() {
    // updateContentSize below can change the size, and onSizeChanged would then enter this method
    // again while _lines is being worked on.
    if (_formatting) return;
    _formatting = true;
    LineBuilder builder(isIgnoreContentAdaptWithSize() ? 0.f : getContentSize().width);
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        const auto* run = dynamic_cast<const RichElementText*>(_elements[i].get());
        if (!run) continue;
        const RunMetrics metrics = metricsOf(*run);
        builder.add(i, text::decodeUtf8(run->getText()), metrics);
    }
    // The builder starts with one line, so without this check an empty text would count as having
    // a line.
    _lines = _elements.empty() ? std::vector<RichTextLine>() : builder.finish();
    float width = 0.f;
    float height = 0.f;
    for (const RichTextLine& line : _lines) {
        width = std::max(width, line.width);
        height += line.height;
    }
    // Spacing goes between lines only: three lines of 20 with a space of 5 make 70. A negative
    // space can take the sum below zero, hence the clamp that follows.
    if (_lines.size() > 1) height += _verticalSpace * static_cast<float>(_lines.size() - 1);
    _textSize = Size(width, std::max(0.f, height));
    updateContentSize();
    // Read after updateContentSize, which may change the height. With y up, two lines of 20 and a
    // space of 5 in a height of 45 put the pieces at y = 25 and y = 0.
    float top = getContentSize().height;
    for (RichTextLine& line : _lines) {
        line.top = top;
        for (RichTextPiece& piece : line.pieces) piece.origin.y = top - line.height;
        top -= line.height + _verticalSpace;
    }
    _formatting = false;
}

void RichText::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                    const Color3B& displayedColor) {
    for (const RichTextLine& line : _lines) {
        for (const RichTextPiece& piece : line.pieces) {
            // The index stays valid because inserting and removing elements both format the text
            // again.
            const auto* run = dynamic_cast<const RichElementText*>(_elements[piece.element].get());
            if (!run) continue;
            TextRun textRun;
            textRun.text = piece.text;
            textRun.fontName = run->getFontName();
            textRun.fontSize = run->getFontSize();
            // A measured piece is as wide as its real text: drawn whole, never broken or squeezed
            // again by the estimate.
            textRun.dimensions = piece.measured ? Size(0.f, piece.size.height) : piece.size;
            const Color3B& c = run->getColor();
            textRun.color = Color3B(detail::scaleChannel(displayedColor.r, c.r),
                                    detail::scaleChannel(displayedColor.g, c.g),
                                    detail::scaleChannel(displayedColor.b, c.b));
            textRun.opacity = detail::scaleChannel(displayedOpacity, run->getOpacity());
            renderer.drawText(detail::translated(world, piece.origin), textRun);
        }
    }
}

}  // namespace engine
