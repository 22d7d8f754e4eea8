#pragma once
// Reading the game's data files through the engine's file utilities (search paths apply).
// Each failure logs exactly one line naming the file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/parsed_file_cache.h"

namespace datareader {

// Whole text of a data file; false with one log line naming the file when it is missing.
bool readText(const std::string& path, std::string& text);
// Where a data file is found through the search paths; "" with one log line when it is missing.
std::string fullPathOf(const std::string& path);
// At most the first maxBytes of a data file, its resolved path and its whole size (which may be
// larger: the rest is never read); false (nothing logged) when it is missing or unreadable.
// Each file is read once while FileUtils keeps its lookups (a level is played again and again).
bool readBytes(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes, std::string& fullPath,
               std::uintmax_t& fileSize);

// The records of a JSON data file by one of the datafile::parse... functions; none when the
// file is missing or does not parse. Each file that gives records is read and parsed once (see
// engine/parsed_file_cache.h): the tables are asked for again by every game and every lookup.
// One file is read by one parse function only.
template <class Parse>
auto readRecords(const std::string& path, Parse parse) -> decltype(parse(std::string(), path)) {
    using Records = decltype(parse(std::string(), path));
    static engine::ParsedFileCache<Records> tables;
    const std::string fullPath = fullPathOf(path);
    if (fullPath.empty()) return {};
    const auto records = tables.get(fullPath, [&path, &parse](const std::string& full) {
        std::string text;
        if (!readText(full, text)) return std::shared_ptr<const Records>();
        Records parsed = parse(text, path);
        // A table with no records did not parse (or is of no use): it is read, and named, again.
        if (parsed.empty()) return std::shared_ptr<const Records>();
        return std::make_shared<const Records>(std::move(parsed));
    });
    return records ? *records : Records{};
}

}  // namespace datareader
