/*
 * Plays one chosen level without GameApplication: it sets up the engine itself, puts an empty
 * scene in place of the world map and fills the profile with the earlier wins. The start window is
 * opened and its button tapped, after which an AutoPlayer is stepped until it reports the end or
 * the limit runs out. The loop around the player just watches and prints. The result is read from
 * the window left open, and the profile is saved before the windows and the director are torn
 * down.
 */
#include "headless_level.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/scene_flow.h"
#include "foundation/global.h"
#include "headless_say.h"
#include "board/board.h"
#include "board/random.h"
#include "data/sys_level_info.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "player/user_data.h"
#include "robot/auto_player.h"
#include "scene/board_view.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/start_game_pop_win.h"
#include "scene/target_pop_win.h"
#include "scene/victory_pop_win.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace {

void frames(int n) {
    AutoPlayer::frames(n);
}

// Sets by hand the design size, frame rate and search paths that the game would otherwise get from
// its launch. The frame and design sizes have nearly the same shape: 540/640 is 0.844 and 960/1136
// is 0.845. The seed must be set before a board is built, or the same options would not give the
// same level.
void setUpEngine(const HeadlessLevelOptions& options) {
    Director* director = Director::getInstance();
    director->setFrameSize(540.f, 960.f);
    director->setDesignResolutionSize(640.f, 1136.f, ResolutionPolicy::NO_BORDER);
    director->setAnimationInterval(1.0 / 60.0);
    FileUtils& files = FileUtils::getInstance();
    files.setDefaultResourceRootPath(options.resources);
    files.setSearchPaths({"pellmoorUI", "export", "export/item", "export/prop", "export/hp", "export/dialog",
                          "export/walkon", "export/enemy", "export/enemyitem", "export/checkpoint",
                          "popWin/strengthen"});
    files.setWritablePath(options.writable);
    seedRandom(options.seed);
    installSceneFlow();  // the scene changes and the level windows, as launch installs them
}

// The world map stands in as an empty scene: the run ends when the game goes back to it.
void useQuietWorldMap() {
    // The lambda captures nothing, so it can be kept and called after this function has returned.
    Global::setWorldMapBuilder([](int chapter) {
        say("back to the world map, chapter " + std::to_string(chapter));
        Scene* map = Scene::create();
        map->setTag(1);
        return map;
    });
}

}  // namespace

