#include "tour_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <sys/stat.h>

#include "app/game_application.h"
#include "foundation/global.h"
#include "battle/enemy_board.h"
#include "board/board.h"
#include "board/random.h"
#include "data/sys_map.h"
#include "desktop_dialogs.h"
#include "engine/button.h"
#include "engine/clipping_node.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/glview.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sdl_platform.h"
#include "engine/texture.h"
#include "guide/new_guide_item.h"
#include "guide/new_guild.h"
#include "player/user_data.h"
#include "robot/auto_player.h"
#include "robot/bot_player.h"
#include "robot/game_spec.h"
#include "robot/touch.h"
#include "scene/board_view.h"
#include "scene/failed_pop_win.h"
#include "scene/first_pass_pop_win.h"
#include "scene/victory_pop_win.h"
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
constexpr int kWinFrames = 60 * 60 * 6;    // a robot's win of a level takes a few minutes of play at most
constexpr int kWinAttempts = 3;           // boards a level is tried on before its win is given up
constexpr int kGuideFrames = 60 * 90;     // from a guided level's start to the last step it shows
// The levels won by the robot for their award and victory windows: a normal and a timed level
// of the first chapter and one level of each other chapter.
constexpr int kWonLevels[] = {5, 9, 16, 30, 45};
// The steps of the level guide shown by the tour, one of each kind the script has: a swap with
// its lit cells (1-1), a release with a lit strip (1-1), the boss's first attack holding the game
// (1-2), the two framed holes over the enemy board (1-4), a tap on a booster (1-4) and a release
// that holds a timed level's clock (1-9).
const std::pair<int, std::vector<int>> kGuideSteps[] = {{1, {1, 2}}, {2, {1}}, {4, {1, 3}}, {9, {1}}};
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

// A node is on screen when it and every parent are visible and not faded out.
bool shownOnScreen(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node->getDisplayedOpacity() > 0;
}

