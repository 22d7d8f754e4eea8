// The game in a browser page (WebAssembly). SDL's Emscripten back end draws on the page's canvas
// with WebGL, turns the first finger of a touch (or the left mouse button) into the one touch the
// game takes, and plays sound through Web Audio; the engine's SDL front end does the rest, as on
// the desktop. The browser owns the frame loop: each animation frame of the page runs at most one
// game frame of 1/60 s, paced to 60 a second whatever the display's rate. There are no threads.
//
// The page (pellmoor.html) passes its query as options, mounts the profile's folder from the
// browser's storage before main runs and writes it back on every save, and calls the exported
// functions below for the browser's back action and when the page is hidden or shown again.
//
// Options (from the page's query: ?replay=URL&seed=2&hold-at=25,187):
//   --replay FILE     touches of a trace fed before their frames, frames counted from launch: a
//                     steady run, the same game as the desktop's replay, frame for frame
//   --seed N          the board's random seed (default 1)
//   --hold-at FRAME   stop after that frame until the page calls pellmoor_go_on (repeatable)
//   --unpaced         as many frames as fit in one animation frame (replays in tests)
//   --profile DIR     the profile's folder (default /profile/, kept in IndexedDB by the page)
//   --data DIR        the packed Resources (default /Resources/)

#include <emscripten.h>

#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/game_application.h"
#include "engine/director.h"
#include "engine/glview.h"
#include "engine/log.h"
#include "engine/sdl_platform.h"
#include "game_run.h"
#include "sdl_touch_phase.h"

using namespace engine;

namespace {

constexpr double kFrameMs = 1000.0 * GameApplication::kFrameSeconds;
constexpr double kUnpacedBudgetMs = 25.0;  // game frames per animation frame when unpaced

struct WebOptions {
    DesktopGameOptions game;
    std::set<uint64_t> holdAt;  // frames after which the loop waits for the page
    bool unpaced = false;
};

bool parseNumber(const char* text, uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *text && *end == '\0';
}

std::string asFolder(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// False (with a line on the console) on an unknown option or a bad value.
bool parseOptions(int argc, char** argv, WebOptions& options) {
    DesktopGameOptions& game = options.game;
    game.resources = "/Resources/";
    game.writable = "/profile/";
    game.loaderThread = false;  // a page without SharedArrayBuffer has no threads
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--unpaced") {
            options.unpaced = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[++i] : nullptr;
        uint64_t number = 0;
        bool ok = value != nullptr;
        if (!ok) {
        } else if (option == "--replay") {
            game.replayFile = value;
        } else if (option == "--seed") {
            ok = parseNumber(value, number);
            game.seed = number;
        } else if (option == "--hold-at") {
            ok = parseNumber(value, number) && number > 0;
            options.holdAt.insert(number);
        } else if (option == "--profile") {
            game.writable = asFolder(value);
        } else if (option == "--data") {
            game.resources = asFolder(value);
        } else {
            std::printf("pellmoor: unknown option %s\n", option.c_str());
            return false;
        }
        if (!ok) {
            std::printf("pellmoor: bad or missing value for %s\n", option.c_str());
            return false;
        }
    }
    return true;
}

// The run in the page: the platform, the game's run, and the frame loop's pace.
class WebRun {
public:
    explicit WebRun(WebOptions options) : _options(std::move(options)), _game(_options.game) {}

    bool start() {
        if (!_game.loadReplay()) return false;
        sdl::DesktopOptions window;
        window.title = GameApplication::kWindowTitle;
        // The page sizes the canvas to fill its window; SDL follows that size and its changes.
        window.width = static_cast<int>(GameApplication::kWindowWidth);
        window.height = static_cast<int>(GameApplication::kWindowHeight);
        window.resizable = true;
        window.highDpi = true;
        window.renderDriver = "opengles2";
        window.framesPerSecond = 1.0 / GameApplication::kFrameSeconds;
        window.paceToWallClock = false;  // the browser's animation frames pace the loop
        if (!_platform.init(window)) return false;
        _platform.setTouchHook([this](sdl::SdlPlatform::MousePhase phase, const Vec2& at, uint64_t frame) {
            _game.recordTouch(touchPhaseOf(phase), at.x, at.y, frame);
        });
        const std::string frontEnd = std::string("browser canvas (") +
                                     (_platform.renderer() ? _platform.renderer()->getDriverName() : "no") +
                                     " renderer)";
        if (!_game.launch(sdl::makeImageDecoder(), frontEnd)) return false;
        _game.beforeFrame(1);
        return true;
    }

    // One animation frame of the page, at `nowMs` (the page's clock).
    void animationFrame(double nowMs) {
        if (_stopped || _holding) return;
        if (_options.unpaced) {
            const double until = nowMs + kUnpacedBudgetMs;
            do {
                runOneFrame();
            } while (!_stopped && !_holding && emscripten_get_now() < until);
            return;
        }
        if (_dueMs == 0.0) _dueMs = nowMs;
        // A quarter frame early still counts: the page's frames jitter around 1/60 s.
        if (nowMs + kFrameMs / 4 < _dueMs) return;
        runOneFrame();
        _dueMs += kFrameMs;
        if (_dueMs < nowMs - kFrameMs) _dueMs = nowMs;  // a late frame does not make the next ones hurry
    }

