/*
 * Runs one simulated game at a time on the engine's process-wide state. beginGame clears what the
 * last game left, points file lookup at this stage's folders, installs the profile store, clock
 * and world map builder, seeds the generators and then starts an empty scene. frame advances that
 * scene, and endGame clears up again. Because sink, clock, store and search paths are global, only
 * one stage should be in use at a time.
 */
#include "sim_stage.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/game_globals.h"
#include "foundation/global.h"
#include "board/random.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "player/profile_store.h"

namespace {

const std::vector<std::string> kSearchPaths = {"pellmoorUI",        "export",           "export/item",
                                               "export/prop",       "export/hp",        "export/dialog",
                                               "export/walkon",     "export/enemy",     "export/enemyitem",
                                               "export/checkpoint", "popWin/strengthen"};

// mkdtemp overwrites the six X characters in the string's own buffer, so pattern holds the real
// folder name afterwards. An empty result means that no folder was made, and the later steps test
// for it before deleting anything.
std::string makePrivateFolder(const std::string& root) {
    const std::filesystem::path under = root.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(root);
    std::string pattern = (under / "pellmoor-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "";
    return pattern + "/";
}

// The world map stands in as an empty scene of tag 1: a game ends when it goes back there.
engine::Scene* quietWorldMap(int) {
    engine::Scene* map = engine::Scene::create();
    map->setTag(1);
    return map;
}

}  // namespace

SimStage::SimStage(std::string resources, std::string levelDir, const std::string& tempRoot, ProfilePlace profile)
    : _resources(std::move(resources)), _levelDir(std::move(levelDir)), _writable(makePrivateFolder(tempRoot)) {
    if (_writable.empty())
        engine::log("SimStage: cannot create a private folder under %s",
                    std::filesystem::temp_directory_path().c_str());
    if (profile == ProfilePlace::Memory) _memoryProfile = std::make_shared<MemoryProfileStore>();
}

SimStage::~SimStage() {
    // endGame empties the private folder and creates it again, so the final removal has to come
    // after it.
    endGame();
    // The sink installed by beginGame holds this stage's address and must not outlive it.
    engine::setLogSink({});
    engine::setWallClock({});
    setProfileStore(nullptr);
    engine::FileUtils::getInstance().resetForTests();
    std::error_code ec;
    if (!_writable.empty()) std::filesystem::remove_all(_writable, ec);
}

void SimStage::configureFiles() const {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(_resources);
    std::vector<std::string> paths;
    if (!_levelDir.empty()) paths.push_back(_levelDir);  // absolute: its levels win
    paths.insert(paths.end(), kSearchPaths.begin(), kSearchPaths.end());
    files.setSearchPaths(paths);
    files.setWritablePath(_writable);
}

void resetGameSingletons() {
    resetGameGlobals();
    engine::AudioEngine::setBackend(nullptr);  // a fresh, empty headless record
}

void SimStage::resetGameState() {
    resetGameSingletons();
    // A new player: the profile and its backup go, with anything else the last game wrote.
    if (_memoryProfile) _memoryProfile->clear();
    // The error code overloads keep a failed removal from throwing, which matters because the
    // destructor gets here through endGame.
    std::error_code ec;
    if (!_writable.empty()) {
        std::filesystem::remove_all(_writable, ec);
        std::filesystem::create_directories(_writable, ec);
    }
}

void SimStage::beginGame(uint64_t seed) {
    engine::setLogSink([this](const std::string& line) {
        ++_logLines;
        _lastLog = line;
    });
    // Zeroed before the reset, so lines logged by the reset itself count towards the new game.
    _logLines = 0;
    _lastLog.clear();
    resetGameState();
    configureFiles();
    setProfileStore(_memoryProfile);
    // Time is derived from the frame count alone: after 90 frames the clock reads kClockStart plus
    // 1.5 seconds, however long those frames took to compute.
    engine::setWallClock([] {
        const auto frames = engine::Director::getInstance()->getTotalFrames();
        return kClockStart + static_cast<double>(frames) * kFrameSeconds;
    });
    Global::setWorldMapBuilder(quietWorldMap);
    seedRandom(seed);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
}

void SimStage::endGame() {
    resetGameState();
    Global::setWorldMapBuilder({});
}

void SimStage::frame() {
    engine::Director::getInstance()->mainLoop(static_cast<float>(kFrameSeconds));
}

uint64_t SimStage::frameCount() const {
    return engine::Director::getInstance()->getTotalFrames();
}
