/*
 * Owns the running scene, the stack of scenes below it, the view and the renderer, and runs the
 * game one frame at a time. Scene changes go through exitScene and enterScene while _changingScene
 * is set; a replacement asked for in the meantime waits in _pendingScene until applyPendingScene
 * takes it up. The director holds one reference to the running scene and one to each stacked
 * scene, and moves or releases it as scenes change places. mainLoop fixes the order of a frame,
 * and reset tears everything down to the starting values.
 */
#include "engine/director.h"

#include <cmath>

#include "engine/game_thread.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace engine {

namespace {
// The reference that comes with new passes to _view; setOpenGLView and reset give it back.
GLView* newDefaultView() {
    auto* view = new GLView();
    view->init("headless");
    return view;
}
}  // namespace

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _actionManager(&_scheduler), _renderer(std::make_unique<NullRenderer>()), _view(newDefaultView()) {
    // Actions advance as a scheduler call-back, so they stand still whenever mainLoop skips the
    // scheduler update.
    _scheduler.schedulePerFrame([this](float dt) { _actionManager.update(dt); }, &_actionManager,
                                Scheduler::PRIORITY_SYSTEM, false);
}

// --- Scenes ---------------------------------------------------------------------------------

void Director::enterScene(Scene* scene) {
    // This is the director's own reference. Replacing or popping the scene hands it to the
    // autorelease pool, and reset releases it directly.
    scene->retain();
    _runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

// Leaves _runningScene and the reference to the caller. pushScene passes cleanup = false because
// the scene will be entered again.
void Director::exitScene(Scene* scene, bool cleanup) {
    scene->onExitTransitionDidStart();
    scene->onExit();
    if (cleanup) scene->cleanup();
}

void Director::applyPendingScene() {
    while (_pendingScene) {
        // The local RefPtr keeps the scene alive until replaceScene has taken its own reference.
        RefPtr<Scene> next = std::move(_pendingScene);
        replaceScene(next.get());
    }
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene; nothing runs");
        return;
    }
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    // While the flag is up, a replaceScene call made from onEnter is parked instead of nesting
    // inside this change.
    _changingScene = true;
    enterScene(scene);
    _changingScene = false;
    applyPendingScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene; the running scene stays");
        return;
    }
    if (_changingScene) {
        // A later request overwrites an earlier one: if onEnter asks for A and then B, only B is
        // entered.
        _pendingScene = scene;
        return;
    }
    if (scene == _runningScene) {
        log("Director::replaceScene: %s is already running", scene->getDescription().c_str());
        return;
    }
    _changingScene = true;
    if (Scene* old = _runningScene) {
        exitScene(old, true);
        _runningScene = nullptr;
        old->autorelease();  // our reference goes at the end of the frame, not under the caller's feet
    }
    enterScene(scene);
    _changingScene = false;
    applyPendingScene();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: null scene; ignored");
        return;
    }
    // With nothing running, the pushed scene becomes the bottom one. The stack stays empty, so a
    // popScene after it is ignored.
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // Unlike replaceScene, a push during a change is dropped, not remembered.
    if (_changingScene) {
        log("Director::pushScene: asked during a scene change; ignored");
        return;
    }
    _changingScene = true;
    exitScene(_runningScene, false);
    _sceneStack.push_back(_runningScene);  // keeps our reference
    _runningScene = nullptr;
    enterScene(scene);
    _changingScene = false;
    applyPendingScene();
}

void Director::popScene() {
    if (!_runningScene || _sceneStack.empty()) {
        log("Director::popScene: no scene below the running one; ignored");
        return;
    }
    if (_changingScene) {
        log("Director::popScene: asked during a scene change; ignored");
        return;
    }
    _changingScene = true;
    Scene* old = _runningScene;
    exitScene(old, true);
    old->autorelease();
    // enterScene is not used here, as its retain would add a second reference. With A stacked
    // below B, B is cleaned up, A becomes the running scene and the stack is empty again.
    _runningScene = _sceneStack.back();
    _sceneStack.pop_back();
    _runningScene->onEnter();  // the stack's reference becomes the running one
    _runningScene->onEnterTransitionDidFinish();
    _changingScene = false;
    applyPendingScene();
}

// --- View -----------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (!view) {
        log("Director::setOpenGLView: null view; kept the current one");
        return;
    }
    if (view == _view) return;
    // Retained before the old view is released, so the new one is held throughout the swap.
    view->retain();
    _view->release();
    _view = view;
}

// --- Frame loop -----------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    // Written as !(seconds > 0.0) so that NaN is refused too; every comparison with NaN is false.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        log("Director::setAnimationInterval: %g s is not a frame length; kept %g", seconds,
            _animationInterval);
        return;
    }
    _animationInterval = seconds;
}

void Director::mainLoop(float dt) {
    // A nested frame would clear the autorelease pool while the outer frame still uses objects in
    // it.
    if (_inMainLoop) {
        log("Director::mainLoop: called from inside a frame; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0.f) {
        log("Director::mainLoop: dt %g is not a time step; using 0", dt);
        dt = 0.f;
    }
    _inMainLoop = true;
    TextureCache::getInstance().serveFrame();
    if (_animating) {
        _deltaTime = dt;
        ++_totalFrames;
        // A paused director still counts frames and renders; only scheduled work stops.
        if (!_paused) _scheduler.update(dt);
    }
    // Queued work runs after the update and before rendering, so what it changes shows in this
    // same frame.
    GameThread::drain();
    if (_animating && _renderer) _renderer->render(_runningScene, getWinSize(), _view->getVisibleRect());
    // Last in the frame, so scenes dropped by replaceScene or popScene during it outlive the
    // rendering.
    AutoreleasePool::getInstance().clear();
    _inMainLoop = false;
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    _renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

// --- Reset ----------------------------------------------------------------------------------

void Director::reset() {
    _pendingScene = nullptr;
    _changingScene = false;
    if (Scene* scene = _runningScene) {
        exitScene(scene, true);
        _runningScene = nullptr;
        scene->release();
    }
    std::vector<Scene*> stack;
    // Swapped into a local first, so code run by cleanup finds _sceneStack empty. These scenes had
    // their onExit when they were pushed.
    stack.swap(_sceneStack);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        (*it)->cleanup();
        (*it)->release();
    }
    _view->resetTouches();
    // Loads in flight go first: their completions, posted or still to come, are what the
    // discard drops, and a path left "loading" would never load again.
    TextureCache::cancelPendingLoads();
    TextureCache::getInstance().setAsyncLoads(AsyncLoads::Paced);
    GameThread::discardPending();
    AutoreleasePool::getInstance().clear();
    // Whatever the drain freed has let go of its actions, timers and listeners; the rest goes now.
    _actionManager.removeAllActions();
    _scheduler.unscheduleAll();
    _scheduler.setTimeScale(1.f);
    _eventDispatcher.removeAllEventListeners();
    _eventDispatcher.setEnabled(true);
    _view->release();
    _view = newDefaultView();
    _renderer = std::make_unique<NullRenderer>();
    _animationInterval = 1.0 / 60.0;
    _animating = true;
    _paused = false;
    _endRequested = false;
    _totalFrames = 0;
    _deltaTime = 0.f;
    // A second clearing, for whatever was autoreleased by the steps since the first.
    AutoreleasePool::getInstance().clear();
}

}  // namespace engine
