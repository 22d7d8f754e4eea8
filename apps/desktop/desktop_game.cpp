#include "desktop_game.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/game_application.h"
#include "engine/log.h"
#include "engine/sdl_platform.h"
#include "game_run.h"
#include "sdl_touch_phase.h"

using namespace engine;

namespace {

// Everything one window's run keeps between its frames: the game's run and the host's dialogs.
class DesktopRun {
public:
    explicit DesktopRun(const DesktopGameOptions& options) : _options(options), _game(options) {}

    bool loadReplay() { return _game.loadReplay(); }

    bool start(sdl::SdlPlatform& platform) {
        platform.setBackgroundHook([this](bool background) {
            if (background) {
                _game.enterBackground();
            } else {
                _game.enterForeground();
            }
        });
        platform.setTouchHook([this](sdl::SdlPlatform::MousePhase phase, const Vec2& at, uint64_t frame) {
            _game.recordTouch(touchPhaseOf(phase), at.x, at.y, frame);
        });
        const std::string frontEnd = "window " + std::to_string(platform.options().width) + " x " +
                                     std::to_string(platform.options().height) + " (" +
                                     (platform.renderer() ? platform.renderer()->getDriverName() : "no") +
                                     " renderer)";
        if (!rendererAsAsked(platform)) return false;
        if (!_game.launch(sdl::makeImageDecoder(), frontEnd)) return false;
        _game.beforeFrame(1);
        return true;
    }

    void afterFrame(sdl::SdlPlatform& platform, uint64_t frame) {
        _game.afterFrame(frame);
        takeScreenshots(platform, frame);
        if (_game.wantsQuit(frame, false)) platform.requestQuit();
        if (!platform.isQuitRequested()) _game.beforeFrame(frame + 1);
    }

    // The game's teardown while the window still exists: the profile is saved here.
    void stop(sdl::SdlPlatform& platform) {
        platform.setTouchHook({});
        platform.setBackgroundHook({});
        const double seconds = platform.getSecondsRunning();
        if (seconds > 0.0)
            std::printf("Pellmoor: %llu frames in %.2f s of wall-clock time: %.1f frames per second%s\n",
                        static_cast<unsigned long long>(platform.getFrameCount()), seconds,
                        static_cast<double>(platform.getFrameCount()) / seconds,
                        _options.paced ? "" : " (unpaced)");
        _written = _game.stop(platform.getFrameCount());
        reportShotsNotTaken(platform.getFrameCount());
    }

    // The profile, the recording and every screenshot asked for were written.
    bool everythingWritten() const { return _written && _shotsWritten; }

private:
    // SDL falls back to another renderer when the one asked for cannot start; a run that asked
    // for one (a test of that renderer) must not go on with another.
    bool rendererAsAsked(sdl::SdlPlatform& platform) const {
        const std::string& asked = _options.renderDriver;
        const std::string given = platform.renderer() ? platform.renderer()->getDriverName() : "no";
        if (asked.empty() || given == asked) return true;
        std::fprintf(stderr, "pellmoor: the %s renderer could not be started here (SDL offers %s)\n",
                     asked.c_str(), given.c_str());
        return false;
    }

    void takeScreenshots(sdl::SdlPlatform& platform, uint64_t frame) {
        for (const Screenshot& shot : _options.screenshots) {
            if (shot.frame != frame) continue;
            sdl::SdlRenderer* renderer = platform.renderer();
            if (renderer && renderer->saveFrame(shot.file)) {
                std::printf("Pellmoor: frame %llu saved to %s\n", static_cast<unsigned long long>(frame),
                            shot.file.c_str());
            } else {
                std::fprintf(stderr, "pellmoor: the screenshot of frame %llu could not be written to %s\n",
                             static_cast<unsigned long long>(frame), shot.file.c_str());
                _shotsWritten = false;
            }
        }
    }

    // A shot of a frame the run never reached was asked for and not taken: the run failed it.
    void reportShotsNotTaken(uint64_t frames) {
        for (const Screenshot& shot : _options.screenshots) {
            if (shot.frame <= frames) continue;
            std::fprintf(stderr, "pellmoor: the screenshot of frame %llu was not taken: the window closed after "
                         "frame %llu\n",
                         static_cast<unsigned long long>(shot.frame), static_cast<unsigned long long>(frames));
            _shotsWritten = false;
        }
    }

    const DesktopGameOptions& _options;
    GameRun _game;
    bool _written = true;
    bool _shotsWritten = true;
};

// The renderer names this SDL was built with.
std::string renderDriversHere() {
    std::string names;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0) names += std::string(names.empty() ? "" : ", ") + info.name;
    }
    return names;
}

bool renderDriverBuiltIn(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return true;
    }
    return false;
}

bool unattended(const DesktopGameOptions& options) {
    return !options.replayFile.empty() || !options.recordFile.empty() || options.robot || options.quitAt > 0 ||
           options.hidden || !options.paced;
}

}  // namespace

int playDesktopGame(const DesktopGameOptions& options) {
    if (!options.renderDriver.empty() && !renderDriverBuiltIn(options.renderDriver)) {
        std::fprintf(stderr, "pellmoor: this SDL has no %s renderer; it has %s\n", options.renderDriver.c_str(),
                     renderDriversHere().c_str());
        return 2;
    }
    DesktopRun run(options);
    if (!run.loadReplay()) return 1;
    // Video stays open until the process ends: the GL driver is not unloaded under the window's
    // last frames' allocations (the leak checks of the sanitizer builds can name it then).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        logWarning("pellmoor: SDL video could not be started: %s", SDL_GetError());
    sdl::DesktopOptions window;
    window.title = GameApplication::kWindowTitle;
    window.width = options.windowWidth > 0 ? options.windowWidth : static_cast<int>(GameApplication::kWindowWidth);
    window.height =
        options.windowHeight > 0 ? options.windowHeight : static_cast<int>(GameApplication::kWindowHeight);
    window.resizable = true;
    window.fullscreen = options.fullscreen;
    window.hidden = options.hidden;
    window.renderDriver = options.renderDriver;
    window.framesPerSecond = 1.0 / GameApplication::kFrameSeconds;
    window.paceToWallClock = options.paced;
    // A run nobody watches (replays, recordings, the robot, --quit-at, hidden or unpaced) keeps
    // its frames when another window takes the focus; minimising still sends it away.
    window.backgroundOnFocusLoss = !unattended(options);
    const int code = sdl::runDesktop(
        window, [&run](sdl::SdlPlatform& platform) { return run.start(platform); },
        [&run](sdl::SdlPlatform& platform, uint64_t frame) { run.afterFrame(platform, frame); },
        [&run](sdl::SdlPlatform& platform) { run.stop(platform); });
    return code == 0 && !run.everythingWritten() ? 1 : code;
}
