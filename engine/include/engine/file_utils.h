#pragma once
// File utilities: search paths resolved in the order given, the writable directory, whole-file
// reads, and property-list dictionaries read and written as XML plist.
// Every failure logs one line naming the file and returns an empty result.
//
// Lookups of relative names are remembered per name, misses included, so a name asked for every
// frame costs no file-system call. What is remembered is forgotten when the root, the search
// paths or the writable directory change, when a file is written or removed through FileUtils,
// and on purgeCachedEntries(). Absolute names are checked afresh each time: the files of the
// writable directory come and go under other code (the profile's renames).

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Search paths: relative names are looked up under each path in order; the first hit wins.
    // A relative search path is itself relative to the default resource root. Setting a value
    // equal to the current one changes nothing and keeps what lookups remembered.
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

    // Remembered lookups
    void purgeCachedEntries();  // forgets them all: for files added or removed behind FileUtils' back
    uint64_t getCacheGeneration() const;  // changes each time remembered lookups are forgotten

    // The writable directory (ends with '/'); created on first use. Unset or set to "":
    // $XDG_DATA_HOME/pellmoor/, else ~/.local/share/pellmoor/.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    // Whole-file reads; an empty result and one log line if the file is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    // Removes a file (not a folder); false and one log line if it cannot be removed.
    bool removeFile(const std::string& fullPath) const;

    // Property lists (XML plist). A missing or malformed file gives an empty dictionary and one
    // log line naming the file.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, std::size_t size, const std::string& nameForLog) const;
    // The same, telling a malformed document (false, one log line) from an empty dictionary.
    bool getValueMapFromData(const char* data, std::size_t size, const std::string& nameForLog,
                             ValueMap& out) const;
    // The same, but a value that cannot be read (a number that does not parse or does not fit, an
    // element of no property-list type) spoils only itself: it reads as a null value in its place
    // and is described in unreadable, one "key.path[index]: what" each, without a log line.
    // False (one log line) only when the document is no property list at all.
    bool salvageValueMapFromData(const char* data, std::size_t size, const std::string& nameForLog,
                                 ValueMap& out, std::vector<std::string>& unreadable) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;  // root is an <array>
    ValueVector getValueVectorFromData(const char* data, std::size_t size,
                                       const std::string& nameForLog) const;
    // Keys are written in insertion order; null values are left out. Replaces the file whole.
    bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const;
    std::string valueMapToXml(const ValueMap& dict) const;

    void resetForTests();  // clears search paths, root, writable path and remembered lookups

private:
    FileUtils() = default;
    std::string resolve(const std::string& filename, const std::string& root,
                        const std::vector<std::string>& paths) const;
    void forgetLookupsLocked() const;  // _mutex held

    // Guards everything below: the texture loader thread resolves names while the game runs.
    mutable std::mutex _mutex;
    std::string _root;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    mutable std::unordered_map<std::string, std::string> _fullPaths;  // name -> full path, "" = nowhere
    mutable uint64_t _generation = 0;
};

}  // namespace engine
