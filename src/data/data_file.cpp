/*
 * Finds data files through the engine's search paths and hands back their text, their resolved
 * path or their first bytes. Text is read afresh on each call, while the starts of binary files
 * are kept in a cache shared by all callers of readBytes.
 */
#include "data/data_file.h"

#include "data/formats/outside_input.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace datareader {

bool readText(const std::string& path, std::string& text) {
    const auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(path)) {
        engine::log("data file %s not found", path.c_str());
        return false;
    }
    text = files.getStringFromFile(path);
    return true;
}

std::string fullPathOf(const std::string& path) {
    std::string fullPath = engine::FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) engine::log("data file %s not found", path.c_str());
    return fullPath;
}

namespace {

struct FileStart {
    std::vector<uint8_t> bytes;
    std::uintmax_t fileSize = 0;
};

}  // namespace

bool readBytes(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes, std::string& fullPath,
               std::uintmax_t& fileSize) {
    static engine::ParsedFileCache<FileStart> starts;
    fullPath = engine::FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) return false;
    // Keyed by the size asked for too: a shorter start is no answer to a longer question.
    const auto start = starts.get(fullPath + "\n" + std::to_string(maxBytes), [&](const std::string&) {
        auto read = std::make_shared<FileStart>();
        // A failed read gives null, which becomes false below; bytes and fileSize are then left as
        // they were, though fullPath is already set.
        if (!datafile::readFileStart(fullPath, maxBytes, read->bytes, read->fileSize)) return std::shared_ptr<const FileStart>();
        return std::shared_ptr<const FileStart>(std::move(read));
    });
    if (!start) return false;
    // Copied out, so the caller may change its bytes without touching the cached ones.
    bytes = start->bytes;
    fileSize = start->fileSize;
    return true;
}

}  // namespace datareader
