#pragma once
// GPU copies of the texture cache's pictures for the SDL renderer, and the masks made from them
// for stencils with an alpha threshold. Game thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Texture2D;
}

namespace engine::sdl {

// Decodes image bytes (PNG, JPEG) into an RGBA32 surface; null and one log line naming the file
// if they cannot be decoded. Safe on any thread.
SDL_Surface* decodeImage(const std::string& pathForLog, const void* bytes, std::size_t size);
SDL_Surface* decodeImageFile(const std::string& fullPath);  // the same from a file

struct GpuTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // pixels
    int height = 0;
    const Texture2D* source = nullptr;  // the cache's texture it was made from
    void* handle = nullptr;             // that texture's decoded surface when it was made
    SDL_Surface* ownSurface = nullptr;  // decoded here when the cache's texture had none
    bool failed = false;                // the file's bytes could not be decoded
    bool opaque = false;                // every pixel has full alpha
    uint64_t lastUsed = 0;              // frame number
};

class TextureStore {
public:
    explicit TextureStore(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The GPU texture of a picture path as the texture cache knows it, loaded into the cache if
    // it is not there yet; null when the file is missing or cannot be decoded. `uploads` counts
    // textures created by this call.
    GpuTexture* acquire(std::string_view path, uint64_t frame, int& uploads);
    // A white texture of the picture whose alpha is 255 where the picture's alpha is above
    // `threshold` (0..254), else 0; null when the picture has no pixels.
    SDL_Texture* acquireMask(std::string_view path, uint8_t threshold, uint64_t frame, int& uploads);

    void sweep(uint64_t frame, uint64_t maxAge);  // frees what was not drawn for maxAge frames
    void clear();                                 // frees everything
    // Called before a texture is freed or replaced, so that drawing held back that uses it can
    // go out first.
    void setBeforeRelease(std::function<void()> hook) { _beforeRelease = std::move(hook); }

private:
    struct Mask {
        SDL_Texture* texture = nullptr;
        const Texture2D* source = nullptr;
        uint64_t lastUsed = 0;
    };
    SDL_Surface* surfaceOf(GpuTexture& entry, Texture2D* texture);
    void destroy(GpuTexture& entry);
    void release(SDL_Texture* texture);

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, GpuTexture> _textures;  // by path as drawn
    std::unordered_map<std::string, Mask> _masks;           // by path + threshold
    std::function<void()> _beforeRelease;
};

}  // namespace engine::sdl
