/*
 * Runs the engine's Director in an SDL window. init brings up video, window, renderer, view and
 * audio and hands them to the engine; runFrame then handles events, advances the Director by one
 * step, presents and waits for the next frame; shutdown takes it all down in an order that
 * respects who uses what. The Director owns the renderer and AudioEngine the sound backend, while
 * the platform keeps plain pointers to both and checks through renderer() and audio() that they
 * are still installed. handleEvent turns SDL events into touches, keys, size changes and the
 * reasons for being in the background.
 */
#include "engine/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/glview.h"
#include "engine/log.h"
#include "engine/rich_text.h"
#include "engine/texture.h"

namespace engine::sdl {

// The window as the Director sees it: its pixel size, and the platform behind the window hooks.
class SdlView : public GLView {
public:
    explicit SdlView(SdlPlatform* platform) : _platform(platform) {}
    bool windowShouldClose() override { return !_platform || _platform->isQuitRequested(); }
    void pollEvents() override {
        if (_platform) _platform->pumpEvents();
    }
    void end() override {
        if (_platform) _platform->requestQuit();
    }
    // The view is reference counted and may outlive the platform; from here on it asks to be
    // closed and ignores polling.
    void detach() { _platform = nullptr; }

private:
    SdlPlatform* _platform;
};

namespace {

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

// The keys the game hears besides the back key; KEY_NONE for the others.
EventKeyboard::KeyCode gameKey(SDL_Keycode key) {
    if (isBackKey(key)) return EventKeyboard::KeyCode::KEY_BACK;
    if (key == SDLK_RETURN) return EventKeyboard::KeyCode::KEY_RETURN;
    if (key == SDLK_KP_ENTER) return EventKeyboard::KeyCode::KEY_ENTER;
    return EventKeyboard::KeyCode::KEY_NONE;
}

// A view that keeps the design resolution of the one it replaces.
void carryDesign(GLView& to, const GLView* from) {
    if (!from) return;
    const Size design = from->getDesignResolutionSize();
    to.setDesignResolutionSize(design.width, design.height, from->getResolutionPolicy());
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

// shutdown may already have run; the fields it clears make a second pass skip what was released.
SdlPlatform::~SdlPlatform() {
    shutdown();
}

// Starts video just to see whether it works and stops it again, leaving SDL as it was found.
bool SdlPlatform::displayAvailable() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Each failure after the window attempt goes through shutdown, which releases whatever has been
// set up by then.
bool SdlPlatform::init(const DesktopOptions& options) {
    if (_window) {
        log("SdlPlatform: already running; init ignored");
        return false;
    }
    _options = options;
    _quit = false;
    _awayReasons = 0;
    _frames = 0;
    _firstFrameTicks = 0;
    // The negated comparison also catches NaN. The rate is used as a divisor here and in runFrame,
    // so it has to be positive and finite.
    if (!(_options.framesPerSecond > 0.0) || !std::isfinite(_options.framesPerSecond))
        _options.framesPerSecond = 60.0;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            logWarning("SdlPlatform: no display (%s)", SDL_GetError());
            return false;
        }
        // Video that was already running belongs to someone else, and shutdown must leave it on.
        _ownsVideo = true;
    }
    // Only PNG support decides; missing JPG support is not reported.
    _imageReady = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
    if (!_imageReady)
        log("SdlPlatform: SDL_image has no PNG support (%s); pictures show as placeholders", IMG_GetError());

    Uint32 flags = _options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (_options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (_options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, _options.width), std::max(1, _options.height), flags);
    if (!_window) {
        logWarning("SdlPlatform: cannot open a %d x %d window: %s", _options.width, _options.height, SDL_GetError());
        shutdown();
        return false;
    }
    RendererOptions rendererOptions;
    rendererOptions.renderDriver = _options.renderDriver;
    rendererOptions.vsync = _options.vsync;
    rendererOptions.fontFile = _options.fontFile;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create(_window, rendererOptions);
    if (!renderer) {
        shutdown();
        return false;
    }
    Director* director = Director::getInstance();
    // Taken before the move, after which the Director is the owner.
    _renderer = renderer.get();
    director->setRenderer(std::move(renderer));
    // Rich text is laid out with the widths the window's fonts draw, so its runs join.
    RichText::setAdvanceMeasurer([drawing = _renderer](char32_t c, const std::string& font, float size) {
        // Holds a plain pointer to the renderer, so shutdown removes the measurer before it drops
        // the renderer.
        return drawing->advanceOf(c, font, size);
    });

