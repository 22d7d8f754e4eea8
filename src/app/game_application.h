#pragma once
// GameApplication: the application object the front end (the phone's host, the desktop window,
// the headless journey) creates once. Launch sets up the view, the design resolution, the
// search paths and the frame rate, runs the loading scene and starts the profile's energy clock
// and the goods channel; background and foreground stop and restart the frame loop and audio;
// destroying it saves the profile and takes the game's singletons down in a fixed order.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GLView;
}

// The buffers the game asks of the front end's drawing context (bits per channel).
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class GameApplication {
public:
    static constexpr const char* kWindowTitle = "Pellmoor";
    static constexpr float kWindowWidth = 540.f;  // pixels, desktop only
    static constexpr float kWindowHeight = 960.f;
    static constexpr float kFrameZoom = 1.f;
    static constexpr float kDesignWidth = 640.f;  // design units
    static constexpr float kDesignHeight = 1136.f;
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr float kEnergyClockSeconds = 1.f;
    static constexpr float kChannelSeconds = 0.1f;

    // Makes the front end's window (title, size in pixels, zoom); null when it cannot.
    using ViewFactory =
        std::function<engine::GLView*(const std::string& title, float width, float height, float zoom)>;

    // Seeds the game's random generators with the wall clock's seconds. Without a view factory
    // (the phone, headless) the view the engine has is used as it is.
    explicit GameApplication(ViewFactory createView = {});
    ~GameApplication();  // teardown, see the file comment
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // --- The engine's application hooks ---
    void initGLContextAttrs();  // asks for 8-bit colour channels, 24-bit depth, 8-bit stencil
    const GLContextAttrs& getGLContextAttrs() const { return _attrs; }
    bool applicationDidFinishLaunching();   // true
    void applicationDidEnterBackground();   // frame loop stopped, profile saved, audio paused
    void applicationWillEnterForeground();  // frame loop and audio go on

    // --- The resource search paths of launch, in order (relative to the resource root) ---
    static const std::vector<std::string>& searchPaths();

private:
    void createViewIfNeeded();
    void scheduleTimers();

    ViewFactory _createView;
    GLContextAttrs _attrs;
    bool _launched = false;
};
