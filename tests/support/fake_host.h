#pragma once
// A host for tests that stands in for the phone's: it records every operation the game asks
// for as the call of the host class's method the phone would get (app/jni_util.h), and answers
// "not offered" for the methods a test removes. Installed for the life of the object.

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/host_bridge.h"
#include "foundation/jni_util.h"

namespace testsupport {

class FakeHost : public HostBridge {
public:
    bool perform(const host::Op& op) override;

    void removeMethod(const std::string& method);  // later calls of it are "not offered"
    std::vector<JniCall> calls() const;            // every call, offered or not, in order
    std::vector<std::vector<int>> argsOf(const std::string& method) const;  // arguments of each call

private:
    mutable std::mutex _mutex;  // entry points call from several threads at once
    std::vector<JniCall> _calls;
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
