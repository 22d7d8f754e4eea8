// The front end's option words, kept apart from SDL so that a build without it (and the fuzzer)
// still reads them.

#include "desktop_options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include <unistd.h>

#include "engine/log.h"

// The match is exact, so "Yes" is refused. On false, answer is left as it was, which is what lets
// answerFromEnvironment keep its fallback.
bool DesktopDialogs::parseAnswer(const std::string& text, Answer& answer) {
    if (text == "yes") {
        answer = Answer::Yes;
    } else if (text == "no") {
        answer = Answer::No;
    } else if (text == "ask") {
        answer = Answer::Ask;
    } else {
        return false;
    }
    return true;
}

DesktopDialogs::Answer DesktopDialogs::answerFromEnvironment(Answer fallback) {
    // Unset and empty both give the fallback silently; only a word that parseAnswer refuses is
    // logged.
    const char* text = std::getenv("PELLMOOR_DIALOG_ANSWER");
    Answer answer = fallback;
    if (text && *text && !parseAnswer(text, answer))
        engine::logWarning("DesktopDialogs: PELLMOOR_DIALOG_ANSWER \"%s\" is not yes, no or ask; ignored", text);
    return answer;
}

namespace {

constexpr const char* kUsage =
    "usage: pellmoor [options]\n"
    "  --data DIR              the Resources folder (default: the source tree's)\n"
    "  --profile DIR           the profile's folder (default: $XDG_DATA_HOME/pellmoor, else\n"
    "                          ~/.local/share/pellmoor; headless runs: a throwaway folder)\n"
    "  --fresh-profile         a new player in a throwaway folder, removed at exit\n"
    "  --seed N                the board's random seed (default 1)\n"
    "  --headless              play the headless journey even where a window could open\n"
    "  --level N               play level N (1 to 52) headless, as a player who won the ones before\n"
    "  --screenshot-at F:FILE  write frame F of the window as a PNG (repeatable)\n"
    "  --quit-at F             close the window after frame F (the profile is saved)\n"
    "  --replay TRACE          feed the touches of a trace, frames counted from launch\n"
    "  --record TRACE          write the run's touches as a trace when it ends, frames from launch\n"
    "  --robot                 a robot plays level 1 from launch to the victory window (record it)\n"
    "                          replaying, recording and the robot make a steady run: the same\n"
    "                          touches give the same game, in the window and with --headless\n"
    "  --unpaced               run the window's frames back to back instead of 60 per second\n"
    "  --hidden                draw without showing the window (screenshots still work)\n"
    "  --window-size WxH       the window's size in pixels (default 540x960)\n"
    "  --fullscreen            start on the whole screen; F11 switches back and forth\n"
    "  --render-driver NAME    SDL's renderer: software, opengl, opengles2, opengles\n"
    "                          (default: SDL's choice)\n"
    "  --dialog-answer WORD    yes, no or ask (default ask, or PELLMOOR_DIALOG_ANSWER): how the\n"
    "                          purchase and exit dialogs are answered\n"
    "  --verbose               the game's diagnostic lines on stderr too (or PELLMOOR_LOG=debug);\n"
    "                          they are always kept in pellmoor.log in the profile folder\n"
    "  --engine-demo           the engine's own demonstration\n"
    "  --help                  this list\n"
    "exit status: 0 done; 1 the run failed (said on stderr); 2 a bad command line, or the\n"
    "Resources or the profile folder cannot be used\n";

// Text to a number in low..high: digits only, the whole text, no overflow.
bool readNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t& value) {
    // from_chars skips no blanks and takes no plus sign, and no minus for an unsigned type, so "
    // 5", "+5" and "-5" all fail. "12x" stops at the x, where end is not last. The caller's value
    // is written only once every check has passed, so a refused text changes nothing.
    const char* first = text.data();
    const char* last = first + text.size();
    uint64_t read = 0;
    const auto [end, error] = std::from_chars(first, last, read);
    if (text.empty() || error != std::errc() || end != last || read < low || read > high) return false;
    value = read;
    return true;
}

std::string range(uint64_t low, uint64_t high) {
    return std::to_string(low) + " to " + std::to_string(high);
}

