#pragma once
// The game's process-wide state in one place to start over from: what a fresh launch finds.
// The simulator resets it between games and every test fixture before and after a test.

// Drops the open windows, the window factories and guide hooks installed since, the running
// scene and what it autoreleased, then the game's singletons (goods channel and its dispatcher,
// sound manager, profile, catalogue, event bus), and puts Global back to its starting values
// (scene roots, the level, the back key, the host switches, the gift offers, the cached level).
// Then the application's scene flow and its level and story windows are installed again, as
// launch installs them. The engine's files, textures, clock and audio backend are left to the caller.
void resetGameGlobals();
