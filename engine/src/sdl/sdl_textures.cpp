/*
 * Keeps pictures and alpha masks as GPU textures, made on first request and dropped when unused.
 * acquire looks a path up in the texture cache, decodes the file itself if no RGBA32 surface is
 * there, and uploads small pictures onto shared atlas pages and others as separate textures. Masks
 * start from the same entry but have textures of their own. Textures are destroyed through one
 * function that first runs the hook for held-back drawing, and an atlas page lives by a count of
 * the pictures on it. Textures handed out last until a sweep, a clear or a reload of their path.
 */
#include "sdl/sdl_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/log.h"
#include "engine/texture.h"

namespace engine::sdl {

// The caller owns the returned surface and frees it. Sizes above INT32_MAX are turned away because
// SDL takes the length as an int.
SDL_Surface* decodeImage(const std::string& pathForLog, const void* bytes, std::size_t size) {
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        log("SdlRenderer: no image data in %s", pathForLog.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        log("SdlRenderer: cannot decode %s: %s", pathForLog.c_str(), IMG_GetError());
        return nullptr;
    }
    // RGBA32 fixes the byte order in memory as R, G, B, A on every platform, so the pixel loops
    // below can read alpha at byte 4 * x + 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) log("SdlRenderer: cannot convert %s to RGBA: %s", pathForLog.c_str(), SDL_GetError());
    return rgba;
}

SDL_Surface* decodeImageFile(const std::string& fullPath) {
    SDL_Surface* decoded = IMG_Load(fullPath.c_str());
    if (!decoded) {
        log("SdlRenderer: cannot decode %s: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    return rgba;
}

// Has to run while the renderer still exists. The release hook can be called from here too, so
// whatever it captured must still be alive.
TextureStore::~TextureStore() {
    clear();
}

namespace {

constexpr int kPageSize = 2048;      // pixels a side, at most (a power of two)
constexpr int kLargestOnPage = 512;  // pictures wider or taller have a texture of their own
constexpr int kBorder = 2;           // pixels of repeated edge round each picture on a page

// How far in from every edge the picture is wholly opaque: 0 when every pixel is, -1 when it is
// not opaque within a quarter of its size (a picture with rounded corners has a small inset).
int opaqueInset(SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32 || surface->w <= 0 || surface->h <= 0) return -1;
    if (SDL_LockSurface(surface) != 0) return -1;
    const int w = surface->w, h = surface->h, limit = std::min(w, h) / 4;
    int inset = 0;
    // Each pixel that is not opaque pushes the inset just past itself. In a 100 x 100 picture one
    // at (3, 5) is 3 from its nearest edge, giving inset 4; one at (40, 40) gives 41, above the
    // limit of 25, so the scan stops after that row and the result is -1.
    for (int y = 0; y < h && inset <= limit; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x)
            if (row[4 * x + 3] != 255) inset = std::max(inset, 1 + std::min({x, y, w - 1 - x, h - 1 - y}));
    }
    SDL_UnlockSurface(surface);
    return inset <= limit ? inset : -1;
}

}  // namespace

struct AtlasPage {
    SDL_Texture* texture = nullptr;
    int size = 0;  // pixels a side
    int shelfY = 0, shelfHeight = 0, cursorX = 0;  // pictures fill rows ("shelves") left to right
    int pictures = 0;

