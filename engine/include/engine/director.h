#pragma once
// Director: the one running scene, the view and its design resolution, the frame loop, and the
// scheduler, action manager, event dispatcher and renderer everything else uses.
//
// One frame, mainLoop(dt), runs in this order:
//   1. the scheduler (timers, then the action manager, then per-frame updates) - skipped while
//      the Director is paused;
//   2. GameThread::drain() - call-backs posted from other threads;
//   3. rendering of the running scene;
//   4. AutoreleasePool::getInstance().clear().
// While the animation is stopped (stopAnimation) mainLoop only does steps 2 and 4: no time
// passes for timers and actions, nothing is drawn, the frame counter stays.
//
// Scene changes are immediate. replaceScene(s): the old scene gets onExitTransitionDidStart,
// onExit, cleanup, in that order, and is released at the end of the frame (so a call-back of
// the old scene that asked for the change returns safely); then s gets onEnter and
// onEnterTransitionDidFinish and becomes the running scene. A change asked for from inside
// those call-backs happens right after the change in progress.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/action_manager.h"
#include "engine/event_dispatcher.h"
#include "engine/glview.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"
#include "engine/types.h"

namespace engine {

class Scene;

class Director {
public:
    static Director* getInstance();  // lives for the whole program

    // --- Scenes -----------------------------------------------------------------------------
    void runWithScene(Scene* scene);  // the first scene; with one already running, replaces it
    void replaceScene(Scene* scene);  // see above; null is ignored with a log line
    void pushScene(Scene* scene);     // the running scene exits (no cleanup) and waits below
    void popScene();                  // the running scene exits with cleanup; the one below enters
    Scene* getRunningScene() const { return _runningScene; }
    std::size_t getSceneStackSize() const { return _sceneStack.size() + (_runningScene ? 1 : 0); }

    // --- View and design resolution ---------------------------------------------------------
    GLView* getOpenGLView() const { return _view; }
    void setOpenGLView(GLView* view);  // retained; the front end's view (desktop window)
    void setFrameSize(float width, float height) { _view->setFrameSize(width, height); }  // pixels
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
        _view->setDesignResolutionSize(width, height, policy);
    }
    Size getWinSize() const { return _view->getDesignResolutionSize(); }  // design size
    Size getVisibleSize() const { return _view->getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return _view->getVisibleOrigin(); }
    void setDisplayStats(bool) {}  // no statistics overlay in this engine

    // --- Frame loop -------------------------------------------------------------------------
    void mainLoop(float dt);  // one frame of dt seconds, see above
    void mainLoop() { mainLoop(static_cast<float>(_animationInterval)); }
    void setAnimationInterval(double seconds);  // wanted frame length; default 1/60
    double getAnimationInterval() const { return _animationInterval; }
    void startAnimation() { _animating = true; }
    void stopAnimation() { _animating = false; }
    bool isAnimating() const { return _animating; }
    void pause() { _paused = true; }  // timers and actions stop; drawing and events go on
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    uint64_t getTotalFrames() const { return _totalFrames; }  // frames run (not counting stopped ones)
    float getDeltaTime() const { return _deltaTime; }         // dt of the last frame run
    void end() { _endRequested = true; }                      // asks the front end to quit
    bool isEndRequested() const { return _endRequested; }

    // --- Subsystems -------------------------------------------------------------------------
    Scheduler* getScheduler() { return &_scheduler; }
    ActionManager* getActionManager() { return &_actionManager; }
    EventDispatcher* getEventDispatcher() { return &_eventDispatcher; }
    Renderer* getRenderer() const { return _renderer.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);  // null restores the NullRenderer

    // --- Tests and teardown -----------------------------------------------------------------
    // Back to a clean start: the running scene and the scene stack exit and are cleaned up and
    // released; every timer, action and listener is removed; fingers are forgotten; texture
    // loads in flight are forgotten and the game-thread queue is discarded; the autorelease
    // pool is drained; the default view (640 x 1136, design 640 x 1136 NO_BORDER), NullRenderer,
    // 1/60 s interval, time scale 1, animating and unpaused are restored and the frame counter
    // is 0. Every test calls it first.
    void reset();

private:
    Director();
    ~Director() = delete;  // never destroyed: nodes may outlive static destruction
    void enterScene(Scene* scene);
    void exitScene(Scene* scene, bool cleanup);
    void applyPendingScene();

    Scheduler _scheduler;
    ActionManager _actionManager;
    EventDispatcher _eventDispatcher;
    std::unique_ptr<Renderer> _renderer;
    GLView* _view = nullptr;          // retained
    Scene* _runningScene = nullptr;   // retained
    std::vector<Scene*> _sceneStack;  // retained, waiting below the running scene
    bool _changingScene = false;      // a change asked for during a change waits for it
    RefPtr<Scene> _pendingScene;
    bool _inMainLoop = false;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _paused = false;
    bool _endRequested = false;
    uint64_t _totalFrames = 0;
    float _deltaTime = 0.f;
};

}  // namespace engine
