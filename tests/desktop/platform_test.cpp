// The desktop platform: what it installs and takes away, mouse and keys as touches and the back
// key, closing the window, the frame loop and its hook, resizing, and images decoded on any
// thread and uploaded when first drawn.

#include <SDL.h>

#include <thread>
#include <vector>

#include "desktop_fixture.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/touch.h"

namespace desktoptest {
namespace {

using namespace engine;

// Drives the desktop platform by putting synthetic SDL events on SDL's own queue, then checks what
// reaches the engine's listeners, view, renderer and texture cache. Queued input has no effect
// until pumpEvents() or runFrame() takes it, so a test pushes first, pumps next and looks at the
// results last. The director, view and texture cache are reached through global accessors, while
// the window, platform and scene come from the fixture. Expected positions follow from fitting a
// 640 x 1136 design into a 540 x 960 window.
class PlatformTest : public DesktopTest {
protected:
    void pushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            // Every synthetic move claims that the left button is held, even one pushed after a
            // release. The platform can therefore turn away a stray move only by remembering the
            // press and release it has handled, not by trusting this field.
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }
    void pushKey(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        // SDL marks the key-downs of a held key with a non-zero repeat; the type stays
        // SDL_KEYDOWN, so this flag is all that sets them apart from a new press.
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }
};

// Keeps the location by value as it was during the callback, so the checks do not depend on the
// Touch afterwards.
struct TouchSeen {
    char phase;
    Vec2 location;
};

TEST_F(PlatformTest, MouseIsOneFingerInDesignSpace) {
    std::vector<TouchSeen> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&seen](Touch* t, Event*) {
        seen.push_back({'b', t->getLocation()});
        // True claims the touch, so the moved and ended callbacks follow for it.
        return true;
    };
    listener->onTouchMoved = [&seen](Touch* t, Event*) { seen.push_back({'m', t->getLocation()}); };
    listener->onTouchEnded = [&seen](Touch* t, Event*) { seen.push_back({'e', t->getLocation()}); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());

    pushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    pushMouse(SDL_MOUSEMOTION, 300, 480);
    pushMouse(SDL_MOUSEBUTTONUP, 300, 400);
    pushMouse(SDL_MOUSEMOTION, 350, 350);  // no button down: not a touch
    // One call drains all four events and delivers them before it returns; no frame has to run. It
    // returns true because none of them asks to quit.
    ASSERT_TRUE(platform().pumpEvents());

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, 'b');
    EXPECT_EQ(seen[1].phase, 'm');
    EXPECT_EQ(seen[2].phase, 'e');
    const GLView* view = Director::getInstance()->getOpenGLView();
    const Vec2 centre = view->convertToDesign(Vec2(270.f, 480.f));
    // The design covers the window at the larger of 540/640 = 0.844 and 960/1136 = 0.845, so
    // window pixel (270, 480) is design point (320, 568). The fixed numbers guard the conversion
    // itself; the comparison with centre below only shows that touches go through the same one.
    EXPECT_NEAR(seen[0].location.x, 320.f, 1.f) << "the middle of the window is the middle of the design";
    EXPECT_NEAR(seen[0].location.y, 568.f, 1.f);
    EXPECT_NEAR(seen[0].location.x, centre.x, 0.01f);
    // The release is 80 pixels above the press, and window y grows downwards, so in the design it
    // lands about 80 / 0.845 = 95 units higher.
    EXPECT_GT(seen[2].location.y, seen[0].location.y) << "y grows upwards in design space";
    EXPECT_EQ(view->getActiveTouchCount(), 0u);
}

// What a recording sees: each mouse touch once, where the view got it, numbered with the frame it
// comes before.
TEST_F(PlatformTest, TheTouchHookSeesEveryMouseTouchWithTheFrameItComesBefore) {
    using Phase = sdl::SdlPlatform::MousePhase;
    struct Hooked {
        Phase phase;
        Vec2 at;
        uint64_t frame;
    };
    std::vector<Hooked> hooked;
    std::vector<Vec2> delivered;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&delivered](Touch* t, Event*) {
        delivered.push_back(t->getLocation());
        return true;
    };
    listener->onTouchEnded = [&delivered](Touch* t, Event*) { delivered.push_back(t->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());
    platform().setTouchHook([&hooked](Phase phase, const Vec2& at, uint64_t frame) {
        hooked.push_back({phase, at, frame});
    });

    // An empty frame first makes frame numbers and touch counts differ, so a hook that numbered
    // touches instead of frames would fail.
    platform().runFrame();  // frame 1, no input
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    platform().runFrame();  // frame 2 gets the press
    pushMouse(SDL_MOUSEMOTION, 120, 200);
    pushMouse(SDL_MOUSEBUTTONUP, 140, 260);
    pushMouse(SDL_MOUSEMOTION, 10, 10);  // no button down: no touch, nothing recorded
    platform().runFrame();               // frame 3
    // The hook holds a reference to the local vector, and the platform outlives this test body, so
    // the hook has to go before hooked does.
    platform().setTouchHook({});

    ASSERT_EQ(hooked.size(), 3u);
    const Phase phases[] = {Phase::Began, Phase::Moved, Phase::Ended};
    // The press is taken before frame 2 is run; the move and the release are queued together, so
    // both come before frame 3.
    const uint64_t frames[] = {2, 3, 3};
    for (std::size_t i = 0; i < hooked.size(); ++i) {
        EXPECT_EQ(hooked[i].phase, phases[i]) << i;
        EXPECT_EQ(hooked[i].frame, frames[i]) << i;
    }
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_NEAR(hooked[0].at.x, delivered[0].x, 0.01f) << "the hook gets the design point the view got";
    EXPECT_NEAR(hooked[0].at.y, delivered[0].y, 0.01f);
    // The listener records no moves, so delivered holds the press and the release only: its second
    // entry pairs with the third hooked one.
    EXPECT_NEAR(hooked[2].at.x, delivered[1].x, 0.01f);
    EXPECT_NEAR(hooked[2].at.y, delivered[1].y, 0.01f);
}

