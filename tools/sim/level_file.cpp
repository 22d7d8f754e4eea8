/*
 * Places a level given as a file under the name the game loads, map_C-P.dat in a data folder. The
 * file name alone decides which level it is; a .txt is compiled first, and anything else is copied
 * byte for byte with no check of its content. Failure is the value 0, which is free because level
 * ids start at 1.
 */
#include "level_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/global.h"
#include "datafile/level_binary.h"
#include "leveltool/level_text.h"

namespace {

bool readWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

}  // namespace

int levelIdOfFileName(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    // Position 0 makes rfind test the prefix only: map_2-5 becomes 2-5, which the loop matches to
    // id 15.
    if (name.rfind("map_", 0) == 0) name = name.substr(4);
    for (int id = 1; id <= Global::kLevelCount; ++id)
        if (Global::getSpecificChapterAndCheckStr(id) == name) return id;
    return 0;
}

int installLevelFile(const std::string& path, const std::string& dir, std::string& error) {
    const int level = levelIdOfFileName(path);
    if (level == 0) {
        error = path + ": the name does not say which level it is (C-P.txt or map_C-P.dat)";
        return 0;
    }
    std::string bytes;
    if (!readWhole(path, bytes)) {
        error = path + ": cannot be read";
        return 0;
    }
    if (std::filesystem::path(path).extension() == ".txt") {
        datafile::LevelWords words{};
        std::vector<leveltool::TextError> errors;
        if (!leveltool::compileLevel(bytes, words, errors)) {
            // Calling front() on an empty vector is undefined, so a failure that lists no errors
            // reports a default one.
            const leveltool::TextError first = errors.empty() ? leveltool::TextError{} : errors.front();
            error = path + ":" + std::to_string(first.line) + ": " + first.message;
            return 0;
        }
        const std::vector<uint8_t> compiled = datafile::bytesFromWords(words);
        bytes.assign(compiled.begin(), compiled.end());
    }
    const std::filesystem::path target = std::filesystem::path(dir) / "data" /
                                         ("map_" + Global::getSpecificChapterAndCheckStr(level) + ".dat");
    // ec is not looked at: without the folder the file cannot be opened, and the check after the
    // write reports that.
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = target.string() + ": cannot be written";
        return 0;
    }
    return level;
}
