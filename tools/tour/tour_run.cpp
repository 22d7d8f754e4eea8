#include "tour_run.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "app/game_application.h"
#include "foundation/global.h"
#include "battle/enemy_board.h"
#include "board/map_board.h"
#include "board/random.h"
#include "data/sys_map.h"
#include "desktop_dialogs.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/glview.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sdl_platform.h"
#include "engine/texture.h"
#include "guide/new_guild.h"
#include "player/user_data.h"
#include "robot/auto_player.h"
#include "scene/board_view.h"
#include "scene/target_pop_win.h"
#include "ui/economy_types.h"
#include "ui/pop_store_win.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace tour {

const Shape kShapes[2] = {{"phone", 540, 960}, {"wide", 768, 1024}};

namespace {

constexpr double kClockStart = 1'800'000'000.0;  // seconds since the epoch at frame 0
constexpr int kDecodesPerFrame = 8;
constexpr int kSettleFrames = 90;         // a window's or a scene's entrance is over after 1.5 s
constexpr int kLoadingFrames = 60 * 60;   // the loading screen's images at most a minute
constexpr int kBoardFrames = 60 * 20;     // a battle's start (target window, countdown) at most
// The target window's fly-in with its elastic settle, short of the second it stays.
constexpr int kTargetFlyInFrames = static_cast<int>(TargetPopWin::kFlyInSeconds * 60.f) + 12;
constexpr int kFirstLevel[5] = {0, 1, 11, 23, 38};
constexpr int kLastLevel[5] = {0, 10, 22, 37, 52};

Node* findNamed(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findNamed(child, name)) return found;
    return nullptr;
}

NewGuild* shownGuide(Node* root) {
    if (!root) return nullptr;
    if (auto* guide = dynamic_cast<NewGuild*>(root); guide && guide->getMask()) return guide;
    for (Node* child : root->getChildren())
        if (NewGuild* found = shownGuide(child)) return found;
    return nullptr;
}

std::string levelName(int level) {
    return Global::getSpecificChapterAndCheckStr(level);
}

bool timedLevel(int level) {
    SysMap* map = SysMap::create(Global::getCurrChapter(level), level);
    return map && map->limitKind == 2;
}

class Tour {
public:
    Tour(const TourOptions& options, const Shape& shape, std::vector<StopReport>& reports)
        : _options(options), _shape(shape), _reports(reports) {}

    bool open() {
        sdl::DesktopOptions window;
        window.title = "Pellmoor tour";
        window.width = _shape.width;
        window.height = _shape.height;
        window.resizable = false;
        window.hidden = true;
        window.audio = false;
        window.paceToWallClock = false;
        if (!_platform.init(window)) return false;
        FileUtils& files = FileUtils::getInstance();
        files.setDefaultResourceRootPath(_options.resources);
        char profile[] = "/tmp/pellmoor-tour-XXXXXX";
        if (!mkdtemp(profile)) {
            log("pellmoor-tour: no folder for the profile under /tmp");
            return false;
        }
        files.setWritablePath(std::string(profile) + "/");
        // The desktop's host, as the player's game has it: its purchase windows, its switches.
        _dialogs = std::make_unique<DesktopDialogs>(DesktopDialogs::Answer::No);
        setWallClock([] { return kClockStart + static_cast<double>(Director::getInstance()->getTotalFrames()) / 60.0; });
        TextureCache& textures = TextureCache::getInstance();
        textures.setDecoder(sdl::makeImageDecoder());
        textures.setAsyncLoads(AsyncLoads::Paced, kDecodesPerFrame);
        _app = std::make_unique<GameApplication>();
        seedRandom(1);
        _app->initGLContextAttrs();
        if (!_app->applicationDidFinishLaunching()) return false;
        mkdir((_options.outDir + _shape.name).c_str(), 0755);
        return true;
    }

    void close() {
        _app.reset();
        _dialogs.reset();
        _platform.shutdown();
    }

