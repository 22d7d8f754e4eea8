#pragma once
// pellmoor's command line: the words after the program's name read into the options of one run,
// or one message saying what was wrong. Reading has no side effects: nothing is created, checked
// on the disk or printed, so a caller (the executable, a test, the fuzzer) decides what to do.
// Numbers are read whole and range-checked: a sign, a fraction, an overflow or trailing text is
// refused, and the message gives the range.

#include <cstdint>
#include <string>
#include <vector>

#include "desktop_game.h"
#include "headless_level.h"

// Where the profile of a run lives.
enum class ProfileChoice {
    Default,  // the window: the desktop's data folder; headless: a throwaway folder
    Named,    // --profile DIR
    Fresh,    // --fresh-profile: a throwaway folder, removed at exit
};

struct CommandLine {
    HeadlessLevelOptions level;   // --level, --seed, --data
    DesktopGameOptions desktop;   // the window's and the steady runs' options
    ProfileChoice profileChoice = ProfileChoice::Default;
    std::string profile;          // --profile, absolute and ending in '/'; "" otherwise
    bool levelAsked = false;
    bool headless = false;
    bool engineDemo = false;
    bool help = false;
    bool verbose = false;         // the game's diagnostic lines on stderr too
};

struct ParsedCommandLine {
    CommandLine line;
    std::string error;  // "" when the line was read; else one line, e.g. "--level takes 1 to 52, not \"99\""
    bool unknownOption = false;  // the error is an unknown word (the caller adds the hint to --help)
    bool ok() const { return error.empty(); }
};

// --- Ranges ------------------------------------------------------------------------------------
constexpr int kFirstLevel = 1;  // --level plays any level of the game
constexpr int kLastLevel = 52;
constexpr uint64_t kLastFrame = 1'000'000'000;  // frames (about 193 days at 60 a second)
constexpr int kSmallestWindowSide = 100;         // pixels, each side of --window-size
constexpr int kLargestWindowSide = 16384;

// Reads args (argv without the program's name). `defaults` supplies what the options leave
// unset: the Resources folder, the dialogs' answer.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, const CommandLine& defaults);

// The renderers SDL knows by name, for --render-driver ("software", "opengl", ...).
const std::vector<std::string>& knownRenderDrivers();

// "FRAME:FILE" with FRAME from 1 to kLastFrame; false when the frame is not such a number or the
// file is missing.
bool parseScreenshot(const std::string& text, Screenshot& shot);

// "WIDTHxHEIGHT" with each side in kSmallestWindowSide..kLargestWindowSide; false otherwise.
bool parseWindowSize(const std::string& text, int& width, int& height);

// The text of --help.
const char* commandLineUsage();
