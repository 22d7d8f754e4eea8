#pragma once
// The header shared by the start, victory and failure windows: the "c-n" label with its two
// decorations "di" and "guan" at its edges, the level title and the chapter background.

#include <string>

class BaseUI;

namespace level_header {

// Fills the header of win for the current level: chapterLabel shows "c-n", titleLabel the
// title ("checkName not found!" when the level has none).
void fill(BaseUI& win, const std::string& chapterLabel, const std::string& titleLabel);

}  // namespace level_header
