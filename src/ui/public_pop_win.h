#pragma once
// PublicPopWin: the window manager. Static operations create a window of a kind, keep it in the
// ordered list of open windows (oldest first, retained), announce it ("OpenWinEvent") and attach
// it at z 99 to the live scene root; closing through the framework takes it out of the list
// and announces "CloseWinEvent". Game thread only.

#include <functional>
#include <string>
#include <vector>

#include "board/board_types.h"
#include "engine/ref.h"
#include "ui/base_ui.h"
#include "ui/economy_types.h"
#include "ui/pop_question.h"

using WinCallback = std::function<void()>;  // one-shot; may be empty

// Every kind of window the game opens, in the order of the window table.
enum class WinKind : int {
    Setting,
    ContinuePlay,
    Target,
    BuyAp,
    Store,
    BuyGold,
    Help,
    About,
    StartGame,
    Strengthen,
    Victory,
    Fail,
    Exit,
    BuyProps,
    BuyExp,
    YiFenQian,
    Packages,
    Story,
    Box,
    WuShuang,
    FirstPass,
    PackageList,
    Question,  // a question the host asks the player (PopQuestion)
};

// How a kind behaves when opened while others are open.
enum class WinUniqueness : int {
    Many,             // any number may be open
    Unique,           // a second one with the same name is dropped; older masks are hidden
    UniqueKeepMasks,  // a second one is dropped; older masks stay
};

// One row of the window table.
struct WinKindInfo {
    WinKind kind;
    const char* operation;  // the show operation ("showFailWin")
    const char* layout;     // name given to initWidget ("PopFail")
    const char* name;       // node name given to the window, "" for none
    WinUniqueness uniqueness;
};

class PublicPopWin : public BaseUI {
public:
    static constexpr int kWindowZ = 99;  // z of every window on the scene root

    // --- The window table ---
    static const std::vector<WinKindInfo>& windowTable();  // one row per WinKind, in order
    static const WinKindInfo& kindInfo(WinKind kind);

    // --- Opening (the generic steps every show operation runs) ---
    // Names the window as its kind says, drops it when its unique kind is already open, hides
    // older masks for Unique kinds, appends it, sends "OpenWinEvent" and attaches it at z 99.
    // Returns the window, or null when it was null or dropped.
    static BaseUI* openWindow(BaseUI* win, WinKind kind);

    // --- Kinds whose windows are built by their own modules ---
    // The window manager knows no window class: each module registers how to build the window of
    // its kind, and the application registers the level and story windows at launch and at every
    // reset (the economy windows: registerEconomyWindows). An opener hands the builder the
    // arguments of its show operation (piece, prop id, page, chapter, limit; source and gift id),
    // 0 when unused, and the one-shot callback the window keeps.
    struct WinArgs {
        int first = 0;
        int second = 0;
        WinCallback callback;
    };
    using WinBuilder = std::function<BaseUI*(const WinArgs& args)>;
    static void registerBuilder(WinKind kind, WinBuilder builder);  // empty: forgets the kind's builder
    // The same for builders that take only the two integer arguments.
    using WinFactory = std::function<BaseUI*(int first, int second)>;
    static void registerWindow(WinKind kind, WinFactory factory);  // empty: forgets the kind's factory
    // Builds the kind's window through its builder and opens it; null (one log line) when none
    // is registered or it built nothing.
    static BaseUI* showRegistered(WinKind kind, int first = 0, int second = 0);

    // --- The scene roots windows open on ---
    // The live world map's and battle's roots (Global::mainView, Global::boardView) as windows:
    // only the application knows their classes, so it installs these with its scene flow.
    struct SceneRoots {
        std::function<BaseUI*()> worldMap;
        std::function<BaseUI*()> battle;
    };
    static void setSceneRoots(SceneRoots roots);
    static BaseUI* worldMapRoot();  // null when no world map is live (or none is installed)
    static BaseUI* battleRoot();    // null when no battle is live (or none is installed)

    // --- Show operations of the level windows ---
    static BaseUI* showTargetWin(MapLimit limit);
    static BaseUI* showStartGameWin();
    static BaseUI* showVictoryWin(WinCallback callback);
    static BaseUI* showFailWin(WinCallback callback);
    static BaseUI* showContinuePlayWin(WinCallback callback, bool flag);
    static BaseUI* showFirstPassWin(int type);

    // --- Show operations of the world map's windows ---
    // The story of chapter (StoryView, named "storyView"); callback runs once when it closes.
    static BaseUI* showStoryWin(int chapter, WinCallback callback);

    // --- Show operations of the economy and system windows (ui/public_pop_win_economy.cpp) ---
    // Each builds its window and opens it as above; null when it could not be built or its
    // unique kind is already open. The callbacks are kept by the windows that use them.
    static BaseUI* showSettingWin(WinCallback callback);
    static BaseUI* showBuyApWin(WinCallback callback, int unused);
    static BaseUI* showStoreWin(WinCallback callback);
    static BaseUI* showBuyGold(BuyGoldShowFrom from, WinCallback callback);
    static BaseUI* showHelpWin(int page);  // page 1..5
    static BaseUI* showAbout();
    // The strengthening window at piece 1..5; callback is run by its guide when it ends.
    static BaseUI* showStrengthenWin(int piece, WinCallback callback);
    static BaseUI* showExitWin(ExitType type, WinCallback callback);
    static BaseUI* showBuyProps(int prop);  // prop 1..5
    static BaseUI* showBuyExpWin(WinCallback callback);
    static BaseUI* showYiFenQianWin();
    static BaseUI* showPackagesWin(BUYGIFTSOURCE source, GIFTID gift);
    static BaseUI* showBoxWin();
    static BaseUI* showWuShuangWin(int type);  // 1 after the box window, 2 after the award window
    static BaseUI* showPackageList(WinCallback callback);
    // Registers these windows as the factories of their kinds, so that showRegistered opens
    // them (launch does this once; tests that want stand-ins register their own afterwards).
    static void registerEconomyWindows();

    // --- The host's questions (leaving the game, sandbox purchases) ---
    // Opens the question over the live scene; answered runs once with the player's answer.
    // Null, and answered is not run, when there is no scene to show it on, its layout is
    // missing or another question is open: the caller decides what an unasked question means.
    static PopQuestion* showQuestion(const Question& question, PopQuestion::Answered answered);

    // --- Closing ---
    static void closePopWin();      // the newest window leaves with its closePop animation
    static void destroyopenWins();  // empties the list, releasing the windows (scene change, teardown)
    // Takes win out of the list and its parent (if listed) and shows the newest mask again.
    // Called by BaseUI::closePopWin; false when win was not listed.
    static bool forgetWindow(BaseUI* win);

    // --- Looking at the list ---
    static const std::vector<engine::RefPtr<BaseUI>>& getOpenWins();
    static bool isOpen(const std::string& name);  // a window of that node name is listed
    static bool isUniqueOpen(WinKind kind);       // a unique kind whose window is already open
    static BaseUI* newestWin();                   // null when none is open
    // The newest open window of a class; null when none.
    template <class T>
    static T* newestOf() {
        const auto& wins = getOpenWins();
        for (auto it = wins.rbegin(); it != wins.rend(); ++it)
            if (auto* win = dynamic_cast<T*>(it->get())) return win;
        return nullptr;
    }
    // Where windows go: the world-map root, else the battle root, else the running scene.
    static engine::Node* windowParent();
};
