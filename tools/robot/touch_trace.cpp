/*
 * Writes games as trace text and reads that text back. traceBlock prints one game, and parseTrace
 * goes through the text line by line, using parseGameLine and parseTouchLine to fill the last game
 * in the list. A game is open from its game line to its end line, and the other game lines are
 * accepted only in between. Writer and reader share the header constant, the phase and bot names
 * and the word order, so a change to the format has to be made on both sides.
 */
#include "robot/touch_trace.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "foundation/global.h"
#include "data/formats/outside_input.h"

namespace {

// Written as the first line and compared whole when read, so changing it makes existing traces
// unreadable.
constexpr const char* kHeader = "pellmoor-sim trace 1";

// Shortest text that reads back as the same float.
std::string floatText(float value) {
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001, while 212 stays 212.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

constexpr std::size_t kLongestLine = 4096;  // a game line with a long level file path fits
constexpr float kFarthestTouch = 100000.f;  // design points from the origin a touch may be

// Splits at runs of blanks, so repeated, leading or trailing blanks give no empty words. The words
// are views into `line` and must not outlive its text.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        // The last word has no blank after it; find_first_of then returns npos, which min turns
        // into the end of the line.
        const std::size_t stop = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, stop - start));
        at = stop;
    }
    return words;
}

std::string quote(std::string_view text) {
    return "\"" + datafile::clipped(text) + "\"";
}

// "KEY VALUE" at words[at], words[at + 1]; the value read by `read`, else a message.
template <class Read>
bool keyed(const std::vector<std::string_view>& words, std::size_t at, const char* key, const char* what,
           Read read, std::string& error) {
    // Both the key and its value must be there before either is read, so a line that is cut short
    // ends in a message and not in a read past the last word.
    if (at + 1 >= words.size() || words[at] != key) {
        error = std::string("expected \"") + key + " <" + what + ">\"" +
                (at < words.size() ? ", found " + quote(words[at]) : "");
        return false;
    }
    if (read(words[at + 1])) return true;
    error = std::string(key) + " " + quote(words[at + 1]) + " is not " + what;
    return false;
}

// The word "game" and seven pairs of key and value: 1 + 7 * 2 = 15.
constexpr std::size_t kGameLineWords = 15;

bool parseGameLine(std::string_view line, GameTrace& game, std::string& error) {
    using datafile::parseFinite;
    using datafile::parseWhole;
    const std::vector<std::string_view> w = wordsOf(line);
    GameSpec& spec = game.spec;
    // These three are read wide and range-checked first, so the casts to int at the end cannot
    // change them.
    long long level = 0, index = 0, continues = 0;
    // The && chain stops at the first pair that fails, so `error` describes the leftmost mistake.
    // Pairs read before it may already have changed `spec`; parseTrace drops the whole list on
    // failure.
    const bool read =
        keyed(w, 1, "level", "a level id 1 to 52",
              [&](std::string_view v) { return parseWhole(v, 1, Global::kLevelCount, level); }, error) &&
        keyed(w, 3, "index", "a game index 0 to 999999",
              [&](std::string_view v) { return parseWhole(v, 0, kMaxGameIndex, index); }, error) &&
        keyed(w, 5, "run-seed", "a whole number", [&](std::string_view v) { return parseWhole(v, spec.runSeed); },
              error) &&
        keyed(w, 7, "seed", "a whole number", [&](std::string_view v) { return parseWhole(v, spec.seed); }, error) &&
        keyed(w, 9, "bot", "greedy or random",
              [&](std::string_view v) { return parseBotName(std::string(v), spec.bot); }, error) &&
        keyed(w, 11, "continues", "a number 0 to 3",
              [&](std::string_view v) { return parseWhole(v, 0, kMaxContinues, continues); }, error) &&
        keyed(w, 13, "max-seconds", "a number of seconds above 0 and at most 1000000",
              [&](std::string_view v) {
                  // The range given to parseFinite starts at 0.0, so the second test is what
                  // refuses 0 itself.
                  return parseFinite(v, 0.0, kMaxGameSeconds, spec.maxSeconds) && spec.maxSeconds > 0.0;
              },
              error);
    if (!read) return false;
    // The last pair needed words 13 and 14, so there are at least 15 here; a different count means
    // more, and the word at index 15 exists to be quoted.
    if (w.size() != kGameLineWords) {
        error = "unexpected " + quote(w[kGameLineWords]) + " after max-seconds";
        return false;
    }
    spec.level = static_cast<int>(level);
    spec.game = static_cast<int>(index);
    spec.continues = static_cast<int>(continues);
    return true;
}

