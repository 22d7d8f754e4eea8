#pragma once
// Text for the SDL renderer: TrueType fonts (opened from memory, one per pixel size), lines of
// text rendered to textures and kept while they are drawn, and bitmap fonts read from their
// BMFont text files. Game thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/types.h"
#include "fnt_file.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {


// One line of text rendered in white at a pixel size.
struct LineImage {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels
    int height = 0;
    uint64_t lastUsed = 0;
};

class TextPainter {
public:
    TextPainter(SDL_Renderer* renderer, std::string defaultFont);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The font file for a label's font name: the file itself when the name is a TrueType file
    // found through the search paths, else the default font. "" when there is no font at all.
    const std::string& resolveFont(std::string_view fontName);
    // The line at `pixels` pixels of font size; null when it cannot be drawn (no font, empty).
    const LineImage* line(const std::string& fontFile, int pixels, const std::string& utf8, uint64_t frame);
    // How far the pen moves after c at `pixels` pixels of font size; negative when the font
    // cannot say (no font, no such glyph).
    float advance(const std::string& fontFile, int pixels, char32_t c, uint64_t frame);
    // The bitmap font of a .fnt file with every page present; null (one log line the first
    // time) when the file or a page is missing.
    const BitmapFontFile* bitmapFont(const std::string& fntFile);

    void sweep(uint64_t frame, uint64_t maxAge);     // frees lines and sizes not used for maxAge frames
    int linesRendered() const { return _rendered; }  // lines made into textures so far
    std::size_t linesHeld() const { return _lines.size(); }

private:
    struct FontFile {
        std::vector<uint8_t> bytes;  // SDL_ttf reads the font from here
        bool failed = false;
    };
    struct SizedFont {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    TTF_Font* font(const std::string& fontFile, int pixels, uint64_t frame);

    SDL_Renderer* _renderer;
    std::string _defaultFont;
    bool _ttfReady = false;
    std::unordered_map<std::string, std::string> _resolved;
    std::unordered_map<std::string, FontFile> _fontFiles;
    std::unordered_map<std::string, SizedFont> _fonts;                              // by file + size
    std::unordered_map<std::string, LineImage> _lines;                              // by file + size + text
    std::unordered_map<std::string, float> _advances;                               // by file + size + character
    std::unordered_map<std::string, std::unique_ptr<BitmapFontFile>> _bitmapFonts;  // null: unusable
    int _rendered = 0;
};

}  // namespace engine::sdl
