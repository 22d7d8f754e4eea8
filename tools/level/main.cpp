// pellmoor-level: the level designers' tool.
//   compile IN.txt OUT.dat     level text to a level file, when validate finds no problem in it
//   decompile IN.dat           level file to text on stdout
//   validate FILE...           problems a player could not get past, one line each; "ok" otherwise
//   show FILE                  the level as a picture
// Exit status: 0 done, 1 bad input or problems found, 2 wrong usage.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/formats/catalogue_json.h"
#include "data/formats/level_binary.h"
#include "data/formats/outside_input.h"
#include "leveltool/level_check.h"
#include "leveltool/level_command.h"
#include "leveltool/level_picture.h"
#include "leveltool/level_text.h"

#ifndef PELLMOOR_LEVEL_RESOURCES
// Used when the build does not define the macro. The path is relative, so it is resolved against
// the directory the tool is started from.
#define PELLMOOR_LEVEL_RESOURCES "Resources"
#endif

namespace {

using datafile::LevelWords;

constexpr int kOk = 0, kFailed = 1, kUsage = 2;

bool isLevelFileName(const std::string& path) {
    // The length test has to come first: for a name shorter than four characters the subtraction
    // would wrap and compare would throw out_of_range. The match is case-sensitive, so A.DAT
    // counts as level text.
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".dat") == 0;
}

// A level file's bytes: its size is known, so a file of another size is reported without being
// read whole. A longer file still gives its first 1144 bytes, for validate to look at.
bool readLevelFile(const std::string& path, std::vector<uint8_t>& bytes, std::vector<std::string>& problems) {
    std::uintmax_t size = 0;
    if (!datafile::readFileStart(path, datafile::kLevelByteSize, bytes, size)) {
        std::error_code ec;
        problems.push_back(path + (std::filesystem::exists(path, ec) ? ": cannot be read" : ": no such file"));
        return false;
    }
    if (size == datafile::kLevelByteSize) return true;
    problems.push_back(path + ": " + std::to_string(size) + " bytes, a level file has " +
                       std::to_string(datafile::kLevelByteSize));
    return size > datafile::kLevelByteSize;
}

// A level from a file: compiled when it is text, read when it is a level file. Problems with
// the input itself go to `problems`, each prefixed with the file name.
bool loadLevel(const std::string& path, LevelWords& words, std::vector<std::string>& problems) {
    if (isLevelFileName(path)) {
        std::vector<uint8_t> bytes;
        if (!readLevelFile(path, bytes, problems)) return false;
        words = datafile::wordsFromBytes(bytes.data(), bytes.size());
        return true;
    }
    std::string text, error;
    if (!datafile::readFileAtMost(path, leveltool::kLevelTextMaxBytes, text, error)) {
        problems.push_back(error);
        return false;
    }
    std::vector<leveltool::TextError> errors;
    if (leveltool::compileLevel(text, words, errors)) return true;
    for (const auto& e : errors) problems.push_back(path + ":" + std::to_string(e.line) + ": " + e.message);
    return false;
}

// Problems of a level as validate lists them: its input, then what the checks find.
std::vector<std::string> levelProblems(const std::string& file, const leveltool::Catalogue& catalogue,
                                       LevelWords& words) {
    std::vector<std::string> found;
    if (loadLevel(file, words, found)) {
        for (const auto& p : leveltool::checkLevel(words, catalogue)) found.push_back(file + ": " + p);
    }
    return found;
}

