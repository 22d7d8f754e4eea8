/*
 * Turns files and text from outside into bounded byte buffers, printable quotes and checked
 * numbers. Both file readers share readUpTo, which caps how much is read whatever size the file
 * system reports. The number parsers let std::from_chars convert and then insist that it stopped
 * exactly at the end of the text. Failure is a false return, and the number parsers then leave the
 * caller's value as it was.
 */
#include "data/formats/outside_input.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace datafile {

std::string clipped(std::string_view text) {
    const bool cut = text.size() > kQuoteLimit;
    std::string out;
    // The cast matters where char is signed: a byte of 0x80 or above would compare as negative and
    // turn into '?', spoiling UTF-8 text.
    for (const char c : text.substr(0, kQuoteLimit))
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return cut ? out + "..." : out;
}

namespace {

// Reads up to `limit` bytes of an open stream into `out`; the number of bytes read.
template <class Bytes>
std::size_t readUpTo(std::ifstream& in, std::size_t limit, Bytes& out) {
    // The buffer is sized first so that the stream has room to write, then shrunk to what arrived.
    // A short read sets eofbit and failbit but not badbit, which is why the callers test bad()
    // afterwards.
    out.resize(limit);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(limit));
    const auto got = static_cast<std::size_t>(in.gcount());
    out.resize(got);
    return got;
}

}  // namespace

bool readFileAtMost(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = path + ": no such file";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    // A pipe or device has no size to compare, so it goes straight to the bounded read below.
    if (std::filesystem::is_regular_file(status)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > maxBytes) {
            error = path + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                    " such a file may have";
            return false;
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // One byte more than allowed tells a file that grew, or a pipe, from one that fits.
    if (readUpTo(in, maxBytes + 1, bytes) > maxBytes) {
        bytes.clear();
        error = path + ": more than the " + std::to_string(maxBytes) + " bytes such a file may have";
        return false;
    }
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

bool readFileStart(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::uintmax_t& fileSize) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // The size is stored before the file is opened, so a false return can still have changed
    // fileSize.
    fileSize = std::filesystem::file_size(path, ec);
    if (ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    readUpTo(in, maxBytes, bytes);
    return !in.bad();
}

bool parseWhole(std::string_view text, long long low, long long high, long long& value) {
    if (text.empty() || text[0] == '+') return false;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // For "12x" the conversion stops at 'x', and a number too large for long long sets ec; both
    // are refused before value is written.
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

bool parseWhole(std::string_view text, uint64_t& value) {
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

namespace {

template <class Real>
bool parseReal(std::string_view text, Real& value) {
    if (text.empty() || text[0] == '+') return false;
    Real v = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // from_chars accepts "inf" and "nan", hence the isfinite test. Converting directly to Real
    // refuses "1e39" for a float, while a double can hold it.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace

bool parseFinite(std::string_view text, double low, double high, double& value) {
    double v = 0;
    if (!parseReal(text, v) || v < low || v > high) return false;
    value = v;
    return true;
}

bool parseFinite(std::string_view text, float& value) {
    return parseReal(text, value);
}

}  // namespace datafile
