#pragma once
// Shared game-wide state and helpers: the level being played and the chapter arithmetic that
// names levels ("2-4" is the fourth level of chapter 2). Static members only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/chapters.h"
#include "engine/types.h"

class BoardView;
class MainView;
class SysMap;

namespace engine {
class RichText;
class Scene;
}

// One run of a rich text: a piece of text in one colour, opacity, font and size.
struct RichTextRun {
    int tag = 0;
    engine::Color3B color;  // white unless the file says otherwise
    uint8_t opacity = 255;  // 0..255
    std::string content;
    std::string font;  // font file or name
    int size = 0;      // font size
};

class Global {
public:
    // --- Current level ---
    static int currMapId;  // level being played or selected, 1..52 over the whole game (starts at 1)

    // --- Chapters: levels 1..52 in four chapters of 10, 12, 15 and 15 levels ---
    static constexpr int kLevelCount = chapters::kLevelCount;      // levels in the game
    static constexpr int kChapterCount = chapters::kChapterCount;  // chapters in the game

    // Chapter 1..4 of level id (0 means currMapId); below 1 gives 1, above 52 gives 4.
    static int getCurrChapter(int id = 0);
    // Number of levels in chapter (10, 12, 15, 15); -1 outside 1..4.
    static int getChapterCheckPointNum(int chapter);
    // 1-based position of level id inside its chapter (id minus the levels of earlier chapters).
    static int getCheckIdInChapter(int id);
    // "chapter-position" of currMapId, e.g. "2-2" for level 12; "1-0" outside 1..52.
    static std::string getChapterAndCheckStr();
    // "chapter-position" of level id; "1-0" outside 1..52.
    static std::string getSpecificChapterAndCheckStr(int id);

    // --- The level being played (from the profile) ---
    static int currMapStar;     // stars already earned on currMapId
    static int nextMapId;       // first level not won yet
    static int nextMapIdStars;  // stars on nextMapId
    // Sets currMapId and refreshes currMapStar, nextMapId and nextMapIdStars from the profile.
    static void setCurrMapId(int id);
    // The static description of currMapId, cached (and retained) until another level is asked
    // for; null (one log line) when its level file cannot be read.
    static SysMap* getSysMap();
    static void purge();  // releases the cached level description (teardown)
    // Every field below back to its starting value, the gift offers forgotten and the cached
    // level description released (resetGameGlobals, for the next game or test).
    static void resetToLaunch();

    // --- Scene roots and the back key ---
    static BoardView* boardView;     // the live battle scene root, null when none exists
    static MainView* mainView;       // the live world-map scene root, null when none exists
    static int currWot;              // the last scene change asked for (1 world map, 2 battle)
    static int lastPressReturnTime;  // whole seconds of the steady clock at the last accepted back key
    static bool is_EnterNextPoint;   // moving on from a won level to the next; the back key waits
    static int quitPackageId;        // 1 while the gift-pack window is open as the exit-time offer

    // --- Scene changes (the application's scene flow, app/scene_flow.cpp) ---
    // 1: the world map of chapter (0: the current one) replaces the running scene, the battle
    // loop stops and the open windows are dropped; 2: the battle scene of currMapId replaces
    // it. A scene that cannot be built changes nothing (one log line). Returns origin.
    static int changeScene(int origin, int chapter = 0);
    // The back key: closes the newest window, or opens the settings window in a battle, or
    // offers the exit on the world map and the loading screen. At most once a second.
    static void onPressReturn();
    // What changeScene and onPressReturn run. Only the application knows the scenes and the
    // windows, so it installs its flow at launch and at every reset of the game's globals; with
    // none installed both log one line and change nothing.
    struct SceneFlow {
        std::function<int(int origin, int chapter)> changeScene;
        std::function<void()> onPressReturn;
    };
    static void setSceneFlow(SceneFlow flow);
    // The builder of the world-map scene: MainView::scene unless tools or tests install their own
    // (an empty builder restores it).
    using WorldMapBuilder = std::function<engine::Scene*(int chapter)>;
    static void setWorldMapBuilder(WorldMapBuilder builder);
    static const WorldMapBuilder& worldMapBuilder();  // empty: the scene flow's own

    // --- Level lists ---
    static bool isNeedStoryWin(int id);        // the first level of a chapter (1, 11, 23, 38)
    static bool isNeedNewGuide(int id);        // a level with a tutorial (1-11, 13, 15, 24, 50)
    static bool isChapterEndingCheck(int id);  // the last level of a chapter (10, 22, 37, 52)

    // --- World map's star bar ---
    // Stars of chapter counted on the profile's snapshot taken before the latest result.
    static int getCurrStarsInChapter(int chapter);
    // Pixels of the star bar per star: 492.55 / (3 x levels of chapter); 0 outside 1..4.
    static float getPiexPerStar(int chapter);

    // --- Dates and purchasable items ---
    static int getToday();  // local date of the game's clock as yyyymmdd
    // Purchasable item 1..13 behind a purchase kind and index; 0 when none.
    static int getChargeItemId(int type, int index);

    // --- Rich text (tips and guide texts) ---
    // The text runs of a JSON file (root: an array of runs), in file order; empty for a missing
    // file or bad JSON (one log line).
    static std::vector<RichTextRun> getRTfromJson(const std::string& path);
    // A rich-text node (autoreleased, never null) of the runs in order; it adapts to its content.
    static engine::RichText* createRichText(const std::vector<RichTextRun>& runs);
    // The tip box text of a JSON file: 255 x 85, lines packed 5 units closer, not resized to
    // its content; empty for a missing file or bad JSON.
    static engine::RichText* getRT(const std::string& path);

    // --- Host switches (written by host threads, read by the windows when they open) ---
    static std::atomic<int> setSdkPay;          // price picture of the one-cent pack (1)
    static std::atomic<int> setAuditVer;        // 1: purchase windows use their alternative buttons (1)
    static std::atomic<int> setQuitPackage;     // gift offered when leaving the world map, above 1 (2)
    static std::atomic<int> isShowPayFont;      // 2: purchase windows hide the price text (2)
    static std::atomic<int> setDuihuanPackage;  // 2: the world map hides its redeem button (1)
    static std::atomic<int> autoPopPayWin;      // host switch through the goods channel (1)
    static std::atomic<int> scalePayFont;       // host switch through the goods channel (0)

    // --- Gift offers by level, configured by the host ---
    // Stores "," + text + ","; an empty text changes nothing. Any thread.
    static void setPointPackageParams(const std::string& text);
    // The gift g of the first token "," + levelId + kind + g + "," found for g = 2, 3, 4, 9;
    // 0 when none or nothing is stored. Logs "returnGiftId:...".
    static int getPointGiftId(int levelId, int kind);
    static std::string getPointPackageParams();  // what is stored ("" until the host sends it)
    static void clearPointPackageParams();       // forgets the offers (a new host session, tests)
};
