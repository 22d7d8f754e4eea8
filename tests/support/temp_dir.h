#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it on
// destruction. Used as the writable directory of a test.

#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }  // ends with '/'
    std::string file(const std::string& name) const { return _path + name; }
    void write(const std::string& name, const std::string& contents) const;  // creates sub-folders
    std::string read(const std::string& name) const;  // "" if missing

private:
    std::string _path;
};

}  // namespace testsupport
