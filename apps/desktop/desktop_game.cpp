#include "desktop_game.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/game_application.h"
#include "board/random.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sdl_platform.h"
#include "player/user_data.h"
#include "touch_trace.h"

using namespace engine;

namespace {

// The profile's figures, as a line the player (and a test) can compare between runs.
std::string profileSummary() {
    const UserData* profile = UserData::getInstance();
    return "gold " + std::to_string(profile->getGold()) + ", energy " + std::to_string(profile->getAP()) +
           ", stars " + std::to_string(profile->getStars());
}

// The touches of a trace file's games, in order.
bool readReplay(const std::string& path, std::vector<TouchEvent>& touches) {
    const std::string text = FileUtils::getInstance().getStringFromFile(path);
    if (text.empty()) {
        log("pellmoor: the replay file %s is missing or empty", path.c_str());
        return false;
    }
    std::vector<GameTrace> games;
    std::string error;
    if (!parseTrace(text, games, error)) {
        log("pellmoor: the replay file %s is not a trace: %s", path.c_str(), error.c_str());
        return false;
    }
    for (const GameTrace& game : games)
        touches.insert(touches.end(), game.touches.begin(), game.touches.end());
    return true;
}

// Everything one window's run keeps between its frames.
class DesktopRun {
public:
    explicit DesktopRun(const DesktopGameOptions& options) : _options(options) {}

    bool loadReplay() { return _options.replayFile.empty() || readReplay(_options.replayFile, _touches); }

    bool start(sdl::SdlPlatform& platform) {
        FileUtils& files = FileUtils::getInstance();
        files.setDefaultResourceRootPath(_options.resources);
        files.setWritablePath(_options.writable);
        _dialogs = std::make_unique<DesktopDialogs>(_options.dialogAnswer);
        _app = std::make_unique<GameApplication>();
        seedRandom(_options.seed);
        _app->initGLContextAttrs();
        if (!_app->applicationDidFinishLaunching()) return false;
        std::printf("Pellmoor: window %d x %d (%s renderer), profile in %s: %s\n", platform.options().width,
                    platform.options().height,
                    platform.renderer() ? platform.renderer()->getDriverName().c_str() : "no",
                    _options.writable.c_str(), profileSummary().c_str());
        feedTouchesOf(1);
        return true;
    }

    void afterFrame(sdl::SdlPlatform& platform, uint64_t frame) {
        takeScreenshots(platform, frame);
        if (_dialogs->showPending(platform.window())) platform.requestQuit();
        if (_options.quitAt > 0 && frame >= _options.quitAt) platform.requestQuit();
        feedTouchesOf(frame + 1);
    }

    // The game's teardown while the window still exists: the profile is saved here.
    void stop(sdl::SdlPlatform& platform) {
        const std::string summary = profileSummary();
        const std::string file = UserData::getInstance()->getFilePath();
        _app.reset();
        _dialogs.reset();
        std::printf("Pellmoor: closed after %llu frames; profile saved to %s: %s\n",
                    static_cast<unsigned long long>(platform.getFrameCount()), file.c_str(), summary.c_str());
    }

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

    // Touches of the trace for the frame about to run are handed to the view before it runs.
    void feedTouchesOf(uint64_t frame) {
        while (_nextTouch < _touches.size() && _touches[_nextTouch].frame <= frame)
            _pad.feed(_touches[_nextTouch++]);
    }

    const DesktopGameOptions& _options;
    std::unique_ptr<DesktopDialogs> _dialogs;
    std::unique_ptr<GameApplication> _app;
    std::vector<TouchEvent> _touches;
    std::size_t _nextTouch = 0;
    TouchPad _pad;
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
    return sdl::runDesktop(
        window, [&run](sdl::SdlPlatform& platform) { return run.start(platform); },
        [&run](sdl::SdlPlatform& platform, uint64_t frame) { run.afterFrame(platform, frame); },
        [&run](sdl::SdlPlatform& platform) { run.stop(platform); });
}
