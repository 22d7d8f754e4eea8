/*
 * Brings a level from outside into the folder layout the game reads: the file name gives the level
 * id, the content becomes level words, and the words are written out as a binary level file. Both
 * public installers run through install and differ only in whether it gets a resources folder to
 * check against. Everything that can refuse the level's name or content comes before the first
 * write, so such a refusal leaves the target folder untouched.
 */
#include "level_file.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/global.h"
#include "data/formats/level_binary.h"
#include "data/formats/outside_input.h"
#include "leveltool/level_check.h"
#include "leveltool/level_text.h"

namespace {

// The match is exact: any extension but .txt, .TXT included, is read as a binary level file.
bool isText(const std::string& path) {
    return std::filesystem::path(path).extension() == ".txt";
}

// The level's integers from a text or a level file; false with a message naming the file.
bool readLevel(const std::string& path, datafile::LevelWords& words, std::string& error) {
    const std::size_t cap = isText(path) ? leveltool::kLevelTextMaxBytes : datafile::kLevelByteSize;
    std::string bytes;
    if (!datafile::readFileAtMost(path, cap, bytes, error)) {
        // The size refusal is known by its wording, so this test depends on the message
        // readFileAtMost gives. Other read errors pass through unchanged.
        if (!isText(path) && error.find("more than") != std::string::npos)
            error = path + ": larger than the 1144 bytes of a level file";
        return false;
    }
    if (!isText(path)) {
        // The cap only stops longer files; a shorter one is caught here, before its bytes are
        // taken for words.
        if (bytes.size() != datafile::kLevelByteSize) {
            error = path + ": " + std::to_string(bytes.size()) + " bytes, a level file has 1144";
            return false;
        }
        words = datafile::wordsFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return true;
    }
    std::vector<leveltool::TextError> errors;
    if (leveltool::compileLevel(bytes, words, errors)) return true;
    error.clear();
    for (const leveltool::TextError& e : errors)
        error += (error.empty() ? "" : "\n") + path + ":" + std::to_string(e.line) + ": " + e.message;
    return false;
}

bool checkLevelOf(const std::string& path, const datafile::LevelWords& words, const std::string& resources,
                  std::string& error) {
    leveltool::Catalogue catalogue;
    std::vector<std::string> problems;
    // The level is checked only once the catalogues have loaded, since the checks read them.
    if (leveltool::loadCatalogue(resources, catalogue, problems))
        for (const std::string& p : leveltool::checkLevel(words, catalogue)) problems.push_back(path + ": " + p);
    if (problems.empty()) return true;
    error.clear();
    for (const std::string& p : problems) error += (error.empty() ? "" : "\n") + p;
    error += "\n" + path + ": not played (pellmoor-level validate lists the same)";
    return false;
}

int install(const std::string& path, const std::string& dir, const std::string* resources, std::string& error) {
    const int level = levelIdOfFileName(path);
    if (level == 0) {
        error = path + ": the name does not say which level it is (C-P.txt or map_C-P.dat)";
        return 0;
    }
    datafile::LevelWords words{};
    if (!readLevel(path, words, error)) return 0;
    if (resources && !checkLevelOf(path, words, *resources, error)) return 0;
    const std::vector<uint8_t> bytes = datafile::bytesFromWords(words);
    const std::filesystem::path target = std::filesystem::path(dir) / "data" /
                                         ("map_" + Global::getSpecificChapterAndCheckStr(level) + ".dat");
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing first flushes the stream, so a write that fails only then is seen here too. A folder
    // that could not be created also shows here, as ec is not looked at.
    if (!out) {
        error = target.string() + ": cannot be written";
        return 0;
    }
    return level;
}

}  // namespace

int levelIdOfFileName(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    // map_2-5.dat and 2-5.txt both come down to 2-5, which is then compared with the name of each
    // id in turn.
    if (name.rfind("map_", 0) == 0) name = name.substr(4);
    for (int id = 1; id <= Global::kLevelCount; ++id)
        if (Global::getSpecificChapterAndCheckStr(id) == name) return id;
    return 0;
}

int installLevelFile(const std::string& path, const std::string& dir, const std::string& resources,
                     std::string& error) {
    return install(path, dir, &resources, error);
}

int installUncheckedLevelFile(const std::string& path, const std::string& dir, std::string& error) {
    return install(path, dir, nullptr, error);
}
