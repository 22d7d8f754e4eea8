#include "engine/texture.h"

#include <climits>
#include <cstring>

#include "engine/file_utils.h"
#include "engine/game_thread.h"
#include "engine/log.h"

namespace engine {
namespace {

TextureCache* s_textureCache = nullptr;

uint32_t bigEndian32(const uint8_t* p) {
    // Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t bigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

ImageSize pngSize(const uint8_t* data, std::size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return {};
    const uint32_t w = bigEndian32(data + 16);
    const uint32_t h = bigEndian32(data + 20);
    // ImageSize holds ints, so a larger value would not fit after the cast.
    if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return {};
    return {static_cast<int>(w), static_cast<int>(h), true};
}

bool isStartOfFrame(uint8_t marker) {
    // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool hasNoLength(uint8_t marker) {
    // These markers stand alone. Reading a length after one would take the next marker for a size
    // and lose the place in the file.
    return marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks the segments from marker to marker until a frame header gives the size. Every read is
// preceded by a bounds check, and a file that ends early or loses its markers yields an invalid
// size.
ImageSize jpegSize(const uint8_t* data, std::size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return {};
    std::size_t pos = 2;
    while (pos < size) {
        if (data[pos] != 0xFF) return {};
        while (pos < size && data[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= size) return {};
        const uint8_t marker = data[pos++];
        if (hasNoLength(marker)) continue;
        if (marker == 0xD9 || marker == 0xDA) return {};  // end of image or scan data before any frame
        if (pos + 2 > size) return {};
        const std::size_t length = bigEndian16(data + pos);
        // The length includes its own two bytes, so less than 2 is malformed, and 0 would leave
        // the loop standing still.
        if (length < 2) return {};
        if (isStartOfFrame(marker)) {
            // length, precision, height, width
            if (pos + 7 > size) return {};
            // Height comes before width: the bytes 00 11 08 01 E0 02 80 hold length 17, precision
            // 8, height 480 and width 640.
            const int h = bigEndian16(data + pos + 3);
            const int w = bigEndian16(data + pos + 5);
            if (w == 0 || h == 0) return {};
            return {w, h, true};
        }
        // pos is still at the length field, so adding the length lands on the next marker.
        pos += length;
    }
    return {};
}

// Reads one image file: size from its header, decoded handle from the front end if any.
// Runs on the loader thread for asynchronous loads; touches no cache state.
RefPtr<Texture2D> loadTexture(const std::string& name, const TextureDecoder* decoder) {
    const FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(name);
    auto* texture = new Texture2D();
    RefPtr<Texture2D> owned(texture);
    texture->release();  // owned is now the only owner

    if (fullPath.empty()) {
        log("Texture2D: image not found: %s", name.c_str());
        // A missing image still gives a texture, of size 0x0 and under the name asked for. It is
        // cached like the others, so the file is not looked for again until that entry is removed.
        texture->init(name, 0, 0);
        return owned;
    }
    const std::vector<uint8_t> bytes = files.getDataFromFile(fullPath);
    const ImageSize imageSize = Texture2D::readImageSize(bytes.data(), bytes.size());
    if (!imageSize.valid) log("Texture2D: not a PNG or JPEG image: %s", fullPath.c_str());
    // The full path becomes the texture's path, which insert uses as the cache key.
    texture->init(fullPath, imageSize.width, imageSize.height);
    if (decoder && decoder->decode) {
        // Asynchronous loads call this on the loader thread, so a decoder must be able to work
        // away from the game thread.
        void* handle = decoder->decode(fullPath, bytes);
        if (handle) texture->setBackendHandle(handle, decoder->release);
    }
    return owned;
}

}  // namespace

// ---- Texture2D ------------------------------------------------------------------------------

Texture2D* Texture2D::create(const std::string& path, int pixelsWide, int pixelsHigh) {
    return createAutoreleased<Texture2D>(path, pixelsWide, pixelsHigh);
}

bool Texture2D::init(const std::string& path, int pixelsWide, int pixelsHigh) {
    _path = path;
    _pixelsWide = pixelsWide > 0 ? pixelsWide : 0;
    _pixelsHigh = pixelsHigh > 0 ? pixelsHigh : 0;
    return true;
}

Texture2D::~Texture2D() {
    if (_backendHandle && _releaseHandle) _releaseHandle(_backendHandle);
}

Size Texture2D::getContentSize() const {
    return {static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)};
}

void Texture2D::setBackendHandle(void* handle, std::function<void(void*)> release) {
    // The old handle is released before it is replaced, but not when the same one is set again, as
    // that would free a handle still in use.
    if (_backendHandle && _releaseHandle && _backendHandle != handle) _releaseHandle(_backendHandle);
    _backendHandle = handle;
    _releaseHandle = std::move(release);
}

ImageSize Texture2D::readImageSize(const uint8_t* data, std::size_t size) {
    if (!data || size == 0) return {};
    const ImageSize png = pngSize(data, size);
    // JPEG is tried when the PNG check fails; data that is neither comes back as invalid.
    return png.valid ? png : jpegSize(data, size);
}

// ---- TextureCache ---------------------------------------------------------------------------

TextureCache& TextureCache::getInstance() {
    if (!s_textureCache) s_textureCache = new TextureCache();
    return *s_textureCache;
}

void TextureCache::destroyInstance() {
    delete s_textureCache;
    s_textureCache = nullptr;
}

void TextureCache::cancelPendingLoads() {
    // Goes past getInstance on purpose, so that cancelling does not create a cache.
    if (s_textureCache) s_textureCache->waitForQuit();
}

// The int behind _alive carries no meaning; its lifetime is what counts. _decoder starts as an
// empty object, so it can be dereferenced before setDecoder is called.
TextureCache::TextureCache()
    : _alive(std::make_shared<int>(0)), _decoder(std::make_shared<TextureDecoder>()) {}

TextureCache::~TextureCache() {
    // The loader uses this object's members, so it has to be joined before they go. Expiring
    // _alive then turns tasks still in the game-thread queue into no-ops.
    waitForQuit();
    _alive.reset();
}

void TextureCache::setDecoder(TextureDecoder decoder) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The decoder is replaced and never altered, so a load that has already taken the old one
    // finishes with it.
    _decoder = std::make_shared<const TextureDecoder>(std::move(decoder));
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache: addImage with an empty path");
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(path)) return cached;
    std::shared_ptr<const TextureDecoder> decoder;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Copied under the lock and used outside it, so a slow decode does not block the loader or
        // setDecoder.
        decoder = _decoder;
    }
    return insert(path, loadTexture(path, decoder.get()));
}

