#pragma once
// Engine log: printf-style lines by level. Every line goes to the installed sink if there is
// one (tests, tools), else to stderr when its level reaches the stderr threshold; and, at any
// level, to the log file when one is open. Safe from any thread.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel {
    Debug,    // diagnostics of the game and the engine: hidden on stderr in a plain run
    Info,     // what a player may want to know (no sound device, ...)
    Warning,  // something went wrong and was handled
};

inline constexpr std::size_t kLogFileBytes = 1 << 20;  // a log file's size before it is moved aside

using LogSink = std::function<void(const std::string& line)>;

// --- Writing lines (one line each, no newline needed) ---
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));  // a Debug line
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line, LogLevel level = LogLevel::Debug);  // already formatted

// --- Where lines go ---
void setLogSink(LogSink sink);  // replaces the sink; an empty sink restores stderr
// Lines below this level stay off stderr (Debug, the default, lets every line through).
void setStderrLevel(LogLevel level);
LogLevel stderrLevel();
// Also appends every line to path; once the file passes maxBytes it is moved to path + ".1"
// (the one before is dropped) and a new file begins, so the log never takes more than twice
// maxBytes. An empty path closes the file. False (one line on stderr) when it cannot be opened.
bool setLogFile(const std::string& path, std::size_t maxBytes = kLogFileBytes);

// "debug", "info" or "warning" (any case); fallback for anything else.
LogLevel parseLogLevel(const std::string& text, LogLevel fallback);

}  // namespace engine
