/*
 * Sends text lines to a log file and to either an installed sink or stderr. The printf-style
 * functions expand their arguments with format() and end in logLine(), which writes the file
 * first. The state is one process-wide LogState guarded by its mutex; helpers that take a
 * LogState& expect the caller to hold it. A file about to outgrow its limit is rotated, leaving
 * one older copy beside it.
 */
#include "engine/log.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    LogLevel stderrLevel = LogLevel::Debug;
    std::string filePath;
    std::FILE* file = nullptr;
    std::size_t fileBytes = 0;
    std::size_t maxBytes = kLogFileBytes;
};

LogState& state() {
    static LogState s;
    return s;
}

bool openFile(LogState& s, const char* mode) {
    s.file = std::fopen(s.filePath.c_str(), mode);
    if (!s.file) return false;
    // An append stream need not start at the end, so seek there to let ftell report the existing
    // size, which counts towards the limit.
    std::fseek(s.file, 0, SEEK_END);
    const long size = std::ftell(s.file);
    s.fileBytes = size > 0 ? static_cast<std::size_t>(size) : 0;
    return true;
}

void closeFile(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.fileBytes = 0;
}

// The full file becomes path.1 and a new one begins.
void rotate(LogState& s) {
    closeFile(s);
    const std::string old = s.filePath + ".1";
    // Removed first because rename refuses to replace an existing file on some platforms.
    std::remove(old.c_str());
    std::rename(s.filePath.c_str(), old.c_str());
    openFile(s, "w");
}

void appendToFile(LogState& s, const std::string& line) {
    if (!s.file) return;
    // The extra byte is the newline. With a limit of 100 and 95 bytes written, a 5-byte line makes
    // 101 and rotates first; an empty file takes a line of whatever length.
    if (s.fileBytes > 0 && s.fileBytes + line.size() + 1 > s.maxBytes) rotate(s);
    if (!s.file) return;
    std::fprintf(s.file, "%s\n", line.c_str());
    std::fflush(s.file);
    s.fileBytes += line.size() + 1;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // Measuring uses up a va_list, hence the copy. An error or an empty result gives an empty
    // string.
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (needed <= 0) return std::string();
    std::vector<char> buf(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<std::size_t>(needed));
}

}  // namespace

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sink = std::move(s);
}

void setStderrLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().stderrLevel = level;
}

LogLevel stderrLevel() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().stderrLevel;
}

bool setLogFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    closeFile(s);
    s.filePath = path;
    s.maxBytes = std::max<std::size_t>(maxBytes, 1);
    if (path.empty()) return true;
    if (openFile(s, "a")) return true;
    // Written straight to stderr, since logLine() would lock the mutex already held here.
    std::fprintf(stderr, "log: cannot write the log file %s\n", path.c_str());
    s.filePath.clear();
    return false;
}

void logLine(const std::string& line, LogLevel level) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    appendToFile(s, line);
    if (s.sink) {
        // The sink gets lines of all levels and runs under the lock, so it must not call back into
        // this log.
        s.sink(line);
    } else if (level >= s.stderrLevel) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

namespace {
// One line of a printf-style format at a level.
void logFormatted(LogLevel level, const char* fmt, va_list args) {
    logLine(format(fmt, args), level);
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(LogLevel::Debug, fmt, args);
    va_end(args);
}

void logInfo(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(LogLevel::Info, fmt, args);
    va_end(args);
}

void logWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(LogLevel::Warning, fmt, args);
    va_end(args);
}

// Case is ignored but the whole word must match: "INFO" gives Info, "warn" gives the fallback.
LogLevel parseLogLevel(const std::string& text, LogLevel fallback) {
    std::string word = text;
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == "debug") return LogLevel::Debug;
    if (word == "info") return LogLevel::Info;
    if (word == "warning") return LogLevel::Warning;
    return fallback;
}

}  // namespace engine