    // Where a block of w x h pixels goes, false when the page is full.
    bool reserve(int w, int h, int& x, int& y) {
        // A block that does not fit in the row starts a new shelf below the tallest block of this
        // one. On a 2048 page, blocks 516 wide land at x = 0, 516 and 1032; the fourth would end
        // at 2064, so it opens the next shelf at x = 0.
        if (cursorX + w > size) {
            shelfY += shelfHeight;
            cursorX = 0;
            shelfHeight = 0;
        }
        if (w > size || shelfY + h > size) return false;
        x = cursorX;
        y = shelfY;
        cursorX += w;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }
};

TextureStore::TextureStore(SDL_Renderer* renderer) : _renderer(renderer) {
    int largest = kPageSize;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) largest = std::min(largest, info.max_texture_width);
        if (info.max_texture_height > 0) largest = std::min(largest, info.max_texture_height);
    }
    // Rounds down to a power of two: a limit of 1500 gives pages of 1024, which is just enough for
    // an atlas, while 1000 gives 512 and so none.
    int size = 1;
    while (size * 2 <= largest) size *= 2;
    _pageSize = size >= 2 * kLargestOnPage ? size : 0;  // a driver with small textures: no atlas
}

void TextureStore::release(SDL_Texture* texture) {
    if (!texture) return;
    // The hook has to run before the destroy call, as held-back drawing may still refer to this
    // texture.
    if (_beforeRelease) _beforeRelease();
    SDL_DestroyTexture(texture);
}

void TextureStore::destroy(GpuTexture& entry) {
    // A picture on a page only borrows the page's texture; releasing it here would take it from
    // its neighbours as well.
    if (entry.page)
        leavePage(entry);
    else
        release(entry.texture);
    if (entry.ownSurface) SDL_FreeSurface(entry.ownSurface);
    // The reset clears failed too, so a changed source gets a fresh try.
    entry = GpuTexture();
}

// The result is borrowed: it belongs to the cache's texture or to entry.ownSurface, and callers
// must not free it directly. A handle in another pixel format is passed over, because the pixel
// loops rely on RGBA byte order.
SDL_Surface* TextureStore::surfaceOf(GpuTexture& entry, Texture2D* texture) {
    if (auto* handle = static_cast<SDL_Surface*>(texture->getBackendHandle())) {
        if (handle->format->format == SDL_PIXELFORMAT_RGBA32) return handle;
    }
    // Loaded before the decoder was installed (or by another decoder): decoded here, once.
    if (!entry.ownSurface) entry.ownSurface = decodeImageFile(texture->getPath());
    return entry.ownSurface;
}

GpuTexture* TextureStore::acquire(std::string_view pathView, uint64_t frame, int& uploads) {
    if (pathView.empty()) return nullptr;
    const std::string path(pathView);
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* texture = cache.getTextureForKey(path);
    if (!texture) texture = cache.addImage(path);
    if (!texture || !texture->hasImage()) return nullptr;

    // References into an unordered_map survive later insertions, so the returned pointer holds
    // until sweep or clear erases the entry.
    GpuTexture& entry = _textures[path];
    void* handle = texture->getBackendHandle();
    // Both must match: another Texture2D under this path, or the same one with another decoded
    // surface, means the GPU copy is out of date and is rebuilt. A failed entry returns null
    // without a new attempt while both stay the same.
    if (entry.source == texture && entry.handle == handle) {
        entry.lastUsed = frame;
        if (entry.failed) return nullptr;
        if (entry.texture) return &entry;
    } else {
        destroy(entry);
        entry.source = texture;
        entry.handle = handle;
    }
    entry.lastUsed = frame;
    SDL_Surface* surface = surfaceOf(entry, texture);
    if (!surface) {
        entry.failed = true;
        return nullptr;
    }
    if (!upload(entry, surface, path)) {
        entry.failed = true;
        return nullptr;
    }
    entry.width = surface->w;
    entry.height = surface->h;
    // Has to come before ownSurface is freed below, since surface may be that very copy.
    entry.opaqueInset = opaqueInset(surface);
    entry.opaque = entry.opaqueInset == 0;
    ++uploads;
    // The game keeps the cache's texture; our own decoded copy is not needed once uploaded,
    // unless a mask is made from it later (then it is decoded again).
    if (entry.ownSurface) {
        SDL_FreeSurface(entry.ownSurface);
        entry.ownSurface = nullptr;
    }
    return &entry;
}

