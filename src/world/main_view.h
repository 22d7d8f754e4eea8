#pragma once
// MainView: the world map, the scene between levels (scene tag 1). The chapters are pages of a
// paged view; on each page the chapter's level nodes stand along a drawn path. A star bar with
// three chests shows the stars of the visible chapter; a top bar shows energy (with the time to
// the next point while empty), gold and experience. Coming back from a level the map replays
// the progress that the profile's old-stars snapshot has not seen yet: new stars fly into the
// star bar, the next node unlocks along the path, a finished chapter adds the next page, and
// after the victory window's next action the next level's start window opens by itself.
// The live map is Global::mainView.

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/page_view.h"
#include "engine/types.h"
#include "engine/value.h"
#include "ui/base_ui.h"

namespace engine {
class ClippingNode;
class Layout;
class Scene;
class Sprite;
class Touch;
}  // namespace engine
class CTPageView;
class CheckPoint;

class MainView : public BaseUI {
public:
    using BaseUI::init;

    // --- Numbers of the map (design units, seconds) ---
    static constexpr int kSceneTag = 1;
    static constexpr float kPageWidth = 640.f;
    static constexpr float kPageHeight = 1136.f;
    static constexpr float kScrollThreshold = 70.f;  // the paged view's own threshold
    static constexpr float kStarBarEmptyX = -243.05f;
    static constexpr float kStarBarY = -1.76f;
    static constexpr float kStarBarSlowSeconds = 1.5f;
    static constexpr float kStarBarFastSeconds = 0.3f;
    static constexpr float kStarFlightSeconds = 1.6f;  // a star's particle to the bar's end
    static constexpr float kNextWindowDelay = 1.2f;    // after an unlock, before a window opens
    static constexpr int kChestCount = 3;

    // --- Creation (a new map on every entry) ---
    // A scene of tag 1 holding one map; chapter 0 lets the map choose the page (the last one).
    // The map becomes Global::mainView.
    static engine::Scene* scene(int chapter);
    static MainView* create(int chapter);
    MainView();
    ~MainView() override;
    bool init(int chapter);
    void loadRes();
    void onEnter() override;  // music, the first story, the pass event and the guides
    void onExit() override;   // stops the music

    // --- Progress replay ---
    // Runs on every entry: compares the snapshot's and the profile's stars of level (the one
    // just played) and animates what improved.
    void setPassEvent(int lastPassed, int level, int chapter);
    // Lights stars fromStar..toStar of level's node after its shake; the stars then fly.
    void shinningStar(int fromStar, int toStar, int level, bool firstPass);
    void addStar(int level);  // the star bar takes level's new stars; a new snapshot
    // Redraws the chapter's chests, then moves the bar from fromStars to toStars.
    void moveStarBar(float pixelsPerStar, int fromStars, int toStars, int chapter, bool slow);
    void FocusAction(int positionInChapter);  // lights the path after that position of the visible page
    void ScrollActionDone(int level);         // the level after level becomes current
    // Adds the next chapter's page when lastPassed ends a chapter; the number of chapters shown.
    int addNewScene(int lastPassed, int chapter);

    // --- Chests of the visible chapter (chest 1..3) ---
    void initChestBar();
    void setChestEvent();
    int getBoxStauts(int chest);  // state 1 below its threshold, 2 ready, 3 opened; 0 outside 1..3
    void createBoxAwardNum();     // the award's numbers on the award display of the opened chest
    static int getBoxAward_starLimit(int chapter, int chest);       // stars shown as needed (truncated)
    static bool isChestReached(int chapter, int chest, int stars);  // the unrounded test
    static int getBoxAward_AP(int chest);                           // 2, 3, 5
    static int getBoxAward_gold(int chest);                         // 100, 200, 500

    // --- Pages and nodes ---
    engine::Point getCheckPointPos(int index);  // of level index + 1 on its page, from checkpos.plist
    void addCheckNumOnCheckPoint(int level);    // its "chapter-position" label beside the node
    std::string getAvatarPath(int level);       // "UItex/main/target_<avatar>.png"
    void showChapterTitle(int chapter);
    void updataTab();  // the page dots
    void setSceneAnimation(int chapter);
    void mapPageEvent(engine::Ref* sender, engine::PageView::EventType type);