int playHeadlessLevel(const HeadlessLevelOptions& options) {
    setUpEngine(options);
    useQuietWorldMap();
    Director::getInstance()->runWithScene(Scene::create());
    UserData* profile = UserData::getInstance();
    // A player who has won every level before this one, once: a level not won yet gets one star,
    // and a named profile's better results are kept.
    for (int earlier = 1; earlier < options.level; ++earlier)
        if (profile->getMapStar(earlier) < 1) profile->setMapStar(earlier, 1);
    // Comes after the loop, so the stars filled in above are already in the profile when it runs.
    profile->setOldMapStar();
    // Taken before the start window opens, so whatever the level costs or pays from here on shows
    // in the "before -> after" line at the end.
    const int goldBefore = profile->getGold(), expBefore = profile->getExp(), apBefore = profile->getAP();

    // showStartGameWin takes no level, so the current map id has to be set before it is called.
    Global::setCurrMapId(options.level);
    // The cast gives null both when no window came and when it is of another type; either way the
    // run stops.
    auto* start = dynamic_cast<StartGamePopWin*>(PublicPopWin::showStartGameWin());
    if (!start) {
        say("no start window for level " + std::to_string(options.level));
        return 1;
    }
    say("start window: level " + Global::getChapterAndCheckStr() + " \"" +
        SysLevelInfo::getCheckName(options.level) + "\", energy " + std::to_string(apBefore));
    frames(20);
    Node* startButton = start->getWidgetByName("btStart");
    if (!startButton) {
        say("the start window of level " + std::to_string(options.level) + " has no start button");
        return 1;
    }
    // The tap goes to the button's middle, worked out in its own coordinates and then turned into
    // world ones: a button of 200 x 80 is tapped at its local point (100, 40).
    const Size size = startButton->getContentSize();
    AutoPlayer::tap(startButton->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)));

    AutoPlayer player;
    const long limit = static_cast<long>(options.limitSeconds * 60.0);
    bool targetSeen = false, playing = false, dialogueSeen = false, guideSeen = false;
    std::string result;
    // f counts calls of player.step(); a limit of 600 s allows 36000 of them.
    for (long f = 0; f < limit && !player.isOver(); ++f) {
        // Fetched anew on each pass because the battle scene comes up while the loop is running.
        // Until then both pointers are null, so the uses of board below stand behind a test of
        // view.
        BoardView* view = Global::boardView;
        Board* board = view ? view->getMapBoard() : nullptr;
        if (view && !targetSeen && PublicPopWin::newestOf<TargetPopWin>()) {
            targetSeen = true;
            say(std::string("battle scene: the target window flies in (") +
                (board->state().limitKind == LIMIT_TIME ? "seconds " : "moves ") + std::to_string(board->state().limitValue) +
                ")");
        }
        if (!playing && player.isPlayable()) {
            playing = true;
            say("the board is live");
        }
        // No flag guards this message or the overlay's below, unlike the target window's: each is
        // printed on every pass that finds its window or overlay. Both look before player.step(),
        // which may act on what is open and so change what there is to report.
        if (auto* award = PublicPopWin::newestOf<FirstPassPopWin>()) {
            say(std::string(award->getType() == 1 ? "first-clear award" : "star award") + ": " +
                std::to_string(award->getGold()) + " gold, " + std::to_string(award->getExp()) +
                " experience");
        }
        if (view && view->getChildByName("mask")) {
            say("targets met after " + std::to_string(player.moves) + " moves, score " +
                std::to_string(board->state().score) + ", " + std::to_string(board->getStar()) +
                " stars; the win overlay waits for a tap");
        }
        // The player's one action for this pass; the value returned says what it was, and the
        // first dialogue and the first guide step are announced once each.
        const AutoPlayer::Step step = player.step();
        if (step == AutoPlayer::Step::Dialogue && !dialogueSeen) {
            dialogueSeen = true;
            say("the level's dialogue plays; the player taps through it");
        }
        if (step == AutoPlayer::Step::Guide && !guideSeen) {
            guideSeen = true;
            say("the tutorial shows the way; the player follows it");
        }
        if (step == AutoPlayer::Step::ContinueRefused)
            say("out of moves: the continue window is turned down");
    }
    // The open window decides, not the way the loop ended, so a result reached on the very last
    // step still counts. If both windows were open, "failure" would overwrite "victory".
    if (PublicPopWin::newestOf<VictoryPopWin>()) result = "victory";
    if (PublicPopWin::newestOf<FailedPopWin>()) result = "failure";
    if (result.empty()) {
        say("the level did not end within " + std::to_string(static_cast<int>(options.limitSeconds)) + " s");
        // The timeout path resets the director without the save that a finished level gets below.
        Director::getInstance()->reset();
        return 1;
    }
    say("the " + result + " window is open");
    say("profile: stars " + std::to_string(profile->getMapStar(options.level)) + ", gold " +
        std::to_string(goldBefore) + " -> " + std::to_string(profile->getGold()) + ", experience " +
        std::to_string(expBefore) + " -> " + std::to_string(profile->getExp()) + ", energy " +
        std::to_string(apBefore) + " -> " + std::to_string(profile->getAP()));
    frames(120);
    // Runs the newest window's back handler directly instead of tapping it. The list must not be
    // empty here, which rests on the result window found above still being open after the 120
    // frames.
    PublicPopWin::getOpenWins().back()->btBackCallBack();
    frames(2);
    // Saved after the window has been closed, so changes made by its handler are included, and
    // before anything is torn down. The path is copied for the message printed after the reset.
    const bool saved = profile->saveData();
    const std::string file = profile->getFilePath();
    if (saved) say("profile saved to " + file);
    // The windows go first, while the director still has its scene, and the director is reset
    // after them.
    PublicPopWin::destroyopenWins();
    Director::getInstance()->reset();
    if (!saved)
        std::fprintf(stderr, "pellmoor: the profile could not be saved to %s; this run's progress is lost\n",
                     file.c_str());
    return saved ? 0 : 1;
}
