/*
 * Finds which required resource files are absent, and chooses, makes and tests the folder a
 * profile is written to. Problems are returned as text, where an empty string means none.
 * ProfileFolder::open has to succeed before path() is used, and the flag it sets decides whether
 * the destructor deletes that folder.
 */
#include "run_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "foundation/global.h"
#include "data/sys_map.h"
#include "engine/file_utils.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNamedInMessage = 3;  // missing files named in the line; the rest are counted

// An empty path stays empty, since adding a slash would turn it into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string absoluteFolder(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return withSlash(ec ? path : full.string());
}

}  // namespace

const std::vector<std::string>& requiredResources() {
    // Built once, on the first call, so the returned reference stays good for later callers.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> list = {
            "data/itemInfo.json",         "data/enemyInfo.json",     "data/skillInfo.json",
            "data/bossInfo.json",         "data/bossname.json",      "data/checkpointInfo.json",
            "data/target_name.json",      "dialogue/dialogueInfo.json",
        };
        for (int level = 1; level <= Global::kLevelCount; ++level) list.push_back(SysMap::getLevelFilePath(level));
        for (const char* screen : {"Loading", "MapView", "StartGame", "PopTarget", "BoardView", "PopVictory", "PopFail"})
            list.push_back(std::string("pellmoorUI/") + screen + ".csb");
        return list;
    }();
    return files;
}

std::vector<std::string> missingResources(const std::string& resources) {
    std::vector<std::string> missing;
    for (const std::string& file : requiredResources()) {
        std::error_code ec;
        // With an error code passed in, a file that cannot be examined counts as missing instead
        // of throwing.
        if (!fs::is_regular_file(resources + file, ec)) missing.push_back(file);
    }
    return missing;
}

std::string describeMissingResources(const std::string& resources) {
    const std::vector<std::string> missing = missingResources(resources);
    if (missing.empty()) return "";
    std::string line = "the Resources folder " + resources + " lacks ";
    // With five files missing, the line names three and ends "and 2 more (the game cannot run
    // without them)".
    for (std::size_t i = 0; i < missing.size() && i < kNamedInMessage; ++i)
        line += (i > 0 ? ", " : "") + missing[i];
    if (missing.size() > kNamedInMessage)
        line += " and " + std::to_string(missing.size() - kNamedInMessage) + " more";
    return line + " (the game cannot run without " + (missing.size() > 1 ? "them)" : "it)");
}

std::string whyNotWritable(const std::string& folder) {
    // Without the trailing '/' a file of that name is seen as a file rather than as no folder.
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    std::error_code ec;
    fs::create_directories(bare, ec);
    // The folder's state decides here, not ec, which only supplies the reason when nothing exists
    // at the path.
    if (!fs::is_directory(bare)) {
        if (fs::exists(bare)) return "it is a file, not a folder";
        return "it cannot be made" + (ec ? ": " + ec.message() : std::string());
    }
    // Creating a real file is the test, as an existing folder may still refuse one. mkstemp
    // replaces the X's in place with an unused name, so no file of the player's is touched and
    // unlink gets the actual name.
    std::string probe = withSlash(folder) + ".pellmoor-write-check-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) return std::string("a file cannot be written in it: ") + std::strerror(errno);
    close(fd);
    unlink(probe.c_str());
    return "";
}

ProfileFolder::~ProfileFolder() {
    if (!_throwaway || _path.empty()) return;
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(_path, ec);
}

bool ProfileFolder::open(ProfileChoice choice, const std::string& named, bool headless) {
    // A named folder is kept even when headless; the default choice is throwaway only without a
    // window.
    _throwaway = choice == ProfileChoice::Fresh || (choice == ProfileChoice::Default && headless);
    if (_throwaway) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = withSlash(tmp && *tmp ? tmp : "/tmp") + "pellmoor-play-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            // Cleared because no folder was made, so there is nothing for the destructor to
            // remove.
            _throwaway = false;
            _error = "a throwaway folder cannot be made in " + pattern.substr(0, pattern.rfind('/')) + ": " +
                     std::strerror(errno);
            return false;
        }
        // The ending slash matters, as main appends the log's file name directly to this path.
        _path = withSlash(pattern);
        return true;
    }
    // The engine knows where the desktop keeps a player's data.
    _path = absoluteFolder(choice == ProfileChoice::Named ? named : engine::FileUtils::getInstance().getWritablePath());
    const std::string why = whyNotWritable(_path);
    if (!why.empty()) _error = "the profile folder " + _path + " cannot be used: " + why;
    return why.empty();
}

std::string ProfileFolder::kind() const {
    return _throwaway ? "a throwaway folder, removed at exit" : "kept from run to run";
}
