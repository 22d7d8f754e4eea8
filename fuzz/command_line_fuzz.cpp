// pellmoor's command-line reader on arbitrary words (the input split at each newline): it must
// answer every line, without exiting or throwing, with either options inside their ranges or
// one message, and the same words must give the same answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_options.h"
#include "engine/log.h"

namespace {

// Each newline starts a new word, so "a\n\nb" gives "a", an empty word and "b", and a trailing
// newline adds an empty last word.
std::vector<std::string> wordsOf(const uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[i]);
        }
    }
    // Empty input stands for a command line with no words, not for one empty word.
    if (size == 0) words.clear();
    return words;
}

bool within(uint64_t value, uint64_t low, uint64_t high) {
    return value >= low && value <= high;
}

bool rangesHold(const CommandLine& line) {
    const DesktopGameOptions& d = line.desktop;
    // A negative level turns into a huge unsigned number in the cast and fails the upper bound.
    if (line.levelAsked && !within(static_cast<uint64_t>(line.level.level), kFirstLevel, kLastLevel)) return false;
    if (d.quitAt != 0 && !within(d.quitAt, 1, kLastFrame)) return false;
    for (const Screenshot& shot : d.screenshots)
        if (!within(shot.frame, 1, kLastFrame) || shot.file.empty()) return false;
    // One nonzero side is enough to require both within the limits, so a width without a height
    // fails.
    const bool sized = d.windowWidth != 0 || d.windowHeight != 0;
    if (sized && (!within(static_cast<uint64_t>(d.windowWidth), kSmallestWindowSide, kLargestWindowSide) ||
                  !within(static_cast<uint64_t>(d.windowHeight), kSmallestWindowSide, kLargestWindowSide)))
        return false;
    if (!d.renderDriver.empty()) {
        bool known = false;
        for (const std::string& name : knownRenderDrivers()) known = known || name == d.renderDriver;
        if (!known) return false;
    }
    if (line.profileChoice == ProfileChoice::Named && (line.profile.empty() || line.profile.back() != '/'))
        return false;
    // The desktop options repeat the profile folder and the level's seed, and the copies must
    // agree on every accepted line.
    return d.writable == line.profile && d.seed == line.level.seed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The static initialiser runs once, on the first input, and silences the log for the rest of
    // the run.
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::vector<std::string> words = wordsOf(data, size);
    CommandLine defaults;
    defaults.level.resources = "/resources/";
    const ParsedCommandLine first = parseCommandLine(words, defaults);
    // Parsing the same words from the same defaults again exposes state carried over from the
    // first call.
    const ParsedCommandLine again = parseCommandLine(words, defaults);
    if (first.error != again.error) std::abort();
    if (first.ok() && !rangesHold(first.line)) std::abort();
    if (!first.ok() && first.error.find('\n') != std::string::npos) std::abort();
    return 0;
}
