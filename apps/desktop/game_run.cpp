/*
 * Runs one game from launch to teardown, for the window's frame loop and for the headless loop at
 * the end. The order is loadReplay, launch, then beforeFrame and afterFrame around each frame with
 * the same frame number, then stop. Trace and robot touches pass through the pad and are recorded
 * on the way, while a window's own touches come in through recordTouch. Milestones come from
 * comparing the screen after each frame with what was remembered from the one before, and stop
 * writes them into the recording with the touches.
 */
#include "game_run.h"

#include <cinttypes>
#include <cstdio>

#include "app/game_application.h"
#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "app/loading.h"
#include "board/board.h"
#include "board/random.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/glview.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "player/user_data.h"
#include "robot/screen.h"
#include "scene/board_view.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/target_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/public_pop_win.h"
#include "world/main_view.h"
#include "world/story_view.h"

using engine::Director;
using engine::AsyncLoads;
using engine::FileUtils;
using engine::TextureCache;
using robot::loadingScreen;
using robot::worldMapShown;

namespace {

// A fixed start keeps the real date and time out of steady runs, so whatever the game derives from
// the wall clock repeats.
constexpr double kClockStart = 1'800'000'000.0;  // seconds since the epoch at launch, steady runs
constexpr int kDecodesPerFrame = engine::TextureCache::kPacedLoadsPerFrame;  // the loading bar fills over some 25 frames
constexpr uint64_t kAfterRobot = 120;            // frames the victory window shows before the robot quits
constexpr uint64_t kAfterReplay = 600;           // headless, frames after the trace's last touch
// 60 frames x 60 seconds x 30 minutes = 108000 frames.
constexpr uint64_t kRobotLimit = 60 * 60 * 30;   // headless, frames the robot may take (half an hour)
constexpr const char* kFramesNote =
    "# frames are counted from the app's launch: a touch of frame N comes "
    "just before the app's frame N (1 = the first)";

// What a window is, as a player would call it.
std::string windowKind(BaseUI* win) {
    // The pointer must not be null, as the last line calls getName on it. A window of none of
    // these classes goes by its own name.
    if (dynamic_cast<StartGamePopWin*>(win)) return "start window";
    if (dynamic_cast<TargetPopWin*>(win)) return "target window";
    if (dynamic_cast<VictoryPopWin*>(win)) return "victory window";
    if (dynamic_cast<FirstPassPopWin*>(win)) return "award window";
    if (dynamic_cast<StoryView*>(win)) return "story";
    return "window " + (win->getName().empty() ? std::string("(unnamed)") : win->getName());
}

// The screen in a few words: the scene and the open windows, newest last.
std::string screenState() {
    // The first test that holds names the scene, so a battle is reported as such even if the world
    // map counts as shown too.
    std::string text = loadingScreen()     ? "loading screen"
                       : Global::boardView ? "battle"
                       : worldMapShown()   ? "world map"
                                           : "no known scene";
    for (const auto& win : PublicPopWin::getOpenWins()) text += ", " + windowKind(win.get());
    return text;
}

// The touches of a trace file's games, in order.
bool readReplay(const std::string& path, std::vector<TouchEvent>& touches) {
    const std::string text = FileUtils::getInstance().getStringFromFile(path);
    if (text.empty()) {
        engine::logWarning("pellmoor: the replay file %s is missing or empty", path.c_str());
        return false;
    }
    // The touches are appended only after the whole file has parsed, so a broken trace adds none.
    // Frame numbers are taken over as they stand, without an offset from one game to the next.
    std::vector<GameTrace> games;
    std::string error;
    if (!parseTrace(text, games, error)) {
        engine::logWarning("pellmoor: the replay file %s is not a trace: %s", path.c_str(), error.c_str());
        return false;
    }
    for (const GameTrace& game : games)
        touches.insert(touches.end(), game.touches.begin(), game.touches.end());
    return true;
}

}  // namespace

std::string GameRun::profileSummary() const {
    const UserData* profile = UserData::getInstance();
    return "gold " + std::to_string(profile->getGold()) + ", energy " + std::to_string(profile->getAP()) +
           ", stars " + std::to_string(profile->getStars());
}

GameRun::GameRun(const DesktopGameOptions& options) : _options(options) {}

// Also covers a run that never reached stop, such as one whose launch failed. After a normal stop
// the listeners are already gone and the first call does nothing. The clock is process-wide, so it
// is taken back here.
GameRun::~GameRun() {
    stopListeningToTheGame();
    if (isSteady()) engine::setWallClock({});
}

