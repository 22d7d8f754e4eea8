#pragma once
// Textures: an image's path and pixel size (read from the PNG or JPEG header, never decoded here),
// and the cache that loads them, at once or later with call-backs on the game thread. Later means
// paced (a fixed number at the start of each frame, on the game thread: the same frame on any
// machine, the default) or on a loader thread as fast as the machine allows (a window in real
// time). Headless, a texture is only its path and size; a missing image gives a 0 × 0 texture,
// not an error. A front end that draws attaches its decoded pixels through TextureDecoder.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

// Width and height in pixels of an image held in memory.
struct ImageSize {
    int width = 0;
    int height = 0;
    bool valid = false;  // false when the bytes are not a PNG or JPEG whose header could be read
};

class Texture2D : public Ref {
public:
    // Creation
    static Texture2D* create(const std::string& path, int pixelsWide, int pixelsHigh);  // autoreleased
    bool init(const std::string& path, int pixelsWide, int pixelsHigh);
    ~Texture2D() override;

    // What it is
    const std::string& getPath() const { return _path; }  // the file it came from (full path if found)
    int getPixelsWide() const { return _pixelsWide; }     // pixels; 0 when the image is missing
    int getPixelsHigh() const { return _pixelsHigh; }     // pixels; 0 when the image is missing
    Size getContentSize() const;                          // pixels, as floats
    bool hasImage() const { return _pixelsWide > 0 && _pixelsHigh > 0; }  // false for a placeholder

    // The front end's decoded image (an SDL surface, say); null headless. The texture owns it and
    // hands it to release() when it dies.
    void* getBackendHandle() const { return _backendHandle; }
    void setBackendHandle(void* handle, std::function<void(void*)> release);

    // Reads the size from a PNG IHDR or a JPEG SOF header; nothing is decoded.
    static ImageSize readImageSize(const uint8_t* data, std::size_t size);

private:
    std::string _path;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    void* _backendHandle = nullptr;
    std::function<void(void*)> _releaseHandle;
};

// How a front end turns a file's bytes into its own image. decode runs where the load runs (the
// loader thread, or the game thread for paced loads and addImage) and returns an opaque handle or
// null; release runs on the game thread when the texture dies.
struct TextureDecoder {
    std::function<void*(const std::string& fullPath, const std::vector<uint8_t>& bytes)> decode;
    std::function<void(void*)> release;
};

// How the loads asked for with addImageAsync are served.
enum class AsyncLoads {
    Paced,         // on the game thread, a fixed number at the start of each frame (serveFrame)
    LoaderThread,  // on a loader thread, as fast as the machine allows
};

class TextureCache {
public:
    using LoadedCallback = std::function<void(Texture2D* texture)>;
    static constexpr int kPacedLoadsPerFrame = 4;

    // Lifetime (game thread)
    static TextureCache& getInstance();  // created on first use
    static void destroyInstance();       // stops the loader; pending call-backs are dropped
    // Forgets the loads in flight (Director::reset): waitForQuit on the cache if there is one, so
    // no path stays "loading" with call-backs that will never run. Textures already in stay.
    static void cancelPendingLoads();

    // Loading (game thread). Never null for a non-empty path: a missing image is a 0 × 0 texture.
    Texture2D* addImage(const std::string& path);  // loads now, or returns the cached texture
    // Loads later; the call-back runs once on the game thread, never from inside this call.
    // Requests for a path already loading share that load; each call-back still runs once.
    void addImageAsync(const std::string& path, LoadedCallback callback);
    void setDecoder(TextureDecoder decoder);  // the front end's decoder; empty functions = headless

    // Serving (game thread). Requests already queued move to the new way of serving them.
    void setAsyncLoads(AsyncLoads mode, int pacedPerFrame = kPacedLoadsPerFrame);  // at least 1
    AsyncLoads getAsyncLoads() const { return _mode; }
    // The Director calls this at the start of every frame: paced loads run here, with their
    // call-backs; on a loader thread it does nothing.
    void serveFrame();

    // Lookup and removal (game thread)
    Texture2D* getTextureForKey(const std::string& key) const;  // by the name asked for or full path
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();  // those that nothing but the cache holds
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }
    std::size_t getPendingCount() const { return _pending.size(); }  // paths still loading

    // Stops the loader thread after its current file; queued requests are dropped.
    void waitForQuit();

private:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void startLoaderIfNeeded();
    void stopLoader();  // after its current file; queued requests stay
    bool takeRequest(std::string& name, std::shared_ptr<const TextureDecoder>& decoder);
    void loaderMain();
    void finishAsync(const std::string& name, RefPtr<Texture2D> texture);
    Texture2D* insert(const std::string& name, RefPtr<Texture2D> texture);

    // Game-thread state
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;  // by full path (or name if missing)
    std::unordered_map<std::string, std::string> _aliases;         // name asked for → key above
    std::unordered_map<std::string, std::vector<LoadedCallback>> _pending;
    std::shared_ptr<int> _alive;  // posted completions check it, so none reaches a dead cache
    AsyncLoads _mode = AsyncLoads::Paced;
    int _pacedPerFrame = kPacedLoadsPerFrame;

    // Shared with the loader thread, under _mutex
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::string> _requests;
    std::shared_ptr<const TextureDecoder> _decoder;
    bool _quit = false;  // the loader thread stops at its next request
    std::thread _loader;
};

}  // namespace engine
