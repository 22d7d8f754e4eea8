#include "game_runner.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "foundation/global.h"
#include "battle/enemy_board.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "player/user_data.h"
#include "robot/bot_player.h"
#include "robot/touch_trace.h"
#include "scene/board_view.h"
#include "scene/failed_pop_win.h"
#include "scene/victory_pop_win.h"
#include "sim_stage.h"
#include "stop_signals.h"
#include "ui/public_pop_win.h"

namespace {

constexpr int kContinueProp = 6;        // the extra-moves prop a continue spends
constexpr double kLeaveSeconds = 30.0;  // from the result window back to the world map
constexpr int kWatchdogTick = 60;       // the board loop's watchdog tick (3 s of stillness)

// Processor time of this thread, in seconds: what the game costs on one core, however busy
// the machine is with other work.
double cpuNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds by a steady wall clock: what the game costs while it waits on the disk or the machine.
double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Board* liveBoard() {
    return Global::boardView ? Global::boardView->getMapBoard() : nullptr;
}

bool resultWindow(Outcome& outcome) {
    for (const auto& win : PublicPopWin::getOpenWins()) {
        if (dynamic_cast<VictoryPopWin*>(win.get())) {
            outcome = Outcome::Victory;
            return true;
        }
        if (dynamic_cast<FailedPopWin*>(win.get())) {
            outcome = Outcome::Failure;
            return true;
        }
    }
    return false;
}

bool anyLockHeld(Board* board) {
    EnemyBoard* enemies = EnemyBoard::getInstance();
    return board->state().opLockCount > 0 || (enemies && (enemies->state().opLockCount > 0 || enemies->state().enemyTurnPending));
}

uint64_t boardHash(const Board* board) {
    uint64_t hash = 1469598103934665603ULL;  // FNV-1a over (piece, power) of the 64 cells
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ULL;
    };
    if (!board) return 0;
    for (const MapGrid* cell : board->state().grids) {
        const MapItem* piece = cell->getItem();
        mix(piece ? static_cast<uint64_t>(piece->getItemId()) : 99);
        mix(piece ? static_cast<uint64_t>(piece->getBuff()) : 99);
    }
    return hash;
}

std::string windowNames() {
    std::string names;
    for (const auto& win : PublicPopWin::getOpenWins()) {
        const std::string name = win->getName().empty() ? "(unnamed)" : win->getName();
        names += (names.empty() ? "" : ",") + name;
    }
    return names.empty() ? "none" : names;
}

// What a game that never ended was doing, for the stuck report.
std::string stuckState() {
    Board* board = liveBoard();
    EnemyBoard* enemies = EnemyBoard::getInstance();
    if (!board) return "no battle scene";
    return "board status " + std::to_string(board->state().statusLatch) + ", limit " +
           std::to_string(board->state().limitValue) + ", op lock " + std::to_string(board->state().opLockCount) +
           ", loop lock " + std::to_string(board->state().loopLockCount) + ", enemy lock " +
           std::to_string(enemies ? enemies->state().opLockCount : -1) +
           (enemies && enemies->state().enemyTurnPending ? ", enemy turn pending" : "") + ", windows " +
           windowNames();
}

// Locks still held when the result window has opened: the board's op lock and the enemy
// board's lock must be free, and the loop lock held once for each open window (every window
// pauses the board loop while it is open). "" when all is well.
std::string locksLeftAtResult() {
    Board* board = liveBoard();
    EnemyBoard* enemies = EnemyBoard::getInstance();
    const int windows = static_cast<int>(PublicPopWin::getOpenWins().size());
    if (!board) return "";
    const int enemyLock = enemies ? enemies->state().opLockCount : 0;
    if (board->state().opLockCount == 0 && enemyLock == 0 && board->state().loopLockCount == windows) return "";
    return "op lock " + std::to_string(board->state().opLockCount) + ", loop lock " +
           std::to_string(board->state().loopLockCount) + " with " + std::to_string(windows) +
           " windows open, enemy lock " + std::to_string(enemyLock);
}

// Reads the game's figures between frames, and notices each time the board's watchdog clears
// a lock that nothing released in 3 s of stillness.
class GameWatch {
public:
    explicit GameWatch(GameRecord& record) : _record(record) {}

    void beforeFrame() {
        Board* board = liveBoard();
        _lockedBefore = board && anyLockHeld(board);
        _idleBefore = board ? board->state().idleTicks : 0;
    }

    void afterFrame() {
        Board* board = liveBoard();
        if (!board) return;
        if (_lockedBefore && _idleBefore != kWatchdogTick && board->state().idleTicks == kWatchdogTick &&
            !anyLockHeld(board)) {
            if (_record.watchdogReleases++ == 0)
                _firstRelease = engine::Director::getInstance()->getTotalFrames();
        }
        if (board->state().statusLatch == STATUS_PLAYING && !board->state().ended) {
            _record.movesUsed = board->state().swapCount;
            _record.limitLeft = board->state().limitValue;
            _record.timeLimit = board->state().limitKind == LIMIT_TIME;
        }
        _record.score = board->state().score;
        _record.turns = std::max(_record.turns, board->state().turnCount - 1);
        _record.continuesTaken = board->state().continueCount;
        if (EnemyBoard* enemies = EnemyBoard::getInstance()) {
            _record.waveCount = enemies->state().nonEmptyWaveCount;
            if (enemies->state().debutFinished || enemies->state().currentWave > 0)
                _record.wavesReached = std::max(_record.wavesReached, enemies->state().currentWave + 1);
        }
    }

