// pellmoor-level: the level designers' tool.
//   compile IN.txt OUT.dat     level text to a level file
//   decompile IN.dat           level file to text on stdout
//   validate FILE...           problems a player could not get past, one line each; "ok" otherwise
//   show FILE                  the level as a picture
// Exit status: 0 done, 1 bad input or problems found, 2 wrong usage.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "datafile/catalogue_json.h"
#include "datafile/level_binary.h"
#include "engine/file_utils.h"
#include "leveltool/level_check.h"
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

int usage() {
    std::fprintf(stderr,
                 "usage: pellmoor-level compile IN.txt OUT.dat\n"
                 "       pellmoor-level decompile IN.dat\n"
                 "       pellmoor-level validate [--resources DIR] FILE...\n"
                 "       pellmoor-level show [--resources DIR] [--color | --no-color] FILE\n"
                 "FILE is level text, or a level file when its name ends in .dat.\n"
                 "DIR holds data/skillInfo.json, data/bossInfo.json and data/enemyInfo.json (default: %s).\n",
                 PELLMOOR_LEVEL_RESOURCES);
    return kUsage;
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    const auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

bool isLevelFileName(const std::string& path) {
    // The length test has to come first: for a name shorter than four characters the subtraction
    // would wrap and compare would throw out_of_range. The match is case-sensitive, so A.DAT
    // counts as level text.
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".dat") == 0;
}

// True means the file exists, not that it has content. An empty file is left for the caller's size
// check or the text compiler to judge.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    const auto& files = engine::FileUtils::getInstance();
    const std::string full = absolute(path);
    if (!files.isFileExist(full)) return false;
    bytes = files.getDataFromFile(full);
    return true;
}

// A level from a file: compiled when it is text, read when it is a level file. Problems with
// the input itself go to `problems`, each prefixed with the file name.
bool loadLevel(const std::string& path, LevelWords& words, std::vector<std::string>& problems) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) {
        problems.push_back(path + ": no such file");
        return false;
    }
    if (isLevelFileName(path)) {
        if (bytes.size() != datafile::kLevelByteSize) {
            problems.push_back(path + ": " + std::to_string(bytes.size()) + " bytes, a level file has " +
                               std::to_string(datafile::kLevelByteSize));
            // A short file ends here because it has too few bytes for a level. A longer one is
            // noted and still loaded, so validate lists the wrong size together with whatever
            // checkLevel finds.
            if (bytes.size() < datafile::kLevelByteSize) return false;
        }
        words = datafile::wordsFromBytes(bytes.data(), bytes.size());
        return true;
    }
    std::vector<leveltool::TextError> errors;
    if (leveltool::compileLevel(std::string(bytes.begin(), bytes.end()), words, errors)) return true;
    for (const auto& e : errors) problems.push_back(path + ":" + std::to_string(e.line) + ": " + e.message);
    return false;
}

bool readCatalogueFile(const std::string& dir, const char* name, std::string& text,
                       std::vector<std::string>& problems) {
    const std::string path = absolute(dir + "/data/" + name);
    if (!engine::FileUtils::getInstance().isFileExist(path)) {
        problems.push_back(path + ": catalogue not found, levels cannot be checked against it");
        return false;
    }
    text = engine::FileUtils::getInstance().getStringFromFile(path);
    return true;
}

bool loadCatalogue(const std::string& dir, leveltool::Catalogue& catalogue,
                   std::vector<std::string>& problems) {
    std::string skills, bosses, enemies;
    // All three files are tried before the result is tested, so one run names each missing
    // catalogue instead of stopping at the first.
    const bool haveSkills = readCatalogueFile(dir, "skillInfo.json", skills, problems);
    const bool haveBosses = readCatalogueFile(dir, "bossInfo.json", bosses, problems);
    const bool haveEnemies = readCatalogueFile(dir, "enemyInfo.json", enemies, problems);
    // Parsing waits until all three texts are there, so a false return leaves the caller's
    // catalogue unfilled.
    if (!haveSkills || !haveBosses || !haveEnemies) return false;
    catalogue.skills = datafile::parseSkillInfo(skills, "skillInfo.json");
    catalogue.bosses = datafile::parseBossInfo(bosses, "bossInfo.json");
    catalogue.enemies = datafile::parseEnemyInfo(enemies, "enemyInfo.json");
    return true;
}

