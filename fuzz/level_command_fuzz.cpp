// Fuzzes pellmoor-level's command line: the input split at newlines into arguments. An accepted
// command has the files it needs; a refused one gives one short message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "leveltool/level_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size > 0) args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    leveltool::LevelCommand command;
    std::string error;
    if (!leveltool::parseLevelCommand(args, command, error)) {
        if (error.empty() || error.size() > 300 || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const std::size_t files = command.files.size();
    using leveltool::LevelAction;
    const bool fits = command.action == LevelAction::Help ||
                      (command.action == LevelAction::Compile && files == 2) ||
                      (command.action == LevelAction::Validate && files >= 1) || files == 1;
    if (!fits || command.colour < -1 || command.colour > 1) std::abort();
    return 0;
}
