#pragma once
// ParsedFileCache: what a file parses to, kept by its full path so that a file asked for again
// and again (a particle burst, a data table) is read and parsed once. Everything is forgotten when
// FileUtils forgets its lookups (other search paths or root, a file written or removed through
// it, purgeCachedEntries), since a path may then hold other bytes. What is kept is immutable and
// shared: whoever needs to change it copies it first.
//
//   static ParsedFileCache<ValueMap> dictionaries;
//   auto dict = dictionaries.get(fullPath, [](const std::string& path) { return readIt(path); });
//
// A parse that gives null (a missing or unreadable file) is not kept: the next call tries again,
// and logs again.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/file_utils.h"

namespace engine {

template <class T>
class ParsedFileCache {
public:
    using Parsed = std::shared_ptr<const T>;

    // The kept value of the file, else parse(fullPath) (a Parsed, null for a failure) kept for next time.
    template <class Parse>
    Parsed get(const std::string& fullPath, Parse parse) {
        const uint64_t generation = FileUtils::getInstance().getCacheGeneration();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_generation != generation) {
                _files.clear();
                _generation = generation;
            }
            const auto known = _files.find(fullPath);
            if (known != _files.end()) return known->second;
        }
        Parsed parsed = parse(fullPath);
        std::lock_guard<std::mutex> lock(_mutex);
        if (parsed && _generation == generation) _files.emplace(fullPath, parsed);
        return parsed;
    }

    std::size_t size() const {  // files kept
        std::lock_guard<std::mutex> lock(_mutex);
        return _files.size();
    }

private:
    mutable std::mutex _mutex;  // the texture loader thread may read files while the game runs
    uint64_t _generation = 0;
    std::unordered_map<std::string, Parsed> _files;
};

}  // namespace engine