void printLines(const std::vector<std::string>& lines, FILE* to) {
    for (const auto& line : lines) std::fprintf(to, "%s\n", line.c_str());
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

int compile(const std::string& resources, const std::string& in, const std::string& out) {
    if (isLevelFileName(in)) {
        std::fprintf(stderr, "%s: compile reads level text, not a level file\n", in.c_str());
        return kFailed;
    }
    leveltool::Catalogue catalogue;
    std::vector<std::string> problems;
    if (!leveltool::loadCatalogue(resources, catalogue, problems)) {
        printLines(problems, stderr);
        return kFailed;
    }
    LevelWords words{};
    problems = levelProblems(in, catalogue, words);
    if (!problems.empty()) {
        printLines(problems, stderr);
        std::fprintf(stderr, "%s: not compiled, %s is left as it was\n", in.c_str(), out.c_str());
        return kFailed;
    }
    if (!writeFile(out, datafile::bytesFromWords(words))) {
        std::fprintf(stderr, "%s: cannot write\n", out.c_str());
        return kFailed;
    }
    return kOk;
}

int decompile(const std::string& in) {
    std::vector<uint8_t> bytes;
    std::vector<std::string> problems;
    if (!readLevelFile(in, bytes, problems) || !problems.empty()) {
        printLines(problems, stderr);
        return kFailed;
    }
    const std::string text = leveltool::decompileLevel(datafile::wordsFromBytes(bytes.data(), bytes.size()));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kOk;
}

int validate(const std::string& resources, const std::vector<std::string>& files) {
    leveltool::Catalogue catalogue;
    std::vector<std::string> problems;
    if (!leveltool::loadCatalogue(resources, catalogue, problems)) {
        printLines(problems, stdout);
        return kFailed;
    }
    bool allGood = true;
    for (const auto& file : files) {
        LevelWords words{};
        const std::vector<std::string> found = levelProblems(file, catalogue, words);
        if (found.empty()) {
            std::printf("%s: ok\n", file.c_str());
        } else {
            printLines(found, stdout);
            allGood = false;
        }
    }
    return allGood ? kOk : kFailed;
}

// Colour needs a terminal on stdout, a TERM other than dumb, and no NO_COLOR in the environment.
// NO_COLOR counts by being present, so an empty value turns colour off too. TERM is tested for
// null before strcmp reads it.
bool terminalHasColour() {
    const char* term = std::getenv("TERM");
    return isatty(STDOUT_FILENO) && !std::getenv("NO_COLOR") && term && std::strcmp(term, "dumb") != 0;
}

int show(const std::string& resources, const std::string& file, bool colour) {
    LevelWords words{};
    std::vector<std::string> problems;
    if (!loadLevel(file, words, problems)) {
        printLines(problems, stderr);
        return kFailed;
    }
    leveltool::Catalogue catalogue;
    std::vector<std::string> missing;
    const bool haveCatalogue = leveltool::loadCatalogue(resources, catalogue, missing);
    const std::string title = std::filesystem::path(file).filename().string();
    const std::string picture =
        leveltool::drawLevel(words, title, haveCatalogue ? &catalogue : nullptr, colour);
    std::fwrite(picture.data(), 1, picture.size(), stdout);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    leveltool::LevelCommand command;
    std::string error;
    if (!leveltool::parseLevelCommand(std::vector<std::string>(argv + 1, argv + argc), command, error)) {
        std::fprintf(stderr, "pellmoor-level: %s\n(pellmoor-level --help lists the commands and options)\n",
                     error.c_str());
        return kUsage;
    }
    const std::string resources = command.resources.empty() ? PELLMOOR_LEVEL_RESOURCES : command.resources;
    const std::vector<std::string>& files = command.files;
    switch (command.action) {
        case leveltool::LevelAction::Help:
            std::fputs(leveltool::levelUsageText(PELLMOOR_LEVEL_RESOURCES).c_str(), stdout);
            return kOk;
        case leveltool::LevelAction::Compile:
            return compile(resources, files[0], files[1]);
        case leveltool::LevelAction::Decompile:
            return decompile(files[0]);
        case leveltool::LevelAction::Validate:
            return validate(resources, files);
        case leveltool::LevelAction::Show:
            return show(resources, files[0], command.colour < 0 ? terminalHasColour() : command.colour == 1);
    }
    return kUsage;
}
