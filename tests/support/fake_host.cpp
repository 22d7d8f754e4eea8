/*
 * Turns each host operation into its JNI call, records it and answers whether the test has left
 * that method in place. Calls and readers share one mutex, and readers get copies, so a result
 * stays valid while other threads keep recording.
 */
#include "support/fake_host.h"

#include <utility>

namespace testsupport {

bool FakeHost::perform(const host::Op& op) {
    JniCall call = jniCallOf(op);
    std::lock_guard<std::mutex> guard(_mutex);
    // Looked up before the move below, after which call.method may no longer hold the name.
    const bool offered = _missing.count(call.method) == 0;
    _calls.push_back(std::move(call));
    return offered;
}

void FakeHost::removeMethod(const std::string& method) {
    std::lock_guard<std::mutex> guard(_mutex);
    _missing.insert(method);
}

std::vector<JniCall> FakeHost::calls() const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _calls;
}

std::vector<std::vector<int>> FakeHost::argsOf(const std::string& method) const {
    std::lock_guard<std::mutex> guard(_mutex);
    std::vector<std::vector<int>> out;
    for (const auto& c : _calls)
        if (c.method == method) out.push_back(c.args);
    return out;
}

FakeHostScope::FakeHostScope() : _host(std::make_shared<FakeHost>()) {
    HostBridge::install(_host);
}

FakeHostScope::~FakeHostScope() {
    HostBridge::install(nullptr);
}

}  // namespace testsupport
