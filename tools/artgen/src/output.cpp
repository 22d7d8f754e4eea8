/*
 * Stores generated assets on disk and checks stored files against freshly generated ones.
 * writeAsset and matchesAsset build the same path from root and asset.path and both switch on
 * asset.kind, so a new kind needs a branch in each. Pictures go through Canvas's PNG functions,
 * text through the byte helpers, and sounds through those helpers plus the WAV codec. The reason
 * in `why` is written only on failure; after a success it still holds whatever the caller had
 * there.
 */
#include "output.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace artgen {
namespace {

// The limit itself still passes: channel values 100 and 102 match, 100 and 103 do not.
constexpr int kPixelSlack = 2;   // a channel may differ by this much (rounding of other builds)
constexpr int kSampleSlack = 2;  // a sample likewise

// A failed open leaves the stream in a failed state, so the one test at the end reports that as
// well as a failed write.
bool writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Binary mode keeps line ends as stored, which the exact text comparison relies on. An empty file
// gives empty bytes and true; only a failed open gives false.
bool readBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return true;
}

}  // namespace

bool writeAsset(const Asset& asset, const std::string& root, std::string& why) {
    const std::filesystem::path path = std::filesystem::path(root) / asset.path;
    std::error_code error;
    // With an error code passed in, failures are reported there instead of thrown, and folders
    // that already exist are no error.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        why = "cannot make " + path.parent_path().string() + ": " + error.message();
        return false;
    }
    bool ok = false;
    switch (asset.kind) {
        case Asset::Kind::Picture:
            ok = asset.picture().savePng(path.string());
            break;
        case Asset::Kind::Text:
            ok = writeBytes(path.string(), asset.text());
            break;
        case Asset::Kind::Sound:
            ok = writeBytes(path.string(), encodeWav(asset.sound()));
            break;
    }
    if (!ok) why = "cannot write " + path.string();
    return ok;
}

bool matchesAsset(const Asset& asset, const std::string& root, std::string& why) {
    const std::string path = (std::filesystem::path(root) / asset.path).string();
    switch (asset.kind) {
        case Asset::Kind::Picture: {
            Canvas existing;
            if (!Canvas::loadPng(path, existing)) {
                why = "missing or unreadable";
                return false;
            }
            const Canvas made = asset.picture();
            // The sizes must agree before the loop, which uses the same index for both buffers.
            if (existing.width() != made.width() || existing.height() != made.height()) {
                why = "size " + std::to_string(existing.width()) + "x" + std::to_string(existing.height()) +
                      ", made " + std::to_string(made.width()) + "x" + std::to_string(made.height());
                return false;
            }
            const std::vector<uint8_t> a = existing.rgba8(), b = made.rgba8();
            // Each pixel takes four bytes with alpha last, so i - i % 4 + 3 is the alpha byte of
            // the pixel holding i: i = 6 gives 7, in pixel 1.
            for (std::size_t i = 0; i < a.size(); ++i) {
                // Colour under a fully clear pixel does not show; only its alpha matters.
                const bool clear = a[i - i % 4 + 3] == 0 && b[i - i % 4 + 3] == 0;
                if (!clear && std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])) > kPixelSlack) {
                    // Back from byte to column and row: with a width of 10, byte 92 is pixel 23,
                    // reported as (3, 2).
                    const std::size_t pixel = i / 4;
                    why = "pixel (" + std::to_string(pixel % static_cast<std::size_t>(made.width())) + ", " +
                          std::to_string(pixel / static_cast<std::size_t>(made.width())) + ") differs";
                    return false;
                }
            }
            return true;
        }
        case Asset::Kind::Text: {
            std::string existing;
            if (!readBytes(path, existing)) {
                why = "missing";
                return false;
            }
            if (existing != asset.text()) {
                why = "text differs";
                return false;
            }
            return true;
        }
        case Asset::Kind::Sound: {
            std::string bytes;
            std::vector<int16_t> existing, made;
            if (!readBytes(path, bytes) || !decodeWav(bytes, existing)) {
                why = "missing or not a WAV the generator writes";
                return false;
            }
            // The made sound takes the same trip through 16-bit encoding as the file did, so both
            // sides carry the same clamping and rounding.
            decodeWav(encodeWav(asset.sound()), made);
            if (existing.size() != made.size()) {
                why = std::to_string(existing.size()) + " samples, made " + std::to_string(made.size());
                return false;
            }
            for (std::size_t i = 0; i < made.size(); ++i)
                if (std::abs(static_cast<int>(existing[i]) - static_cast<int>(made[i])) > kSampleSlack) {
                    why = "sample " + std::to_string(i) + " differs";
                    return false;
                }
            return true;
        }
    }
    return false;
}

}  // namespace artgen
