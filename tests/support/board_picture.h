#pragma once
// A board laid out by hand as text, for tests: eight rows of eight tokens, then optional fence
// lines. A token is a piece id with an optional power letter and cover suffixes:
//
//   1..11   piece id            r c x b o B p P d D R k C   power 1..13 (row, column, cross,
//   .       empty (gravity fills it)                         3x3, colour, 5x5, +5, +10,
//   ?       random opening piece                             countdown 5, countdown 9,
//   #  ~  = road block, river, river with a ferry            triple row, keep, triple column)
//   suffixes: iN ice, hN chain, fN fog, *N hits of a crate or layers of a wooden crate
//
//   fence lines: "top POS COUNT" (fence on the top edge of cell POS), "left POS COUNT".
//
// Example row: "1 2 3r 4i2 5h1 . # 8*2".

#include <array>
#include <string>
#include <vector>

namespace testsupport {

struct PictureCell {
    int itemId = 0;  // 0 random opening piece, 15 empty at the start
    int buff = 0;
    int ice = 0, chain = 0, fog = 0;
    int blockKind = 0;
    int count = 0;  // crate hits / wooden crate layers; 0 = the piece's default
};

struct PictureFence {
    int pos = 0;
    bool top = true;  // false: left edge
    int cnt = 0;
};

struct BoardPicture {
    std::array<PictureCell, 64> cells{};
    std::vector<PictureFence> fences;
    bool ok = false;
    std::string error;  // what could not be read, when !ok
};

// Reads a picture; on a bad token ok is false and error names the token and its cell.
BoardPicture parseBoardPicture(const std::string& text);

// The token of one power number (1 -> "r"); "" for 0 or an unknown power.
std::string buffLetter(int buff);

}  // namespace testsupport