// Having no replay file counts as success. Both callers do this before launch, so an unreadable
// trace ends the run before the game starts.
bool GameRun::loadReplay() {
    return _options.replayFile.empty() || readReplay(_options.replayFile, _replay);
}

// Only replaying, recording and the robot count; --quit-at or --hidden alone leave the real clock
// in place.
bool GameRun::isSteady() const {
    return !_options.replayFile.empty() || !_options.recordFile.empty() || _options.robot;
}

bool GameRun::launch(const engine::TextureDecoder& decoder, const std::string& frontEnd) {
    FileUtils& files = FileUtils::getInstance();
    files.setDefaultResourceRootPath(_options.resources);
    files.setWritablePath(_options.writable);
    if (isSteady()) {
        // Time advances by frames, not by the machine's speed: after 120 frames the clock stands 2
        // seconds past kClockStart.
        engine::setWallClock([] {
            return kClockStart + static_cast<double>(Director::getInstance()->getTotalFrames()) / 60.0;
        });
    }
    // Only a window in real time takes its pictures as fast as a thread can decode them; a steady
    // run has them arrive at the frames the pace decides, whatever the machine.
    TextureCache& textures = TextureCache::getInstance();
    textures.setDecoder(decoder);
    textures.setAsyncLoads(isSteady() || !_options.loaderThread ? AsyncLoads::Paced : AsyncLoads::LoaderThread,
                           kDecodesPerFrame);
    if (_options.robot) _robot = std::make_unique<LevelOneRobot>(_options.seed);
    // Created before the application, so that the sandbox host is already installed when the game
    // starts up and may ask for it.
    _dialogs = std::make_unique<DesktopDialogs>(_options.dialogAnswer);
    _app = std::make_unique<GameApplication>();
    // Seeded just before the game's launch code runs, so random draws made during launch also
    // follow from the seed.
    seedRandom(_options.seed);
    _app->initGLContextAttrs();
    if (!_app->applicationDidFinishLaunching()) return false;
    listenToTheGame();
    std::printf("Pellmoor: %s, profile in %s: %s\n", frontEnd.c_str(), _options.writable.c_str(),
                profileSummary().c_str());
    if (isSteady())
        std::printf("Pellmoor: steady run (seed %" PRIu64 "): 1/60 s a frame, images at a fixed pace%s%s\n",
                    _options.seed, _options.replayFile.empty() ? "" : ", replaying touches",
                    _options.robot ? ", the robot plays level 1" : "");
    return true;
}

// Feeds the trace's touches first, then the robot's, and records both. Each copy is stamped with
// the frame it was really fed in: a trace touch marked frame 0 is fed before frame 1 and recorded
// as 1. The pad is cleared afterwards, or the next frame would record the same touches again.
void GameRun::beforeFrame(uint64_t frame) {
    feedTouchesOf(frame);
    if (_robot) _robot->beforeFrame(frame, _pad);
    for (TouchEvent touch : _pad.touches()) {
        touch.frame = frame;
        _recorded.push_back(touch);
    }
    _pad.clear();
}

void GameRun::feedTouchesOf(uint64_t frame) {
    // Touches are fed in list order, and one whose frame has already passed goes in at once
    // instead of holding up those behind it.
    while (_nextTouch < _replay.size() && _replay[_nextTouch].frame <= frame)
        _pad.feed(_replay[_nextTouch++]);
}

// For touches the game has already received from the window: they are only noted, not fed to the
// pad, which would deliver them twice.
void GameRun::recordTouch(TouchPhase phase, float x, float y, uint64_t frame) {
    TouchEvent touch;
    touch.frame = frame;
    touch.phase = phase;
    touch.x = x;
    touch.y = y;
    _recorded.push_back(touch);
}

void GameRun::afterFrame(uint64_t frame) {
    // Dialogs come first, so a question window opened here is reported as a milestone of this same
    // frame.
    if (_dialogs) _dialogs->afterFrame();
    noteMilestones(frame);
    // Frames count from 1, so 0 can stand for "not done yet"; the guard keeps the first frame at
    // which the robot was done.
    if (_robot && _robot->isDone() && _robotDoneAt == 0) _robotDoneAt = frame;
}