    uint64_t firstRelease() const { return _firstRelease; }  // frame of the first release

private:
    GameRecord& _record;
    bool _lockedBefore = false;
    int _idleBefore = 0;
    uint64_t _firstRelease = 0;
};

// A player who has won every earlier level once (one star each) with the starting pieces, and
// holds as many extra-move props as the game allows continues.
void preparePlayer(const GameSpec& spec) {
    UserData* profile = UserData::getInstance();
    for (int level = 1; level < spec.level; ++level) profile->setMapStar(level, 1);
    profile->setOldMapStar();
    const int held = profile->getPropsCnt(kContinueProp);
    if (held < spec.continues) profile->addProps(kContinueProp, spec.continues - held);
    if (profile->getAP() < 1) profile->addAP(1);
}

bool backOnWorldMap() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getTag() == 1 && !Global::boardView;
}

// From the result window back to the world map, as the player goes; what went wrong, or "".
std::string leaveToWorldMap(SimStage& stage, Player& player, TouchPad& pad, Outcome outcome) {
    const uint64_t limit = stage.frameCount() + static_cast<uint64_t>(kLeaveSeconds * 60.0);
    while (!backOnWorldMap() && stage.frameCount() < limit) {
        player.beforeFrame(stage.frameCount(), pad);
        stage.frame();
    }
    stage.frame();  // the battle scene is released at the end of a frame
    if (!backOnWorldMap())
        return std::string("the ") + outcomeName(outcome) +
               " window did not lead back to the world map (windows " + windowNames() + ")";
    if (!PublicPopWin::getOpenWins().empty()) return "windows outlived the battle scene: " + windowNames();
    return "";
}

// "level 3 game 17 seed 123 (run seed 7)": enough to play the game again with --game.
std::string gameName(const GameSpec& spec) {
    return "level " + std::to_string(spec.level) + " game " + std::to_string(spec.game) + " seed " +
           std::to_string(spec.seed) + " (run seed " + std::to_string(spec.runSeed) + ")";
}

}  // namespace

GameRecord playGame(SimStage& stage, const GameSpec& spec, Player& player, const RunOptions& options) {
    const double started = cpuNow();
    const double wallStarted = wallNow();
    GameRecord record;
    record.spec = spec;
    TouchPad pad;
    stage.beginGame(spec.seed);
    preparePlayer(spec);
    Global::setCurrMapId(spec.level);
    Global::changeScene(2, 0);

    GameWatch watch(record);
    const auto bound = static_cast<uint64_t>(spec.maxSeconds * 60.0);
    bool ended = false;
    while (Global::boardView && !(ended = resultWindow(record.outcome)) && stage.frameCount() < bound &&
           !stopSignal()) {
        player.beforeFrame(stage.frameCount(), pad);
        watch.beforeFrame();
        stage.frame();
        watch.afterFrame();
    }
    record.frames = stage.frameCount();
    record.boardHash = boardHash(liveBoard());
    if (ended) {
        const std::string locks = locksLeftAtResult();
        if (!locks.empty())
            record.problems.push_back(gameName(spec) + ": locks held at the " + outcomeName(record.outcome) +
                                      " window: " + locks);
        if (record.outcome == Outcome::Victory)
            record.stars = UserData::getInstance()->getMapStar(spec.level);
        const std::string left = leaveToWorldMap(stage, player, pad, record.outcome);
        if (!left.empty()) record.problems.push_back(gameName(spec) + ": " + left);
    } else {
        record.outcome = Outcome::Stuck;
        record.problems.push_back("stuck: " + gameName(spec) + ": no result window after " +
                                  std::to_string(static_cast<long>(stage.simulatedSeconds())) +
                                  " s of simulated play: " + stuckState());
    }
    if (record.watchdogReleases > 0)
        record.problems.push_back(gameName(spec) + ": the board's watchdog cleared a lock left held " +
                                  std::to_string(record.watchdogReleases) + " times, first after " +
                                  std::to_string(watch.firstRelease() / 60) + " s");
    if (options.keepTrace) {
        GameTrace trace;
        trace.spec = spec;
        trace.levelFile = options.levelFile;
        trace.touches = pad.touches();
        trace.endState = endStateLine(record);
        record.trace = traceBlock(trace);
    }
    record.framesRun = stage.frameCount();
    stage.endGame();
    record.cpuSeconds = cpuNow() - started;
    record.wallSeconds = wallNow() - wallStarted;
    return record;
}

GameRecord playBotGame(SimStage& stage, const GameSpec& spec, const RunOptions& options) {
    std::unique_ptr<Player> player = makeBotPlayer(spec);
    return playGame(stage, spec, *player, options);
}