    void goOn() { _holding = false; }
    void backKey() {
        if (GLView* view = Director::getInstance()->getOpenGLView()) {
            view->handleKey(EventKeyboard::KeyCode::KEY_BACK, true);
            view->handleKey(EventKeyboard::KeyCode::KEY_BACK, false);
        }
    }
    void pageHidden() {
        if (!_stopped) _game.enterBackground();
    }
    void pageShown() {
        if (!_stopped) _game.enterForeground();
    }

    uint64_t frames() const { return _platform.getFrameCount(); }
    double meanFrameMs() const {
        return _framesTimed ? _frameMsTotal / static_cast<double>(_framesTimed) : 0.0;
    }
    double firstFrameAtMs() const { return _firstFrameAtMs; }
    std::string profileSummary() const { return _stopped ? _summaryAtStop : _game.profileSummary(); }

private:
    void runOneFrame() {
        const double began = emscripten_get_now();
        _platform.runFrame();
        const double ended = emscripten_get_now();
        _frameMsTotal += ended - began;
        ++_framesTimed;
        if (_firstFrameAtMs == 0.0) {
            _firstFrameAtMs = ended;
            std::printf("Pellmoor: first frame drawn %.0f ms after the page began loading\n", ended);
        }
        const uint64_t frame = _platform.getFrameCount();
        _game.afterFrame(frame);
        if (_game.wantsQuit(frame, false) || _platform.isQuitRequested()) {
            stop();
            return;
        }
        _game.beforeFrame(frame + 1);
        if (_options.holdAt.count(frame)) {
            _holding = true;
            std::printf("Pellmoor: holding after frame %" PRIu64 "\n", frame);
        }
    }

    // The game asked to leave: its teardown saves the profile; the page says the game has closed.
    void stop() {
        _stopped = true;
        _summaryAtStop = _game.profileSummary();
        _game.stop(_platform.getFrameCount());
        _platform.shutdown();
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onGameClosed) Module.onGameClosed();
        });
    }

    WebOptions _options;
    sdl::SdlPlatform _platform;
    GameRun _game;
    double _dueMs = 0.0;
    bool _holding = false;
    bool _stopped = false;
    double _frameMsTotal = 0.0;
    uint64_t _framesTimed = 0;
    double _firstFrameAtMs = 0.0;
    std::string _summaryAtStop;
};

// The page's one run; the browser calls back into it from its event handlers.
WebRun* s_run = nullptr;

void animationFrame() {
    if (s_run) s_run->animationFrame(emscripten_get_now());
}

}  // namespace

extern "C" {

// The browser's back action: the phone's back key, pressed and let go.
EMSCRIPTEN_KEEPALIVE void pellmoor_back_key() {
    if (s_run) s_run->backKey();
}

// The page is hidden (another tab, the phone's home screen) or shown again.
EMSCRIPTEN_KEEPALIVE void pellmoor_page_hidden() {
    if (s_run) s_run->pageHidden();
}
EMSCRIPTEN_KEEPALIVE void pellmoor_page_shown() {
    if (s_run) s_run->pageShown();
}

// After a hold (--hold-at): the frames go on.
EMSCRIPTEN_KEEPALIVE void pellmoor_go_on() {
    if (s_run) s_run->goOn();
}

// For the page and its tests: frames run, their mean time in milliseconds, when the first was drawn
// (milliseconds of the page's clock), and the profile in a few words ("gold 50, energy 5, stars 0").
EMSCRIPTEN_KEEPALIVE double pellmoor_frames() {
    return s_run ? static_cast<double>(s_run->frames()) : 0.0;
}
EMSCRIPTEN_KEEPALIVE double pellmoor_mean_frame_ms() {
    return s_run ? s_run->meanFrameMs() : 0.0;
}
EMSCRIPTEN_KEEPALIVE double pellmoor_first_frame_at_ms() {
    return s_run ? s_run->firstFrameAtMs() : 0.0;
}
EMSCRIPTEN_KEEPALIVE const char* pellmoor_profile_summary() {
    static std::string summary;
    summary = s_run ? s_run->profileSummary() : "";
    return summary.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    WebOptions options;
    if (!parseOptions(argc, argv, options)) return 2;
    // Video stays up for the page's life, as on the desktop.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        log("pellmoor: SDL video could not be started: %s", SDL_GetError());
    s_run = new WebRun(std::move(options));
    if (!s_run->start()) {
        std::printf("pellmoor: the game could not start in this page\n");
        delete s_run;
        s_run = nullptr;
        return 1;
    }
    // The loop lives on after main returns; the run is never freed while the page is open.
    emscripten_set_main_loop(animationFrame, 0, false);
    return 0;
}
