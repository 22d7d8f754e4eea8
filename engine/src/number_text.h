#pragma once
// Floating-point numbers to and from text, as std::to_chars and std::from_chars do them: the
// shortest text that reads back to the same number, and a reader that takes no leading space or
// '+'. Where the standard library lacks the floating-point forms (the browser build's libc++),
// the C library stands in with the same contract.

#include <charconv>
#include <string>
#include <system_error>

namespace engine::detail {

// Shortest text that reads back to the same number ("1.5", "0.1", "1e+20"); "0" if it cannot.
std::string shortestNumberText(double value);
std::string shortestNumberText(float value);

// Reads a decimal number at the start of [begin, end) into value (left alone on failure).
std::from_chars_result readNumber(const char* begin, const char* end, double& value);

}  // namespace engine::detail
