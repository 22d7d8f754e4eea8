#include "text_metrics.h"

#include <algorithm>
#include <memory>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "fnt_file.h"

namespace engine::text {
namespace {

// The measuring half of a .fnt file: its line height and advances.
BitmapFont measuringFont(const BitmapFontFile& file) {
    BitmapFont font;
    font.lineHeight = file.lineHeight;
    font.advances = file.advances;
    font.loaded = font.lineHeight > 0.f && !font.advances.empty();
    if (font.loaded) {
        float sum = 0.f;
        for (const auto& [c, advance] : font.advances) sum += advance;
        font.defaultAdvance = sum / static_cast<float>(font.advances.size());
    }
    return font;
}

}  // namespace

// --- UTF-8 --------------------------------------------------------------------------------------

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // There are never more code points than bytes, so one reservation is enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xC3 >> 5 is 6, so one more.
        // A stray continuation byte or a lead from 0xF8 upwards gives -1.
        int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
        char32_t c = extra == 0   ? lead
                     : extra == 1 ? (lead & 0x1F)
                     : extra == 2 ? (lead & 0x0F)
                                  : (lead & 0x07);
        // A sequence cut off by the end of the text is malformed, and this test keeps the loop
        // below from reading past it.
        bool good = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                good = false;
            else
                c = (c << 6) | (next & 0x3F);
        }
        if (!good) {
            out.push_back(U'\uFFFD');
            // One byte is skipped and not the whole expected sequence, so a good character behind
            // a broken lead survives: 0xE2 followed by 'A' gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+20AC takes this branch and comes out as E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// --- Fonts --------------------------------------------------------------------------------------

const BitmapFont& bitmapFont(const std::string& fntFile) {
    // The registry of bitmap fonts read so far, by full path; a name not found is asked of
    // FileUtils again next time (which answers from its remembered lookups until a file is
    // written or the paths change) but reported only once.
    static std::unordered_map<std::string, std::unique_ptr<BitmapFont>> fonts;
    static std::unordered_map<std::string, bool> reportedMissing;
    static const BitmapFont none;
    if (fntFile.empty()) return none;
    const FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        if (!reportedMissing[fntFile])
            log("Label: bitmap font not found: %s (sizes are estimated)", fntFile.c_str());
        reportedMissing[fntFile] = true;
        return none;
    }
    auto it = fonts.find(fullPath);
    if (it != fonts.end()) return *it->second;
    auto font = std::make_unique<BitmapFont>(measuringFont(readBitmapFont(files.getStringFromFile(fullPath), "")));
    if (!font->loaded) log("Label: unreadable bitmap font %s (sizes are estimated)", fullPath.c_str());
    return *fonts.emplace(fullPath, std::move(font)).first->second;
}

float Metrics::advance(char32_t c) const {
    if (bitmap && bitmap->loaded) {
        auto it = bitmap->advances.find(c);
        return it != bitmap->advances.end() ? it->second : bitmap->defaultAdvance;
    }
    // At font size 20 an 'A' is 10 wide and a CJK character 20.
    return fontSize * (c < 0x80 ? kAsciiAdvance : kWideAdvance);
}

float Metrics::lineHeight() const {
    if (bitmap && bitmap->loaded) return bitmap->lineHeight;
    return fontSize * kLineHeight;
}

Metrics ttfMetrics(float fontSize) {
    Metrics m;
    // Zero, negative and NaN sizes all become 0, so widths and heights cannot turn negative.
    m.fontSize = fontSize > 0.f ? fontSize : 0.f;
    return m;
}

Metrics bitmapMetrics(const std::string& fntFile) {
    Metrics m;
    // Takes effect only when the font is not loaded; otherwise advances and line height come from
    // the file.
    m.fontSize = kDefaultBitmapFontSize;
    m.bitmap = &bitmapFont(fntFile);
    return m;
}

// --- Lines --------------------------------------------------------------------------------------

float widthOf(std::u32string_view text, const Metrics& metrics) {
    float width = 0.f;
    for (char32_t c : text) width += metrics.advance(c);
    return width;
}

std::vector<Line> breakLines(std::u32string_view text, const Metrics& metrics, float maxWidth) {
    // There is one line from the start, so back() is valid and empty text gives one empty line.
    std::vector<Line> lines(1);
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
            continue;
        }
        const float advance = metrics.advance(c);
        Line& line = lines.back();
        // An empty line accepts a character of any width, so a narrow maxWidth cannot produce
        // endless empty lines. Spaces never cause a break and may hang over the edge.
        if (maxWidth > 0.f && !line.text.empty() && line.width + advance > maxWidth && c != U' ') {
            const std::size_t space = line.text.rfind(U' ');
            Line next;
            // With advances of 10 and maxWidth 40, the 'd' of "ab cd" overflows: "c" moves to the
            // next line, the space is dropped and "ab" stays. If the space is the last character,
            // nothing moves and the line keeps it.
            if (space != std::u32string::npos && space + 1 < line.text.size()) {
                next.text = line.text.substr(space + 1);
                line.text.erase(space);
            }
            line.width = widthOf(line.text, metrics);
            next.width = widthOf(next.text, metrics);
            lines.push_back(std::move(next));
        }
        // lines.back() is fetched again because push_back may have moved the vector's storage and
        // left line dangling.
        lines.back().text.push_back(c);
        lines.back().width += advance;
    }
    return lines;
}

Size measure(std::string_view utf8, const Metrics& metrics, float maxWidth) {
    // Handled apart, since breakLines would return one empty line and so give empty text a height.
    if (utf8.empty()) return Size::ZERO;
    const std::vector<Line> lines = breakLines(decodeUtf8(utf8), metrics, maxWidth);
    float width = 0.f;
    for (const Line& line : lines) width = std::max(width, line.width);
    // Empty lines count too: two lines at an estimated font size of 20 are 2 * 24 = 48 high.
    return Size(width, metrics.lineHeight() * static_cast<float>(lines.size()));
}

}  // namespace engine::text
