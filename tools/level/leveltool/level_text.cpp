#include "leveltool/level_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>

#include "data/formats/outside_input.h"

namespace leveltool {

using namespace datafile;

namespace {

// --- Names of kinds and pieces ---

const char* const kTargetNames[] = {"none",  "enemies",        "bosses",         "hostages",
                                    "cages", "collect",        "granary-pieces", "wood-enemies",
                                    "fog",   "granary-enemies"};
// The position of a name is the number stored in the file, here and in kTargetNames. Writing looks
// up by position and kindAt searches for the name, so reordering a table changes which number a
// name compiles to.
const char* const kPowerNames[] = {"none",       "row",        "column",    "cross",        "bomb",
                                   "colour",     "big-bomb",   "plus5",     "plus10",       "countdown5",
                                   "countdown9", "three-rows", "countdown", "three-columns"};

// Letters by piece id, a space where a piece has no letter of its own (it is written pN):
// 6 metal block, 7 flame block, 8 crate, 9 granary, 10 poison, 11 wooden crate, 15 left empty.
constexpr char kPieceLetters[] = ".12345MFCGPW   _";
// Letters by enemy kind, a space where a kind has none (it is written kN): 6 and 7 hostage,
// 8 cage, 9 granary, 10 wooden obstacle, 11 boss.
constexpr char kEnemyLetters[] = " 12345hHCGWB    ";
constexpr char kBlockLetters[] = " X~=";  // road block, river, ferry crossing
constexpr char kNoLetter = ' ';

// The letter of entry `index` of `letters`, or kNoLetter.
template <std::size_t N>
char letterOf(const char (&letters)[N], unsigned index) {
    // N counts the closing zero of the string, so the last valid index is N - 2. An index past the
    // table gives kNoLetter, which makes the caller write the number instead.
    return index < N - 1 ? letters[index] : kNoLetter;
}

// The index whose letter is c, if any.
template <std::size_t N>
std::optional<unsigned> indexOfLetter(const char (&letters)[N], char c) {
    // Cursor::peek gives the zero character at the end of a token, and a space marks a gap in the
    // table; without this line a space would be found at the first gap.
    if (c == kNoLetter || c == '\0') return std::nullopt;
    for (unsigned i = 0; i < N - 1; ++i) {
        if (letters[i] == c) return i;
    }
    return std::nullopt;
}

// --- Token reading ---

class Cursor {
public:
    explicit Cursor(const std::string& text) : _text(text) {}
    bool done() const { return _pos >= _text.size(); }
    char peek() const { return done() ? '\0' : _text[_pos]; }
    void skip() { ++_pos; }
    // Reads decimal digits into value; false when there are none or the value exceeds max.
    bool number(unsigned max, unsigned& value) {
        const std::size_t start = _pos;
        unsigned long long v = 0;
        while (!done() && peek() >= '0' && peek() <= '9') {
            v = v * 10 + static_cast<unsigned>(peek() - '0');
            // Tested after every digit, so v never grows past ten times max plus 9 and cannot
            // overflow however many digits follow. With max 15, "99" stops at the second 9 and
            // leaves value untouched.
            if (v > max) return false;
            skip();
        }
        value = static_cast<unsigned>(v);
        return _pos > start;
    }

private:
    const std::string& _text;
    std::size_t _pos = 0;
};

// A whole integer with an optional minus sign, within [lo, hi].
bool parseInteger(const std::string& text, long long lo, long long hi, long long& value) {
    if (text.empty() || text.size() > 20) return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative || text[0] == '+') i = 1;
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // The cap lies far above any 32-bit number and stops long input before v can overflow;
        // leading zeros are still accepted.
        if (v > (1LL << 40)) return false;
    }
    // The sign is applied before the range test, so with the int32_t range -2147483648 is accepted
    // although 2147483648 is not. value is written even when the range test then fails.
    value = negative ? -v : v;
    return value >= lo && value <= hi;
}

