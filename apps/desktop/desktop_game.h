#pragma once
// The game in a window: the SDL platform opens "Pellmoor" (540 x 960 pixels unless asked
// otherwise, resizable; the whole screen with --fullscreen, F11 switches), the game's launch
// runs in it, the mouse is one finger and Escape/Backspace the back key, frames
// run at 60 per second, and closing the window runs the game's teardown, which saves the
// profile. Unattended runs replay touches, record them, take screenshots at given frames and quit
// at a frame (GameRun: the run itself, shared with headless replays).

#include <cstdint>
#include <string>
#include <vector>

#include "desktop_dialogs.h"

struct Screenshot {
    uint64_t frame = 0;  // taken after this frame is drawn (1 = the first)
    std::string file;    // PNG path
};

struct DesktopGameOptions {
    std::string resources;  // the Resources folder
    std::string writable;   // the profile's folder, ending in '/'
    uint64_t seed = 1;      // the board's random sources
    std::vector<Screenshot> screenshots;
    uint64_t quitAt = 0;       // frame after which the window closes (0: when the player closes it)
    std::string replayFile;    // a touch trace to play, frames counted from launch ("" none)
    std::string recordFile;    // where the run's touches are written as a trace at the end ("" none)
    bool robot = false;        // the recording robot plays level 1 (LevelOneRobot)
    bool paced = true;         // false: frames back to back, not 60 per second
    bool loaderThread = true;  // false: pictures load at the frames' pace even in real time (no threads)
    bool hidden = false;       // no window on screen (drawing and screenshots still work)
    std::string renderDriver;  // "" = SDL's choice; "software", "opengl", ...
    int windowWidth = 0;       // pixels; 0 = the game's 540 x 960
    int windowHeight = 0;
    bool fullscreen = false;   // the whole screen (F11 switches back and forth)
    DesktopDialogs::Answer dialogAnswer = DesktopDialogs::Answer::Ask;
};

// Runs the game in a window until it is closed; 0 after a normal end; 1 when the window could
// not be opened, the replay file could not be read, or a screenshot, the recording or the
// profile could not be written (each said on stderr); 2 when the render driver asked for is not
// in this SDL.
int playDesktopGame(const DesktopGameOptions& options);
