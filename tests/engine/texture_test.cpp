/*
 * Checks how image sizes are read from raw PNG and JPEG headers, and how the texture cache loads,
 * shares, delivers and releases textures. Small builders make header bytes in memory; the size
 * test passes them straight to the reader, while the cache tests write them under a scratch
 * resource root and ask for them by relative name. Asynchronous requests are answered on the game
 * thread, either by paced loads served once a frame or by a loader thread whose results come
 * through the GameThread queue. The cache, FileUtils and that queue are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/game_thread.h"
#include "engine/texture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using engine::AsyncLoads;
using engine::Director;
using engine::FileUtils;
using engine::GameThread;
using engine::ImageSize;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// The CRC-32 that PNG uses, one bit at a time with the reflected polynomial. 0u - (crc & 1u) is
// all ones when the low bit is set and zero otherwise, so the polynomial is XORed in only for a
// set bit, without a branch.
uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, as PNG stores its numbers: 300 is 0x012C and becomes 00 00 01 2C.
// The casts to char keep just the low eight bits of each shift.
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string be16(uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The signature and a real IHDR chunk (8-bit RGBA), with its CRC: all a header reader sees.
std::string pngHeader(uint32_t w, uint32_t h) {
    // The chunk length of 13 counts only the data, 4 + 4 + 5 bytes, while the CRC covers the type
    // "IHDR" as well. The explicit lengths are needed because the literals contain zero bytes. The
    // whole header is 8 + 4 + 17 + 4 = 33 bytes.
    const std::string chunk = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(crc32(chunk));
}

// SOI, an APP0 (JFIF) and a DHT segment before the frame header, as encoders write them.
std::string jpegHeader(uint16_t w, uint16_t h, unsigned char sof = 0xC0) {
    // A segment's length field counts its own two bytes but not the marker: 2 + 14 = 16 for APP0,
    // 2 + 3 = 5 for DHT. The segments end at offsets 20 and 27, so the frame header starts at byte
    // 27; the cut-off cases in the size test depend on that.
    std::string s("\xFF\xD8", 2);
    s +=
        std::string("\xFF\xE0", 2) + be16(16) + std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14);
    s += std::string("\xFF\xC4", 2) + be16(5) + std::string("\x00\x01\x02", 3);
    // JPEG stores the height before the width, the reverse of PNG. The length 17 is 2 + 1 + 2 + 2
    // + 10. The sof parameter picks the kind of frame, 0xC0 for baseline or 0xC2 for progressive.
    s += std::string("\xFF") + static_cast<char>(sof) + be16(17) + "\x08" + be16(h) + be16(w) +
         std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    s += std::string("\xFF\xDA", 2) + be16(12);
    return s;
}

ImageSize sizeOf(const std::string& bytes) {
    return Texture2D::readImageSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Serves a frame's paced loads and runs the game-thread queue until done() holds, yielding to the
// loader thread between rounds. The loader works in real time, so the bound is a generous span of
// wall-clock time, never a number of rounds a busy machine might not reach.
template <typename Done>
bool serveUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Both calls are made so that the same loop works in either mode: serveFrame moves paced
        // loads on, and drain runs what was queued for the game thread, including results from the
        // loader.
        TextureCache::getInstance().serveFrame();
        GameThread::drain();
        std::this_thread::yield();
    }
    // Asked once more, so that work finished in the last round counts even if the deadline has
    // passed by then.
    return done();
}

// An invalid header is expected to report 0 × 0, so width and height are checked for the failing
// rows too.
struct HeaderCase {
    const char* label;
    std::string bytes;
    bool valid;
    int width;
    int height;
};

TEST(Texture2D, SizeComesFromThePngOrJpegHeader) {
    // The cuts below fall at chosen bytes. PNG bytes 16 to 19 are the width, so 20 bytes leave out
    // the height. 27 bytes of the JPEG end just before the frame marker, and 35 end after the
    // first byte of its width. A segment length of 0 is malformed, since the field counts its own
    // two bytes.
    const std::string png = pngHeader(300, 200);
    const std::string jpeg = jpegHeader(640, 1136);
    const std::vector<HeaderCase> cases = {
        {"png", png, true, 300, 200},
        {"png with pixel data after", png + std::string(100, 'x'), true, 300, 200},
        {"jpeg baseline", jpeg, true, 640, 1136},
        {"jpeg progressive", jpegHeader(17, 9, 0xC2), true, 17, 9},
        {"jpeg padded with fill bytes",
         std::string("\xFF\xD8\xFF\xFF\xFF\xC0", 6) + be16(17) + "\x08" + be16(5) + be16(6) +
             std::string(10, '\0'),
         true, 6, 5},
        {"empty", "", false, 0, 0},
        {"png cut in the header", png.substr(0, 20), false, 0, 0},
        {"png of zero width", pngHeader(0, 5), false, 0, 0},
        {"jpeg cut before the frame", jpeg.substr(0, 27), false, 0, 0},
        {"jpeg cut inside the frame", jpeg.substr(0, 35), false, 0, 0},
        {"jpeg scan before any frame", std::string("\xFF\xD8\xFF\xDA", 4) + be16(2), false, 0, 0},
        {"jpeg segment of length 0", std::string("\xFF\xD8\xFF\xE1\x00\x00", 6), false, 0, 0},
        {"text", "hello, not an image", false, 0, 0},
    };
    for (const auto& c : cases) {
        const ImageSize s = sizeOf(c.bytes);
        EXPECT_EQ(s.valid, c.valid) << c.label;
        EXPECT_EQ(s.width, c.width) << c.label;
        EXPECT_EQ(s.height, c.height) << c.label;
    }
}

// A resource root with a few images, a fresh cache and this thread as the game thread.
class TextureCacheTest : public ::testing::Test {
protected:
    // The old cache goes first and the queue is drained after it, so no call-back of an earlier
    // test can run into this one. Only then is FileUtils pointed at the scratch folder, where
    // "ui/button.png" resolves to res/ui/button.png.
    void SetUp() override {
        GameThread::markCurrentAsGameThread();
        TextureCache::destroyInstance();
        GameThread::drain();
        FileUtils::getInstance().resetForTests();
        FileUtils::getInstance().setDefaultResourceRootPath(root.path());
        FileUtils::getInstance().setSearchPaths({"res"});
    }
    void TearDown() override {
        // The cache is destroyed before FileUtils is reset because destroying it joins the loader
        // thread, which might still be working on a path of this test.
        TextureCache::destroyInstance();
        GameThread::drain();
        FileUtils::getInstance().resetForTests();
    }
    static TextureCache& cache() { return TextureCache::getInstance(); }

    TempDir root;
};

TEST_F(TextureCacheTest, AddImageReadsTheSizeAndCaches) {
    root.write("res/ui/button.png", pngHeader(120, 48));
    Texture2D* texture = cache().addImage("ui/button.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 120);
    EXPECT_EQ(texture->getPixelsHigh(), 48);
    EXPECT_EQ(texture->getContentSize(), engine::Size(120, 48));
    EXPECT_TRUE(texture->hasImage());
    EXPECT_EQ(texture->getPath(), root.file("res/ui/button.png"));
    // The relative name and the full path lead to the same entry, whichever is used to load or to
    // look up, so the count stays at 1.
    EXPECT_EQ(cache().addImage("ui/button.png"), texture);
    EXPECT_EQ(cache().getTextureForKey("ui/button.png"), texture);
    EXPECT_EQ(cache().getTextureForKey(root.file("res/ui/button.png")), texture);
    EXPECT_EQ(cache().addImage(root.file("res/ui/button.png")), texture);
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, MissingOrBrokenImageIsAnEmptyTextureLoggedOnce) {
    root.write("res/broken.png", "not really a png");
    LogCapture log;
    // A missing file gives a texture that keeps the name asked for as its path. It is cached like
    // a real one, so the second request returns the same object and logs nothing more.
    Texture2D* missing = cache().addImage("art/hero.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getPath(), "art/hero.png");
    EXPECT_EQ(missing->getContentSize(), engine::Size(0, 0));
    EXPECT_FALSE(missing->hasImage());
    EXPECT_EQ(cache().addImage("art/hero.png"), missing);

    Texture2D* broken = cache().addImage("broken.png");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getPixelsWide(), 0);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count("art/hero.png"), 1);
    EXPECT_EQ(log.count("broken.png"), 1);
    EXPECT_EQ(cache().addImage(""), nullptr);
}

// What one request received. Each request has its own record, so a lost or repeated call-back can
// be traced to its index.
struct Delivery {
    int calls = 0;
    std::thread::id thread;
    Texture2D* texture = nullptr;
};

TEST_F(TextureCacheTest, FortyAsyncRequestsEachCompleteOnceOnTheGameThread) {
    struct Image {
        std::string name;
        int width;
        int height;  // 0 × 0: missing
    };
    const std::vector<Image> images = {
        {"a.png", 1, 1},        {"b.png", 64, 32},       {"c.png", 640, 1136}, {"sub/d.png", 3, 500},
        {"e.png", 77, 78},      {"photo.jpg", 800, 600}, {"p2.jpg", 5, 7},     {"gone.png", 0, 0},
        {"sub/lost.png", 0, 0}, {"never.jpg", 0, 0},
    };
    for (const auto& image : images) {
        // A width of 0 marks a file that is left unwritten, so seven of the ten images exist on
        // disk.
        if (image.width == 0) continue;
        const bool jpeg = image.name.find(".jpg") != std::string::npos;
        root.write("res/" + image.name,
                   jpeg ? jpegHeader(static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height))
                        : pngHeader(image.width, image.height));
    }

    // The decoder shows where and how often files are read.
    std::mutex decodeMutex;
    // Filled by the decoder on the loader thread and read by the test at the end, both under
    // decodeMutex.
    std::map<std::string, int> decodes;
    std::set<std::thread::id> decodeThreads;
    cache().setDecoder({[&](const std::string& fullPath, const std::vector<uint8_t>&) -> void* {
                            std::lock_guard<std::mutex> lock(decodeMutex);
                            ++decodes[fullPath];
                            decodeThreads.insert(std::this_thread::get_id());
                            return nullptr;
                        },
                        nullptr});

    cache().setAsyncLoads(AsyncLoads::LoaderThread);
    LogCapture log;
    constexpr int kRequests = 40;
    std::vector<Delivery> deliveries(kRequests);
    int delivered = 0;
    for (int i = 0; i < kRequests; ++i) {
        // Repeats arrive while the first load of a path is under way and after it finished.
        const Image& image = images[static_cast<std::size_t>((i * 7) % images.size())];
        cache().addImageAsync(image.name, [&, i](Texture2D* texture) {
            Delivery& d = deliveries[static_cast<std::size_t>(i)];
            ++d.calls;
            d.thread = std::this_thread::get_id();
            d.texture = texture;
            ++delivered;
        });
        // Waiting after request 20 lets the first loads finish. Each image has been asked for at
        // least twice by then, so the remaining 19 requests test delivery from a filled cache.
        if (i == kRequests / 2) {
            ASSERT_TRUE(serveUntil([&] { return cache().getPendingCount() == 0; }));
        }
    }
    const std::thread::id gameThread = std::this_thread::get_id();
    ASSERT_TRUE(serveUntil([&] { return delivered == kRequests; })) << delivered << " of " << kRequests;
    for (int round = 0; round < 100; ++round) GameThread::drain();  // nothing may arrive twice

    std::map<std::string, Texture2D*> texturePerName;
    for (int i = 0; i < kRequests; ++i) {
        const Image& image = images[static_cast<std::size_t>((i * 7) % images.size())];
        const Delivery& d = deliveries[static_cast<std::size_t>(i)];
        EXPECT_EQ(d.calls, 1) << "request " << i;
        EXPECT_EQ(d.thread, gameThread) << "request " << i;
        ASSERT_NE(d.texture, nullptr) << "request " << i;
        EXPECT_EQ(d.texture->getPixelsWide(), image.width) << image.name;
        EXPECT_EQ(d.texture->getPixelsHigh(), image.height) << image.name;
        // emplace leaves an existing entry alone, so a repeat is compared with the texture that
        // the first request for the name received.
        auto [it, first] = texturePerName.emplace(image.name, d.texture);
        if (!first) {
            EXPECT_EQ(it->second, d.texture) << "one texture per path: " << image.name;
        }
    }
    EXPECT_EQ(texturePerName.size(), images.size());
    EXPECT_EQ(cache().getPendingCount(), 0u);
    EXPECT_EQ(cache().getTextureCount(), images.size());

    std::lock_guard<std::mutex> lock(decodeMutex);
    EXPECT_EQ(decodes.size(), 7u) << "each present file is read";
    for (const auto& [path, count] : decodes) EXPECT_EQ(count, 1) << "read once: " << path;
    ASSERT_EQ(decodeThreads.size(), 1u);
    EXPECT_NE(*decodeThreads.begin(), gameThread) << "files are read on the loader thread";
    // Each missing name was requested four times, yet the failure is logged once because its
    // placeholder is cached.
    for (const char* lost : {"gone.png", "sub/lost.png", "never.jpg"}) EXPECT_EQ(log.count(lost), 1) << lost;
}

// Paced loads: a fixed number at the start of each frame, decoded on the game thread, so the
// frame an image arrives at does not depend on the machine.
TEST_F(TextureCacheTest, PacedLoadsArriveAFixedNumberAFrameOnTheGameThread) {
    constexpr int kImages = 10;
    const auto name = [](int i) { return "paced" + std::to_string(i) + ".png"; };
    // Image i is i + 1 pixels wide, so the call-back can tell from the width that it got the
    // texture it asked for.
    for (int i = 0; i < kImages; ++i) root.write("res/" + name(i), pngHeader(i + 1, 2));
    std::set<std::thread::id> decodeThreads;
    cache().setDecoder({[&](const std::string&, const std::vector<uint8_t>&) -> void* {
                            decodeThreads.insert(std::this_thread::get_id());
                            return nullptr;
                        },
                        nullptr});
    ASSERT_EQ(cache().getAsyncLoads(), AsyncLoads::Paced) << "paced is the default";
    cache().setAsyncLoads(AsyncLoads::Paced, 3);
    std::vector<int> order;
    for (int i = 0; i < kImages; ++i)
        cache().addImageAsync(name(i), [&order, i](Texture2D* t) {
            EXPECT_EQ(t ? t->getPixelsWide() : 0, i + 1);
            order.push_back(i);
        });
    GameThread::drain();
    EXPECT_TRUE(order.empty()) << "nothing arrives before a frame serves it";

    std::vector<std::size_t> arrivedAfterFrame;
    for (int frame = 0; frame < 5; ++frame) {
        Director::getInstance()->mainLoop(1.f / 60.f);
        arrivedAfterFrame.push_back(order.size());
    }
    // Three loads a frame bring ten images in as 3, 6, 9 and then the last one; the fifth frame
    // has nothing left to serve.
    EXPECT_EQ(arrivedAfterFrame, (std::vector<std::size_t>{3, 6, 9, 10, 10}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "in the order asked for";
    ASSERT_EQ(decodeThreads.size(), 1u);
    EXPECT_EQ(*decodeThreads.begin(), std::this_thread::get_id()) << "decoded on the game thread";
    EXPECT_EQ(cache().getPendingCount(), 0u);
}

TEST_F(TextureCacheTest, RequestsQueuedBeforeAChangeOfServingStillArriveOnce) {
    const std::vector<std::string> names = {"m0.png", "m1.png", "m2.png", "m3.png"};
    for (const std::string& name : names) root.write("res/" + name, pngHeader(6, 6));
    std::map<std::string, int> calls;
    cache().setAsyncLoads(AsyncLoads::Paced, 1);
    for (const std::string& name : names) cache().addImageAsync(name, [&calls, name](Texture2D*) { ++calls[name]; });
    // No drain is needed here: serveFrame itself runs the call-back of a paced load, and with a
    // pace of 1 exactly one name has been answered.
    cache().serveFrame();
    ASSERT_EQ(calls.size(), 1u);

    cache().setAsyncLoads(AsyncLoads::LoaderThread);  // the three still queued go to the thread
    ASSERT_TRUE(serveUntil([&] { return calls.size() == names.size(); }));
    // m9.png was never written. A placeholder adds 1, while a null texture would add 100 and fail
    // the final check, as a second call would.
    cache().addImageAsync("m9.png", [&calls](Texture2D* t) { calls["m9.png"] += t ? 1 : 100; });
    cache().setAsyncLoads(AsyncLoads::Paced);  // the loader stops; what it had not taken stays queued
    ASSERT_TRUE(serveUntil([&] { return calls.count("m9.png") == 1; }));
    // The extra rounds give a request held by both ways of serving the chance to arrive twice,
    // which the counts below would show.
    for (int round = 0; round < 10; ++round) cache().serveFrame(), GameThread::drain();
    for (const std::string& name : names) EXPECT_EQ(calls[name], 1) << name;
    EXPECT_EQ(calls["m9.png"], 1) << "a missing file still answers once, with a placeholder";
}

TEST_F(TextureCacheTest, CachedTextureIsStillDeliveredThroughTheQueue) {
    root.write("res/icon.png", pngHeader(10, 20));
    Texture2D* texture = cache().addImage("icon.png");
    int calls = 0;
    Texture2D* got = nullptr;
    cache().addImageAsync("icon.png", [&](Texture2D* t) {
        ++calls;
        got = t;
    });
    EXPECT_EQ(calls, 0) << "never called back from inside addImageAsync";
    // A drain is enough without serveFrame, since a texture already in the cache has nothing to
    // load and its call-back is waiting in the queue.
    GameThread::drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, texture);
}

TEST_F(TextureCacheTest, CallBackMayAskForTheSamePathAgain) {
    root.write("res/again.png", pngHeader(2, 2));
    int outer = 0;
    int inner = 0;
    // The inner request is made while the cache is still answering the outer one for the same
    // path, so neither call-back may be lost or run twice. The sum of 1 or 100 makes inner equal 1
    // only after a single call with the right texture.
    cache().addImageAsync("again.png", [&](Texture2D*) {
        ++outer;
        cache().addImageAsync("again.png",
                              [&](Texture2D* t) { inner += t && t->getPixelsWide() == 2 ? 1 : 100; });
    });
    ASSERT_TRUE(serveUntil([&] { return inner > 0; }));
    for (int round = 0; round < 10; ++round) GameThread::drain();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(TextureCacheTest, DestroyWithLoadsInFlightDropsTheirCallBacks) {
    const auto name = [](int i) { return std::string("t").append(std::to_string(i)).append(".png"); };
    for (int i = 0; i < 20; ++i) root.write("res/" + name(i), pngHeader(4, 4));
    int calls = 0;
    cache().setAsyncLoads(AsyncLoads::LoaderThread);
    for (int i = 0; i < 20; ++i) cache().addImageAsync(name(i), [&](Texture2D*) { ++calls; });
    TextureCache::destroyInstance();  // joins the loader
    // Results the loader had already queued are run here, after their cache is gone, and must not
    // reach the call-backs.
    for (int round = 0; round < 100; ++round) GameThread::drain();
    EXPECT_EQ(calls, 0);

    // A new cache loads again.
    bool done = false;
    // getInstance builds a new cache after the destroy, and serveUntil serves it whichever way it
    // loads.
    cache().addImageAsync("t3.png", [&](Texture2D* t) { done = t && t->getPixelsHigh() == 4; });
    EXPECT_TRUE(serveUntil([&] { return done; }));
}

TEST_F(TextureCacheTest, DirectorResetForgetsLoadsInFlightSoTheirPathsLoadAgain) {
    const std::vector<std::string> names = {"r0.png", "r1.png", "r2.png"};
    for (const std::string& name : names) root.write("res/" + name, pngHeader(3, 5));
    int stale = 0;
    cache().setAsyncLoads(AsyncLoads::LoaderThread);
    for (const std::string& name : names) cache().addImageAsync(name, [&](Texture2D*) { ++stale; });
    // The same paths are requested again after this. If the reset left them marked as loading, the
    // new requests would wait for loads that never answer; if it kept the old call-backs, stale
    // would rise.
    Director::getInstance()->reset();
    EXPECT_EQ(cache().getPendingCount(), 0u) << "no path is left loading";
    EXPECT_EQ(cache().getAsyncLoads(), AsyncLoads::Paced) << "a reset brings back the steady pace";

    std::map<std::string, int> heights;
    for (const std::string& name : names)
        cache().addImageAsync(
            name, [&heights, name](Texture2D* t) { heights[name] = t ? t->getPixelsHigh() : -1; });
    ASSERT_TRUE(serveUntil([&] { return heights.size() == names.size(); }));
    for (int round = 0; round < 100; ++round) GameThread::drain();
    for (const std::string& name : names) EXPECT_EQ(heights[name], 5) << name;
    EXPECT_EQ(stale, 0) << "call-backs asked for before the reset never run";
    EXPECT_EQ(cache().getPendingCount(), 0u);
}

TEST_F(TextureCacheTest, RemovalKeepsTexturesThatOthersHold) {
    root.write("res/kept.png", pngHeader(1, 2));
    root.write("res/dropped.png", pngHeader(3, 4));
    // addImage returns a plain pointer to a texture the cache keeps alive. The RefPtr adds a
    // reference of its own, which is why removeUnusedTextures spares this texture and drops the
    // other.
    const RefPtr<Texture2D> held(cache().addImage("kept.png"));
    cache().addImage("dropped.png");
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureForKey("kept.png"), held.get());
    EXPECT_EQ(cache().getTextureForKey("dropped.png"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 1u);

    cache().removeTexture(held.get());
    EXPECT_EQ(cache().getTextureForKey("kept.png"), nullptr);
    EXPECT_EQ(held->getPixelsHigh(), 2) << "the holder's reference keeps it alive";

    // Both names are loaded into the cache again, so removing one by its key leaves a count of 1.
    cache().addImage("kept.png");
    cache().addImage("dropped.png");
    cache().removeTextureForKey("dropped.png");
    EXPECT_EQ(cache().getTextureCount(), 1u);
    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, BackendHandleIsReleasedWhenTheTextureDies) {
    root.write("res/x.png", pngHeader(8, 8));
    root.write("res/y.png", pngHeader(9, 9));
    std::atomic<int> live{0};
    // The first function makes a texture's backend handle and the second releases it, so live
    // counts the handles not yet released. The handle stores the size of the bytes received, which
    // shows that the decoder was given the whole 33-byte file.
    cache().setDecoder({[&](const std::string&, const std::vector<uint8_t>& bytes) -> void* {
                            ++live;
                            return new std::size_t(bytes.size());
                        },
                        [&](void* handle) {
                            --live;
                            delete static_cast<std::size_t*>(handle);
                        }});
    Texture2D* x = cache().addImage("x.png");
    ASSERT_NE(x->getBackendHandle(), nullptr);
    EXPECT_EQ(*static_cast<std::size_t*>(x->getBackendHandle()), pngHeader(8, 8).size());
    bool loaded = false;
    cache().addImageAsync("y.png", [&](Texture2D* y) { loaded = y && y->getBackendHandle(); });
    ASSERT_TRUE(serveUntil([&] { return loaded; }));
    EXPECT_EQ(live, 2);
    // Only the cache holds these textures, so removing them destroys them and releases both
    // handles. The pointer x must not be used after this.
    cache().removeAllTextures();
    EXPECT_EQ(live, 0);
}

}  // namespace
