#pragma once
// The designers' text form of a level (docs/level-format.md): header lines, then the 8 x 8 board
// as a picture of cell tokens, the fences and the three 8 x 3 waves. Every level file can be
// written as text and compiled back to the same 1144 bytes.

#include <string>
#include <vector>

#include "data/formats/level_binary.h"

namespace leveltool {

struct TextError {
    int line = 0;  // 1-based line of the text, 0 for the text as a whole
    std::string message;
};

// --- Whole levels ---
// A level text is a few kilobytes; a longer one than this is refused unread.
constexpr std::size_t kLevelTextMaxBytes = 1 << 20;
// Compiles level text into the file's integers; false with at least one error otherwise.
bool compileLevel(const std::string& text, datafile::LevelWords& words, std::vector<TextError>& errors);
// The text of a level; compileLevel of it gives back exactly these integers.
std::string decompileLevel(const datafile::LevelWords& words);

// --- Single tokens (also used by the picture printer) ---
std::string cellToken(uint32_t code);   // e.g. "." "3" "Xi2" "G" "w3" "1b4", "@<n>" for odd codes
std::string enemyToken(uint32_t code);  // e.g. "." "2s4l3" "Bs13l5z2b1", "@<n>" for odd codes
std::string fenceToken(int32_t code);   // "." for 0, else the number
// The 24 tokens of wave 0..2, row by row; empty cells under a large enemy show '*'.
std::vector<std::string> waveTokens(const datafile::LevelWords& words, int wave);
bool parseCellToken(const std::string& token, uint32_t& code, std::string& error);
bool parseEnemyToken(const std::string& token, uint32_t& code, std::string& error);
bool parseFenceToken(const std::string& token, int32_t& code, std::string& error);

// --- Names ---
const char* targetKindName(int kind);  // "enemies", "collect", ...; null for unknown kinds
const char* powerName(int buff);       // "row", "column", ...; null for unknown powers

}  // namespace leveltool