    void all() {
        loading();
        stories();
        maps();
        for (int chapter = 1; chapter <= 4; ++chapter) levelWindows(chapter);
        battles();
        battleMoves();
        systemWindows();
        offers();
        tutorials();
    }

private:
    // --- Time ---
    void frames(int n) {
        for (int i = 0; i < n; ++i) _platform.runFrame();
    }
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _platform.runFrame();
        }
        return done();
    }
    static Scene* scene() { return Director::getInstance()->getRunningScene(); }
    bool wanted(const std::string& name) const {
        return _options.only.empty() || name.find(_options.only) != std::string::npos;
    }

    // --- Reaching places ---
    UserData* profile() { return UserData::getInstance(); }
    void starsUpTo(int lastLevel, int stars) {
        for (int level = 1; level <= lastLevel; ++level) profile()->setMapStar(level, stars);
        profile()->setOldMapStar();
    }
    void toMap(int chapter) {
        profile()->setChapterStoryStatus({1, 1, 1, 1});
        Global::changeScene(1, chapter);
        frames(kSettleFrames * 2);  // the map replays the wins it has not shown yet
    }
    // The battle of level, until its board takes touches (the target window and the countdown
    // are over). False when it never got there.
    bool toBattle(int level) {
        seedRandom(static_cast<uint64_t>(level));
        Global::setCurrMapId(level);
        Global::changeScene(2, 0);
        frames(1);
        return until([] {
            BoardView* view = Global::boardView;
            return view && !view->isStartPending() && PublicPopWin::getOpenWins().empty();
        }, kBoardFrames);
    }
    void closeWindows() {
        while (BaseUI* win = PublicPopWin::newestWin()) win->closePopWin();
        frames(20);
    }
    void windowStop(const std::string& name, const std::function<void()>& show) {
        if (!wanted(name)) return;
        show();
        frames(kSettleFrames);
        stop(name);
        closeWindows();
    }

    // --- The stops ---
    void loading() {
        until([] { return findNamed(scene(), "Loading_img_btnPlay") &&
                          findNamed(scene(), "Loading_img_btnPlay")->getDisplayedOpacity() == 255; },
              kLoadingFrames);
        frames(30);
        if (wanted("loading")) stop("loading");
    }

    void stories() {
        toMap(1);
        for (int chapter = 1; chapter <= 4; ++chapter) {
            const std::string name = "story_" + std::to_string(chapter);
            if (!wanted(name)) continue;
            PublicPopWin::showStoryWin(chapter, nullptr);
            frames(kSettleFrames * 2);
            stop(name);
            closeWindows();
        }
    }

    void maps() {
        profile()->isFirstEnterGame = true;  // the stories' visit to the map has used it up
        Global::changeScene(1, 1);
        frames(kSettleFrames * 2);
        if (wanted("map_1_new")) stop("map_1_new");  // a new player: the first game's guide
        for (int chapter = 1; chapter <= 4; ++chapter) {
            starsUpTo(kLastLevel[chapter] - 3, 2);
            toMap(chapter);
            const std::string name = "map_" + std::to_string(chapter) + "_played";
            if (wanted(name)) stop(name);
        }
        starsUpTo(52, 3);
        toMap(4);
        if (wanted("map_4_all_won")) stop("map_4_all_won");
    }

    // The start window of a normal, a timed and a boss level of the chapter, on the map.
    void levelWindows(int chapter) {
        int timed = 0;
        for (int level = kFirstLevel[chapter]; level <= kLastLevel[chapter] && !timed; ++level)
            if (timedLevel(level)) timed = level;
        toMap(chapter);
        for (int level : {kFirstLevel[chapter], timed, kLastLevel[chapter]}) {
            if (level == 0) continue;
            windowStop("start_" + levelName(level), [level] {
                Global::setCurrMapId(level);
                PublicPopWin::showStartGameWin();
            });
        }
    }

    // Battles and their windows: the target window as it flies in, the board mid-game, the
    // award, victory, continue and failure windows over it.
    void battles() {
        for (int level : {5, 9, 10, 16, 30, 45, 52}) {
            const std::string c = levelName(level);
            bool anyWindow = false;
            for (const char* window : {"award_first_", "award_stars_", "victory_", "continue_", "failure_", "settings_battle_"})
                anyWindow = anyWindow || wanted(window + c);
            if (!wanted("battle_" + c) && !anyWindow && !wanted("target_" + c) && !wanted("win_overlay_" + c))
                continue;
            if (wanted("target_" + c)) targetWindow("target_" + c, level);
            if (!toBattle(level)) {
                _reports.push_back({"battle_" + c, "", {{"battle", "the board never took touches"}}});
                continue;
            }
            frames(60 * 4);  // the enemies walk in and shoot
            if (wanted("battle_" + c)) stop("battle_" + c);
            if (level == 5 && wanted("win_overlay_" + c)) winOverlay("win_overlay_" + c);
            if (!anyWindow) continue;
            profile()->setMapStar(level, 2);
            windowStop("award_first_" + c, [] { PublicPopWin::showFirstPassWin(1); });
            windowStop("award_stars_" + c, [] { PublicPopWin::showFirstPassWin(2); });
            windowStop("victory_" + c, [] { PublicPopWin::showVictoryWin(nullptr); });
            windowStop("continue_" + c, [] { PublicPopWin::showContinuePlayWin(nullptr, true); });
            windowStop("failure_" + c, [] { PublicPopWin::showFailWin(nullptr); });
            windowStop("settings_battle_" + c, [] { PublicPopWin::showSettingWin(nullptr); });
        }
    }

    // A battle in play: a few moves made with the game's touches, the last one caught while its
    // pieces clear (score pop-ups rising, shots on their way to the enemies).
    void battleMoves() {
        const int level = 16;
        const std::string name = "battle_moves_" + levelName(level);
        if (!wanted(name)) return;
        if (!toBattle(level)) {
            _reports.push_back({name, "", {{"battle", "the board never took touches"}}});
            return;
        }
        AutoPlayer player;
        for (int move = 1; move <= 4; ++move) {
            until([&player] { return player.isPlayable(); }, 60 * 10);
            if (!player.dragAMove()) break;
            frames(move < 4 ? 90 : 24);
        }
        stop(name);
    }

    // The target window of level once it has flown in, before it closes itself.
    void targetWindow(const std::string& name, int level) {
        seedRandom(static_cast<uint64_t>(level));
        Global::setCurrMapId(level);
        Global::changeScene(2, 0);
        frames(1);
        if (!until([] { return dynamic_cast<TargetPopWin*>(PublicPopWin::newestWin()) != nullptr; }, kBoardFrames)) {
            _reports.push_back({name, "", {{"target window", "the target window never opened"}}});
            return;
        }
        frames(kTargetFlyInFrames);
        if (!dynamic_cast<TargetPopWin*>(PublicPopWin::newestWin())) {
            _reports.push_back({name, "", {{"target window", "the target window closed before it had flown in"}}});
            return;
        }
        stop(name);
    }

    // The overlay of a won level, taken down again without its tap so the battle goes on.
    void winOverlay(const std::string& name) {
        MapBoard* board = MapBoard::getInstance();
        if (!board) return;
        // A won level has no enemy left standing under the overlay.
        Node* enemies = EnemyBoard::getInstance() ? EnemyBoard::getInstance()->getItemLayer() : nullptr;
        if (enemies) enemies->setVisible(false);
        board->showGameDoneEffect();
        frames(kSettleFrames);
        stop(name);
        if (enemies) enemies->setVisible(true);
        for (Node* parent : {static_cast<Node*>(Global::boardView), static_cast<Node*>(board)})
            if (Node* mask = parent ? parent->getChildByName("mask") : nullptr) mask->removeFromParent();
        frames(2);
    }

    void systemWindows() {
        toMap(1);
        windowStop("settings_map", [] { PublicPopWin::showSettingWin(nullptr); });
        // The store's tabs (gold, energy, experience, props) and the props' second page.
        for (const std::pair<int, int>& shown : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}) {
            const int tab = shown.first, page = shown.second;  // named copies, so the stop's lambda can take them
            const std::string name = tab == 1 ? "store" : "store_tab_" + std::to_string(tab) + (page == 2 ? "_page_2" : "");
            windowStop(name, [tab, page] {
                auto* store = dynamic_cast<PopStoreWin*>(PublicPopWin::showStoreWin(nullptr));
                if (!store) return;
                store->switchTab(tab);
                store->showPage(page);
            });
        }
        for (int piece = 1; piece <= 5; ++piece)
            windowStop("strengthen_" + std::to_string(piece), [piece] { PublicPopWin::showStrengthenWin(piece, nullptr); });
        for (int page = 1; page <= 5; ++page)
            windowStop("help_" + std::to_string(page), [page] { PublicPopWin::showHelpWin(page); });
        windowStop("about", [] { PublicPopWin::showAbout(); });
        windowStop("exit", [] { PublicPopWin::showExitWin(ExitType::Quit, nullptr); });
    }

    void offers() {
        toMap(1);
        windowStop("offer_energy", [] { PublicPopWin::showBuyApWin(nullptr, 0); });
        windowStop("offer_gold", [] { PublicPopWin::showBuyGold(BuyGoldShowFrom::WorldMap, nullptr); });
        windowStop("offer_experience", [] { PublicPopWin::showBuyExpWin(nullptr); });
        for (int prop = 1; prop <= 5; ++prop)
            windowStop("offer_prop_" + std::to_string(prop), [prop] { PublicPopWin::showBuyProps(prop); });
        windowStop("offer_penny_pack", [] { PublicPopWin::showYiFenQianWin(); });
        windowStop("offer_pack_list", [] { PublicPopWin::showPackageList(nullptr); });
        for (GIFTID pack : {GIFTID::Pack1, GIFTID::Pack2, GIFTID::Pack3})
            windowStop("offer_pack_" + std::to_string(static_cast<int>(pack) - 1),
                       [pack] { PublicPopWin::showPackagesWin(BUYGIFTSOURCE::PackageList, pack); });
        windowStop("offer_box", [] { PublicPopWin::showBoxWin(); });
        windowStop("offer_wushuang_1", [] { PublicPopWin::showWuShuangWin(1); });
        windowStop("offer_wushuang_2", [] { PublicPopWin::showWuShuangWin(2); });
    }

    // One stop per kind of guide step: a swap (1-1), a tap on a control (1-4), a release (1-9).
    void tutorials() {
        for (int level : {1, 4, 9}) {
            const std::string name = "tutorial_" + levelName(level);
            if (!wanted(name)) continue;
            for (int l = level; l <= 52; ++l) profile()->setMapStar(l, 0);
            starsUpTo(level - 1, 1);
            toBattle(level);
            until([] { return shownGuide(scene()) != nullptr; }, 60 * 60);
            frames(30);
            stop(name);
        }
    }

    // --- One stop: the PNG and the checks ---
    Node* checkedRoot() const {
        if (BaseUI* win = PublicPopWin::newestWin()) return win;
        if (NewGuild* guide = shownGuide(scene())) return guide;
        return scene();
    }

    void stop(const std::string& name) {
        StopReport report;
        report.stop = name;
        char file[16];
        std::snprintf(file, sizeof file, "%03d_", ++_count);
        report.png = _options.outDir + _shape.name + "/" + file + name + ".png";
        sdl::SdlRenderer* renderer = _platform.renderer();
        Director* director = Director::getInstance();
        director->mainLoop(0.f);
        const sdl::FrameImage full = renderer->readFrame();
        if (!sdl::SdlRenderer::savePng(full, report.png))
            log("pellmoor-tour: %s could not be written", report.png.c_str());

        Node* root = checkedRoot();
        const std::vector<Placed> nodes = placedNodes(root);
        std::vector<Node*> hidden;
        for (const Placed& p : nodes)
            if (p.isText) {
                p.node->setVisible(false);
                hidden.push_back(p.node);
            }
        director->mainLoop(0.f);
        const sdl::FrameImage bare = renderer->readFrame();
        for (Node* node : hidden) node->setVisible(true);

        checkContrast(nodes, full, bare, report.problems);
        checkOverlaps(nodes, report.problems);
        checkTextsOverButtons(nodes, report.problems);
        if (root == PublicPopWin::newestWin()) checkWindowPanels(nodes, report.problems);
        checkScreenEdges(nodes, Rect(director->getVisibleOrigin(), director->getVisibleSize()), report.problems);
        checkTextBoxes(nodes, report.problems);
        checkButtonIcons(nodes, report.problems);
        checkPictures(nodes, report.problems);
        _reports.push_back(std::move(report));
    }

    static void checkContrast(const std::vector<Placed>& nodes, const sdl::FrameImage& full,
                              const sdl::FrameImage& bare, std::vector<Problem>& out) {
        Director* director = Director::getInstance();
        GLView* view = director->getOpenGLView();
        const Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
        for (const Placed& p : nodes) {
            // A text wholly off the screen (a map page not shown) has no pixels to measure.
            if (!p.isText || !p.world.intersectsRect(visible)) continue;
            const Vec2 a = view->convertToPixel(Vec2(p.world.getMinX(), p.world.getMaxY()));
            const Vec2 b = view->convertToPixel(Vec2(p.world.getMaxX(), p.world.getMinY()));
            const Rect box(a.x, a.y, b.x - a.x, b.y - a.y);
            const double need = p.pixelHeight >= kLargeTextPixels ? 3.0 : 4.5;
            const TextContrast got = textContrast(full, bare, box);
            if (got.ratio >= need) continue;
            char what[200];
            std::snprintf(what, sizeof what,
                          "text \"%.40s\" has contrast %.2f : 1 against what is behind it (needs %.1f; %s background)",
                          p.text.c_str(), got.ratio, need, got.background > 0.4 ? "light" : "dark");
            out.push_back({p.path, what});
        }
    }

    const TourOptions& _options;
    const Shape& _shape;
    std::vector<StopReport>& _reports;
    sdl::SdlPlatform _platform;
    std::unique_ptr<DesktopDialogs> _dialogs;
    std::unique_ptr<GameApplication> _app;
    int _count = 0;
};

}  // namespace

bool runTour(const TourOptions& options, const Shape& shape, std::vector<StopReport>& reports) {
    Tour tour(options, shape, reports);
    if (!tour.open()) return false;
    tour.all();
    tour.close();
    return true;
}

}  // namespace tour
