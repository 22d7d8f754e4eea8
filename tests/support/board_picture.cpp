/*
 * Turns the text of a hand-drawn board into a BoardPicture, line by line. parseBoardPicture hands
 * lines starting with top or left to readFence and splits the others into tokens for readCell,
 * which fills the cells row by row. The first line or token that cannot be read ends the work with
 * error set and ok still false, so ok is true only after eight full rows.
 */
#include "support/board_picture.h"

#include <cctype>
#include <sstream>

namespace testsupport {

namespace {

// The blank at index 0 stands for no power, so a letter's index is its power number: r is 1, C is
// 13.
constexpr const char* kBuffLetters = " rcxboBpPdDRkC";  // index = power number

// The search starts at 1, so the blank at index 0 is never matched and a result above 0 is a real
// power.
int buffOfLetter(char c) {
    for (int b = 1; kBuffLetters[b] != '\0'; ++b)
        if (kBuffLetters[b] == c) return b;
    return -1;
}

// Moves at past the digits it reads. Without a digit it returns false and leaves at and out as
// they were.
bool readNumber(const std::string& token, std::size_t& at, int& out) {
    std::size_t start = at;
    while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at]))) ++at;
    if (at == start) return false;
    out = std::stoi(token.substr(start, at - start));
    return true;
}

// Expects a token with at least one character, which reading with >> gives. For "8*2" the id is 8,
// the star is no power letter, and the suffix loop then sets count to 2.
bool readCell(const std::string& token, PictureCell& cell) {
    std::size_t at = 0;
    const char first = token[0];
    if (first == '.') {
        cell.itemId = 15;
        at = 1;
    } else if (first == '?') {
        cell.itemId = 0;
        at = 1;
    } else if (first == '#' || first == '~' || first == '=') {
        cell.blockKind = first == '#' ? 1 : first == '~' ? 2 : 3;
        cell.itemId = 15;
        at = 1;
    } else {
        // A typed id must be 1 to 14, since 0 and 15 are written as ? and the empty or closed cell
        // signs.
        if (!readNumber(token, at, cell.itemId) || cell.itemId < 1 || cell.itemId > 14) return false;
        if (at < token.size()) {
            const int buff = buffOfLetter(token[at]);
            if (buff > 0) {
                cell.buff = buff;
                ++at;
            }
        }
    }
    // Each suffix is a letter and a number, in any order; a repeated one overwrites the earlier
    // value. A second power letter ends up here and makes the token fail.
    while (at < token.size()) {
        const char suffix = token[at++];
        int value = 0;
        if (!readNumber(token, at, value)) return false;
        switch (suffix) {
            case 'i':
                cell.ice = value;
                break;
            case 'h':
                cell.chain = value;
                break;
            case 'f':
                cell.fog = value;
                break;
            case '*':
                cell.count = value;
                break;
            default:
                return false;
        }
    }
    return true;
}

bool readFence(const std::string& line, BoardPicture& picture) {
    std::istringstream in(line);
    std::string edge;
    PictureFence fence;
    if (!(in >> edge >> fence.pos >> fence.cnt)) return false;
    if (edge != "top" && edge != "left") return false;
    if (fence.pos < 0 || fence.pos > 63 || fence.cnt < 0) return false;
    fence.top = edge == "top";
    picture.fences.push_back(fence);
    return true;
}

}  // namespace

std::string buffLetter(int buff) {
    if (buff < 1 || buff > 13) return "";
    return std::string(1, kBuffLetters[buff]);
}

BoardPicture parseBoardPicture(const std::string& text) {
    BoardPicture picture;
    std::istringstream lines(text);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;  // blank line
        // Fence lines do not count as rows, so they may also stand between or before them.
        if (first == "top" || first == "left") {
            if (!readFence(line, picture)) {
                picture.error = "bad fence line: " + line;
                return picture;
            }
            continue;
        }
        if (row >= 8) {
            picture.error = "more than eight rows at: " + line;
            return picture;
        }
        std::istringstream tokens(line);
        std::string token;
        int column = 0;
        while (tokens >> token) {
            if (column >= 8) {
                picture.error = "more than eight cells in row " + std::to_string(row);
                return picture;
            }
            // Cells are numbered row by row: row 2, column 3 is cell 19.
            if (!readCell(token, picture.cells[row * 8 + column])) {
                picture.error = "bad token '" + token + "' at cell " + std::to_string(row * 8 + column);
                return picture;
            }
            ++column;
        }
        if (column != 8) {
            picture.error = "row " + std::to_string(row) + " has " + std::to_string(column) + " cells";
            return picture;
        }
        ++row;
    }
    if (row != 8) {
        picture.error = "the picture has " + std::to_string(row) + " rows";
        return picture;
    }
    picture.ok = true;
    return picture;
}

}  // namespace testsupport