bool TextureStore::upload(GpuTexture& entry, SDL_Surface* surface, const std::string& path) {
    const bool small = surface->w <= kLargestOnPage && surface->h <= kLargestOnPage;
    // Any failure to place the picture on a page falls through to a texture of its own, so trouble
    // with the atlas alone does not lose a picture.
    if (_pageSize > 0 && small && placeOnPage(entry, surface)) return true;
    entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!entry.texture) {
        log("SdlRenderer: cannot upload %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.x = entry.y = 0;
    entry.textureWidth = surface->w;
    entry.textureHeight = surface->h;
    return true;
}

bool TextureStore::placeOnPage(GpuTexture& entry, SDL_Surface* surface) {
    const int w = surface->w + 2 * kBorder, h = surface->h + 2 * kBorder;
    int x = 0, y = 0;
    // Only the newest page is tried; gaps on earlier ones stay empty.
    AtlasPage* page = _pages.empty() ? nullptr : _pages.back().get();
    if (!page || !page->reserve(w, h, x, y)) {
        auto fresh = std::make_unique<AtlasPage>();
        fresh->size = _pageSize;
        fresh->texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           _pageSize, _pageSize);
        if (!fresh->texture) {
            log("SdlRenderer: cannot make a %d x %d atlas page (%s); pictures get textures of their own",
                _pageSize, _pageSize, SDL_GetError());
            // Turns the atlas off for later pictures, so the failing creation is not repeated for
            // each one. Pages already made stay in use by their entries.
            _pageSize = 0;
            return false;
        }
        SDL_SetTextureBlendMode(fresh->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(fresh->texture, SDL_ScaleModeLinear);
        // A new static texture has undefined contents, so the page is filled with transparent
        // pixels before anything is placed on it.
        const std::vector<uint8_t> clear(static_cast<std::size_t>(_pageSize) * static_cast<std::size_t>(_pageSize) * 4, 0);
        SDL_UpdateTexture(fresh->texture, nullptr, clear.data(), _pageSize * 4);
        page = fresh.get();
        _pages.push_back(std::move(fresh));
        if (!page->reserve(w, h, x, y)) return false;
    }
    // The picture with its edge pixels repeated outwards, as ARGB8888 words (the drivers' own
    // order: nothing to convert when drawing).
    std::vector<uint8_t> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_LockSurface(surface) != 0) return false;
    for (int by = 0; by < h; ++by) {
        // Clamping repeats the edge: for a picture 20 high the block has 24 rows, where rows 0 to
        // 2 read source row 0 and rows 21 to 23 read source row 19. Columns work the same way
        // below.
        const int sy = std::clamp(by - kBorder, 0, surface->h - 1);
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + sy * surface->pitch;
        uint8_t* out = &block[static_cast<std::size_t>(by) * static_cast<std::size_t>(w) * 4];
        for (int bx = 0; bx < w; ++bx) {
            const uint8_t* in = row + 4 * std::clamp(bx - kBorder, 0, surface->w - 1);
            // Built as a 32-bit number, because ARGB8888 is defined by the word's value and not by
            // its byte order in memory.
            const uint32_t argb = static_cast<uint32_t>(in[3]) << 24 | static_cast<uint32_t>(in[0]) << 16 |
                                  static_cast<uint32_t>(in[1]) << 8 | in[2];
            std::memcpy(out + 4 * bx, &argb, 4);
        }
    }
    SDL_UnlockSurface(surface);
    const SDL_Rect where{x, y, w, h};
    if (SDL_UpdateTexture(page->texture, &where, block.data(), w * 4) != 0) {
        log("SdlRenderer: cannot write a picture into an atlas page: %s", SDL_GetError());
        return false;
    }
    // Counted only once the pixels are written, so the count matches the entries that point to
    // this page. A failure above leaves the reserved place unused.
    ++page->pictures;
    entry.page = page;
    entry.texture = page->texture;
    // The entry points at the picture inside its border: a block reserved at (516, 0) gives a
    // picture starting at (518, 2).
    entry.x = x + kBorder;
    entry.y = y + kBorder;
    entry.textureWidth = entry.textureHeight = page->size;
    return true;
}

