/*
 * Collects log lines through a sink bound to this object and searches them for fragments.
 */
#include "support/log_capture.h"

#include "engine/log.h"

namespace testsupport {

LogCapture::LogCapture() {
    engine::setLogSink([this](const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { engine::setLogSink(nullptr); }

bool LogCapture::contains(const std::string& fragment) const { return count(fragment) > 0; }

int LogCapture::count(const std::string& fragment) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    for (const auto& l : _lines)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace testsupport
