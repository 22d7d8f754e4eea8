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

bool readBytes(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes, std::string& fullPath,
               std::uintmax_t& fileSize) {
    fullPath = engine::FileUtils::getInstance().fullPathForFilename(path);
    return !fullPath.empty() && datafile::readFileStart(fullPath, maxBytes, bytes, fileSize);
}

}  // namespace datareader
