#pragma once
// The command line of pellmoor-level, read into a plain struct: the command, its files and its
// options, or one line saying what is wrong. Nothing here prints or exits.

#include <string>
#include <vector>

namespace leveltool {

enum class LevelAction { Help, Compile, Decompile, Validate, Show };

struct LevelCommand {
    LevelAction action = LevelAction::Help;
    std::vector<std::string> files;  // compile: IN.txt OUT.dat; decompile, show: one; validate: one or more
    std::string resources;           // --resources DIR; "" for the tool's default
    int colour = -1;                 // show: 1 --color, 0 --no-color, -1 when the terminal has colours
};

// The arguments after the program's name; false with a one-line message for the first problem.
bool parseLevelCommand(const std::vector<std::string>& args, LevelCommand& command, std::string& error);
// What --help prints; defaultResources is named as the default of --resources.
std::string levelUsageText(const std::string& defaultResources);

}  // namespace leveltool
