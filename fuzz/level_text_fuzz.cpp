// Fuzzes the level text compiler: any text is compiled; a refused text gives messages that
// quote at most 80 characters of it; an accepted one is written back as text, and that text
// compiles to the same integers and writes back to the same text. The checks run on every
// accepted level.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "leveltool/level_check.h"
#include "leveltool/level_text.h"

namespace {

// A message is a fixed sentence around at most two quotes of 80 characters.
constexpr std::size_t kLongestMessage = 400;

leveltool::Catalogue smallCatalogue() {
    leveltool::Catalogue c;
    for (int id = 1; id <= 20; ++id) c.skills.push_back({id, "skill", "", 1, 3});
    for (int id = 1; id <= 8; ++id) c.bosses.push_back({id, "boss", id, id, id, 500, 1});
    for (int kind = 1; kind <= 11; ++kind) c.enemies.push_back({kind, 100});
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    datafile::LevelWords words{};
    std::vector<leveltool::TextError> errors;
    if (!leveltool::compileLevel(text, words, errors)) {
        if (errors.empty()) std::abort();
        for (const auto& e : errors)
            if (e.message.size() > kLongestMessage || e.message.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const std::string written = leveltool::decompileLevel(words);
    datafile::LevelWords again{};
    errors.clear();
    if (!leveltool::compileLevel(written, again, errors)) std::abort();
    if (again != words) std::abort();
    if (leveltool::decompileLevel(again) != written) std::abort();
    static const leveltool::Catalogue catalogue = smallCatalogue();
    leveltool::checkLevel(words, catalogue);
    return 0;
}
