#pragma once
// A host for tests: records every call the game makes through the host bridge and answers
// "method not found" for the methods a test removes. Installed for the life of the object.

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/host_bridge.h"

namespace testsupport {

class FakeHost : public HostBridge {
public:
    bool callStatic(const HostCall& call) override;

    void removeMethod(const std::string& method);  // later calls of it are "not found"
    std::vector<HostCall> calls() const;           // every call, found or not, in order
    std::vector<std::vector<int>> argsOf(const std::string& method) const;  // arguments of each call

private:
    mutable std::mutex _mutex;  // entry points call from several threads at once
    std::vector<HostCall> _calls;
    std::set<std::string> _missing;
};

// Installs a FakeHost as the host bridge; the empty host comes back on destruction.
class FakeHostScope {
public:
    FakeHostScope();
    ~FakeHostScope();
    FakeHost& host() { return *_host; }

private:
    std::shared_ptr<FakeHost> _host;
};

}  // namespace testsupport
