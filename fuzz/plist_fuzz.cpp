// Property-list reader on arbitrary bytes: it must return (possibly empty) without crashing, and
// what it returns must survive a save and a load unchanged (compared as text, so NaN counts too).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/file_utils.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    const engine::ValueMap dict =
        files.getValueMapFromData(reinterpret_cast<const char*>(data), size, "fuzz");
    (void)files.getValueVectorFromData(reinterpret_cast<const char*>(data), size, "fuzz");
    if (!dict.empty()) {
        const std::string xml = files.valueMapToXml(dict);
        const engine::ValueMap again = files.getValueMapFromData(xml.data(), xml.size(), "fuzz-again");
        if (files.valueMapToXml(again) != xml) std::abort();
    }
    return 0;
}