void TextureCache::addImageAsync(const std::string& path, LoadedCallback callback) {
    const std::weak_ptr<int> alive = _alive;
    if (path.empty()) {
        log("TextureCache: addImageAsync with an empty path");
        GameThread::post([alive, callback] {
            if (alive.lock() && callback) callback(nullptr);
        });
        return;
    }
    if (Texture2D* cached = getTextureForKey(path)) {
        // Delivered like a fresh load, from the game-thread queue, so callers see one behaviour.
        RefPtr<Texture2D> keep(cached);
        GameThread::post([alive, callback, keep] {
            if (alive.lock() && callback) callback(keep.get());
        });
        return;
    }
    std::vector<LoadedCallback>& waiting = _pending[path];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1) return;  // that path is loading already

    std::lock_guard<std::mutex> lock(_mutex);
    _requests.push_back(path);
    if (_mode != AsyncLoads::LoaderThread) return;  // served by serveFrame
    startLoaderIfNeeded();
    _wake.notify_one();
}

void TextureCache::setAsyncLoads(AsyncLoads mode, int pacedPerFrame) {
    _pacedPerFrame = pacedPerFrame < 1 ? 1 : pacedPerFrame;
    if (mode == _mode) return;
    _mode = mode;
    if (mode == AsyncLoads::Paced) {
        stopLoader();
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (_requests.empty()) return;
    startLoaderIfNeeded();
    _wake.notify_one();
}

void TextureCache::serveFrame() {
    if (_mode != AsyncLoads::Paced) return;
    std::string name;
    std::shared_ptr<const TextureDecoder> decoder;
    for (int served = 0; served < _pacedPerFrame && takeRequest(name, decoder); ++served)
        finishAsync(name, loadTexture(name, decoder.get()));
}

bool TextureCache::takeRequest(std::string& name, std::shared_ptr<const TextureDecoder>& decoder) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_requests.empty()) return false;
    name = std::move(_requests.front());
    _requests.pop_front();
    decoder = _decoder;
    return true;
}

