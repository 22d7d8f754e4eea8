#pragma once
// GPU copies of the texture cache's pictures for the SDL renderer, and the masks made from them
// for stencils with an alpha threshold. Game thread only.
//
// Small pictures share atlas pages, so that pieces, their shadows and the HUD's parts drawn one
// after another use one texture and go out in one draw call. Each sits with a border that
// repeats its edge pixels, so that filtering at its edges reads what the picture alone would
// (its edge, as a texture of its own clamps to it). Pages have power-of-two sizes, so that a
// pixel position turned into a texture coordinate and back comes out exact. A page's freed
// places are not reused; the page goes when the last picture on it goes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

struct AtlasPage;

struct GpuTexture {
    SDL_Texture* texture = nullptr;  // its own, or the atlas page it is on
    int width = 0;                   // the picture's pixels
    int height = 0;
    int x = 0, y = 0;                          // where the picture starts in texture
    int textureWidth = 0, textureHeight = 0;   // texture's pixels
    AtlasPage* page = nullptr;                 // null: a texture of its own
    const Texture2D* source = nullptr;  // the cache's texture it was made from
    void* handle = nullptr;             // that texture's decoded surface when it was made
    SDL_Surface* ownSurface = nullptr;  // decoded here when the cache's texture had none
    bool failed = false;                // the file's bytes could not be decoded
    bool opaque = false;                // every pixel has full alpha
    int opaqueInset = -1;               // pixels in from each edge, all inside has full alpha; -1: none
    uint64_t lastUsed = 0;              // frame number
};

class TextureStore {
public:
    explicit TextureStore(SDL_Renderer* renderer);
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
    bool upload(GpuTexture& entry, SDL_Surface* surface, const std::string& path);
    bool placeOnPage(GpuTexture& entry, SDL_Surface* surface);
    void leavePage(GpuTexture& entry);

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, GpuTexture> _textures;  // by path as drawn
    std::unordered_map<std::string, Mask> _masks;           // by path + threshold
    std::function<void()> _beforeRelease;
    std::vector<std::unique_ptr<AtlasPage>> _pages;
    int _pageSize = 0;  // pixels a side; 0: no atlas
};

}  // namespace engine::sdl
