/*
 * Turns font names into font files, lines of text into textures, and .fnt files into glyph tables.
 * A caller resolves the font name first and passes the resulting file to line(), which gets the
 * opened size from font() and renders on the first request. bitmapFont() is a separate path: it
 * runs parseBitmapFont and loads the page pictures into the texture cache. Results are kept in
 * maps, failures included, so a missing font file is read once and not once per frame. sweep()
 * drops only lines and opened sizes; font bytes, resolved names and bitmap fonts stay as long as
 * the painter.
 */
#include "sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <charconv>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine::sdl {
namespace {

// Only `text` is folded to lower case, and only its ASCII letters, so `suffix` must be given in
// lower case: "Title.TTF" matches ".ttf", but no name could match ".TTF".
bool endsWith(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char a = text[text.size() - suffix.size() + i];
        const char lower = (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a') : a;
        if (lower != suffix[i]) return false;
    }
    return true;
}

bool isFontFile(std::string_view name) {
    return endsWith(name, ".ttf") || endsWith(name, ".otf") || endsWith(name, ".ttc");
}

// The value of key=... on a line of a .fnt file: a number, or a quoted text.
bool fntValue(std::string_view line, std::string_view key, std::string_view& out) {
    std::size_t pos = 0;
    while ((pos = line.find(key, pos)) != std::string_view::npos) {
        // A hit counts only at the start of a word and directly before '=', because keys occur
        // inside other words: looking for "id" also finds the middle of "width=12", where the 'w'
        // before it rules it out.
        const bool startsWord = pos == 0 || line[pos - 1] == ' ' || line[pos - 1] == '\t';
        const std::size_t at = pos + key.size();
        if (startsWord && at < line.size() && line[at] == '=') {
            std::size_t begin = at + 1;
            std::size_t end = begin;
            if (begin < line.size() && line[begin] == '"') {
                ++begin;
                end = line.find('"', begin);
                // A quoted value may contain spaces, so only the closing quote ends it; without
                // one the line counts as having no value.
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

// Reads the leading whole number of the value, so "12.5" gives 12. On failure `out` keeps what the
// caller put there, which is how optional fields get their defaults.
bool fntNumber(std::string_view line, std::string_view key, long& out) {
    std::string_view text;
    if (!fntValue(line, key, text)) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc();
}

// The separator byte keeps name and size apart: without it "a1" at 2 px and "a" at 12 px would
// both become "a12".
std::string sizedKey(const std::string& file, int pixels) {
    return file + '\x1f' + std::to_string(pixels);
}

}  // namespace

// --- Bitmap fonts -------------------------------------------------------------------------------

const BitmapGlyph* BitmapFontFile::glyph(char32_t c) const {
    auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
}

// The pair is ordered, with the first character in the upper 32 bits: 'A' (65) before 'V' (86) is
// 65 * 2^32 + 86, a different key from 'V' before 'A'. Pairs that are not listed get 0.
float BitmapFontFile::kerningBetween(char32_t first, char32_t second) const {
    if (kerning.empty()) return 0.f;
    auto it = kerning.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kerning.end() ? 0.f : it->second;
}

// Goes through the text line by line and skips lines it does not know or cannot read; whether the
// font is usable is decided only at the end. `out` is reset first and may be partly filled when
// the result is false.
bool parseBitmapFont(std::string_view text, const std::string& directory, BitmapFontFile& out) {
    out = BitmapFontFile();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        long value = 0;
        // The space in each prefix matters: it keeps "chars count=..." from being read as a "char"
        // line and "kernings count=..." as a "kerning" line.
        if (line.rfind("common ", 0) == 0) {
            if (fntNumber(line, "lineHeight", value) && value > 0) out.lineHeight = static_cast<float>(value);
        } else if (line.rfind("page ", 0) == 0) {
            long id = 0;
            std::string_view file;
            // The id becomes an index into `pages`, so it is bounded before the resize; a huge id
            // in a file would otherwise allocate that many strings.
            if (!fntNumber(line, "id", id) || id < 0 || id > 64 || !fntValue(line, "file", file)) continue;
            if (out.pages.size() <= static_cast<std::size_t>(id))
                out.pages.resize(static_cast<std::size_t>(id) + 1);
            out.pages[static_cast<std::size_t>(id)] = directory + std::string(file);
        } else if (line.rfind("char ", 0) == 0) {
            long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, adv = 0, page = 0;
            if (!fntNumber(line, "id", id) || id < 0 || !fntNumber(line, "x", x) ||
                !fntNumber(line, "y", y) || !fntNumber(line, "width", w) || !fntNumber(line, "height", h))
                continue;
            // These four are optional: a missing one keeps the 0 set above, while a glyph without
            // id, position or size is skipped.
            fntNumber(line, "xoffset", xo);
            fntNumber(line, "yoffset", yo);
            fntNumber(line, "xadvance", adv);
            fntNumber(line, "page", page);
            BitmapGlyph g;
            g.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                          static_cast<float>(h));
            g.xOffset = static_cast<float>(xo);
            g.yOffset = static_cast<float>(yo);
            g.xAdvance = static_cast<float>(adv);
            g.page = static_cast<int>(page);
            // If an id is listed twice, the last line wins.
            out.glyphs[static_cast<char32_t>(id)] = g;
        } else if (line.rfind("kerning ", 0) == 0) {
            long first = 0, second = 0, amount = 0;
            if (fntNumber(line, "first", first) && fntNumber(line, "second", second) &&
                fntNumber(line, "amount", amount) && first >= 0 && second >= 0)
                out.kerning[(static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second)] =
                    static_cast<float>(amount);
        }
    }
    bool pagesNamed = !out.pages.empty();
    // Pages may come in any order, and the resize leaves gaps as empty names. Ids 0 and 2 alone
    // leave page 1 empty, and the font is refused.
    for (const std::string& page : out.pages) pagesNamed = pagesNamed && !page.empty();
    return out.lineHeight > 0.f && pagesNamed && !out.glyphs.empty();
}

// --- TextPainter --------------------------------------------------------------------------------

TextPainter::TextPainter(SDL_Renderer* renderer, std::string defaultFont)
    : _renderer(renderer), _defaultFont(std::move(defaultFont)) {
    _ttfReady = TTF_Init() == 0;  // counted: every init has its quit
    if (!_ttfReady) log("SdlRenderer: SDL_ttf did not start (%s); text is not drawn", TTF_GetError());
}

// Fonts are closed before TTF_Quit, and while the bytes in _fontFiles that they read from still
// exist. The textures belong to the renderer, so the painter has to go before the renderer does.
TextPainter::~TextPainter() {
    for (auto& [key, line] : _lines)
        if (line.texture) SDL_DestroyTexture(line.texture);
    for (auto& [key, sized] : _fonts)
        if (sized.font) TTF_CloseFont(sized.font);
    if (_ttfReady) TTF_Quit();
}

// The answer is remembered per name, fallback included, so a missing font is logged once. Names
// without a font file ending take the default font without a log line. Nothing is erased from
// _resolved, so the returned reference stays valid as long as the painter.
const std::string& TextPainter::resolveFont(std::string_view fontName) {
    const std::string name(fontName);
    auto it = _resolved.find(name);
    if (it != _resolved.end()) return it->second;
    std::string file;
    if (isFontFile(name)) {
        file = FileUtils::getInstance().fullPathForFilename(name);
        if (file.empty())
            log("SdlRenderer: font %s not found; text uses %s", name.c_str(), _defaultFont.c_str());
    }
    if (file.empty()) file = _defaultFont;
    return _resolved.emplace(name, file).first->second;
}

TTF_Font* TextPainter::font(const std::string& fontFile, int pixels, uint64_t frame) {
    if (!_ttfReady || fontFile.empty()) return nullptr;
    const std::string key = sizedKey(fontFile, pixels);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) {
        it->second.lastUsed = frame;
        return it->second.font;
    }
    // One copy of the bytes serves all sizes of a file. SDL_RWFromConstMem does not copy, so the
    // bytes must stay unchanged while any size is open; that is why sweep() leaves _fontFiles
    // alone.
    FontFile& file = _fontFiles[fontFile];
    if (file.bytes.empty() && !file.failed) {
        file.bytes = FileUtils::getInstance().getDataFromFile(fontFile);
        file.failed = file.bytes.empty();
        if (file.failed) log("SdlRenderer: no font at %s; its text is not drawn", fontFile.c_str());
    }
    if (file.failed) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    // The 1 hands `rw` over to SDL_ttf, which closes it even when opening fails.
    TTF_Font* opened = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (!opened) {
        log("SdlRenderer: cannot open font %s at %d px: %s", fontFile.c_str(), pixels, TTF_GetError());
        // The mark is for the whole file: sizes not yet open are refused from now on without
        // another try, while sizes already in _fonts are still found above.
        file.failed = true;
        return nullptr;
    }
    _fonts[key] = SizedFont{opened, frame};
    return opened;
}

// The returned pointer stays valid until sweep() drops the line, because map entries do not move
// when others are added.
const LineImage* TextPainter::line(const std::string& fontFile, int pixels, const std::string& utf8,
                                   uint64_t frame) {
    if (utf8.empty() || pixels <= 0) return nullptr;
    std::string key = sizedKey(fontFile, pixels);
    key += '\x1f';
    key += utf8;
    auto it = _lines.find(key);
    if (it != _lines.end()) {
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    // The entry is made before anything can fail, so a line that cannot be drawn stays as one
    // without a texture. Later requests return null at once, until sweep() removes the entry and
    // the next request tries again.
    LineImage& image = _lines[key];
    image.lastUsed = frame;
    TTF_Font* f = font(fontFile, pixels, frame);
    if (!f) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;  // nothing to show (only spaces, say)
    image.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    image.width = surface->w;
    image.height = surface->h;
    SDL_FreeSurface(surface);
    if (!image.texture) return nullptr;
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    ++_rendered;
    return &image;
}

const BitmapFontFile* TextPainter::bitmapFont(const std::string& fntFile) {
    auto it = _bitmapFonts.find(fntFile);
    if (it != _bitmapFonts.end()) return it->second.get();
    // The slot starts as null and is filled only at the very end, so each early return below is
    // remembered as "unusable" and neither parsed nor logged again.
    std::unique_ptr<BitmapFontFile>& slot = _bitmapFonts[fntFile];
    const FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(fntFile);
    if (full.empty()) return nullptr;  // the label already logged the missing file
    auto parsed = std::make_unique<BitmapFontFile>();
    const std::size_t slash = full.rfind('/');
    // Keeps the slash, since page names are appended directly: "fonts/a.fnt" gives "fonts/", and a
    // path without a slash gives an empty directory.
    const std::string directory = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    if (!parseBitmapFont(files.getStringFromFile(full), directory, *parsed)) {
        log("SdlRenderer: unreadable bitmap font %s; its text uses the TrueType font", full.c_str());
        return nullptr;
    }
    for (const std::string& page : parsed->pages) {
        Texture2D* texture = TextureCache::getInstance().addImage(page);
        if (!texture || !texture->hasImage()) {
            log("SdlRenderer: bitmap font %s misses its page %s; its text uses the TrueType font",
                full.c_str(), page.c_str());
            return nullptr;
        }
    }
    slot = std::move(parsed);
    return slot.get();
}

// An entry goes when its age exceeds maxAge: with maxAge 600, a line last used in frame 100
// survives frame 700 and goes in frame 701. The subtraction is unsigned, so `frame` must not be
// lower than a stored lastUsed, or the age wraps to a huge number.
void TextPainter::sweep(uint64_t frame, uint64_t maxAge) {
    for (auto it = _lines.begin(); it != _lines.end();) {
        if (frame - it->second.lastUsed > maxAge) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _lines.erase(it);
        } else {
            ++it;
        }
    }
    // A size is marked as used only when line() has to render something new. It can therefore be
    // closed while its finished lines are still drawn, and is reopened from the kept bytes when
    // needed.
    for (auto it = _fonts.begin(); it != _fonts.end();) {
        if (frame - it->second.lastUsed > maxAge) {
            TTF_CloseFont(it->second.font);
            it = _fonts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
