#include "app/game_application.h"

#include <cstdint>

#include "foundation/channel.h"
#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "app/loading.h"
#include "app/scene_flow.h"
#include "foundation/sound_mgr.h"
#include "board/random.h"
#include "data/sys.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/glview.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "guide/map_guide.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace {
// The name the Director's own view carries until a front end gives it another one.
constexpr const char* kEngineViewName = "headless";
}  // namespace

const std::vector<std::string>& GameApplication::searchPaths() {
    static const std::vector<std::string> paths = {
        "pellmoorUI",        "export",        "export/item",  "export/prop",      "export/hp",
        "export/dialog",     "export/walkon", "export/enemy", "export/enemyitem", "export/checkpoint",
        "popWin/strengthen",
    };
    return paths;
}

GameApplication::GameApplication(ViewFactory createView) : _createView(std::move(createView)) {
    seedRandom(static_cast<uint64_t>(wallClockNow()));
}

void GameApplication::initGLContextAttrs() {
    _attrs = GLContextAttrs{};
}

void GameApplication::createViewIfNeeded() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    const bool engineViewOnly = !view || view->getViewName() == kEngineViewName;
    if (!_createView || !engineViewOnly) return;
    if (GLView* window = _createView(kWindowTitle, kWindowWidth, kWindowHeight, kFrameZoom)) {
        director->setOpenGLView(window);
    } else {
        log("GameApplication: the window \"%s\" could not be made; the engine's view stays", kWindowTitle);
    }
}

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    createViewIfNeeded();
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::NO_BORDER);
    director->setDisplayStats(false);
    FileUtils& files = FileUtils::getInstance();
    for (const std::string& path : searchPaths()) files.addSearchPath(path);
    director->setAnimationInterval(kFrameSeconds);

    installSceneFlow();  // the scene changes, the back key and the level and story windows
    PublicPopWin::registerEconomyWindows();  // the map and the battle open the economy windows by kind
    MapGuide::install();  // the tutorial's guides on the map and in the strengthening window
    if (Scene* first = Loading::scene()) director->runWithScene(first);
    scheduleTimers();
    _launched = true;
    return true;
}

void GameApplication::scheduleTimers() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Creating the profile here loads it from the writable directory.
    scheduler->schedule(&UserData::timer, UserData::getInstance(), kEnergyClockSeconds, kRepeatForever, 0.f,
                        false);
    scheduler->schedule(&ChannelMsgDispatcher::loop, ChannelMsgDispatcher::getInstance(), kChannelSeconds,
                        kRepeatForever, 0.f, false);
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    UserData::getInstance()->saveData();
    AudioEngine::pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::resumeAll();
}

GameApplication::~GameApplication() {
    if (!_launched) return;
    UserData::getInstance()->saveData();
    // Windows and scenes go before the singletons they talk to when they die (their listeners
    // on the event bus), and no timer is left to call the singletons destroyed below: the engine
    // ends before the application object, as on the phone.
    PublicPopWin::destroyopenWins();
    Director::getInstance()->reset();
    SoundMgr::playEnd();
    ChannelMsgDispatcher::destroyInstance();
    UserData::destroyInstance();
    Sys::destroyInstance();
    SoundMgr::destroyInstance();
    GameCustomEvent::destroyInstance();
    MapGuide::uninstall();
    Global::purge();
    TextureCache::getInstance().removeAllTextures();
}