bool parseTouchLine(std::string_view line, TouchEvent& touch, std::string& error) {
    const std::vector<std::string_view> w = wordsOf(line);
    long long id = 0;
    // The word "touch" counts as the first of the six, so the values start at w[1]. Both missing
    // and trailing words are refused here, before any indexing.
    if (w.size() != 6) {
        error = "expected \"touch <frame> <phase> <finger> <x> <y>\"";
        return false;
    }
    if (!datafile::parseWhole(w[1], touch.frame)) {
        error = "touch frame " + quote(w[1]) + " is not a whole number";
        return false;
    }
    if (!parsePhaseName(std::string(w[2]), touch.phase)) {
        error = "unknown touch phase " + quote(w[2]);
        return false;
    }
    if (!datafile::parseWhole(w[3], INT_MIN, INT_MAX, id)) {
        error = "touch finger " + quote(w[3]) + " is not a whole number";
        return false;
    }
    touch.id = static_cast<int>(id);
    // Axis 0 reads w[4] into x and axis 1 reads w[5] into y. A coordinate of exactly 100000 or
    // -100000 still passes.
    for (int axis = 0; axis < 2; ++axis) {
        float& value = axis == 0 ? touch.x : touch.y;
        if (!datafile::parseFinite(w[4 + axis], value) || std::fabs(value) > kFarthestTouch) {
            error = std::string("touch ") + (axis == 0 ? "x " : "y ") + quote(w[4 + axis]) +
                    " is not a point within 100000 of the origin";
            return false;
        }
    }
    return true;
}

// Seventeen significant digits bring back the same double, so a replay gets the same time limit;
// 900 is still written as 900.
std::string doubleText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

std::string traceFileHeader() {
    return std::string(kHeader) + "\n";
}

std::string traceBlock(const GameTrace& game) {
    const GameSpec& s = game.spec;
    std::string text;
    // Only numbers and short fixed names go through this buffer. The level file path and the end
    // state have no set length and are appended as strings, so they are not cut off.
    char line[256];
    std::snprintf(
        line, sizeof line,
        "game level %d index %d run-seed %" PRIu64 " seed %" PRIu64 " bot %s continues %d max-seconds %s\n",
        s.level, s.game, s.runSeed, s.seed, botName(s.bot), s.continues, doubleText(s.maxSeconds).c_str());
    text += line;
    if (!game.levelFile.empty()) text += "level-file " + game.levelFile + "\n";
    for (const TouchEvent& t : game.touches) {
        std::snprintf(line, sizeof line, "touch %" PRIu64 " %s %d %s %s\n", t.frame, phaseName(t.phase), t.id,
                      floatText(t.x).c_str(), floatText(t.y).c_str());
        text += line;
    }
    text += "end " + game.endState + "\n";
    return text;
}

bool parseTrace(const std::string& text, std::vector<GameTrace>& games, std::string& error) {
    games.clear();
    // Checked before any line is split, also for callers that pass text they did not read through
    // readTraceFile.
    if (text.size() > kTraceMaxBytes) {
        error = std::to_string(text.size()) + " bytes, more than the " + std::to_string(kTraceMaxBytes) +
                " a trace may have";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool open = false;  // a game line was read and its end line is still to come
    // Returns false so that a caller can write `return fail(...)`, and empties the list so that
    // games read before the bad line are not taken for a whole trace.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        games.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.size() > kLongestLine)
            return fail(std::to_string(line.size()) + " characters, more than a trace line has: " + quote(line));
        // The header must be the very first line; comments and empty lines are skipped only after
        // it.
        if (number == 1) {
            if (line != kHeader) return fail(std::string("not a trace (expected \"") + kHeader + "\")");
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        // Without a space find gives npos and the whole line is the word, which is how a bare
        // "end" is recognised.
        const std::string word = line.substr(0, line.find(' '));
        std::string what;
        if (word == "game") {
            if (open) return fail("a game without its end line");
            games.emplace_back();
            // The game is added before it is parsed, so the parser fills it in place; a failure
            // clears it along with the others.
            if (!parseGameLine(line, games.back(), what)) return fail(what);
            open = true;
        } else if (!open) {
            return fail(quote(word) + " outside a game");
        } else if (word == "level-file") {
            GameTrace& game = games.back();
            if (!game.levelFile.empty()) return fail("a second level-file line in one game");
            if (line.size() <= word.size() + 1) return fail("level-file names no file");
            // Takes all that follows the one space, so a path may contain spaces.
            game.levelFile = line.substr(word.size() + 1);
        } else if (word == "touch") {
            TouchEvent touch;
            if (!parseTouchLine(line, touch, what)) return fail(what);
            // Equal frames are allowed, as several touches may fall before one frame; only going
            // back is refused. Frames 5, 5, 9 pass and 5, 4 does not.
            if (!games.back().touches.empty() && touch.frame < games.back().touches.back().frame)
                return fail("touches out of frame order");
            games.back().touches.push_back(touch);
        } else if (word == "end") {
            // Skips the four characters of "end " and keeps the rest as it stands, without
            // checking it.
            games.back().endState = line.size() > 4 ? line.substr(4) : "";
            open = false;
        } else {
            return fail("unknown line " + quote(word));
        }
    }
    // Text without a single line never enters the loop, so the header test there could not catch
    // it.
    if (number == 0) return fail("empty file");
    if (open) return fail("the last game has no end line");
    return true;
}

bool readTraceFile(const std::string& path, std::vector<GameTrace>& games, std::string& error) {
    std::string text;
    if (!datafile::readFileAtMost(path, kTraceMaxBytes, text, error)) return false;
    if (parseTrace(text, games, error)) return true;
    error = path + ": " + error;
    return false;
}