// The first rule that applies decides. Leaving beats everything, and a quit frame replaces the
// robot's and the trace's own endings. A robot done at frame 5000 stops the run at 5120. Headless,
// a trace whose last touch is at frame 900 ends at 1500, and a run with no touches at 600.
bool GameRun::wantsQuit(uint64_t frame, bool headless) const {
    if (_dialogs && _dialogs->leaveChosen()) return true;
    if (_options.quitAt > 0) return frame >= _options.quitAt;
    if (_robotDoneAt > 0) return frame >= _robotDoneAt + kAfterRobot;
    if (!headless) return false;  // a person closes the window
    // Headless nobody else touches: the run ends when its touches do.
    if (!_robot) return frame >= (_replay.empty() ? 0 : _replay.back().frame) + kAfterReplay;
    if (frame < kRobotLimit) return false;
    engine::logWarning("pellmoor: the robot did not reach the victory window in %" PRIu64 " frames; stopping",
                frame);
    return true;
}

// The two loading milestones are told once a run, as their flags are never reset; the map and
// battle flags follow the screen, so each new entry is told again.
void GameRun::noteMilestones(uint64_t frame) {
    Loading* loading = loadingScreen();
    if (loading && !_sawLoading) {
        _sawLoading = true;
        reach(frame, "loading screen");
    }
    // Without the test for a total above zero, a loading screen that has not counted its images
    // yet would pass as finished, 0 of 0.
    if (loading && !_sawLoaded && loading->getTotal() > 0 && loading->getLoaded() == loading->getTotal()) {
        _sawLoaded = true;
        reach(frame, "every image loaded");
    }
    const bool onMap = worldMapShown();
    if (onMap && !_onMap) reach(frame, "world map");
    _onMap = onMap;
    BoardView* battle = Global::boardView;
    if (battle && !_inBattle) reach(frame, "battle of level " + Global::getChapterAndCheckStr());
    _inBattle = battle != nullptr;
    const bool ready = battle && robot::boardTakesAMove(battle);
    if (ready && !_boardReady && battle) {
        reach(frame, "the board takes moves");
        printBoardCells(frame);
    }
    // Once the board has been ready it counts as ready until the battle is gone. A board that is
    // busy between moves therefore does not repeat the milestone or the list of cells.
    _boardReady = _boardReady ? battle != nullptr : ready;
    // The event callbacks know no frame number, so they only collect the answers, and this is
    // where they get one.
    for (const std::string& answer : _ordersAnswered) reach(frame, answer);
    _ordersAnswered.clear();
    // A window that opens where a closed one was freed has its address: the bus says it opened.
    BaseUI* top = PublicPopWin::newestWin();
    if (top && (top != _topWindow || _windowOpened)) reach(frame, windowKind(top) + " opens");
    // The old pointer is only compared, never followed, as its window may have been freed since.
    _topWindow = top;
    _windowOpened = false;
}

// What became of the orders the game placed, said as milestones after their frame, and the
// windows that opened.
void GameRun::listenToTheGame() {
    // Lets stopListeningToTheGame be called from both stop and the destructor, and after a launch
    // that failed before this point.
    _listening = true;
    GameCustomEvent* bus = GameCustomEvent::getInstance();
    // The callbacks capture this, so they must be removed before the object dies; the same pointer
    // is the key by which they are removed.
    bus->addEventListener(this, "OpenWinEvent", [this](const GameEvent&) { _windowOpened = true; });
    bus->addEventListener(this, "OrderSuccess", [this](const GameEvent&) { _ordersAnswered.push_back("order succeeded"); });
    bus->addEventListener(this, "OrderFailed", [this](const GameEvent&) { _ordersAnswered.push_back("order failed"); });
}

void GameRun::stopListeningToTheGame() {
    if (!_listening) return;
    _listening = false;
    GameCustomEvent* bus = GameCustomEvent::getInstance();
    bus->removeEventListener(this, "OrderSuccess");
    bus->removeEventListener(this, "OrderFailed");
    bus->removeEventListener(this, "OpenWinEvent");
}

void GameRun::reach(uint64_t frame, const std::string& what) {
    _milestones.push_back(Milestone{frame, what});
    std::printf("Pellmoor: frame %" PRIu64 ": %s\n", frame, what.c_str());
}