bool parseInt32(const std::string& text, int32_t& value) {
    long long v = 0;
    if (!parseInteger(text, INT32_MIN, INT32_MAX, v)) return false;
    // Reached only on success, so a word passed in here keeps what it held when the text is
    // refused.
    value = static_cast<int32_t>(v);
    return true;
}

// "@<integer>": a raw code written as a number.
bool parseRaw(const std::string& token, uint32_t& code, std::string& error) {
    int32_t value = 0;
    // The number is signed, as cellToken and enemyToken print it: "@-1" gives the code 0xFFFFFFFF.
    // No field is decoded, so bits outside the known fields come through unchanged.
    if (!parseInt32(token.substr(1), value)) {
        error = "raw code '" + clipped(token) + "' is not a 32-bit integer";
        return false;
    }
    code = static_cast<uint32_t>(value);
    return true;
}

// One modifier letter followed by a number: sets the field once, within its width.
struct Modifier {
    char letter;
    unsigned max;
    unsigned* field;
    const char* what;
};

// Reads pairs of letter and number until the token ends, in any order, and stops at the first
// error. Fields read before the error keep their new values, so callers encode the struct only
// after true.
bool readModifiers(Cursor& cursor, std::vector<Modifier> modifiers, const std::string& token,
                   std::string& error) {
    std::string seen;
    while (!cursor.done()) {
        const char c = cursor.peek();
        auto it = std::find_if(modifiers.begin(), modifiers.end(),
                               [c](const Modifier& m) { return m.letter == c; });
        if (it == modifiers.end()) {
            error = "token '" + clipped(token) + "': unexpected '" + clipped(std::string(1, c)) + "'";
            return false;
        }
        // Without this check a second number would silently replace the first: "i1i2" would read
        // as ice 2.
        if (seen.find(c) != std::string::npos) {
            error = "token '" + clipped(token) + "': " + it->what + " given twice";
            return false;
        }
        seen += c;
        cursor.skip();
        if (!cursor.number(it->max, *it->field)) {
            error =
                "token '" + clipped(token) + "': " + it->what + " needs a number from 0 to " + std::to_string(it->max);
            return false;
        }
    }
    return true;
}

std::string withNumber(char letter, unsigned value) {
    return std::string(1, letter) + std::to_string(value);
}

}  // namespace

// --- Names ---

const char* targetKindName(int kind) {
    // Null for a number outside the table, negative ones included; callers then write the number.
    return kind >= 0 && kind < static_cast<int>(std::size(kTargetNames)) ? kTargetNames[kind] : nullptr;
}

const char* powerName(int buff) {
    return buff >= 0 && buff < static_cast<int>(std::size(kPowerNames)) ? kPowerNames[buff] : nullptr;
}

// --- Cell tokens ---

std::string cellToken(uint32_t code) {
    const CellFields f = decodeCell(code);
    // Letters can only express the known fields. A code with other bits set is written raw, so
    // that reading the text back gives the same code.
    if (f.highBits != 0) return "@" + std::to_string(static_cast<int32_t>(code));
    std::string token;
    if (f.blockKind != 0) token += kBlockLetters[f.blockKind];
    const char letter = letterOf(kPieceLetters, f.itemId);
    // Ids 12 to 14 have no letter and become "p12" to "p14". Id 0 writes nothing, so piece 3 under
    // 2 layers of ice is "3i2" and the same ice without a piece is just "i2".
    if (letter == kNoLetter) {
        token += withNumber('p', f.itemId);
    } else if (f.itemId != 0) {
        token += letter;
    }
    if (f.iceCount) token += withNumber('i', f.iceCount);
    if (f.chainCount) token += withNumber('c', f.chainCount);
    if (f.fogCount) token += withNumber('f', f.fogCount);
    if (f.counterValue) token += withNumber('w', f.counterValue);
    if (f.itemBuff) token += withNumber('b', f.itemBuff);
    return token.empty() ? "." : token;
}

