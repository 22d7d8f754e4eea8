#include "sdl/sdl_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/log.h"
#include "engine/texture.h"

namespace engine::sdl {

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

TextureStore::~TextureStore() {
    clear();
}

namespace {

bool everyPixelOpaque(SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    if (SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; opaque && y < surface->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            if (row[4 * x + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

}  // namespace

void TextureStore::release(SDL_Texture* texture) {
    if (!texture) return;
    if (_beforeRelease) _beforeRelease();
    SDL_DestroyTexture(texture);
}

void TextureStore::destroy(GpuTexture& entry) {
    release(entry.texture);
    if (entry.ownSurface) SDL_FreeSurface(entry.ownSurface);
    entry = GpuTexture();
}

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

    GpuTexture& entry = _textures[path];
    void* handle = texture->getBackendHandle();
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
    entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!entry.texture) {
        log("SdlRenderer: cannot upload %s: %s", path.c_str(), SDL_GetError());
        entry.failed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.opaque = everyPixelOpaque(surface);
    ++uploads;
    // The game keeps the cache's texture; our own decoded copy is not needed once uploaded,
    // unless a mask is made from it later (then it is decoded again).
    if (entry.ownSurface) {
        SDL_FreeSurface(entry.ownSurface);
        entry.ownSurface = nullptr;
    }
    return &entry;
}

SDL_Texture* TextureStore::acquireMask(std::string_view pathView, uint8_t threshold, uint64_t frame,
                                       int& uploads) {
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
    mask = Mask();
    Texture2D* texture = TextureCache::getInstance().getTextureForKey(std::string(pathView));
    if (!texture) return nullptr;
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
    for (auto& [path, entry] : _textures) destroy(entry);
    _textures.clear();
    for (auto& [key, mask] : _masks) release(mask.texture);
    _masks.clear();
}

}  // namespace engine::sdl