    auto* view = new SdlView(this);
    view->init(_options.title);
    // The old view has to be read before setOpenGLView replaces it.
    carryDesign(*view, director->getOpenGLView());
    _view = view;
    view->release();  // _view holds it
    director->setOpenGLView(view);
    // Needs the view and the renderer in place, as it takes the size from the renderer's output.
    updateFrameSize();
    // The switch F11 makes, once the renderer follows the window's size.
    if (_options.fullscreen) setFullscreen(true);
    director->setAnimationInterval(1.0 / _options.framesPerSecond);

    TextureCache::getInstance().setDecoder(makeImageDecoder());
    if (_options.audio) {
        // open returns an object even when there is no sound device; that one just stays silent,
        // so no null check is needed.
        std::unique_ptr<SdlAudio> audio = SdlAudio::open();
        _audio = audio.get();
        AudioEngine::setBackend(std::move(audio));
    }
    _lastFrameTicks = SDL_GetPerformanceCounter();
    return true;
}

void SdlPlatform::shutdown() {
    Director* director = Director::getInstance();
    if (SdlAudio* installed = audio()) {
        // Sounds are halted and freed while SDL is still running. audio() gives null if another
        // backend has been installed since, and that one is left alone.
        installed->end();
        AudioEngine::setBackend(nullptr);
    }
    _audio = nullptr;
    if (_window) TextureCache::getInstance().setDecoder(TextureDecoder());
    if (renderer()) {
        // The measurer goes first because it calls the renderer, and the renderer goes before the
        // window it draws to.
        RichText::setAdvanceMeasurer({});
        director->setRenderer(nullptr);
    }
    _renderer = nullptr;
    if (_view) {
        if (director->getOpenGLView() == _view.get()) {
            // The Director gets a plain view with the same design resolution, so the game still
            // finds one and a later init can carry the design over.
            GLView* headless = GLView::create();
            carryDesign(*headless, _view.get());
            director->setOpenGLView(headless);
        }
        _view->detach();
        _view = nullptr;
    }
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_imageReady) IMG_Quit();
    _imageReady = false;
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _ownsVideo = false;
    // A mask of 0 asks for all subsystems; SDL is closed completely only when nobody uses any of
    // them.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

SdlRenderer* SdlPlatform::renderer() const {
    // The stored pointer is only compared here, not followed, since the Director may have replaced
    // and destroyed the renderer.
    return _renderer && Director::getInstance()->getRenderer() == _renderer ? _renderer : nullptr;
}

SdlAudio* SdlPlatform::audio() const {
    // Same check as renderer(), against the backend in use.
    return _audio && &AudioEngine::backend() == _audio ? _audio : nullptr;
}

bool SdlPlatform::isQuitRequested() const {
    return _quit || Director::getInstance()->isEndRequested();
}

// --- Frames ---------------------------------------------------------------------------------------

bool SdlPlatform::pumpEvents() {
    if (!_window) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    return !isQuitRequested();
}

// Counts from the first runFrame, time in the background included; 0 until then.
double SdlPlatform::getSecondsRunning() const {
    if (_firstFrameTicks == 0) return 0.0;
    return static_cast<double>(SDL_GetPerformanceCounter() - _firstFrameTicks) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::runFrame() {
    if (!_window) return;
    if (_firstFrameTicks == 0) _firstFrameTicks = SDL_GetPerformanceCounter();
    pumpEvents();
    if (isInBackground()) {
        // No frame runs while the window is away: the loop only waits for the window to return.
        SDL_Event event;
        // The wait takes the event off the queue, so it must be handled here or it would be lost.
        // The timeout lets run look at the quit flag now and then.
        if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) handleEvent(event);
        return;
    }
    // Done before the main loop, so that a resize just handled already counts for this frame.
    fitDesignToFrame();
    // The step is fixed, 1/60 s at 60 frames per second, however long the last frame really took.
    Director::getInstance()->mainLoop(static_cast<float>(1.0 / _options.framesPerSecond));
    ++_frames;
    // Runs between drawing and presenting, so the hook can still read or add to the finished
    // picture.
    if (_hook) _hook(*this, _frames);
    // Asked for again because the main loop or the hook may have replaced the renderer or shut the
    // platform down.
    if (SdlRenderer* r = renderer()) r->present();
    // With vsync, presenting is what sets the pace.
    if (!_options.paceToWallClock || _options.vsync) return;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    // With a counter of 1,000,000 ticks a second at 60 frames, the interval is 16666. After a
    // start at 0, a frame ending at 20000 keeps 16666 as its mark, so the rhythm holds; one ending
    // at 40000 is more than an interval late, and the count restarts from there.
    const auto interval = static_cast<uint64_t>(static_cast<double>(frequency) / _options.framesPerSecond);
    const uint64_t due = _lastFrameTicks + interval;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now < due) {
        SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
        now = SDL_GetPerformanceCounter();
    }
    // A frame that ran late does not make the next ones hurry to catch up.
    _lastFrameTicks = now > due + interval ? now : due;
}