bool parseCellToken(const std::string& token, uint32_t& code, std::string& error) {
    if (token.empty()) {
        error = "empty cell token";
        return false;
    }
    if (token[0] == '@') return parseRaw(token, code, error);
    // The order is fixed: a block letter, then a piece, both optional, then the modifiers. "X3i2"
    // gives blockKind 1, itemId 3 and iceCount 2. A leading "." is piece 0 in the letter table, so
    // the empty cell needs no case of its own.
    CellFields f;
    Cursor cursor(token);
    if (const auto block = indexOfLetter(kBlockLetters, cursor.peek())) {
        f.blockKind = *block;
        cursor.skip();
    }
    // Lower-case p introduces a number, while upper-case P is the letter of piece 10.
    if (cursor.peek() == 'p') {
        cursor.skip();
        if (!cursor.number(kItemIdMax, f.itemId)) {
            error = "token '" + clipped(token) + "': piece number must be 0 to 15";
            return false;
        }
    } else if (const auto id = indexOfLetter(kPieceLetters, cursor.peek())) {
        f.itemId = *id;
        cursor.skip();
    }
    if (!readModifiers(cursor,
                       {{'i', kIceMax, &f.iceCount, "ice"},
                        {'c', kChainMax, &f.chainCount, "chain"},
                        {'f', kFogMax, &f.fogCount, "fog"},
                        {'w', kCounterMax, &f.counterValue, "wooden crate layers"},
                        {'b', kItemBuffMax, &f.itemBuff, "power"}},
                       token, error)) {
        return false;
    }
    code = encodeCell(f);
    return true;
}

// --- Enemy tokens ---

std::string enemyToken(uint32_t code) {
    // A nonzero code of kind 0 does not take this way; it is written as "k0" with its other
    // fields, so nothing stored in it is lost.
    if (code == 0) return ".";
    const WaveFields f = decodeWave(code);
    if (f.highBits != 0) return "@" + std::to_string(static_cast<int32_t>(code));
    // Kind 3 with skill 4 and size 2 becomes "3s4z2", and kind 15, which has no letter, starts
    // with "k15".
    const char letter = letterOf(kEnemyLetters, f.kind);
    std::string token = letter != kNoLetter ? std::string(1, letter) : withNumber('k', f.kind);
    if (f.skillId) token += withNumber('s', f.skillId);
    if (f.level) token += withNumber('l', f.level);
    if (f.size != 1) token += withNumber('z', f.size);  // a size of 1 is the default
    if (f.bossId) token += withNumber('b', f.bossId);
    return token;
}

bool parseEnemyToken(const std::string& token, uint32_t& code, std::string& error) {
    if (token.empty()) {
        error = "empty enemy token";
        return false;
    }
    if (token == "." || token == "*") {  // '*': a cell covered by a large enemy, empty in the file
        code = 0;
        return true;
    }
    if (token[0] == '@') return parseRaw(token, code, error);
    WaveFields f;
    // Has to match the default that enemyToken leaves out: "3" alone means size 1, while size 0
    // must be written as "z0".
    f.size = 1;
    Cursor cursor(token);
    if (cursor.peek() == 'k') {
        cursor.skip();
        if (!cursor.number(kKindMax, f.kind)) {
            error = "token '" + clipped(token) + "': enemy kind number must be 0 to 15";
            return false;
        }
    } else if (const auto kind = indexOfLetter(kEnemyLetters, cursor.peek())) {
        f.kind = *kind;
        cursor.skip();
    } else {
        // Unlike a board cell, an enemy has to name its kind; "s4" alone is refused.
        error = "token '" + clipped(token) + "' does not start with an enemy kind (1-5 h H C G W B or k<n>)";
        return false;
    }
    if (!readModifiers(cursor,
                       {{'s', kSkillMax, &f.skillId, "skill"},
                        {'l', kEnemyLevelMax, &f.level, "level"},
                        {'z', kSizeMax, &f.size, "size"},
                        {'b', kBossMax, &f.bossId, "boss"}},
                       token, error)) {
        return false;
    }
    code = encodeWave(f);
    return true;
}