// A path as the engine wants it: absolute, ending in '/' for a folder.
std::string absolute(const std::string& path) {
    // An empty path stays empty instead of becoming the current folder. The join is plain text:
    // "../a" in /home becomes "/home/../a", and nothing is looked up on the disk. If the current
    // folder cannot be read, the path stays relative.
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

// "data" in /home becomes "/home/data/"; a path that already ends in a slash gets no second one,
// and an empty path stays empty.
std::string asFolder(const std::string& path) {
    std::string folder = absolute(path);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Trailing slashes are cut, so "/tmp/a.png/" becomes "/tmp/a.png"; a lone "/" is kept.
std::string asFile(const std::string& path) {
    std::string file = absolute(path);
    while (file.size() > 1 && file.back() == '/') file.pop_back();
    return file;
}

// One option word: a flag, or one that takes the next word as its value. `takes` says what the
// value may be, for the messages; `read` stores it, false when it is not one of those.
struct Option {
    const char* name;
    // parseCommandLine decides by this text whether to consume the next word, so an option with a
    // value must never leave it empty.
    std::string takes;  // "" for a flag
    std::function<bool(CommandLine&, const std::string&)> read;
};

// Wraps a plain setter as a reader that cannot fail, which is why parseCommandLine may ignore the
// result for flags.
Option flag(const char* name, std::function<void(CommandLine&)> set) {
    return {name, "", [set](CommandLine& line, const std::string&) {
                set(line);
                return true;
            }};
}

// An empty value is refused before set runs: asFolder and asFile would pass it on unchanged, and
// in the options an empty path means that none was given.
Option path(const char* name, const char* what, std::function<void(CommandLine&, const std::string&)> set) {
    return {name, what, [set](CommandLine& line, const std::string& value) {
                if (value.empty()) return false;
                set(line, value);
                return true;
            }};
}

// The table is built on the first call and never changed, so the pointers findOption hands out
// stay valid. The ranges in the messages come from the same constants as the checks; change the
// constant and both follow.
const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        flag("--help", [](CommandLine& l) { l.help = true; }),
        flag("-h", [](CommandLine& l) { l.help = true; }),
        flag("--engine-demo", [](CommandLine& l) { l.engineDemo = true; }),
        flag("--headless", [](CommandLine& l) { l.headless = true; }),
        flag("--unpaced", [](CommandLine& l) { l.desktop.paced = false; }),
        flag("--robot", [](CommandLine& l) { l.desktop.robot = true; }),
        flag("--hidden", [](CommandLine& l) { l.desktop.hidden = true; }),
        flag("--fullscreen", [](CommandLine& l) { l.desktop.fullscreen = true; }),
        flag("--verbose", [](CommandLine& l) { l.verbose = true; }),
        flag("--fresh-profile", [](CommandLine& l) { l.profileChoice = ProfileChoice::Fresh; }),
        path("--data", "a folder", [](CommandLine& l, const std::string& v) { l.level.resources = asFolder(v); }),
        path("--profile", "a folder",
             [](CommandLine& l, const std::string& v) {
                 // The folder and the choice are set together. When the option is repeated, the
                 // last folder wins.
                 l.profile = asFolder(v);
                 l.profileChoice = ProfileChoice::Named;
             }),
        path("--replay", "a trace file", [](CommandLine& l, const std::string& v) { l.desktop.replayFile = asFile(v); }),
        path("--record", "a trace file", [](CommandLine& l, const std::string& v) { l.desktop.recordFile = asFile(v); }),
        {"--level", range(kFirstLevel, kLastLevel),
         [](CommandLine& l, const std::string& v) {
             // Read into a 64-bit local first; after the range check the number is at most
             // kLastLevel, so the cast to int loses nothing.
             uint64_t n = 0;
             if (!readNumber(v, kFirstLevel, kLastLevel, n)) return false;
             l.level.level = static_cast<int>(n);
             l.levelAsked = true;
             return true;
         }},
        {"--seed", range(0, std::numeric_limits<uint64_t>::max()),
         [](CommandLine& l, const std::string& v) {
             return readNumber(v, 0, std::numeric_limits<uint64_t>::max(), l.level.seed);
         }},
        {"--quit-at", "a frame from " + range(1, kLastFrame),
         [](CommandLine& l, const std::string& v) { return readNumber(v, 1, kLastFrame, l.desktop.quitAt); }},
        {"--screenshot-at", "FRAME:FILE with a frame from " + range(1, kLastFrame),
         [](CommandLine& l, const std::string& v) {
             // Parsed into a local, so a refused value adds no half-filled entry. Each use appends
             // to the list, where a repeated --seed or --quit-at replaces the earlier value.
             Screenshot shot;
             if (!parseScreenshot(v, shot)) return false;
             shot.file = asFile(shot.file);
             l.desktop.screenshots.push_back(shot);
             return true;
         }},
        {"--window-size",
         "WIDTHxHEIGHT in pixels, each " + range(kSmallestWindowSide, kLargestWindowSide),
         [](CommandLine& l, const std::string& v) {
             return parseWindowSize(v, l.desktop.windowWidth, l.desktop.windowHeight);
         }},
        {"--render-driver", "software, opengl, opengles2 or opengles",
         [](CommandLine& l, const std::string& v) {
             for (const std::string& known : knownRenderDrivers())
                 if (v == known) l.desktop.renderDriver = v;
             return l.desktop.renderDriver == v;
         }},
        {"--dialog-answer", "yes, no or ask",
         [](CommandLine& l, const std::string& v) { return DesktopDialogs::parseAnswer(v, l.desktop.dialogAnswer); }},
    };
    return table;
}

