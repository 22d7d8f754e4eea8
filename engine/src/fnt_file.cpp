/*
 * Parses the text form of a bitmap font into a BitmapFontFile and answers lookups on the result.
 * readBitmapFont walks the text line by line, and the first word of a line picks the reader that
 * stores its data. Those readers get their fields through fntNumber, which converts what fntValue
 * cuts out of the line. A line that lacks a needed field adds nothing for it, so the caller asks
 * isDrawable whether enough was read.
 */
#include "fnt_file.h"

#include <charconv>

namespace engine {
namespace {

// The value of key=... on a line of a .fnt file: a number, or a quoted text.
bool fntValue(std::string_view line, std::string_view key, std::string_view& out) {
    std::size_t pos = 0;
    while ((pos = line.find(key, pos)) != std::string_view::npos) {
        // A match counts only as a whole word before '='. Looking for "id" in "width=5 id=7" first
        // hits the middle of "width", is rejected, and goes on to give 7.
        const bool startsWord = pos == 0 || line[pos - 1] == ' ' || line[pos - 1] == '\t';
        const std::size_t at = pos + key.size();
        if (startsWord && at < line.size() && line[at] == '=') {
            std::size_t begin = at + 1;
            std::size_t end = begin;
            if (begin < line.size() && line[begin] == '"') {
                ++begin;
                end = line.find('"', begin);
                if (end == std::string_view::npos) return false;
            } else {
                while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            }
            out = line.substr(begin, end - begin);
            return true;
        }
        pos = at;
    }
    return false;
}

bool fntNumber(std::string_view line, std::string_view key, long& out) {
    std::string_view text;
    if (!fntValue(line, key, text)) return false;
    // Reads the leading integer and ignores the rest, so "12.5" gives 12. Empty or overflowing
    // text fails and leaves out as it was, which keeps the callers' zero defaults.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc();
}

void readPage(std::string_view line, const std::string& directory, BitmapFontFile& out) {
    long id = 0;
    std::string_view file;
    if (!fntNumber(line, "id", id) || id < 0 || id > 64 || !fntValue(line, "file", file)) return;
    // The id limit above keeps this to 65 entries. Ids that are skipped stay as empty names, which
    // isDrawable turns down.
    if (out.pages.size() <= static_cast<std::size_t>(id)) out.pages.resize(static_cast<std::size_t>(id) + 1);
    out.pages[static_cast<std::size_t>(id)] = directory + std::string(file);
}

void readChar(std::string_view line, BitmapFontFile& out) {
    long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, adv = 0, page = 0;
    if (!fntNumber(line, "id", id) || id < 0) return;
    const bool advanced = fntNumber(line, "xadvance", adv);
    // Stored before the place is checked, so a character without a rectangle still has an advance
    // for measuring.
    if (advanced && adv >= 0) out.advances[static_cast<char32_t>(id)] = static_cast<float>(adv);
    if (!fntNumber(line, "x", x) || !fntNumber(line, "y", y) || !fntNumber(line, "width", w) ||
        !fntNumber(line, "height", h))
        return;
    fntNumber(line, "xoffset", xo);
    fntNumber(line, "yoffset", yo);
    fntNumber(line, "page", page);
    BitmapGlyph g;
    g.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    g.xOffset = static_cast<float>(xo);
    g.yOffset = static_cast<float>(yo);
    g.xAdvance = advanced ? static_cast<float>(adv) : 0.f;
    g.page = static_cast<int>(page);
    out.glyphs[static_cast<char32_t>(id)] = g;
}

void readKerning(std::string_view line, BitmapFontFile& out) {
    long first = 0, second = 0, amount = 0;
    if (fntNumber(line, "first", first) && fntNumber(line, "second", second) && fntNumber(line, "amount", amount) &&
        first >= 0 && second >= 0)
        out.kerning[(static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second)] = static_cast<float>(amount);
}

}  // namespace

const BitmapGlyph* BitmapFontFile::glyph(char32_t c) const {
    auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
}

float BitmapFontFile::kerningBetween(char32_t first, char32_t second) const {
    if (kerning.empty()) return 0.f;
    // Must pack the pair just as readKerning does: first in the upper 32 bits, second in the
    // lower.
    auto it = kerning.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kerning.end() ? 0.f : it->second;
}

BitmapFontFile readBitmapFont(std::string_view text, const std::string& directory) {
    BitmapFontFile out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        long value = 0;
        // The space after each word matters: it keeps "chars count=..." from being read as a
        // "char" line, and likewise "kernings".
        if (line.rfind("common ", 0) == 0) {
            if (fntNumber(line, "lineHeight", value) && value > 0) out.lineHeight = static_cast<float>(value);
        } else if (line.rfind("page ", 0) == 0) {
            readPage(line, directory, out);
        } else if (line.rfind("char ", 0) == 0) {
            readChar(line, out);
        } else if (line.rfind("kerning ", 0) == 0) {
            readKerning(line, out);
        }
    }
    return out;
}

bool isDrawable(const BitmapFontFile& font) {
    // An empty page list is refused too, since the loop alone would accept it.
    bool pagesNamed = !font.pages.empty();
    for (const std::string& page : font.pages) pagesNamed = pagesNamed && !page.empty();
    return font.lineHeight > 0.f && pagesNamed && !font.glyphs.empty();
}

}  // namespace engine