    // --- Top bar ---
    void apTimer(float dt);  // every second: the time to the next energy point while empty
    void initUserData();
    void checkEnableStrengthen();
    void showFuDai();  // the one-cent pack's button, shown until the pack is bought

    // A guide over the map carries this tag. While a window is open over the map its guides are
    // not drawn (their own mask would dim the map twice, all but the guide's hole), yet they
    // keep hearing the touches they have claimed; they show again when the last window closes.
    static constexpr int kGuideLayerTag = 7301;
    void fadeGuidesUnderWindows();
    static std::string formatApTime(int seconds);  // "m:ss"

    // --- Button handlers (each acts on release) ---
    void onTouchCheckPointButton(engine::Ref* sender, TouchType type);
    void onTouchShopBtn(engine::Ref* sender, TouchType type);
    void onTouchSettingBtn(engine::Ref* sender, TouchType type);
    void onTouchPackageBtn(engine::Ref* sender, TouchType type);
    void onTouchFuDaiBtn(engine::Ref* sender, TouchType type);
    void onTouchBuyExp(engine::Ref* sender, TouchType type);
    void onTouchMoreGameBtn(engine::Ref* sender, TouchType type);
    void onTouchPowerUpBtn(engine::Ref* sender, TouchType type);
    void onTouchBuyAP(engine::Ref* sender, TouchType type);
    void onTouchBuyGold(engine::Ref* sender, TouchType type);
    void onTouchDuihuanPackage(engine::Ref* sender, TouchType type);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    // --- Looking at the map ---
    CTPageView* getPageView() const { return _pageView; }
    int getVisibleChapter() const;                      // chapter of the page shown (1..4)
    int getChapterCount() const;                        // pages
    engine::Layout* getChapterPage(int chapter) const;  // null for a page not shown
    CheckPoint* getCheckPoint(int level) const;         // null when its page is not shown
    engine::Sprite* getStarBar() const { return _starBar; }
    bool isReplaying();  // the touch blocker is up
    bool isCollectingAward() const { return _collecting; }

    // --- The tutorial's hooks on the map (set by the tutorial module) ---
    struct GuideHooks {
        std::function<void(MainView*)> firstGame;   // the first-game guide check, after the pass event
        std::function<void(MainView*)> strengthen;  // the strengthening guide after level 3
    };
    static void setGuideHooks(GuideHooks hooks);

private:
    // Building
    void createPageView();
    void addChapterPage(int chapter);
    void createChapterNodes(int chapter, bool markFirstCurrent);
    CheckPoint* createCheckPoint(int level);
    void lightPathAfter(int level);
    void moveForVisibleOrigin();
    void wireButtons();
    void wireButton(const std::string& name, void (MainView::*handler)(engine::Ref*, TouchType));
    void listenToProfile();
    void showStarInfo(int chapter, int stars);
    void placeStarBar(int chapter);
    void enterMap();
    // Replay
    void showBlocker(bool shown);
    void replayChapterEnd(int level, int chapter);
    void openNextStartWindow(int level);
    void openStoryOrGoOn(int chapter);
    void flyStar(engine::Vec2 fromWorld);
    void addFirstPassChapterGuide();
    void lightPathPiece(engine::Node* piece);
    // Chests
    void drawChest(int chapter, int chest);
    void updateChestReadiness(int chapter);
    void setBoxStatus(int chapter, int chest, int state);
    int chestAt(const engine::Vec2& world);  // 1..3, 0 for none
    bool onChestTouchBegan(engine::Touch* touch);
    void onChestTouchEnded(engine::Touch* touch);
    void collectAward(int chest);
    void showChestInfo(int chest);
    void openChest(int chest);
    int awardShown() const;  // the chest whose award display is up, 0 for none

    int _requestedChapter = 0;
    int _currentPage = 0;
    bool _entered = false;
    struct FadedGuide {
        engine::RefPtr<engine::Node> guide;
        uint8_t opacity = 255;  // its own, given back when the map is uncovered
        std::vector<std::pair<engine::RefPtr<engine::Node>, bool>> cascades;  // each part's own flag
    };
    std::vector<FadedGuide> _fadedGuides;
    bool _collecting = false;
    CTPageView* _pageView = nullptr;     // a child
    engine::Sprite* _starBar = nullptr;  // in the star bar's clipping node
    engine::Node* _chestInfo = nullptr;  // the info popup, a child while shown
    engine::ValueMap _checkPositions;    // "UItex/main/checkpos.plist"
};