// Where the board's cells are on the screen, for whoever checks the screenshots.
void GameRun::printBoardCells(uint64_t frame) const {
    // Needs a battle on screen, as boardView is used without a test; noteMilestones calls this
    // only when it has one.
    Board* board = Global::boardView->getMapBoard();
    const engine::GLView* view = Director::getInstance()->getOpenGLView();
    std::string line;
    for (int cell = 0; cell < 64; ++cell) {
        const engine::Vec2 pixel =
            view->convertToPixel(board->convertToWorldSpace(Board::cellPosition(cell)));
        char text[32];
        // Coordinates are rounded to whole pixels, so 119.6 and 480.2 print as " 120,480". The
        // pairs follow in order of cell number, 0 to 63.
        std::snprintf(text, sizeof text, " %.0f,%.0f", static_cast<double>(pixel.x),
                      static_cast<double>(pixel.y));
        line += text;
    }
    std::printf("Pellmoor: frame %" PRIu64 ": board cell centres in pixels:%s\n", frame, line.c_str());
}

void GameRun::enterBackground() {
    // The window's hooks are set before launch, so a change of focus can arrive while there is no
    // application yet.
    if (_app) _app->applicationDidEnterBackground();
}

void GameRun::enterForeground() {
    if (_app) _app->applicationWillEnterForeground();
}

bool GameRun::stop(uint64_t frames) {
    // The screen and the profile are read before the teardown takes the scene and its windows
    // down; the lines printed below use these copies.
    _endState = screenState();
    const std::string summary = profileSummary();
    const std::string file = UserData::getInstance()->getFilePath();
    // The teardown saves the same profile again; this save's answer is the one the player hears.
    const bool saved = UserData::getInstance()->saveData();
    stopListeningToTheGame();
    _app.reset();
    _dialogs.reset();  // after the teardown, which answers a question still open
    std::printf("Pellmoor: on screen at the end: %s\n", _endState.c_str());
    if (saved) {
        std::printf("Pellmoor: closed after %" PRIu64 " frames; profile saved to %s: %s\n", frames, file.c_str(),
                    summary.c_str());
    } else {
        std::printf("Pellmoor: closed after %" PRIu64 " frames\n", frames);
        std::fprintf(stderr, "pellmoor: the profile could not be saved to %s; this run's progress is lost\n",
                     file.c_str());
    }
    // The recording is written even when the profile could not be saved, and having none to write
    // counts as success.
    const bool recorded = _options.recordFile.empty() || writeRecording(frames);
    return saved && recorded;
}

bool GameRun::writeRecording(uint64_t frames) const {
    GameTrace game;
    game.spec = makeGameSpec(_options.seed, 1, 0);
    game.spec.seed = _options.seed;
    // A run of 600 frames gives 600 / 60 + 1 = 11 seconds, one more than the run itself took.
    game.spec.maxSeconds = static_cast<double>(frames) / 60.0 + 1.0;
    game.touches = _recorded;
    game.endState = _endState + " after " + std::to_string(frames) + " frames";
    std::string text = traceFileHeader() + kFramesNote + "\n";
    for (const Milestone& m : _milestones)
        text += "# frame " + std::to_string(m.frame) + ": " + m.what + "\n";
    text += traceBlock(game);
    if (!FileUtils::getInstance().writeStringToFile(text, _options.recordFile)) {
        engine::logWarning("pellmoor: the recording could not be written to %s", _options.recordFile.c_str());
        return false;
    }
    std::printf("Pellmoor: %zu touches recorded to %s\n", _recorded.size(), _options.recordFile.c_str());
    return true;
}

int playHeadlessRun(const DesktopGameOptions& options) {
    GameRun run(options);
    if (!run.loadReplay()) return 1;
    if (!options.screenshots.empty())
        engine::logWarning("pellmoor: headless runs draw nothing; the %zu screenshots asked for are not taken",
                    options.screenshots.size());
    Director* director = Director::getInstance();
    // There is no window to give the director a size, so it gets the game's standard one before
    // the launch lays anything out.
    director->setFrameSize(GameApplication::kWindowWidth, GameApplication::kWindowHeight);
    if (!run.launch(engine::TextureDecoder(), "headless")) return 1;
    uint64_t frame = 0;
    // The quit test also runs before the first frame, with frame 0. Each pass then advances the
    // game by the fixed frame time rather than by measured time, so the loop runs as fast as the
    // machine allows.
    while (!director->isEndRequested() && !run.wantsQuit(frame, true)) {
        ++frame;
        run.beforeFrame(frame);
        director->mainLoop(static_cast<float>(GameApplication::kFrameSeconds));
        run.afterFrame(frame);
    }
    // The director is reset only after stop, which still reads the scene and runs the game's
    // teardown.
    const bool written = run.stop(frame);
    director->reset();
    return written ? 0 : 1;
}