// Whole words are compared, so "--seed=5" is not found: the value has to be a word of its own.
const Option* findOption(const std::string& word) {
    for (const Option& option : options())
        if (word == option.name) return &option;
    return nullptr;
}

}  // namespace

// Reads the words once from left to right and stops at the first error. The line then holds what
// was read so far, without the copies made at the end, so a caller must test ok() before using it.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, const CommandLine& defaults) {
    ParsedCommandLine parsed;
    parsed.line = defaults;
    CommandLine& line = parsed.line;
    // Kept apart from profileChoice, which remembers only the last of the two options and would
    // hide that both were given.
    bool profileNamed = false, freshAsked = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const Option* option = findOption(word);
        if (!option) {
            parsed.error = "unknown option " + word;
            parsed.unknownOption = true;
            return parsed;
        }
        profileNamed = profileNamed || word == "--profile";
        freshAsked = freshAsked || word == "--fresh-profile";
        if (option->takes.empty()) {
            option->read(line, "");
            continue;
        }
        if (i + 1 >= args.size()) {
            parsed.error = word + " needs a value: " + option->takes;
            return parsed;
        }
        // The index moves past the value, so the loop does not read it as an option. Any word is
        // taken, even one that looks like an option: "--data --headless" names a folder called
        // "--headless".
        const std::string& value = args[++i];
        if (!option->read(line, value)) {
            parsed.error = word + " takes " + option->takes + ", not \"" + value + "\"";
            return parsed;
        }
    }
    // Tested after the loop, so the order of the two options makes no difference.
    if (profileNamed && freshAsked) {
        parsed.error = "--profile and --fresh-profile cannot be used together";
        return parsed;
    }
    // The options --data, --profile and --seed write only the level and profile fields. Copying
    // them here gives window and headless runs the same values, and overrides whatever the
    // defaults had in these three desktop fields.
    line.desktop.resources = line.level.resources;
    line.desktop.writable = line.profile;
    line.desktop.seed = line.level.seed;
    return parsed;
}

// A name in this list is only a word the command line accepts. Whether this SDL was built with
// that renderer is checked later, by playDesktopGame.
const std::vector<std::string>& knownRenderDrivers() {
    static const std::vector<std::string> names = {"software", "opengl", "opengles2", "opengles"};
    return names;
}

bool parseScreenshot(const std::string& text, Screenshot& shot) {
    // The split is at the first colon, so the file name may contain more: "30:a:b.png" is frame 30
    // and file "a:b.png". "30:" fails here for want of a file, ":a.png" in readNumber for want of
    // a number.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    uint64_t frame = 0;
    if (!readNumber(text.substr(0, colon), 1, kLastFrame, frame)) return false;
    shot.frame = frame;
    shot.file = text.substr(colon + 1);
    return true;
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
    // Only a small x separates the sides. "540x960x2" splits into "540" and "960x2", and
    // readNumber refuses the second.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    uint64_t w = 0, h = 0;
    if (!readNumber(text.substr(0, x), kSmallestWindowSide, kLargestWindowSide, w) ||
        !readNumber(text.substr(x + 1), kSmallestWindowSide, kLargestWindowSide, h))
        return false;
    // Both sides are stored only after both were accepted, so a bad height does not leave a new
    // width behind. The upper limit keeps the casts within int.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

const char* commandLineUsage() {
    return kUsage;
}
