/*
 * Draws a level as text for a terminal, with optional ANSI colours. drawLevel writes the header,
 * the three waves, the board and a legend into one stream, working directly on the level integers
 * and decoding codes where it needs their fields. Cell texts are padded to a common width before
 * they are painted, because escape sequences take up characters but no space on screen. The
 * catalogue is optional and only adds hit points and skill names.
 */
#include "leveltool/level_picture.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "leveltool/level_text.h"

namespace leveltool {

using namespace datafile;

namespace {

// ANSI select-graphic-rendition codes.
const char* const kPieceSgr[] = {"", "1;31", "1;32", "1;34", "1;33", "1;35"};
const char* const kObstacleColour = "1;37";
const char* const kClosedColour = "2";
const char* const kRiverColour = "36";
const char* const kIceColour = "30;46";
const char* const kFogColour = "37;100";
const char* const kFenceColour = "1;7";
const char* const kBossColour = "1;31";
const char* const kPassiveColour = "32";

std::string paint(const std::string& text, const char* sgr, bool colour) {
    // An empty or null code returns the text unchanged, so callers can use "" for cells without a
    // colour.
    if (!colour || !sgr || !*sgr) return text;
    return std::string("\x1b[") + sgr + "m" + text + "\x1b[0m";
}

std::string pad(const std::string& text, std::size_t width) {
    // Longer text is returned whole, never cut; callers therefore take the width from their
    // longest token first.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Colours follow a fixed precedence: a closed cell or river hides everything else, then ice, then
// fog, and only then the crate or piece. A red piece under ice is thus drawn in the ice colour.
const char* cellColour(const CellFields& c) {
    if (c.blockKind == 1) return kClosedColour;
    if (c.blockKind >= 2) return kRiverColour;
    if (c.iceCount) return kIceColour;
    if (c.fogCount) return kFogColour;
    if (c.counterValue || (c.itemId >= 6 && c.itemId <= 11)) return kObstacleColour;
    if (c.itemId >= 1 && c.itemId <= 5) return kPieceSgr[c.itemId];
    return "";
}

// Works on the stored kind, so 5 and 6 need their own places in the ranges.
const char* enemyColour(const WaveFields& e) {
    if (e.kind == 11) return kBossColour;
    if (e.kind >= 6 && e.kind <= 10) return kPassiveColour;
    if (e.kind >= 1 && e.kind <= 5) return "1";
    return "";
}

// A fence drawn with `marks` by strength: none, 1, 2, 3 or more.
std::string fenceMark(int32_t code, std::size_t width, const char* marks, bool colour) {
    const unsigned strength = fenceStrength(static_cast<uint32_t>(code));
    if (strength == 0) return std::string(width, ' ');
    // The marks string must hold three characters. Strengths 3 to 7 all use the last one, and
    // strength 0 has returned above, so the index stays between 0 and 2.
    return paint(std::string(width, marks[std::min(strength, 3u) - 1]), kFenceColour, colour);
}

std::string columnHeader(int columns, std::size_t width) {
    // Five spaces match the row label, which is two spaces, one digit and two spaces. The extra
    // space before each number matches the gap or left fence in front of each cell.
    std::string line = "     ";
    for (int c = 0; c < columns; ++c) line += ' ' + pad(std::to_string(c + 1), width);
    return line + '\n';
}

std::string limitText(const LevelWords& w) {
    const int kind = w[kLimitKindIndex], value = w[kLimitValueIndex];
    if (kind == 1) return std::to_string(value) + " moves";
    if (kind == 2) return std::to_string(value) + " seconds";
    return std::to_string(value) + " (unknown limit kind " + std::to_string(kind) + ")";
}

std::string targetText(int kind, int value) {
    const char* name = targetKindName(kind);
    // 20030 becomes "collect 30 of piece 2". A value of 10000 or less names no piece and is
    // printed as a plain number below.
    if (kind == 5 && value > kCollectPieceFactor) {
        return "collect " + std::to_string(value % kCollectPieceFactor) + " of piece " +
               std::to_string(value / kCollectPieceFactor);
    }
    return std::string(name ? name : "kind " + std::to_string(kind)) + " " + std::to_string(value);
}

void drawHeader(std::ostringstream& out, const LevelWords& w, const std::string& title) {
    out << title << ": limit " << limitText(w) << ", avatar " << w[kAvatarIndex];
    // The header and spare values appear only when set, since no behaviour depends on them.
    if (w[kHeaderIndex]) out << ", header " << w[kHeaderIndex];
    if (w[kSpareIndex]) out << ", spare " << w[kSpareIndex];
    out << "\nweights ";
    for (int i = 0; i < kPieceColours; ++i) out << ' ' << i + 1 << ':' << w[kItemWeightsIndex + i];
    out << "\nstars   " << w[kStarScoresIndex] << " / " << w[kStarScoresIndex + 1] << " / "
        << w[kStarScoresIndex + 2] << "\ntargets";
    bool any = false;
    for (int i = 0; i < kTargetCount; ++i) {
        if (w[kTargetKindsIndex + i] == 0) continue;
        out << "  " << i + 1 << ". " << targetText(w[kTargetKindsIndex + i], w[kTargetValuesIndex + i]);
        any = true;
    }
    if (!any) out << "  none";
    out << '\n';
    for (int i = 0; i < kSpawnBuffCount; ++i) {
        const int entry = w[kBuffWeightsIndex + i];
        if (entry == 0) continue;
        const char* name = powerName(entry / kSpawnBuffFactor);
        // The temporary string behind c_str() lives until the end of the statement, so the pointer
        // is still valid when it is written.
        out << "spawn   " << (name ? name : std::to_string(entry / kSpawnBuffFactor).c_str()) << " pieces, "
            << entry % kSpawnBuffFactor << " in 1000\n";
    }
}

// Hit points as the enemy board computes them.
std::string enemyHp(const WaveFields& e, const Catalogue& catalogue) {
    // Uses the same mapping as the enemy board: 5 counts as 1 and 6 as 7, so both read the record
    // of the kind they are loaded as.
    const unsigned kind = e.kind == 5 ? 1 : e.kind == 6 ? 7 : e.kind;
    double base = 0, exponent = 1.7, divisor = 55;
    if (kind == 11) {
        base = findBoss(catalogue.bosses, static_cast<int>(e.bossId)).baseHp;
        exponent = 1.8;
        divisor = 50;
    } else if (kind >= 1 && kind - 1 < catalogue.enemies.size()) {
        base = catalogue.enemies[kind - 1].baseBlood;
    }
    // Base 100 at level 10 gives 100 + 100 x 50.12 / 55, about 191.1, shown as 191. A boss with
    // the same values gets 100 + 100 x 63.1 / 50, shown as 226. Level 0 leaves the base unchanged.
    const double hp = base + base * std::pow(static_cast<double>(e.level), exponent) / divisor;
    return std::to_string(static_cast<long long>(hp));
}

// Returns a pointer into the catalogue's own vector, valid only while that vector is unchanged, or
// null for an unknown id.
const SkillRecord* findSkill(const Catalogue& catalogue, unsigned id) {
    const auto it = std::find_if(catalogue.skills.begin(), catalogue.skills.end(),
                                 [&](const SkillRecord& s) { return s.id == static_cast<int>(id); });
    return it == catalogue.skills.end() ? nullptr : &*it;
}

// Written to a stream rather than joined with "literal" + string: g++ 12 at -O3 reports a false
// overlap (-Wrestrict) on such joins, which breaks release builds with warnings as errors.
std::string enemyDetails(const WaveFields& e, const Catalogue* catalogue) {
    // Indexed by the stored kind, 0 to 11; anything above falls back to its number.
    static const char* const kinds[] = {"empty",   "enemy",   "enemy", "enemy",   "enemy",           "enemy",
                                        "hostage", "hostage", "cage",  "granary", "wooden obstacle", "boss"};
    std::ostringstream text;
    if (e.kind < std::size(kinds))
        text << kinds[e.kind];
    else
        text << "kind " << e.kind;
    if (e.kind >= 1 && e.kind <= 5) text << ' ' << (e.kind == 5 ? 1u : e.kind);
    text << ", level " << e.level;
    if (e.size > 1) text << ", " << e.size << " x " << e.size;
    if (e.bossId) text << ", boss record " << e.bossId;
    if (catalogue) text << ", " << enemyHp(e, *catalogue) << " hp";
    if (e.skillId) {
        text << ", skill " << e.skillId;
        // Without a catalogue, or with an id it lacks, only the skill number is printed.
        const SkillRecord* skill = catalogue ? findSkill(*catalogue, e.skillId) : nullptr;
        if (skill) text << ' ' << skill->name << " (every " << skill->cd << " moves)";
    }
    return text.str();
}

void drawWave(std::ostringstream& out, const LevelWords& w, int wave, const Catalogue* catalogue,
              bool colour) {
    const int first = kWaveCodesIndex + wave * kWaveCells;
    // Compares whole codes with 0, not kinds, so a wave holding only kind 15 is still drawn in
    // full.
    if (std::all_of(w.begin() + first, w.begin() + first + kWaveCells, [](int32_t c) { return c == 0; })) {
        out << "wave " << wave + 1 << ": no enemies\n";
        return;
    }
    const std::vector<std::string> tokens = waveTokens(w, wave);
    std::size_t width = 2;
    // The longest token sets the width of all columns, with 2 as the least.
    for (const auto& t : tokens) width = std::max(width, t.size());
    out << "wave " << wave + 1 << '\n' << columnHeader(kWaveColumns, width);
    for (int r = 0; r < kWaveRows; ++r) {
        out << "  " << r + 1 << "  ";
        for (int c = 0; c < kWaveColumns; ++c) {
            const int i = r * kWaveColumns + c;
            const WaveFields enemy = decodeWave(static_cast<uint32_t>(w[first + i]));
            // Padding comes before painting so that the invisible escape characters do not disturb
            // the columns. A cell with code 0 stays unpainted.
            out << ' ' << paint(pad(tokens[i], width), w[first + i] ? enemyColour(enemy) : "", colour);
        }
        out << '\n';
    }
    for (int i = 0; i < kWaveCells; ++i) {
        if (w[first + i] == 0) continue;
        out << "     row " << i / kWaveColumns + 1 << " column " << i % kWaveColumns + 1 << ": "
            << enemyDetails(decodeWave(static_cast<uint32_t>(w[first + i])), catalogue) << '\n';
    }
}

void drawBoard(std::ostringstream& out, const LevelWords& w, bool colour) {
    std::vector<std::string> tokens(kBoardCells);
    std::size_t width = 2;
    for (int i = 0; i < kBoardCells; ++i) {
        tokens[i] = cellToken(static_cast<uint32_t>(w[kCellCodesIndex + i]));
        width = std::max(width, tokens[i].size());
    }
    out << "board (pieces rise toward row 1; new pieces enter at row 8)\n" << columnHeader(kBoardSide, width);
    for (int r = 0; r < kBoardSide; ++r) {
        const int rowFirst = r * kBoardSide;
        // The line of top fences is left out for rows that have none, which keeps the board
        // compact.
        const bool topFences = std::any_of(
            w.begin() + kTopFencesIndex + rowFirst, w.begin() + kTopFencesIndex + rowFirst + kBoardSide,
            [](int32_t f) { return fenceStrength(static_cast<uint32_t>(f)) != 0; });
        if (topFences) {
            out << "     ";
            for (int c = 0; c < kBoardSide; ++c) {
                out << ' ' << fenceMark(w[kTopFencesIndex + rowFirst + c], width, "-=#", colour);
            }
            out << '\n';
        }
        out << "  " << r + 1 << "  ";
        for (int c = 0; c < kBoardSide; ++c) {
            const int i = rowFirst + c;
            // The left fence takes exactly one character, the place of the gap between columns, so
            // cells stay aligned with the header and the top fences whether or not a fence is
            // there.
            out << fenceMark(w[kLeftFencesIndex + i], 1, "|!#", colour);
            const CellFields cell = decodeCell(static_cast<uint32_t>(w[kCellCodesIndex + i]));
            out << paint(pad(tokens[i], width), cellColour(cell), colour);
        }
        out << '\n';
    }
}

}  // namespace

std::string drawLevel(const LevelWords& words, const std::string& title, const Catalogue* catalogue,
                      bool colour) {
    std::ostringstream out;
    drawHeader(out, words, title);
    for (int wave = 0; wave < kWaveCount; ++wave) {
        out << '\n';
        drawWave(out, words, wave, catalogue, colour);
    }
    out << '\n';
    drawBoard(out, words, colour);
    // The fence signs explained here repeat the mark strings passed to fenceMark in drawBoard;
    // changing one means changing the other.
    out << "\ncells: . random  1-5 piece  M metal  F flame  C crate  G granary  P poison  W wooden crate"
           "  _ empty  X closed  ~ river  = ferry\n"
           "       i ice  c chain  f fog  w crate layers  b power; fences: | - strength 1, ! = 2, # 3 or "
           "more\n"
           "enemies: 1-5 enemy  H hostage  C cage  G granary  W wooden obstacle  B boss;"
           " s skill  l level  z size  b boss record  * part of a large enemy\n";
    return out.str();
}

}  // namespace leveltool