TEST_F(PlatformTest, EscapeAndBackspaceAreTheBackKeyOnce) {
    std::vector<std::pair<EventKeyboard::KeyCode, bool>> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&keys](EventKeyboard::KeyCode k, Event*) { keys.emplace_back(k, true); };
    listener->onKeyReleased = [&keys](EventKeyboard::KeyCode k, Event*) { keys.emplace_back(k, false); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());

    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, true);  // held down: repeats are not new presses
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    pushKey(SDL_KEYUP, SDLK_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDLK_a);  // other keys mean nothing to the game
    platform().pumpEvents();

    // Six events make four callbacks: the repeat and the letter key drop out, leaving press and
    // release for Escape, then for Backspace. Both keys must arrive as the same key code.
    ASSERT_EQ(keys.size(), 4u);
    for (const auto& [code, pressed] : keys) EXPECT_EQ(static_cast<int>(code), 6);
    EXPECT_TRUE(keys[0].second);
    EXPECT_FALSE(keys[1].second);
    EXPECT_TRUE(keys[2].second);
    EXPECT_FALSE(keys[3].second);
}

TEST_F(PlatformTest, ClosingTheWindowStopsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(platform().pumpEvents());
    EXPECT_TRUE(platform().isQuitRequested());
    // The queue no longer holds the quit event here, so run() returns 0 only because the request
    // is remembered after pumpEvents() took it.
    EXPECT_EQ(platform().run(), 0u) << "no frame after the close";
}

TEST_F(PlatformTest, RunCallsTheHookEveryFrameUntilAQuitIsAsked) {
    std::vector<uint64_t> hooked;
    const uint64_t frames = platform().run([&hooked](engine::sdl::SdlPlatform& p, uint64_t frame) {
        hooked.push_back(frame);
        // A quit asked for inside the hook does not cut the frame short: frame 3 is still drawn
        // and counted, and frame 4 never starts.
        if (frame == 3) p.requestQuit();
    });
    EXPECT_EQ(frames, 3u);
    EXPECT_EQ(hooked, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 3u);
    EXPECT_EQ(renderer().getFrameCount(), 3u) << "every frame was drawn";
}

TEST_F(PlatformTest, DirectorEndStopsTheLoopToo) {
    // The count below depends on this delay: it has to fall due in the third frame's update,
    // neither sooner nor later.
    scene()->scheduleOnce([](float) { Director::getInstance()->end(); }, 0.04f, "end");
    const uint64_t frames = platform().run();
    EXPECT_EQ(frames, 3u) << "the frame whose timer ends the game is the last";
}

TEST_F(PlatformTest, InitKeepsTheDesignAndShutdownPutsTheHeadlessPartsBack) {
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), Size(540.f, 960.f));
    // The design size is independent of the window's 540 x 960 and must read the same before and
    // after shutdown.
    EXPECT_EQ(director->getWinSize(), Size(640.f, 1136.f));
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
    EXPECT_NE(dynamic_cast<engine::sdl::SdlRenderer*>(director->getRenderer()), nullptr);

    platform().shutdown();
    EXPECT_FALSE(platform().isRunning());
    EXPECT_NE(dynamic_cast<NullRenderer*>(director->getRenderer()), nullptr);
    EXPECT_EQ(director->getWinSize(), Size(640.f, 1136.f));
    Texture2D* texture =
        TextureCache::getInstance().addImage(solidPicture("after.png", 4, 4, Color4B(1, 2, 3, 255)));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasImage());
    // The image still loads without the window, but with no decoder there is nothing to give the
    // texture a backend handle.
    EXPECT_EQ(texture->getBackendHandle(), nullptr) << "no decoder once the window is gone";
}