uint64_t SdlPlatform::run(const FrameHook& afterFrame) {
    // An empty hook leaves the one set earlier in place.
    if (afterFrame) _hook = afterFrame;
    const uint64_t first = _frames;
    while (_window && !isQuitRequested()) runFrame();
    // Frames of this call only; passes spent in the background are not counted.
    return _frames - first;
}

bool SdlPlatform::setFullscreen(bool fullscreen) {
    if (!_window) return false;
    int oldW = 0, oldH = 0;
    // Measured before the request, as the switch is recognised by a change from this size.
    outputSize(oldW, oldH);
    const Uint32 flags = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(_window, flags) != 0) {
        log("SdlPlatform: cannot switch to %s: %s", fullscreen ? "the whole screen" : "the window", SDL_GetError());
        return false;
    }
    // Without a window manager a busy display server can let the switch lapse, leaving the
    // window as it was: it is asked again, a few times, each given a generous span to happen.
    for (int attempt = 1; attempt < kSwitchAttempts && !waitForOutputOtherThan(oldW, oldH); ++attempt) {
        // Goes back first, so that the next call is a real change of state and not a repeat of the
        // same request.
        SDL_SetWindowFullscreen(_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_SetWindowFullscreen(_window, flags);
    }
    updateFrameSize();
    // True means SDL accepted the request, even if the size never changed.
    return true;
}

void SdlPlatform::outputSize(int& w, int& h) const {
    w = 0;
    h = 0;
    // Drawing pixels when there is a renderer, else window points; the two differ on high-density
    // screens.
    if (_renderer)
        SDL_GetRendererOutputSize(_renderer->getSdlRenderer(), &w, &h);
    else
        SDL_GetWindowSize(_window, &w, &h);
}

// The display server makes the switch in its own time: the next frame must not be drawn at the
// old size, however busy the machine is. False when the size stays (a screen as small as the
// window keeps it for good).
bool SdlPlatform::waitForOutputOtherThan(int oldW, int oldH) {
    const Uint64 start = SDL_GetTicks64();
    for (;;) {
        // Only gathers events into the queue. They are handled later by pumpEvents, so a switch
        // started by F11 inside handleEvent does not run other handlers halfway through.
        SDL_PumpEvents();
        int w = 0, h = 0;
        outputSize(w, h);
        if (w != oldW || h != oldH) return true;
        if (SDL_GetTicks64() - start > kSwitchWaitMs) return false;
        SDL_Delay(2);
    }
}

