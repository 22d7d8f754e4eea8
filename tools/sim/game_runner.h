#pragma once
// One simulated game, start to end: the battle scene of the game's level is entered as the start
// window enters it (Global::changeScene(2)), the player touches the screen between frames, and
// the game ends when the victory or failure window opens, or as "stuck" when none has opened
// within the game's bound of simulated time. From the result window the player goes back to
// the world map; whatever outlives the battle scene there (a window, the scene root) is a
// problem of the record, as is every lock the board's watchdog had to clear.

#include <string>

#include "sim_types.h"

class Player;
class SimStage;

struct RunOptions {
    bool keepTrace = false;  // fill GameRecord::trace
    std::string levelFile;   // written into the trace: the level text the stage reads ("" shipped)
};

GameRecord playGame(SimStage& stage, const GameSpec& spec, Player& player, const RunOptions& options = {});

// The bot the game names plays the game.
GameRecord playBotGame(SimStage& stage, const GameSpec& spec, const RunOptions& options = {});