TEST_F(PlatformTest, ResizingTheWindowRefitsTheDesign) {
    SDL_SetWindowSize(platform().window(), 270, 960);
    // Pushing the event by hand means the next pump finds one without waiting for the window
    // system. Its size fields stay zero, so the new size has to come from the window itself.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&resized);
    platform().pumpEvents();
    const GLView* view = Director::getInstance()->getOpenGLView();
    const FrameImage frame = drawFrame();
    EXPECT_EQ(view->getFrameSize(), Size(static_cast<float>(frame.width), static_cast<float>(frame.height)));
    EXPECT_EQ(frame.width, 270);
    // Narrower than the design: the height fills, the sides are cropped.
    EXPECT_NEAR(view->getVisibleSize().height, 1136.f, 1.f);
    // The height sets the scale, 960/1136 = 0.845, so 270 pixels show about 270 / 0.845 = 320
    // design units, below the limit of 384.
    EXPECT_LT(view->getVisibleSize().width, 640.f * 0.6f);
}

TEST_F(PlatformTest, ImagesDecodeOnAnyThreadAndUploadOnceWhenFirstDrawn) {
    const std::string file = solidPicture("decoded.png", 24, 12, Color4B(10, 200, 10, 255));
    const std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(pictures().file(file));
    const TextureDecoder decoder = engine::sdl::makeImageDecoder();
    void* handle = nullptr;
    // The lambda writes handle by reference; the join below must come before handle is read, both
    // to keep the locals alive and to make the write visible here.
    std::thread loader([&] { handle = decoder.decode(file, bytes); });  // as the loader thread does
    loader.join();
    auto* surface = static_cast<SDL_Surface*>(handle);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 24);
    EXPECT_EQ(surface->h, 12);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
    // The decoded surface belongs to the caller until it is handed back here; surface points to
    // the same object and must not be used after this.
    decoder.release(handle);
    EXPECT_EQ(decoder.decode("not-a-picture", std::vector<uint8_t>{1, 2, 3}), nullptr);

    Texture2D* texture = TextureCache::getInstance().addImage(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->getBackendHandle(), nullptr) << "the platform installed the decoder";
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(320.f, 568.f);
    scene()->addChild(sprite);
    const FrameImage first = drawFrame();
    EXPECT_EQ(renderer().getLastFrameStats().texturesUploaded, 1);
    EXPECT_PRED3(near, at(first, Vec2(320.f, 568.f)), Color4B(10, 200, 10, 255), 4);
    drawFrame();
    // The count is for the last frame alone, so 1 and then 0 shows that the second draw reused the
    // uploaded texture.
    EXPECT_EQ(renderer().getLastFrameStats().texturesUploaded, 0);
}

using engine::ResolutionPolicy;

// Adds nothing to the fixture; it only groups the window size tests under a suite name of their
// own.
class WindowSizeTest : public PlatformTest {};

TEST_F(WindowSizeTest, F11SwitchesBetweenTheWindowAndTheWholeScreen) {
    ASSERT_FALSE(platform().isFullscreen());
    pushKey(SDL_KEYDOWN, SDLK_F11);
    platform().pumpEvents();
    EXPECT_TRUE(platform().isFullscreen());
    pushKey(SDL_KEYDOWN, SDLK_F11, true);  // held down: one switch
    pushKey(SDL_KEYUP, SDLK_F11);
    platform().pumpEvents();
    // Neither the repeat nor the key's release may switch back; only the next fresh press does.
    EXPECT_TRUE(platform().isFullscreen());
    pushKey(SDL_KEYDOWN, SDLK_F11);
    platform().pumpEvents();
    EXPECT_FALSE(platform().isFullscreen());
}

// Wider than the design, the whole portrait design shows between bars; back in a portrait
// window the game's own crop returns.
TEST_F(WindowSizeTest, ALandscapeFrameShowsTheWholeDesignBetweenBars) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    SDL_SetWindowSize(platform().window(), 960, 540);
    // No resize event is pushed by hand here, so the platform has to notice the window's new size
    // by itself within these two frames.
    platform().runFrame();
    platform().runFrame();
    ASSERT_EQ(view->getFrameSize().width, 960.f);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getVisibleSize().height, 1136.f);
    const engine::Rect game = view->getViewPortRect();
    EXPECT_NEAR(game.size.height, 540.f, 1.f);
    EXPECT_NEAR(game.origin.x, (960.f - game.size.width) / 2.f, 1.f) << "centred";
    // The height limits the scale to 540/1136 = 0.475, so the design is about 640 x 0.475 = 304
    // pixels wide, with bars of about 328 pixels on either side.
    EXPECT_LT(game.size.width, 320.f) << "portrait";

    SDL_SetWindowSize(platform().window(), kWindowWidth, kWindowHeight);
    platform().runFrame();
    platform().runFrame();
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
    EXPECT_EQ(view->getFrameSize().width, static_cast<float>(kWindowWidth));
}

}  // namespace
}  // namespace desktoptest
