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
        _dialogs = std::make_unique<DesktopDialogs>(_options.dialogAnswer);
        platform.setTouchHook([this](sdl::SdlPlatform::MousePhase phase, const Vec2& at, uint64_t frame) {
            _game.recordTouch(touchPhaseOf(phase), at.x, at.y, frame);
        });
        const std::string frontEnd = "window " + std::to_string(platform.options().width) + " x " +
                                     std::to_string(platform.options().height) + " (" +
                                     (platform.renderer() ? platform.renderer()->getDriverName() : "no") +
                                     " renderer)";
        if (!_game.launch(sdl::makeImageDecoder(), frontEnd)) return false;
        _game.beforeFrame(1);
        return true;
    }

    void afterFrame(sdl::SdlPlatform& platform, uint64_t frame) {
        _game.afterFrame(frame);
        takeScreenshots(platform, frame);
        if (_dialogs->showPending(platform.window())) platform.requestQuit();
        if (_game.wantsQuit(frame, false)) platform.requestQuit();
        if (!platform.isQuitRequested()) _game.beforeFrame(frame + 1);
    }

    // The game's teardown while the window still exists: the profile is saved here.
    void stop(sdl::SdlPlatform& platform) {
        platform.setTouchHook({});
        const double seconds = platform.getSecondsRunning();
        if (seconds > 0.0)
            std::printf("Pellmoor: %llu frames in %.2f s of wall-clock time: %.1f frames per second%s\n",
                        static_cast<unsigned long long>(platform.getFrameCount()), seconds,
                        static_cast<double>(platform.getFrameCount()) / seconds,
                        _options.paced ? "" : " (unpaced)");
        _written = _game.stop(platform.getFrameCount());
        _dialogs.reset();
    }

    bool recordingWritten() const { return _written; }

private:
    void takeScreenshots(sdl::SdlPlatform& platform, uint64_t frame) const {
        for (const Screenshot& shot : _options.screenshots) {
            if (shot.frame != frame) continue;
            sdl::SdlRenderer* renderer = platform.renderer();
            if (renderer && renderer->saveFrame(shot.file)) {
                std::printf("Pellmoor: frame %llu saved to %s\n", static_cast<unsigned long long>(frame),
                            shot.file.c_str());
            } else {
                log("pellmoor: the screenshot of frame %llu could not be written to %s",
                    static_cast<unsigned long long>(frame), shot.file.c_str());
            }
        }
    }

    const DesktopGameOptions& _options;
    GameRun _game;
    std::unique_ptr<DesktopDialogs> _dialogs;
    bool _written = true;
};

}  // namespace

int playDesktopGame(const DesktopGameOptions& options) {
    DesktopRun run(options);
    if (!run.loadReplay()) return 1;
    // Video stays open until the process ends: the GL driver is not unloaded under the window's
    // last frames' allocations (the leak checks of the sanitizer builds can name it then).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        log("pellmoor: SDL video could not be started: %s", SDL_GetError());
    sdl::DesktopOptions window;
    window.title = GameApplication::kWindowTitle;
    window.width = static_cast<int>(GameApplication::kWindowWidth);
    window.height = static_cast<int>(GameApplication::kWindowHeight);
    window.resizable = true;
    window.hidden = options.hidden;
    window.renderDriver = options.renderDriver;
    window.framesPerSecond = 1.0 / GameApplication::kFrameSeconds;
    window.paceToWallClock = options.paced;
    const int code = sdl::runDesktop(
        window, [&run](sdl::SdlPlatform& platform) { return run.start(platform); },
        [&run](sdl::SdlPlatform& platform, uint64_t frame) { run.afterFrame(platform, frame); },
        [&run](sdl::SdlPlatform& platform) { run.stop(platform); });
    return code == 0 && !run.recordingWritten() ? 1 : code;
}
