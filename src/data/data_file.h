#pragma once
// Reading the game's data files through the engine's file utilities (search paths apply).
// Each failure logs exactly one line naming the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datareader {

// Whole text of a data file; false with one log line naming the file when it is missing.
bool readText(const std::string& path, std::string& text);
// At most the first maxBytes of a data file, its resolved path and its whole size (which may be
// larger: the rest is never read); false (nothing logged) when it is missing or unreadable.
bool readBytes(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes, std::string& fullPath,
               std::uintmax_t& fileSize);

// The records of a JSON data file by one of the datafile::parse... functions; none when the
// file is missing or does not parse.
template <class Parse>
auto readRecords(const std::string& path, Parse parse) -> decltype(parse(std::string(), path)) {
    std::string text;
    if (!readText(path, text)) return {};
    return parse(text, path);
}

}  // namespace datareader