// Mean brightness of a frame's pixels, 0..255.
double meanBrightness(const sdl::FrameImage& frame) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4)
        sum += (frame.rgba[i] + frame.rgba[i + 1] + frame.rgba[i + 2]) / 3.0;
    return frame.rgba.empty() ? 0.0 : sum / static_cast<double>(frame.rgba.size() / 4);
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
        newPlayer();
        stories();
        maps();
        for (int chapter = 1; chapter <= 4; ++chapter) levelWindows(chapter);
        battles();
        battleMoves();
        systemWindows();
        offers();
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
    bool toBattle(int level, int attempt = 0) {
        seedRandom(static_cast<uint64_t>(level + 1000 * attempt));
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
    // continue and failure windows over it.
    void battles() {
        for (int level : {5, 9, 10, 16, 30, 45, 52}) {
            const std::string c = levelName(level);
            bool anyWindow = false;
            for (const char* window : {"continue_", "failure_", "settings_battle_"})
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
        Board* board = Board::getInstance();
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

    // A new player, level after level while the profile has no later stars: the first game's
    // guide on the map, each kind of step of the level guide, and the award and victory windows
    // of levels won for the first time.
    void newPlayer() {
        Global::changeScene(1, 1);
        frames(kSettleFrames * 2);
        if (wanted("map_1_new")) stop("map_1_new");
        std::set<int> levels(std::begin(kWonLevels), std::end(kWonLevels));
        for (const auto& guided : kGuideSteps) levels.insert(guided.first);
        for (int level : levels) {
            for (const auto& [guided, steps] : kGuideSteps)
                if (guided == level) guideSteps(level, steps);
            if (std::find(std::begin(kWonLevels), std::end(kWonLevels), level) != std::end(kWonLevels)) win(level);
        }
    }

    // Each kind of step of the level guide, reached by playing the guided level with the robot's
    // touches up to that step; the level is left unfinished.
    void guideSteps(int level, const std::vector<int>& steps) {
        bool any = false;
        for (int step : steps) any = any || wanted(guideStopName(level, step));
        if (!any) return;
        starsUpTo(level - 1, 1);
        if (!toBattle(level)) {
            _reports.push_back({guideStopName(level, steps.front()), "", {{"battle", "the board never took touches"}}});
            return;
        }
        std::unique_ptr<Player> player = makeBotPlayer(makeGameSpec(1, level, 0));
        for (int step : steps) guideStep(*player, level, step);
        toMap(1);
    }

    static std::string guideStopName(int level, int step) {
        return "tutorial_" + levelName(level) + "_step_" + std::to_string(step);
    }

    // Plays on until the guide shows step `step`, then takes its stop.
    void guideStep(Player& player, int level, int step) {
        const std::string name = guideStopName(level, step);
        auto shown = [step] {
            NewGuild* guide = shownGuide(scene());
            if (!guide) return false;
            const auto& steps = guide->stepsOf(guide->getLevel());
            return step <= static_cast<int>(steps.size()) &&
                   guide->getCurrentItem() == steps[static_cast<std::size_t>(step - 1)].get();
        };
        if (!playUntil(player, shown, kGuideFrames)) {
            _reports.push_back({name, "", {{"guide", "step " + std::to_string(step) + " of the level's guide never showed"}}});
            return;
        }
        frames(30);  // the finger's first slide
        if (wanted(name)) stop(name);
    }

    // The robot wins the level (a new board for each attempt) and the award and victory windows
    // of that win are taken as they open.
    void win(int level) {
        const std::string c = levelName(level);
        if (!wanted("award_first_" + c) && !wanted("award_stars_" + c) && !wanted("victory_" + c)) return;
        starsUpTo(level - 1, 1);
        bool won = false;
        for (int attempt = 0; attempt < kWinAttempts && !won; ++attempt) won = winLevel(level, attempt);
        if (!won)
            _reports.push_back({"victory_" + c, "", {{"battle", "the robot did not win the level in " + std::to_string(kWinAttempts) + " attempts"}}});
    }

    bool winLevel(int level, int attempt) {
        const std::string c = levelName(level);
        if (!toBattle(level, attempt)) return false;
        std::unique_ptr<Player> player = makeBotPlayer(makeGameSpec(1, level, attempt));
        std::set<BaseUI*> seen;  // the result windows already taken
        bool won = false;
        auto resultWindow = [&seen] {
            BaseUI* win = PublicPopWin::newestWin();
            return win && !seen.count(win) &&
                   (dynamic_cast<FirstPassPopWin*>(win) || dynamic_cast<VictoryPopWin*>(win) ||
                    dynamic_cast<FailedPopWin*>(win));
        };
        // Back on the map is the end: the robot leaves the result window as a player does.
        while (Global::boardView && playUntil(*player, [&] { return !Global::boardView || resultWindow(); }, kWinFrames)) {
            if (!Global::boardView) break;
            BaseUI* win = PublicPopWin::newestWin();
            seen.insert(win);
            if (dynamic_cast<FailedPopWin*>(win)) continue;
            frames(kSettleFrames);
            if (auto* award = dynamic_cast<FirstPassPopWin*>(win)) {
                const std::string name = (award->getType() == 1 ? "award_first_" : "award_stars_") + c;
                if (wanted(name)) stop(name);
            } else {
                won = true;
                if (wanted("victory_" + c)) stop("victory_" + c);
            }
        }
        if (Global::boardView) toMap(1);  // stuck: left without a result
        frames(2);
        return won;
    }

    // The running scene played by the robot's touches until `done`; false when `maxFrames`
    // passed first.
    bool playUntil(Player& player, const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            player.beforeFrame(_platform.getFrameCount(), _pad);
            _platform.runFrame();
        }
        return done();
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
        if (NewGuild* guide = shownGuide(scene()); guide && root == guide) checkGuideShown(*guide, full, report.problems);
        _reports.push_back(std::move(report));
    }

    // A guide step is seen: its mask darkens the screen, its girl and text are there and, unless
    // any touch will do, its finger points.
    void checkGuideShown(NewGuild& guide, const sdl::FrameImage& full, std::vector<Problem>& out) {
        NewGuideItem* item = guide.getCurrentItem();
        std::vector<std::pair<const char*, Node*>> parts = {{"cNode", guide.getMask()}, {"dialogNode", guide.getGuideNode()}};
        if (item && item->kind != FINGER_TOUCH_ANY) parts.push_back({"finger", guide.getFinger()});
        for (const auto& [name, node] : parts)
            if (!node || !shownOnScreen(node)) out.push_back({name, "the guide's step shows without it"});
        guide.setVisible(false);
        Director::getInstance()->mainLoop(0.f);
        const sdl::FrameImage unguided = _platform.renderer()->readFrame();
        guide.setVisible(true);
        // A black mask of alpha 150 leaves about 40 % of the light outside its holes.
        const double shown = meanBrightness(full), bare = meanBrightness(unguided);
        if (shown > bare * 0.8) {
            char what[120];
            std::snprintf(what, sizeof what, "the mask does not darken the screen (brightness %.0f with it, %.0f without)", shown, bare);
            out.push_back({"cNode", what});
        }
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
    TouchPad _pad;  // the robot's touches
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
