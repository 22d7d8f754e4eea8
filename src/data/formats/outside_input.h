#pragma once
// Reading input that comes from outside the program (files named on a command line, traces,
// level texts): every file read has a size cap checked before the bytes are read, a bad line is
// quoted in a message by at most its first 80 characters, and numbers are read whole with a range.
// Shared by the game's data reader and the tools.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datafile {

// --- Quoting ---
constexpr std::size_t kQuoteLimit = 80;  // characters of a bad line or word a message shows
// The text cut to its first kQuoteLimit characters ("abc..." when longer), for a message to
// quote; control characters show as '?' so that the message stays one line.
std::string clipped(std::string_view text);

// --- Files of bounded size ---
// The whole file when it holds at most maxBytes; false with a message naming the path
// ("no such file", "cannot be read", "N bytes, more than the M ..." ) otherwise. The size is
// checked before anything is read; a pipe or device is read up to maxBytes + 1 bytes at most.
bool readFileAtMost(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error);
// The first at most maxBytes bytes of a file, and its whole size (which may be larger).
bool readFileStart(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::uintmax_t& fileSize);

// --- Numbers ---
// A decimal integer in [low, high], the whole text and nothing else (no sign on unsigned types,
// no spaces, no trailing characters).
bool parseWhole(std::string_view text, long long low, long long high, long long& value);
bool parseWhole(std::string_view text, uint64_t& value);  // any 64-bit unsigned value
// A finite decimal number in [low, high] ("nan", "inf", "1e400" and trailing junk refused).
bool parseFinite(std::string_view text, double low, double high, double& value);
bool parseFinite(std::string_view text, float& value);  // any finite float

}  // namespace datafile
