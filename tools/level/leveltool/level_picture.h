#pragma once
// A level as a picture for the terminal: the settings, the three waves on the 8 x 3 enemy
// board and the 8 x 8 puzzle board below them, with the fences drawn between the cells.

#include <string>

#include "data/formats/level_binary.h"
#include "leveltool/level_check.h"

namespace leveltool {

// The picture of a level. With a catalogue, enemies are listed with their skill names and hit
// points; with colour, ANSI colours mark pieces, covers, fences and enemies.
std::string drawLevel(const datafile::LevelWords& words, const std::string& title, const Catalogue* catalogue,
                      bool colour);

}  // namespace leveltool
