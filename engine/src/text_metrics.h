#pragma once
// Headless text measurement. Without fonts, text is measured by estimate: an ASCII character
// is half the font size wide, any other character (CJK, symbols) the full font size, and lines
// are 1.2 font sizes apart. Bitmap fonts (.fnt, AngelCode text format) are measured from the
// file's advances when it can be read. Layouts only need sizes that behave like real text.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/types.h"

namespace engine::text {

constexpr float kAsciiAdvance = 0.5f;  // font sizes
constexpr float kWideAdvance = 1.0f;   // font sizes
constexpr float kLineHeight = 1.2f;    // font sizes

// Code points of UTF-8 text; a malformed byte counts as one character (U+FFFD).
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

// A bitmap font: advances by code point and the line height, in pixels.
struct BitmapFont {
    bool loaded = false;  // false: the file was missing or unreadable; estimates are used
    float lineHeight = 0.f;
    float defaultAdvance = 0.f;
    std::unordered_map<char32_t, float> advances;
};
// Reads (and keeps, by full path) the font of a .fnt file. Missing or malformed: loaded = false
// and one log line, the first time for that name or file.
const BitmapFont& bitmapFont(const std::string& fntFile);
constexpr float kDefaultBitmapFontSize = 24.f;  // how unreadable bitmap fonts are estimated

// How wide characters are and how tall lines are, for one font.
struct Metrics {
    float fontSize = 12.f;
    const BitmapFont* bitmap = nullptr;  // used when loaded

    float advance(char32_t c) const;
    float lineHeight() const;
};
Metrics ttfMetrics(float fontSize);
Metrics bitmapMetrics(const std::string& fntFile);

// Text broken into lines: at '\n', and where a line would grow wider than maxWidth (when > 0),
// after the last space if there is one on the line, else before the character that overflows.
struct Line {
    std::u32string text;
    float width = 0.f;
};
std::vector<Line> breakLines(std::u32string_view text, const Metrics& metrics, float maxWidth);
float widthOf(std::u32string_view text, const Metrics& metrics);

// The size of text laid out in lines of at most maxWidth (0 = no limit).
Size measure(std::string_view utf8, const Metrics& metrics, float maxWidth);

}  // namespace engine::text
