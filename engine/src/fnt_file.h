#pragma once
// The one reader of bitmap font files (.fnt, AngelCode text format): the line height, the page
// pictures, the glyphs and the kerning. The SDL painter draws from it; headless text measurement
// uses its advances. Pixels = design units.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/types.h"

namespace engine {

struct BitmapGlyph {
    Rect rect;  // in its page, pixels from the top left
    float xOffset = 0.f;
    float yOffset = 0.f;  // from the line's top down to the glyph's top
    float xAdvance = 0.f;
    int page = 0;
};

struct BitmapFontFile {
    float lineHeight = 0.f;          // 0 when the file names none (or not above 0)
    std::vector<std::string> pages;  // full paths of the page pictures, by page id
    // Characters with a place in a page (id, x, y, width and height given).
    std::unordered_map<char32_t, BitmapGlyph> glyphs;
    // Every character line's advance (id and xadvance given), with or without a place.
    std::unordered_map<char32_t, float> advances;
    std::unordered_map<uint64_t, float> kerning;  // (first << 32 | second) -> amount

    const BitmapGlyph* glyph(char32_t c) const;
    float kerningBetween(char32_t first, char32_t second) const;
};

// Reads a .fnt text; `directory` (ending in '/') is where its pages are. Lines it cannot read
// are skipped.
BitmapFontFile readBitmapFont(std::string_view text, const std::string& directory);

// The file can be drawn: it has a line height, every page is named and it has a glyph.
bool isDrawable(const BitmapFontFile& font);

}  // namespace engine
