#pragma once
// File utilities: search paths resolved in the order given, the writable directory, whole-file
// reads, and property-list dictionaries read and written as XML plist.
// Every failure logs one line naming the file and returns an empty result.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Search paths: relative names are looked up under each path in order; the first hit wins.
    // A relative search path is itself relative to the default resource root.
    void setDefaultResourceRootPath(const std::string& root);  // the directory holding Resources
    const std::string& getDefaultResourceRootPath() const { return _root; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }  // as given, '/'-ended
    // Tries each search path (joined to the root at lookup time), then the root; an absolute
    // filename is used as it stands.
    std::string fullPathForFilename(const std::string& filename) const;  // "" if found nowhere
    bool isFileExist(const std::string& filename) const;  // absolute, or through the search paths
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // The writable directory (ends with '/'); created on first use. Unset or set to "":
    // $XDG_DATA_HOME/pellmoor/, else ~/.local/share/pellmoor/.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    // Whole-file reads; an empty result and one log line if the file is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;

    // Property lists (XML plist). A missing or malformed file gives an empty dictionary and one
    // log line naming the file.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, std::size_t size, const std::string& nameForLog) const;
    // The same, telling a malformed document (false, one log line) from an empty dictionary.
    bool getValueMapFromData(const char* data, std::size_t size, const std::string& nameForLog,
                             ValueMap& out) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;  // root is an <array>
    ValueVector getValueVectorFromData(const char* data, std::size_t size,
                                       const std::string& nameForLog) const;
    // Keys are written in insertion order; null values are left out. Replaces the file whole.
    bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const;
    std::string valueMapToXml(const ValueMap& dict) const;

    void resetForTests();  // clears search paths, root and writable path

private:
    FileUtils() = default;
    // Guards the paths below: the texture loader thread resolves names while the game runs.
    mutable std::mutex _mutex;
    std::string _root;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace engine
