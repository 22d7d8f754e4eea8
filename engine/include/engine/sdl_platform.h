#pragma once
// The desktop front end: an SDL window with its renderer, view, input and audio, and the frame
// loop that drives the Director. The game code is the same as headless; this only supplies the
// GLView (window size in pixels, mouse and keys), the SdlRenderer and the SdlAudio backend.
//
// Input: the left mouse button is one finger (touch id 0: press = began, drag = moved,
// release = ended; losing the window's focus with it down = cancelled). Escape, Backspace and
// the "AC Back" key are the phone's back key (EventKeyboard::KeyCode::KEY_BACK, code 6). F11
// switches between the window and the whole screen; the view follows the new size, as it does
// when the window is resized. The game is portrait: a frame wider than the design shows all of
// the design, centred, with bars at the sides (SHOW_ALL) instead of cropping its top and bottom
// away; a portrait frame keeps the game's own policy (NO_BORDER crops the edges as on a phone).
// Closing the window asks the loop to stop; so does Director::end().
//
// Background: a window that is minimised, hidden or (unless the options say otherwise) loses
// the focus is away. The background hook hears when the window goes away and when it comes
// back, once each; while it is away no frame runs (the frame count stays) and the loop only
// waits for the window's events.
//
// Time: every frame advances the game by one frame interval (1/60 s), whatever the wall clock
// says, so a run is the same however fast the machine is; the loop then waits out the rest of
// the interval so the game runs at 60 frames per second where the machine keeps up.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ref.h"
#include "engine/sdl_audio.h"
#include "engine/sdl_renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

class SdlView;

struct DesktopOptions {
    std::string title = "Pellmoor";
    int width = 540;  // window size, pixels
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;   // the whole screen at the desktop's resolution (F11 toggles)
    bool hidden = false;       // no window on screen (tests; drawing and screenshots still work)
    bool highDpi = false;      // draw at the screen's own pixel density where it is finer
    std::string renderDriver;  // "" = SDL's best choice; "software", "opengl", "opengles2"
    bool vsync = false;
    bool audio = true;     // the SDL_mixer backend; false keeps the headless recorder
    std::string fontFile;  // "" = DejaVuSans
    double framesPerSecond = 60.0;
    bool paceToWallClock = true;  // false: frames run back to back (replays, tests)
    bool backgroundOnFocusLoss = true;  // false: only minimising or hiding sends the game away
};

class SdlPlatform {
public:
    // Called after each frame is drawn and before it is shown, with the number of the frame
    // (1 for the first); the place for screenshots and for requestQuit().
    using FrameHook = std::function<void(SdlPlatform& platform, uint64_t frame)>;
    // Told of every touch the mouse hands to the view: its phase, where (design points) and the
    // frame it comes before (the number that frame will get); for recording a run.
    enum class MousePhase { Began, Moved, Ended, Cancelled };
    // Told when the window goes away (true) and when it comes back (false).
    using BackgroundHook = std::function<void(bool background)>;
    using TouchHook = std::function<void(MousePhase phase, const Vec2& design, uint64_t frame)>;

    SdlPlatform();
    ~SdlPlatform();  // shutdown()
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // --- Life cycle -------------------------------------------------------------------------
    // Starts SDL's video, SDL_image and SDL_ttf, opens the window and installs the view (the
    // design resolution already set is kept), the renderer, the image decoder of the texture
    // cache and the audio backend. False (and one log line) when there is no display or SDL
    // fails; nothing is left installed then.
    bool init(const DesktopOptions& options);
    // Puts the headless parts back (view, renderer, decoder, audio) and closes the window and SDL.
    void shutdown();
    bool isRunning() const { return _window != nullptr; }

    // --- Frames -----------------------------------------------------------------------------
    bool pumpEvents();  // hands waiting input to the view; false once quitting was asked for
    void runFrame();    // pumpEvents, Director::mainLoop(one interval), hook, present
    // Frames until the window is closed, Director::end() or requestQuit(); returns the number
    // of frames run.
    uint64_t run(const FrameHook& afterFrame = {});
    void requestQuit() { _quit = true; }
    // The whole screen (true) or the window (false); false (one log line) when SDL refuses.
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    bool isQuitRequested() const;
    uint64_t getFrameCount() const { return _frames; }  // frames run by runFrame
    double getSecondsRunning() const;                   // wall-clock seconds since the first frame began
    void setFrameHook(FrameHook hook) { _hook = std::move(hook); }
    void setTouchHook(TouchHook hook) { _touchHook = std::move(hook); }
    void setBackgroundHook(BackgroundHook hook) { _backgroundHook = std::move(hook); }
    bool isInBackground() const { return _awayReasons != 0; }  // minimised, hidden or unfocused

    // --- Parts ------------------------------------------------------------------------------
    SdlRenderer* renderer() const;  // the installed renderer, null once something replaced it
    SdlAudio* audio() const;        // the installed audio backend, null if none or replaced
    SDL_Window* window() const { return _window; }
    const DesktopOptions& options() const { return _options; }

    // True if a window can be opened here (a display is reachable); checks without keeping SDL up.
    static bool displayAvailable();

private:
    void handleEvent(const SDL_Event& event);
    void updateFrameSize();
    void outputSize(int& w, int& h) const;  // the pixels the renderer draws (the window's without one)
    bool waitForOutputOtherThan(int oldW, int oldH);  // false when it stays, after kSwitchWaitMs
    void fitDesignToFrame();  // SHOW_ALL for a landscape frame, the game's policy for a portrait one
    void mouseTouch(MousePhase phase, int x, int y);
    void windowStateChanged(uint8_t windowEvent);

    // Why the window is away, one bit each.
    static constexpr unsigned kMinimised = 1, kHidden = 2, kUnfocused = 4;
    static constexpr int kBackgroundWaitMs = 50;  // longest wait for an event while away
    static constexpr int kSwitchAttempts = 4;      // asks for a switch of the whole screen
    static constexpr uint64_t kSwitchWaitMs = 500;  // each ask's wait for the new size

    DesktopOptions _options;
    SDL_Window* _window = nullptr;
    RefPtr<SdlView> _view;
    SdlRenderer* _renderer = nullptr;  // owned by the Director
    SdlAudio* _audio = nullptr;        // owned by the AudioEngine
    bool _ownsVideo = false;
    bool _imageReady = false;
    bool _quit = false;
    bool _mouseDown = false;
    bool _showingAll = false;  // fitDesignToFrame replaced the game's NO_BORDER with SHOW_ALL
    uint64_t _frames = 0;
    uint64_t _lastFrameTicks = 0;
    uint64_t _firstFrameTicks = 0;  // 0 until a frame runs
    FrameHook _hook;
    TouchHook _touchHook;
    BackgroundHook _backgroundHook;
    unsigned _awayReasons = 0;
};

// The desktop main in one call: init with the options; start() (the game's launch: design
// resolution, search paths, first scene; false ends here); run() with the hook; stop() (the
// game's teardown: save the profile, destroy the singletons) while the window still exists;
// shutdown. Returns the process exit code: 0 after a normal end, 1 when the window could not be
// opened or start() failed.
int runDesktop(const DesktopOptions& options, const std::function<bool(SdlPlatform&)>& start,
               const SdlPlatform::FrameHook& afterFrame = {},
               const std::function<void(SdlPlatform&)>& stop = {});

}  // namespace engine::sdl