void TextureCache::startLoaderIfNeeded() {
    // A joined thread is no longer joinable, so the first request after waitForQuit starts a new
    // one.
    if (!_loader.joinable()) _loader = std::thread(&TextureCache::loaderMain, this);
}

void TextureCache::stopLoader() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
        _wake.notify_all();
    }
    if (_loader.joinable()) _loader.join();
    std::lock_guard<std::mutex> lock(_mutex);
    _quit = false;  // a later request starts a fresh loader
}

void TextureCache::loaderMain() {
    std::weak_ptr<int> alive;
    for (;;) {
        std::string name;
        std::shared_ptr<const TextureDecoder> decoder;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // The condition is tested before sleeping and after each wake-up, so a notification
            // sent early is not lost and a spurious one does no harm.
            _wake.wait(lock, [this] { return _quit || !_requests.empty(); });
            if (_quit) return;
            name = std::move(_requests.front());
            _requests.pop_front();
            decoder = _decoder;
            alive = _alive;
        }
        // Runs without the lock, so the game thread can queue more paths during a slow read.
        RefPtr<Texture2D> texture = loadTexture(name, decoder.get());
        // The reference count is not atomic: the texture is moved, never copied, into the queue, so
        // from here on only the game thread touches it.
        GameThread::post([this, alive, name, texture = std::move(texture)]() mutable {
            // The token is tested before this is used, because the cache may have been destroyed
            // while the task was waiting.
            if (alive.lock()) finishAsync(name, std::move(texture));
        });
    }
}

void TextureCache::finishAsync(const std::string& name, RefPtr<Texture2D> texture) {
    // Holds its own reference during the call-backs, one of which may remove the texture from the
    // cache.
    const RefPtr<Texture2D> delivered(insert(name, std::move(texture)));
    const auto node = _pending.extract(name);
    if (node.empty()) return;  // dropped by waitForQuit
    // Taken out first: a call-back may ask for the same path again or empty the cache.
    for (const LoadedCallback& callback : node.mapped())
        if (callback) callback(delivered.get());
}

Texture2D* TextureCache::insert(const std::string& name, RefPtr<Texture2D> texture) {
    const std::string key = texture->getPath();
    auto it = _textures.find(key);
    // A texture already stored under the key wins and the new one is dropped, as when addImage
    // loaded the same file while the loader was busy with it. Callers thus share one object.
    if (it == _textures.end()) it = _textures.emplace(key, std::move(texture)).first;
    // A request for "a.png" that resolved to "/res/a.png" is noted here, so the short name is
    // found next time without a file lookup.
    if (name != key) _aliases[name] = key;
    return it->second.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second.get();
    const auto alias = _aliases.find(key);
    if (alias == _aliases.end()) return nullptr;
    it = _textures.find(alias->second);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.get() == texture)
            it = _textures.erase(it);
        else
            ++it;
    }
    // Aliases whose texture has just gone are dropped too, so no name points at a missing key.
    for (auto it = _aliases.begin(); it != _aliases.end();) {
        if (!_textures.count(it->second))
            it = _aliases.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    removeTexture(getTextureForKey(key));
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    // A count of 1 means the cache holds the sole reference. The textures are collected first
    // because removeTexture erases from the map this loop walks.
    for (const auto& [key, texture] : _textures)
        if (texture->getReferenceCount() == 1) unused.push_back(texture.get());
    for (Texture2D* texture : unused) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    // Textures held elsewhere live on, but the next addImage for the same path loads a separate
    // object.
    _textures.clear();
    _aliases.clear();
}

void TextureCache::waitForQuit() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.clear();
    }
    stopLoader();
    _pending.clear();
}

}  // namespace engine