void printLines(const std::vector<std::string>& lines, FILE* to) {
    for (const auto& line : lines) std::fprintf(to, "%s\n", line.c_str());
}

int compile(const std::string& in, const std::string& out) {
    LevelWords words{};
    std::vector<std::string> problems;
    // A .dat input short-circuits the test before loadLevel runs, which leaves problems empty.
    // That is how the branch below tells the wrong kind of input from text that failed to compile.
    if (isLevelFileName(in) || !loadLevel(in, words, problems)) {
        if (problems.empty())
            std::fprintf(stderr, "%s: compile reads level text, not a level file\n", in.c_str());
        printLines(problems, stderr);
        return kFailed;
    }
    // The output is first touched after this point, once the text has compiled, so bad input
    // leaves an existing OUT file as it was.
    const auto bytes = datafile::bytesFromWords(words);
    if (!engine::FileUtils::getInstance().writeStringToFile(std::string(bytes.begin(), bytes.end()),
                                                            absolute(out))) {
        std::fprintf(stderr, "%s: cannot write\n", out.c_str());
        return kFailed;
    }
    return kOk;
}

int decompile(const std::string& in) {
    std::vector<uint8_t> bytes;
    if (!readFile(in, bytes)) {
        std::fprintf(stderr, "%s: no such file\n", in.c_str());
        return kFailed;
    }
    // The size decides here, not the name, and it must match exactly: unlike in loadLevel, a
    // longer file is refused too.
    if (bytes.size() != datafile::kLevelByteSize) {
        std::fprintf(stderr, "%s: %zu bytes, a level file has %zu\n", in.c_str(), bytes.size(),
                     datafile::kLevelByteSize);
        return kFailed;
    }
    const std::string text = leveltool::decompileLevel(datafile::wordsFromBytes(bytes.data(), bytes.size()));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kOk;
}

int validate(const std::string& resources, const std::vector<std::string>& files) {
    leveltool::Catalogue catalogue;
    std::vector<std::string> problems;
    // The catalogue is loaded once and shared by all files. Without it no level is checked, and
    // the reason goes to stdout like the other findings.
    if (!loadCatalogue(resources, catalogue, problems)) {
        printLines(problems, stdout);
        return kFailed;
    }
    bool allGood = true;
    for (const auto& file : files) {
        std::vector<std::string> found;
        LevelWords words{};
        // loadLevel can return true and still have added a line to found, so the verdict below
        // rests on found being empty and not on this result.
        if (loadLevel(file, words, found)) {
            for (const auto& p : leveltool::checkLevel(words, catalogue)) found.push_back(file + ": " + p);
        }
        if (found.empty()) {
            std::printf("%s: ok\n", file.c_str());
        } else {
            printLines(found, stdout);
            // A bad file does not stop the loop. With three files of which the second has
            // problems, all three are reported and the exit status is 1.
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
    // A missing catalogue is no failure for this command: the picture is drawn with a null
    // catalogue, and the lines collected in missing are not printed.
    const bool haveCatalogue = loadCatalogue(resources, catalogue, missing);
    const std::string title = std::filesystem::path(file).filename().string();
    const std::string picture =
        leveltool::drawLevel(words, title, haveCatalogue ? &catalogue : nullptr, colour);
    std::fwrite(picture.data(), 1, picture.size(), stdout);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string command = args[0];
    std::string resources = PELLMOOR_LEVEL_RESOURCES;
    int colour = -1;  // -1: when the terminal has colours
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // When --resources is the last argument there is no value to take, so it falls through to
        // the unknown option branch and ends in usage.
        if (args[i] == "--resources" && i + 1 < args.size()) {
            resources = args[++i];
        } else if (args[i] == "--color") {
            colour = 1;
        } else if (args[i] == "--no-color") {
            colour = 0;
        } else if (args[i].rfind("--", 0) == 0) {
            return usage();
        } else {
            files.push_back(args[i]);
        }
    }
    // The file count is part of each test, so a known command with the wrong number of files
    // reaches the usage text at the end, as an unknown command does.
    if (command == "compile" && files.size() == 2) return compile(files[0], files[1]);
    if (command == "decompile" && files.size() == 1) return decompile(files[0]);
    if (command == "validate" && !files.empty()) return validate(resources, files);
    if (command == "show" && files.size() == 1) {
        return show(resources, files[0], colour < 0 ? terminalHasColour() : colour == 1);
    }
    return usage();
}
