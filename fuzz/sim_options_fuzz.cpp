// Fuzzes pellmoor-sim's command line: the input split at newlines into arguments. Accepted
// options are within their ranges; a refused line gives one short message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "sim_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    SimOptions options;
    std::string error;
    if (!parseOptions(args, options, error)) {
        if (error.empty() || error.size() > 300 || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    int previous = 0;
    for (int level : options.levels) {
        if (level <= previous || level > Global::kLevelCount) std::abort();
        previous = level;
    }
    if (options.games < 1 || options.onlyGame < -1 || options.onlyGame > kMaxGameIndex || options.continues < 0 ||
        options.continues > kMaxContinues || options.jobs < 1 || !(options.maxSeconds >= 1.0) ||
        (options.perGame && !options.json))
        std::abort();
    return 0;
}