// --- Fence tokens ---

std::string fenceToken(int32_t code) {
    return code == 0 ? "." : std::to_string(code);
}

bool parseFenceToken(const std::string& token, int32_t& code, std::string& error) {
    if (token == ".") {
        code = 0;
        return true;
    }
    if (!parseInt32(token, code)) {
        error = "fence '" + clipped(token) + "' is not '.' or a number";
        return false;
    }
    return true;
}

// --- Decompiling ---

namespace {

template <class Token>
std::vector<std::string> tokens(const LevelWords& words, int first, int count, Token token) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(token(words[first + i]));
    return out;
}

}  // namespace

std::vector<std::string> waveTokens(const LevelWords& words, int wave) {
    const int first = kWaveCodesIndex + wave * kWaveCells;
    auto out =
        tokens(words, first, kWaveCells, [](int32_t c) { return enemyToken(static_cast<uint32_t>(c)); });
    // Marks the cells that large enemies cover. Only words that are 0 are replaced, so an enemy
    // standing inside the square of another keeps its token and stays in the text.
    for (int i = 0; i < kWaveCells; ++i) {
        const auto code = static_cast<uint32_t>(words[first + i]);
        const WaveFields f = decodeWave(code);
        // The star is only a reading aid: parseEnemyToken turns it into 0, just like ".". Size 2
        // at index 0 marks the indices 1, 8 and 9 on a board 8 wide.
        if (code == 0 || f.highBits != 0 || f.size < 2) continue;
        // std::min cuts the square off at the edge of the board, as an enemy that does not fit can
        // still be stored.
        for (int r = i / kWaveColumns; r < std::min(kWaveRows, i / kWaveColumns + static_cast<int>(f.size));
             ++r) {
            for (int c = i % kWaveColumns;
                 c < std::min(kWaveColumns, i % kWaveColumns + static_cast<int>(f.size)); ++c) {
                // A char, not the literal "*": g++ 12 at -O3 warns falsely (-Wrestrict) on that.
                if (words[first + r * kWaveColumns + c] == 0) out[r * kWaveColumns + c] = '*';
            }
        }
    }
    return out;
}

namespace {

// Rows of tokens, each column padded to the widest token of the grid.
void writeGrid(std::ostringstream& out, const std::vector<std::string>& tokens, int rows, int columns) {
    // The width is shared by the whole grid. The last column gets no padding, so the lines have no
    // trailing spaces.
    std::size_t width = 1;
    for (const auto& t : tokens) width = std::max(width, t.size());
    for (int r = 0; r < rows; ++r) {
        out << " ";
        for (int c = 0; c < columns; ++c) {
            const std::string& t = tokens[r * columns + c];
            out << ' ' << t << std::string(c + 1 < columns ? width - t.size() : 0, ' ');
        }
        out << '\n';
    }
}

bool allZero(const LevelWords& words, int first, int count) {
    return std::all_of(words.begin() + first, words.begin() + first + count,
                       [](int32_t w) { return w == 0; });
}

// Slots are written up to the last used one, so the slots keep their positions.
int usedSlots(const LevelWords& words, int kindsFirst, int valuesFirst, int count) {
    // Kinds 1 0 5 give 3, so the unused middle slot is written too and the third keeps its place
    // when read back. A slot with kind 0 but a value counts as used. valuesFirst is -1 when there
    // is no second array.
    int used = 0;
    for (int i = 0; i < count; ++i) {
        if (words[kindsFirst + i] != 0 || (valuesFirst >= 0 && words[valuesFirst + i] != 0)) used = i + 1;
    }
    return used;
}

std::string targetValueText(int kind, int32_t value) {
    // The inverse of packedAt: 3 * kCollectPieceFactor + 20 is written as "3*20". Values up to the
    // factor are written as plain numbers, which packedAt also accepts.
    if (kind == 5 && value > kCollectPieceFactor) {
        return std::to_string(value / kCollectPieceFactor) + "*" +
               std::to_string(value % kCollectPieceFactor);
    }
    return std::to_string(value);
}

std::string kindText(int kind, const char* name) {
    return name ? name : std::to_string(kind);
}

}  // namespace

