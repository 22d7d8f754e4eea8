#pragma once
// Engine log: printf-style lines to stderr, or to a sink that tests and tools install.

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));  // one line, no newline needed
void setLogSink(LogSink sink);  // replaces the sink; an empty sink restores stderr
void logLine(const std::string& line);  // one already formatted line

}  // namespace engine
