/*
 * Sends touches into the engine's view while recording them, and converts recorded games to text
 * and back. traceBlock() writes a game as a game line, an optional level-file line, its touches
 * and an end line; parseTrace() reads such blocks after the header line and stops at the first bad
 * one. Numbers are written with enough digits to come back unchanged, because a replay has to
 * repeat the same touches on the same frames. Writer and parser share the keywords and their
 * order, so they must change together.
 */
#include "touch_trace.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/director.h"
#include "engine/glview.h"

namespace {

// Compared as a whole line, so even a trailing space makes parseTrace() reject the file.
constexpr const char* kHeader = "pellmoor-sim trace 1";

using Feed = void (engine::GLView::*)(int, const intptr_t[], const float[], const float[]);

// Picks the view's handler as a member pointer; all four share one signature, which lets feed()
// make a single call for any phase.
Feed feedOf(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return &engine::GLView::handleTouchesBegin;
        case TouchPhase::Moved:
            return &engine::GLView::handleTouchesMove;
        case TouchPhase::Ended:
            return &engine::GLView::handleTouchesEnd;
        case TouchPhase::Cancelled:
            return &engine::GLView::handleTouchesCancel;
    }
    return &engine::GLView::handleTouchesBegin;
}

// Shortest text that reads back as the same float.
std::string floatText(float value) {
    // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001 and strtof
    // gives the same float back.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Takes one key and its value, leaving the value as text, so it serves the bot's name as well as
// numbers. The key must be the next word, which fixes the order of the fields on a game line.
bool readNumber(std::istringstream& in, const char* key, std::string& word, std::string& error) {
    std::string k;
    if (!(in >> k >> word) || k != key) {
        error = std::string("expected \"") + key + " <value>\"";
        return false;
    }
    return true;
}

bool parseGameLine(const std::string& line, GameTrace& game, std::string& error) {
    std::istringstream in(line);
    std::string word, level, index, runSeed, seed, bot, continues, maxSeconds;
    in >> word;
    if (!readNumber(in, "level", level, error) || !readNumber(in, "index", index, error) ||
        !readNumber(in, "run-seed", runSeed, error) || !readNumber(in, "seed", seed, error) ||
        !readNumber(in, "bot", bot, error) || !readNumber(in, "continues", continues, error) ||
        !readNumber(in, "max-seconds", maxSeconds, error))
        return false;
    GameSpec& spec = game.spec;
    spec.level = std::atoi(level.c_str());
    spec.game = std::atoi(index.c_str());
    spec.runSeed = std::strtoull(runSeed.c_str(), nullptr, 10);
    spec.seed = std::strtoull(seed.c_str(), nullptr, 10);
    spec.continues = std::atoi(continues.c_str());
    spec.maxSeconds = std::strtod(maxSeconds.c_str(), nullptr);
    if (!parseBotName(bot, spec.bot)) {
        error = "unknown bot \"" + bot + "\"";
        return false;
    }
    // atoi and strtod give 0 for text that is no number, so a level or max-seconds of that kind is
    // turned down here too.
    if (spec.level < 1 || spec.maxSeconds <= 0.0) {
        error = "level or max-seconds out of range";
        return false;
    }
    return true;
}

bool parseTouchLine(const std::string& line, TouchEvent& touch, std::string& error) {
    std::istringstream in(line);
    std::string word, frame, phase, id, x, y;
    if (!(in >> word >> frame >> phase >> id >> x >> y)) {
        error = "expected \"touch <frame> <phase> <finger> <x> <y>\"";
        return false;
    }
    if (!parsePhaseName(phase, touch.phase)) {
        error = "unknown touch phase \"" + phase + "\"";
        return false;
    }
    touch.frame = std::strtoull(frame.c_str(), nullptr, 10);
    touch.id = std::atoi(id.c_str());
    touch.x = std::strtof(x.c_str(), nullptr);
    touch.y = std::strtof(y.c_str(), nullptr);
    return true;
}

std::string doubleText(double value) {
    char text[40];
    // Seventeen significant digits bring any double back exactly, and %g drops trailing zeros, so
    // 900.0 is written as 900.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

// Needs a view set on the Director, and touch.frame already filled in by the caller. The view gets
// pixels, but the record keeps the design-space point, so feeding a recorded touch again converts
// it just once.
void TouchPad::feed(const TouchEvent& touch) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Vec2 pixel = view->convertToPixel(engine::Vec2(touch.x, touch.y));
    const intptr_t ids[1] = {touch.id};
    const float xs[1] = {pixel.x};
    const float ys[1] = {pixel.y};
    (view->*feedOf(touch.phase))(1, ids, xs, ys);
    _touches.push_back(touch);
}

std::string traceFileHeader() {
    return std::string(kHeader) + "\n";
}

std::string traceBlock(const GameTrace& game) {
    const GameSpec& s = game.spec;
    std::string text;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "game level %d index %d run-seed %" PRIu64 " seed %" PRIu64 " bot %s continues %d max-seconds %s\n",
        s.level, s.game, s.runSeed, s.seed, botName(s.bot), s.continues, doubleText(s.maxSeconds).c_str());
    text += line;
    // Appended as a string and not through the 256-byte buffer, so a long path is kept whole.
    if (!game.levelFile.empty()) text += "level-file " + game.levelFile + "\n";
    for (const TouchEvent& t : game.touches) {
        std::snprintf(line, sizeof line, "touch %" PRIu64 " %s %d %s %s\n", t.frame, phaseName(t.phase), t.id,
                      floatText(t.x).c_str(), floatText(t.y).c_str());
        text += line;
    }
    text += "end " + game.endState + "\n";
    return text;
}

// Walks the text line by line with one flag, open, that says whether a game is being filled. games
// is emptied first and may hold the games read so far when the result is false. A file with just
// the header is valid and gives no games.
bool parseTrace(const std::string& text, std::vector<GameTrace>& games, std::string& error) {
    games.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool open = false;  // a game line was read and its end line is still to come
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // The header has to be the very first line; blank lines and # comments are skipped only
        // after it.
        if (number == 1) {
            if (line != kHeader) return fail(std::string("not a trace (expected \"") + kHeader + "\")");
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        const std::string word = line.substr(0, line.find(' '));
        std::string what;
        if (word == "game") {
            if (open) return fail("a game without its end line");
            games.emplace_back();
            if (!parseGameLine(line, games.back(), what)) return fail(what);
            open = true;
        } else if (!open) {
            return fail("\"" + word + "\" outside a game");
        } else if (word == "level-file") {
            games.back().levelFile = line.substr(word.size() + 1);
        } else if (word == "touch") {
            TouchEvent touch;
            if (!parseTouchLine(line, touch, what)) return fail(what);
            // Equal frames are fine, as several touches may come before one frame: 212, 212, 215
            // passes, while 211 after 212 fails.
            if (!games.back().touches.empty() && touch.frame < games.back().touches.back().frame)
                return fail("touches out of frame order");
            games.back().touches.push_back(touch);
        } else if (word == "end") {
            // Skips the four characters of "end ", so "end victory frames 5400" keeps "victory
            // frames 5400"; a bare "end" leaves the state empty.
            games.back().endState = line.size() > 4 ? line.substr(4) : "";
            open = false;
        } else {
            return fail("unknown line \"" + word + "\"");
        }
    }
    if (number == 0) return fail("empty file");
    // Catches a trace cut off in the middle of a game, which no single line would show.
    if (open) return fail("the last game has no end line");
    return true;
}
