#pragma once
// Captures engine log lines for the life of the object, so a test can check what was logged.

#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    LogCapture();   // installs itself as the engine's log sink
    ~LogCapture();  // restores stderr
    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(const std::string& fragment) const;  // any line containing fragment
    int count(const std::string& fragment) const;      // lines containing fragment
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
};

}  // namespace testsupport