std::string decompileLevel(const LevelWords& w) {
    std::ostringstream out;
    out << "# Level written by pellmoor-level decompile; the format is described in docs/level-format.md.\n";
    // Zero words are left out here and for spare, the fences and whole waves, since the Compiler
    // starts from all zeros.
    if (w[kHeaderIndex] != 0) out << "header " << w[kHeaderIndex] << '\n';
    out << "avatar " << w[kAvatarIndex] << '\n';
    const int limitKind = w[kLimitKindIndex];
    out << "limit "
        << (limitKind == 1   ? "moves"
            : limitKind == 2 ? "seconds"
                             : std::to_string(limitKind))
        << ' ' << w[kLimitValueIndex] << '\n';
    if (w[kSpareIndex] != 0) out << "spare " << w[kSpareIndex] << '\n';
    out << "weights";
    for (int i = 0; i < kPieceColours; ++i) out << ' ' << w[kItemWeightsIndex + i];
    out << "\nstars";
    for (int i = 0; i < 3; ++i) out << ' ' << w[kStarScoresIndex + i];
    out << '\n';
    for (int i = 0; i < usedSlots(w, kTargetKindsIndex, kTargetValuesIndex, kTargetCount); ++i) {
        const int kind = w[kTargetKindsIndex + i];
        out << "target " << kindText(kind, targetKindName(kind)) << ' '
            << targetValueText(kind, w[kTargetValuesIndex + i]) << '\n';
    }
    for (int i = 0; i < usedSlots(w, kBuffWeightsIndex, -1, kSpawnBuffCount); ++i) {
        const int32_t entry = w[kBuffWeightsIndex + i];
        // Division and remainder both cut towards zero, so buff * kSpawnBuffFactor plus the
        // remainder gives the entry back, for negative ones too.
        const int buff = entry / kSpawnBuffFactor;
        out << "spawn-buff " << kindText(buff, powerName(buff)) << ' ' << entry % kSpawnBuffFactor << '\n';
    }
    out << "board\n";
    writeGrid(out,
              tokens(w, kCellCodesIndex, kBoardCells,
                     [](int32_t c) { return cellToken(static_cast<uint32_t>(c)); }),
              kBoardSide, kBoardSide);
    if (!allZero(w, kTopFencesIndex, kBoardCells)) {
        out << "top-fences\n";
        writeGrid(out, tokens(w, kTopFencesIndex, kBoardCells, fenceToken), kBoardSide, kBoardSide);
    }
    if (!allZero(w, kLeftFencesIndex, kBoardCells)) {
        out << "left-fences\n";
        writeGrid(out, tokens(w, kLeftFencesIndex, kBoardCells, fenceToken), kBoardSide, kBoardSide);
    }
    for (int wave = 0; wave < kWaveCount; ++wave) {
        const int first = kWaveCodesIndex + wave * kWaveCells;
        if (allZero(w, first, kWaveCells)) continue;
        out << "wave " << wave + 1 << '\n';
        writeGrid(out, waveTokens(w, wave), kWaveRows, kWaveColumns);
    }
    return out.str();
}

// --- Compiling ---

