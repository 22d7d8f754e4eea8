#pragma once
// Boards shared by the board tests.

#include <map>
#include <string>

namespace boards {

// No line anywhere; swapping cells 1 and 9 makes the line 0-1-2 of piece 1; swapping 4 and 5
// makes nothing.
inline const char* const kQuiet =
    "1 2 1 3 4 2 3 4\n"
    "2 1 3 4 1 3 4 1\n"
    "3 4 2 1 3 4 1 2\n"
    "4 1 3 2 4 1 2 3\n"
    "1 2 4 3 1 2 3 4\n"
    "2 3 1 4 2 3 4 1\n"
    "3 4 2 1 3 4 1 2\n"
    "4 1 3 2 4 1 2 3\n";

// No line and no swap that makes one. Setting cell 17 to 3 leaves one move: 9 with 17.
inline const char* const kNoMove =
    "5 4 4 5 1 3 5 3\n"
    "3 5 3 5 2 3 4 2\n"
    "4 2 4 1 1 2 5 4\n"
    "4 2 5 3 4 5 1 1\n"
    "1 3 5 1 4 3 4 3\n"
    "1 1 4 2 2 5 1 3\n"
    "4 3 4 1 1 3 5 4\n"
    "3 2 2 3 4 2 4 2\n";

// A board with some cells replaced (cell index -> token).
inline std::string with(const std::string& board, const std::map<int, std::string>& cells) {
    std::string out;
    std::size_t at = 0;
    for (int pos = 0; pos < 64; ++pos) {
        while (board[at] == ' ' || board[at] == '\n') ++at;
        const std::size_t end = board.find_first_of(" \n", at);
        const std::string token = board.substr(at, end - at);
        at = end;
        auto found = cells.find(pos);
        out += found == cells.end() ? token : found->second;
        out += pos % 8 == 7 ? "\n" : " ";
    }
    return out;
}

// kQuiet with some cells replaced (cell index -> token).
inline std::string quietWith(const std::map<int, std::string>& cells) {
    return with(kQuiet, cells);
}

// Every cell not named holds a metal block, which never matches (cell index -> token).
inline std::string onMetal(const std::map<int, std::string>& cells) {
    std::string out;
    for (int pos = 0; pos < 64; ++pos) {
        auto found = cells.find(pos);
        out += found == cells.end() ? "6" : found->second;
        out += pos % 8 == 7 ? "\n" : " ";
    }
    return out;
}

}  // namespace boards