bool SdlPlatform::isFullscreen() const {
    // The desktop flag includes the bit of ordinary fullscreen, so either kind counts.
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// --- Background and foreground -------------------------------------------------------------------

void SdlPlatform::windowStateChanged(uint8_t windowEvent) {
    // Reasons add up, and the window is back only when none is left: minimised and unfocused, then
    // restored, is still away until the focus returns.
    const unsigned before = _awayReasons;
    switch (windowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
            _awayReasons |= kMinimised;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _awayReasons &= ~kMinimised;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            _awayReasons |= kHidden;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            _awayReasons &= ~kHidden;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (_options.backgroundOnFocusLoss) _awayReasons |= kUnfocused;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Cleared whatever the option says, so no stale reason can remain.
            _awayReasons &= ~kUnfocused;
            break;
        default:
            return;
    }
    const bool wasAway = before != 0;
    const bool away = _awayReasons != 0;
    // The hook hears of real changes only, not of each further reason.
    if (away == wasAway) return;
    log("SdlPlatform: the window goes to the %s", away ? "background" : "foreground");
    if (_backgroundHook) _backgroundHook(away);
    // Pacing starts again from now, not from the last frame before the window went away.
    _lastFrameTicks = SDL_GetPerformanceCounter();
}

// --- Input ----------------------------------------------------------------------------------------

void SdlPlatform::updateFrameSize() {
    if (!_window || !_view) return;
    int w = 0, h = 0;
    if (SdlRenderer* r = renderer()) {
        // SDL keeps the old drawing area after some size changes (a switch to the whole screen
        // without a window manager); the whole new output is the drawing area.
        SDL_RenderSetViewport(r->getSdlRenderer(), nullptr);
        SDL_GetRendererOutputSize(r->getSdlRenderer(), &w, &h);
    } else {
        SDL_GetWindowSize(_window, &w, &h);
    }
    // A zero size is ignored and the last usable one stays.
    if (w > 0 && h > 0) _view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

// Switches between filling the frame and showing the whole design. A 640 x 960 design in a 1280 x
// 960 frame is wide (1280 * 960 > 960 * 640) and gets SHOW_ALL; in a 480 x 800 frame it is not
// (460800 < 512000) and gets NO_BORDER. _showingAll records that SHOW_ALL was set here and not by
// the game.
void SdlPlatform::fitDesignToFrame() {
    if (!_view) return;
    const ResolutionPolicy policy = _view->getResolutionPolicy();
    // Anything but our own SHOW_ALL is the game's choice, set at its launch or later.
    if (!(_showingAll && policy == ResolutionPolicy::SHOW_ALL)) _showingAll = false;
    if (!_showingAll && policy != ResolutionPolicy::NO_BORDER) return;
    const Size frame = _view->getFrameSize();
    const Size design = _view->getDesignResolutionSize();
    // Compares the aspect ratios by multiplying crosswise, which needs no division by a height
    // that could be 0.
    const bool wide = frame.width * design.height > frame.height * design.width;
    // Already in the right state, so the resolution is not set anew on each frame.
    if (wide == _showingAll) return;
    _view->setDesignResolutionSize(design.width, design.height,
                                   wide ? ResolutionPolicy::SHOW_ALL : ResolutionPolicy::NO_BORDER);
    _showingAll = wide;
}

void SdlPlatform::mouseTouch(MousePhase phase, int x, int y) {
    if (!_view) return;
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    const Size frame = _view->getFrameSize();
    // Mouse positions are in window points; the view counts pixels of the drawing.
    const float px = windowW > 0 ? static_cast<float>(x) * frame.width / static_cast<float>(windowW)
                                 : static_cast<float>(x);
    const float py = windowH > 0 ? static_cast<float>(y) * frame.height / static_cast<float>(windowH)
                                 : static_cast<float>(y);
    // The mouse acts as a single finger, so the same id serves from begin to end.
    const intptr_t id = 0;
    // The hook gets design coordinates, while the view takes frame pixels and converts them
    // itself. The frame number is the one about to run, as _frames goes up only after the main
    // loop.
    if (_touchHook) _touchHook(phase, _view->convertToDesign(Vec2(px, py)), _frames + 1);
    switch (phase) {
        case MousePhase::Began:
            _view->handleTouchesBegin(1, &id, &px, &py);
            break;
        case MousePhase::Moved:
            _view->handleTouchesMove(1, &id, &px, &py);
            break;
        case MousePhase::Ended:
            _view->handleTouchesEnd(1, &id, &px, &py);
            break;
        default:
            _view->handleTouchesCancel(1, &id, &px, &py);
            break;
    }
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateFrameSize();
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) _quit = true;
            // The button may be released over another window, and that release might not arrive
            // here. Clearing _mouseDown also keeps a late release from ending a touch that was
            // cancelled.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _mouseDown) {
                _mouseDown = false;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                mouseTouch(MousePhase::Cancelled, x, y);
            }
            // Comes after the cancel, so the touch is over before the background hook runs.
            windowStateChanged(event.window.event);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // _mouseDown pairs each begin with one end or cancel; other buttons are ignored.
            if (event.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
                _mouseDown = true;
                mouseTouch(MousePhase::Began, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (_mouseDown) mouseTouch(MousePhase::Moved, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                mouseTouch(MousePhase::Ended, event.button.x, event.button.y);
            }
            break;
        case SDL_KEYDOWN:
            // F11 is used up here on its first press. Its repeats and its release go on below,
            // where gameKey maps them to KEY_NONE.
            if (!event.key.repeat && event.key.keysym.sym == SDLK_F11) {
                setFullscreen(!isFullscreen());
                break;
            }
            [[fallthrough]];
        case SDL_KEYUP: {
            const EventKeyboard::KeyCode key = gameKey(event.key.keysym.sym);
            // Held keys repeat in SDL, but the game gets one press and one release.
            if (!event.key.repeat && key != EventKeyboard::KeyCode::KEY_NONE && _view)
                _view->handleKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

// --- One call ---------------------------------------------------------------------------------------

int runDesktop(const DesktopOptions& options, const std::function<bool(SdlPlatform&)>& start,
               const SdlPlatform::FrameHook& afterFrame, const std::function<void(SdlPlatform&)>& stop) {
    // Returns 1 when init or start fails, and stop is not called then; 0 after a normal run.
    SdlPlatform platform;
    if (!platform.init(options)) return 1;
    if (start && !start(platform)) {
        platform.shutdown();
        return 1;
    }
    platform.run(afterFrame);
    // Called before shutdown, so it can still use what init installed.
    if (stop) stop(platform);
    platform.shutdown();
    return 0;
}

}  // namespace engine::sdl