namespace {

struct Line {
    // Counts from 1 over all lines of the text, blank ones and comments included. tokens is never
    // empty, which statement relies on when it takes tokens[0].
    int number = 0;
    std::vector<std::string> tokens;
};

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A hash starts a comment anywhere, even inside a token.
        const std::size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        Line line{number, {}};
        // Splits at any white space, so tabs, padding and the carriage return of Windows line ends
        // vanish.
        for (std::string token; words >> token;) line.tokens.push_back(token);
        if (!line.tokens.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

// Fills the words from the lines of one text. An error is recorded and reading goes on, so a
// single run can report many errors; a word whose token is refused stays 0.
class Compiler {
public:
    Compiler(LevelWords& words, std::vector<TextError>& errors) : _w(words), _errors(errors) { _w.fill(0); }

    void run(const std::vector<Line>& lines) {
        // statement returns an index past i each time, since grid and skipRows start at the next
        // line, so the loop always ends.
        for (std::size_t i = 0; i < lines.size();) i = statement(lines, i);
    }

private:
    void fail(int line, std::string message) { _errors.push_back({line, std::move(message)}); }

    // Each keyword except target and spawn-buff may appear once.
    bool once(const Line& line) {
        const std::string& key = line.tokens[0];
        if (_seen.count(key)) {
            fail(line.number, "'" + clipped(key) + "' given twice (first on line " + std::to_string(_seen[key]) + ")");
            return false;
        }
        // Noted before the values are looked at, so a repeated keyword is reported even when its
        // first line was wrong.
        _seen[key] = line.number;
        return true;
    }

    bool arity(const Line& line, std::size_t values) {
        // The keyword is tokens[0], hence the 1. int32At, kindAt and packedAt index the tokens
        // without testing the length, so this check has to come first.
        if (line.tokens.size() == values + 1) return true;
        fail(line.number, "'" + clipped(line.tokens[0]) + "' takes " + std::to_string(values) + " value" +
                              (values == 1 ? "" : "s"));
        return false;
    }

    bool int32At(const Line& line, std::size_t index, int32_t& value) {
        if (parseInt32(line.tokens[index], value)) return true;
        fail(line.number, "'" + clipped(line.tokens[index]) + "' is not a 32-bit integer");
        return false;
    }

    // A kind given by name or number.
    template <std::size_t N>
    bool kindAt(const Line& line, std::size_t index, const char* const (&names)[N], int32_t& kind) {
        const std::string& token = line.tokens[index];
        for (std::size_t k = 0; k < N; ++k) {
            if (token == names[k]) {
                kind = static_cast<int32_t>(k);
                return true;
            }
        }
        if (parseInt32(token, kind)) return true;
        fail(line.number, "unknown " + clipped(line.tokens[0]) + " kind '" + clipped(token) + "'");
        return false;
    }

    // a*factor + b for "a*b", or a plain integer; must fit 32 bits.
    bool packedAt(const Line& line, std::size_t index, long long factor, int32_t& value) {
        const std::string& token = line.tokens[index];
        const std::size_t star = token.find('*');
        if (star == std::string::npos) return int32At(line, index, value);
        long long a = 0, b = 0;
        const bool ok = parseInteger(token.substr(0, star), INT32_MIN, INT32_MAX, a) &&
                        parseInteger(token.substr(star + 1), INT32_MIN, INT32_MAX, b);
        // Worked out in long long and tested before the cast, because two numbers that each fit 32
        // bits can pack to one that does not.
        const long long packed = a * factor + b;
        if (!ok || packed < INT32_MIN || packed > INT32_MAX) {
            fail(line.number, "'" + clipped(token) + "' is not piece*count within 32 bits");
            return false;
        }
        value = static_cast<int32_t>(packed);
        return true;
    }

    void single(const Line& line, int index) {
        if (once(line) && arity(line, 1)) int32At(line, 1, _w[index]);
    }

    void list(const Line& line, int first, int count) {
        if (!once(line) || !arity(line, static_cast<std::size_t>(count))) return;
        // All values are tried, so a line with two bad numbers gives two errors.
        for (int i = 0; i < count; ++i) int32At(line, static_cast<std::size_t>(i + 1), _w[first + i]);
    }

    void limit(const Line& line) {
        if (!once(line) || !arity(line, 2)) return;
        const std::string& kind = line.tokens[1];
        if (kind == "moves") {
            _w[kLimitKindIndex] = 1;
        } else if (kind == "seconds") {
            _w[kLimitKindIndex] = 2;
        } else if (!parseInt32(kind, _w[kLimitKindIndex])) {
            fail(line.number, "limit kind '" + clipped(kind) + "' is not moves, seconds or a number");
        }
        // Read even when the kind was refused, so both errors show up in one run.
        int32At(line, 2, _w[kLimitValueIndex]);
    }

    void target(const Line& line) {
        if (!arity(line, 2)) return;
        if (_targets == kTargetCount) {
            fail(line.number, "a level has at most 3 targets");
            return;
        }
        // The slot is taken before the values are read. A bad line thus still uses up its place,
        // and the targets after it keep theirs.
        const int slot = _targets++;
        kindAt(line, 1, kTargetNames, _w[kTargetKindsIndex + slot]);
        packedAt(line, 2, kCollectPieceFactor, _w[kTargetValuesIndex + slot]);
    }

    void spawnBuff(const Line& line) {
        if (!arity(line, 2)) return;
        // Keeps the slot inside the table, as the same test in target does; one line more would
        // write past its words.
        if (_buffs == kSpawnBuffCount) {
            fail(line.number, "a level has at most 3 spawn buffs");
            return;
        }
        const int slot = _buffs++;
        int32_t buff = 0, chance = 0;
        if (!kindAt(line, 1, kPowerNames, buff) || !int32At(line, 2, chance)) return;
        const long long packed = static_cast<long long>(buff) * kSpawnBuffFactor + chance;
        if (packed < INT32_MIN || packed > INT32_MAX) {
            fail(line.number, "spawn buff does not fit 32 bits");
            return;
        }
        _w[kBuffWeightsIndex + slot] = static_cast<int32_t>(packed);
    }

    // A grid section: the keyword line, then `rows` lines of `columns` tokens each.
    template <class Parse>
    std::size_t grid(const std::vector<Line>& lines, std::size_t at, int first, int rows, int columns,
                     Parse parse) {
        const Line& head = lines[at];
        std::size_t i = at + 1;
        // r and i move together, also on the "continue" below, so a row of the wrong length uses
        // up its place and the rows after it land where they belong.
        for (int r = 0; r < rows; ++r, ++i) {
            // A keyword ends the grid early. Returning its index lets statement read it as the
            // next section instead of losing it among the rows.
            if (i >= lines.size() || isKeyword(lines[i].tokens[0])) {
                fail(head.number, "'" + clipped(head.tokens[0]) + "' needs " + std::to_string(rows) + " rows, found " +
                                      std::to_string(r));
                return i;
            }
            const Line& row = lines[i];
            if (row.tokens.size() != static_cast<std::size_t>(columns)) {
                fail(row.number, "a row of '" + clipped(head.tokens[0]) + "' has " + std::to_string(columns) +
                                     " tokens, found " + std::to_string(row.tokens.size()));
                continue;
            }
            for (int c = 0; c < columns; ++c) {
                std::string error;
                if (!parse(row.tokens[c], _w[first + r * columns + c], error)) fail(row.number, error);
            }
        }
        // Surplus rows are not consumed; statement meets them next and reports them as unknown
        // lines.
        return i;
    }

    // The words are signed and the codes unsigned; this and parseEnemy only convert between the
    // two. parseFenceToken already has the form that grid expects.
    static bool parseCell(const std::string& token, int32_t& word, std::string& error) {
        uint32_t code = 0;
        if (!parseCellToken(token, code, error)) return false;
        word = static_cast<int32_t>(code);
        return true;
    }

    static bool parseEnemy(const std::string& token, int32_t& word, std::string& error) {
        uint32_t code = 0;
        if (!parseEnemyToken(token, code, error)) return false;
        word = static_cast<int32_t>(code);
        return true;
    }

    static bool isKeyword(const std::string& token) {
        // Has to list the same words as statement. A keyword missing here would be taken for a row
        // when it follows an unfinished grid.
        static const char* const keywords[] = {"header",  "avatar",     "limit",       "spare",
                                               "weights", "stars",      "target",      "spawn-buff",
                                               "board",   "top-fences", "left-fences", "wave"};
        return std::any_of(std::begin(keywords), std::end(keywords),
                           [&](const char* k) { return token == k; });
    }

    std::size_t statement(const std::vector<Line>& lines, std::size_t at) {
        const Line& line = lines[at];
        const std::string& key = line.tokens[0];
        if (key == "header")
            single(line, kHeaderIndex);
        else if (key == "avatar")
            single(line, kAvatarIndex);
        else if (key == "spare")
            single(line, kSpareIndex);
        else if (key == "limit")
            limit(line);
        else if (key == "weights")
            list(line, kItemWeightsIndex, kPieceColours);
        else if (key == "stars")
            list(line, kStarScoresIndex, 3);
        else if (key == "target")
            target(line);
        else if (key == "spawn-buff")
            spawnBuff(line);
        else if (key == "board")
            return section(lines, at, kCellCodesIndex, kBoardSide, kBoardSide, parseCell);
        else if (key == "top-fences")
            return section(lines, at, kTopFencesIndex, kBoardSide, kBoardSide, parseFenceToken);
        else if (key == "left-fences")
            return section(lines, at, kLeftFencesIndex, kBoardSide, kBoardSide, parseFenceToken);
        else if (key == "wave")
            return wave(lines, at);
        else
            fail(line.number, "unknown line '" + clipped(key) + "'");
        return at + 1;
    }

    template <class Parse>
    std::size_t section(const std::vector<Line>& lines, std::size_t at, int first, int rows, int columns,
                        Parse parse) {
        const Line& line = lines[at];
        // The rows of a refused section are skipped, as each of them would otherwise be reported
        // as an unknown line.
        if (!once(line) || !arity(line, 0)) return skipRows(lines, at);
        return grid(lines, at, first, rows, columns, parse);
    }

    std::size_t wave(const std::vector<Line>& lines, std::size_t at) {
        const Line& line = lines[at];
        long long number = 0;
        if (line.tokens.size() != 2 || !parseInteger(line.tokens[1], 1, kWaveCount, number)) {
            fail(line.number, "'wave' takes a wave number 1, 2 or 3");
            return skipRows(lines, at);
        }
        // The key contains a space, which no token can, so it cannot clash with the keywords that
        // once stores in the same map.
        const std::string key = "wave " + line.tokens[1];
        if (_seen.count(key)) {
            fail(line.number, "wave " + line.tokens[1] + " given twice");
            return skipRows(lines, at);
        }
        _seen[key] = line.number;
        // Wave numbers start at 1 in the text: wave 2 begins one block of kWaveCells after wave 1.
        const int first = kWaveCodesIndex + static_cast<int>(number - 1) * kWaveCells;
        return grid(lines, at, first, kWaveRows, kWaveColumns, parseEnemy);
    }

    // After a bad section line: skip its rows, up to the next keyword.
    static std::size_t skipRows(const std::vector<Line>& lines, std::size_t at) {
        std::size_t i = at + 1;
        while (i < lines.size() && !isKeyword(lines[i].tokens[0])) ++i;
        return i;
    }

    LevelWords& _w;
    std::vector<TextError>& _errors;
    // Maps a keyword, or "wave" with its number, to the line where it first stood.
    std::map<std::string, int> _seen;
    // The next free slot, which is also the number of target lines taken so far; _buffs works the
    // same way.
    int _targets = 0;
    int _buffs = 0;
};

}  // namespace

bool compileLevel(const std::string& text, LevelWords& words, std::vector<TextError>& errors) {
    // The list may already hold errors from the caller, so success means that its length has not
    // changed.
    const std::size_t before = errors.size();
    if (text.size() > kLevelTextMaxBytes) {
        words.fill(0);
        errors.push_back({0, "the text has " + std::to_string(text.size()) + " bytes, more than the " +
                                 std::to_string(kLevelTextMaxBytes) + " a level text may have"});
        return false;
    }
    Compiler compiler(words, errors);
    compiler.run(splitLines(text));
    return errors.size() == before;
}

}  // namespace leveltool
