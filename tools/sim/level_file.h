#pragma once
// A level given to the simulator as a file: a level text (C-P.txt, compiled here with the level
// tool's compiler) or a level file (map_C-P.dat), placed in a folder of its own where the game
// finds it before the shipped level C-P (SimStage's level folder).

#include <string>

// Level id of a file named C-P.txt or map_C-P.dat; 0 when the name says no level.
int levelIdOfFileName(const std::string& path);
// Writes the level into dir + "data/map_C-P.dat". Returns its level id, or 0 with a message.
int installLevelFile(const std::string& path, const std::string& dir, std::string& error);
