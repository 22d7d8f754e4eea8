/*
 * Reads the arguments of the level tool into a LevelCommand, or gives a one-line message for the
 * first thing wrong. parseLevelCommand finds the command in kActions, sorts the other arguments
 * into files and options, and checks the number of files last. The helper functions hold what each
 * command accepts, so a new command needs an entry in the table and a case in them.
 */
#include "leveltool/level_command.h"

#include "data/formats/outside_input.h"

namespace leveltool {

namespace {

struct ActionName {
    const char* name;
    LevelAction action;
    const char* files;  // how many files it takes, as the message says it
};

// The last column only words the error message; fileCountFits holds the rule itself, so both have
// to change together.
constexpr ActionName kActions[] = {
    {"compile", LevelAction::Compile, "IN.txt and OUT.dat"},
    {"decompile", LevelAction::Decompile, "one level file"},
    {"validate", LevelAction::Validate, "one or more files"},
    {"show", LevelAction::Show, "one file"},
};

bool isHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h" || arg == "help";
}

bool fileCountFits(LevelAction action, std::size_t count) {
    switch (action) {
        case LevelAction::Compile:
            return count == 2;
        case LevelAction::Decompile:
        case LevelAction::Show:
            return count == 1;
        case LevelAction::Validate:
            return count >= 1;
        case LevelAction::Help:
            return true;
    }
    return false;
}

// Options each command takes besides its files.
bool takesOption(LevelAction action, const std::string& option) {
    if (option == "--resources") return action != LevelAction::Decompile;
    if (option == "--color" || option == "--no-color") return action == LevelAction::Show;
    return false;
}

}  // namespace

bool parseLevelCommand(const std::vector<std::string>& args, LevelCommand& command, std::string& error) {
    // A fresh command has the action Help, which the early return below relies on.
    command = LevelCommand{};
    // Help wins wherever it stands, even when the rest of the line is wrong: "compile --help"
    // succeeds although it names no files.
    for (const std::string& arg : args)
        if (isHelp(arg)) return true;
    if (args.empty()) {
        error = "say what to do: compile, decompile, validate or show";
        return false;
    }
    const ActionName* action = nullptr;
    for (const ActionName& a : kActions)
        if (args[0] == a.name) action = &a;
    if (!action) {
        // rfind with position 0 tests for a prefix.
        error = (args[0].rfind("-", 0) == 0 ? "unknown option " : "unknown command ") +
                datafile::clipped(args[0]) + " (compile, decompile, validate or show)";
        return false;
    }
    command.action = action->action;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only two dashes mark an option, so "-x" after the command is taken as a file name.
        if (arg.rfind("--", 0) != 0) {
            command.files.push_back(arg);
            continue;
        }
        if (!takesOption(command.action, arg)) {
            error = (arg == "--resources" || arg == "--color" || arg == "--no-color"
                         ? arg + " does not go with " + action->name
                         : "unknown option " + datafile::clipped(arg));
            return false;
        }
        if (arg == "--resources") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "--resources needs a folder";
                return false;
            }
            // Steps past the folder name so that the loop does not take it for a file.
            command.resources = args[++i];
        } else {
            // With both colour options given, the last one wins.
            command.colour = arg == "--color" ? 1 : 0;
        }
    }
    // Counted after the loop because options may stand between files.
    if (!fileCountFits(command.action, command.files.size())) {
        error = std::string(action->name) + " takes " + action->files + ", not " +
                std::to_string(command.files.size());
        return false;
    }
    return true;
}

std::string levelUsageText(const std::string& defaultResources) {
    return "usage: pellmoor-level compile [--resources DIR] IN.txt OUT.dat\n"
           "       pellmoor-level decompile IN.dat\n"
           "       pellmoor-level validate [--resources DIR] FILE...\n"
           "       pellmoor-level show [--resources DIR] [--color | --no-color] FILE\n"
           "FILE is level text, or a level file when its name ends in .dat. compile writes a level\n"
           "only when validate finds no problem in it.\n"
           "DIR holds data/skillInfo.json, data/bossInfo.json and data/enemyInfo.json (default: " +
           defaultResources +
           ").\n"
           "Exit status: 0 done, 1 bad input or problems found, 2 wrong usage.\n";
}

}  // namespace leveltool
