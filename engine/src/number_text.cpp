/*
 * Two routes, picked at compile time, turn numbers into text and back: std::to_chars and
 * std::from_chars where the library has the floating-point forms, otherwise snprintf and strtod.
 * Both shortestNumberText overloads go through shortest, whose maxDigits matters only on the
 * second route. readNumber mirrors from_chars there by checking the input first and then
 * translating strtod's results.
 */
#include "number_text.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::detail {
namespace {

#if !defined(__cpp_lib_to_chars)
// The fewest significant digits of printf's %g that read back to the same number.
template <class F>
std::string printedShortest(F value, int maxDigits) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::array<char, 64> buf{};
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf.data(), buf.size(), "%.*g", digits, static_cast<double>(value));
        // The cast back to F matters for float: 0.1f matches "0.1" at one digit, but compared as a
        // double it would not, and the loop would run on to "0.100000001".
        if (static_cast<F>(std::strtod(buf.data(), nullptr)) == value) break;
    }
    return buf.data();
}
#endif

template <class F>
std::string shortest(F value, [[maybe_unused]] int maxDigits) {
#if defined(__cpp_lib_to_chars)
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc()) return "0";
    return std::string(buf.data(), end);
#else
    return printedShortest(value, maxDigits);
#endif
}

}  // namespace

std::string shortestNumberText(double value) {
    // 17 significant digits bring any double back exactly, and 9 do so for a float.
    return shortest(value, 17);
}

std::string shortestNumberText(float value) {
    return shortest(value, 9);
}

std::from_chars_result readNumber(const char* begin, const char* end, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(begin, end, value);
#else
    // strtod also takes leading space, '+' and hexadecimal, which from_chars does not.
    const char* digits = begin != end && *begin == '-' ? begin + 1 : begin;
    if (digits == end || *digits == ' ' || *digits == '\t' || *digits == '\n' || *digits == '\r' ||
        *digits == '+' || *digits == '-')
        return {begin, std::errc::invalid_argument};
    // strtod needs a terminating null, which the range may lack.
    std::string text(begin, end);
    const std::size_t sign = static_cast<std::size_t>(digits - begin);
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);  // "0x1p3" reads as the 0 before the x
    char* stop = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str()) return {begin, std::errc::invalid_argument};
    // stop points into the copy, so its offset is carried over to the caller's range.
    const char* after = begin + (stop - text.c_str());
    // ERANGE can also accompany a tiny but non-zero result, which is kept.
    if (errno == ERANGE && (std::isinf(read) || read == 0.0)) return {after, std::errc::result_out_of_range};
    value = read;
    return {after, std::errc()};
#endif
}

}  // namespace engine::detail
