/*
 * Puts two readers over the engine's file lookup, both telling a missing file by their return
 * value.
 */
#include "data/data_file.h"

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

bool readBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& fullPath) {
    const auto& files = engine::FileUtils::getInstance();
    // Written even on failure, when it comes back empty, while bytes keeps its former contents.
    fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) return false;
    bytes = files.getDataFromFile(fullPath);
    return true;
}

}  // namespace datareader