// The entry lets go first, then the page loses one picture. With three on it the count falls to 2
// and the texture stays; the last to leave releases the texture and erases the page, after which
// page dangles.
void TextureStore::leavePage(GpuTexture& entry) {
    AtlasPage* page = entry.page;
    entry.page = nullptr;
    entry.texture = nullptr;
    if (!page || --page->pictures > 0) return;
    release(page->texture);
    _pages.erase(std::remove_if(_pages.begin(), _pages.end(), [page](const auto& p) { return p.get() == page; }),
                 _pages.end());
}

SDL_Texture* TextureStore::acquireMask(std::string_view pathView, uint8_t threshold, uint64_t frame,
                                       int& uploads) {
    // Going through acquire also renews the picture's lastUsed and reloads it if its source
    // changed, so uploads can rise by two in one call.
    GpuTexture* picture = acquire(pathView, frame, uploads);
    if (!picture) return nullptr;
    std::string key(pathView);
    key += '#';
    key += std::to_string(threshold);
    Mask& mask = _masks[key];
    if (mask.texture && mask.source == picture->source) {
        mask.lastUsed = frame;
        return mask.texture;
    }
    release(mask.texture);
    // If a step below fails, the entry stays without a texture and with lastUsed 0: the next call
    // tries again, and sweep drops it once frame exceeds maxAge.
    mask = Mask();
    Texture2D* texture = TextureCache::getInstance().getTextureForKey(std::string(pathView));
    if (!texture) return nullptr;
    // acquire has usually freed its own decoded copy by now, so for pictures without a usable
    // cache surface this decodes the file again; that copy is freed after the loop.
    SDL_Surface* surface = surfaceOf(*picture, texture);
    if (!surface) return nullptr;
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!cut) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* in = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        auto* out = static_cast<uint8_t*>(cut->pixels) + y * cut->pitch;
        for (int x = 0; x < surface->w; ++x) {
            out[4 * x + 0] = out[4 * x + 1] = out[4 * x + 2] = 255;
            // Strictly above: with threshold 100, alpha 101 becomes 255 and alpha 100 becomes 0.
            out[4 * x + 3] = in[4 * x + 3] > threshold ? 255 : 0;
        }
    }
    SDL_UnlockSurface(surface);
    if (picture->ownSurface) {
        SDL_FreeSurface(picture->ownSurface);
        picture->ownSurface = nullptr;
    }
    mask.texture = SDL_CreateTextureFromSurface(_renderer, cut);
    SDL_FreeSurface(cut);
    if (!mask.texture) return nullptr;
    SDL_SetTextureBlendMode(mask.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(mask.texture, SDL_ScaleModeLinear);
    mask.source = picture->source;
    mask.lastUsed = frame;
    ++uploads;
    return mask.texture;
}

void TextureStore::sweep(uint64_t frame, uint64_t maxAge) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Unsigned subtraction again, so frame must not run behind lastUsed. An entry exactly
        // maxAge frames old is kept.
        if (frame - it->second.lastUsed > maxAge) {
            destroy(it->second);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _masks.begin(); it != _masks.end();) {
        if (frame - it->second.lastUsed > maxAge) {
            release(it->second.texture);
            it = _masks.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureStore::clear() {
    // Entries go before pages, because destroying one reads and lowers its page's count, and the
    // last one removes the page. The loop over _pages then meets only pages that held no picture,
    // so no texture is released twice.
    for (auto& [path, entry] : _textures) destroy(entry);
    _textures.clear();
    for (auto& page : _pages) release(page->texture);
    _pages.clear();
    for (auto& [key, mask] : _masks) release(mask.texture);
    _masks.clear();
}

}  // namespace engine::sdl
