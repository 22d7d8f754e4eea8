#pragma once
// Reading the game's data files through the engine's file utilities (search paths apply).
// Each failure logs exactly one line naming the file.

#include <cstdint>
#include <string>
#include <vector>

namespace datareader {

// Whole text of a data file; false with one log line naming the file when it is missing.
bool readText(const std::string& path, std::string& text);
// Whole bytes of a data file and its resolved path; false (nothing logged) when it is missing.
bool readBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& fullPath);

// The records of a JSON data file by one of the datafile::parse... functions; none when the
// file is missing or does not parse.
template <class Parse>
auto readRecords(const std::string& path, Parse parse) -> decltype(parse(std::string(), path)) {
    std::string text;
    if (!readText(path, text)) return {};
    return parse(text, path);
}

}  // namespace datareader
