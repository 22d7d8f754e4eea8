/*
 * Turns lines of UTF-8 text into white SDL textures, measures single characters and loads bitmap
 * fonts, answering repeated requests from maps. A font name is first resolved to a file; that file
 * and a pixel size then go to line or advance, and both open the font through one helper that
 * reads a file's bytes once for all its sizes. Failures are stored beside successes, so a bad font
 * is not tried and logged on each frame. The frame number passed in marks lines and font sizes as
 * used, and the sweep drops those that have grown old.
 */
#include "sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine::sdl {
namespace {

// Folds ASCII capitals in text only, so suffix has to be given in lower case: "Title.TTF" matches
// ".ttf", compared from index 9 - 4 = 5.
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

// The separator keeps file and size apart: without it, "a1" at 2 px and "a" at 12 px would both
// give "a12".
std::string sizedKey(const std::string& file, int pixels) {
    return file + '\x1f' + std::to_string(pixels);
}

}  // namespace

// --- TextPainter --------------------------------------------------------------------------------

TextPainter::TextPainter(SDL_Renderer* renderer, std::string defaultFont)
    : _renderer(renderer), _defaultFont(std::move(defaultFont)) {
    _ttfReady = TTF_Init() == 0;  // counted: every init has its quit
    if (!_ttfReady) log("SdlRenderer: SDL_ttf did not start (%s); text is not drawn", TTF_GetError());
}

// The renderer has to be alive still, since the line textures belong to it. Fonts close before
// TTF_Quit, and before the members that hold their bytes are destroyed after this body.
TextPainter::~TextPainter() {
    for (auto& [key, line] : _lines)
        if (line.texture) SDL_DestroyTexture(line.texture);
    for (auto& [key, sized] : _fonts)
        if (sized.font) TTF_CloseFont(sized.font);
    if (_ttfReady) TTF_Quit();
}

// The reference points into a map that nothing is erased from, so it holds as long as the painter
// does. A missing file is stored as the default font, which keeps the log to one line per name; a
// name without a font extension takes the default silently.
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
    FontFile& file = _fontFiles[fontFile];
    if (file.bytes.empty() && !file.failed) {
        file.bytes = FileUtils::getInstance().getDataFromFile(fontFile);
        file.failed = file.bytes.empty();
        if (file.failed) log("SdlRenderer: no font at %s; its text is not drawn", fontFile.c_str());
    }
    if (file.failed) return nullptr;
    // SDL wraps the bytes without copying them and the open font goes on reading them, so they
    // must stay in _fontFiles unchanged. The 1 below hands rw to SDL_ttf, which closes it even
    // when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    TTF_Font* opened = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (!opened) {
        log("SdlRenderer: cannot open font %s at %d px: %s", fontFile.c_str(), pixels, TTF_GetError());
        // This stops the whole file, not just this size; sizes already open are still found by the
        // lookup above.
        file.failed = true;
        return nullptr;
    }
    _fonts[key] = SizedFont{opened, frame};
    return opened;
}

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
    // Stored before rendering, so a failure below leaves an entry without a texture and the next
    // call returns null at once. The line is tried again only after a sweep has dropped that
    // entry.
    LineImage& image = _lines[key];
    image.lastUsed = frame;
    TTF_Font* f = font(fontFile, pixels, frame);
    if (!f) return nullptr;
    // The key holds no colour: one white texture can serve every colour, as SDL's colour
    // modulation multiplies it.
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

float TextPainter::advance(const std::string& fontFile, int pixels, char32_t c, uint64_t frame) {
    const std::string key = sizedKey(fontFile, pixels) + "#" + std::to_string(static_cast<uint32_t>(c));
    if (auto it = _advances.find(key); it != _advances.end()) return it->second;
    TTF_Font* f = font(fontFile, pixels, frame);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, pen = 0;
    const bool known = f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)) &&
                       TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &pen) == 0;
    // The -1 is kept as well, and sweep does not touch this map, so a character is measured once
    // per file and size.
    return _advances[key] = known ? static_cast<float>(pen) : -1.f;
}

const BitmapFontFile* TextPainter::bitmapFont(const std::string& fntFile) {
    auto it = _bitmapFonts.find(fntFile);
    if (it != _bitmapFonts.end()) return it->second.get();
    // The slot starts null and is filled only at the end, so each early return below is remembered
    // as an unusable font.
    std::unique_ptr<BitmapFontFile>& slot = _bitmapFonts[fntFile];
    const FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(fntFile);
    if (full.empty()) return nullptr;  // the label already logged the missing file
    const std::size_t slash = full.rfind('/');
    // The slash is kept: "fonts/score.fnt" gives "fonts/", and a bare file name gives "".
    const std::string directory = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    auto parsed = std::make_unique<BitmapFontFile>(readBitmapFont(files.getStringFromFile(full), directory));
    if (!isDrawable(*parsed)) {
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

void TextPainter::sweep(uint64_t frame, uint64_t maxAge) {
    for (auto it = _lines.begin(); it != _lines.end();) {
        // The subtraction is unsigned, so frame must not be lower than a stored lastUsed. With
        // maxAge 60, a line last used at frame 100 stays at 160 and goes at 161, and pointers to
        // it from line() end there.
        if (frame - it->second.lastUsed > maxAge) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _lines.erase(it);
        } else {
            ++it;
        }
    }
    // A size may close while its lines are still held: finished textures do not need the font, and
    // a cached line does not renew it. A later new line reopens it from the bytes in memory.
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
