#pragma once
// The battle scene: the root that builds the enemy board and the puzzle board of one level,
// lays out the heads-up display around them (score bar and stars, targets, moves or seconds,
// wave points, the five prop buttons, pause, level title), runs the scene's 0.05 s loop and
// answers what the two boards ask of the scene around them: BoardHost for the puzzle board,
// whose enemy half is the enemy board itself, and BattleStage for the enemy board, which strikes
// the puzzle board directly. Its code is split by concern: board_view.cpp (creation, life, the
// loop), board_view_flow.cpp (start and end), board_view_hud.cpp (score, limit, targets, waves),
// board_view_effects.cpp (banners) and board_view_props.cpp (the props bar).

#include <array>
#include <functional>
#include <string>
#include <unordered_map>

#include "battle/battle_links.h"
#include "board/board_host.h"
#include "board/board_types.h"
#include "board/target_kind.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "ui/base_ui.h"

class EnemyBoard;
class Board;

namespace engine {
class Scene;
}

// A star of the score bar.
class Star : public engine::Sprite {
public:
    static Star* create(const std::string& file);
    static Star* createWithSpriteFrame(engine::SpriteFrame* frame);
    static Star* createWithSpriteFrameName(const std::string& name);
    void shiningStar();  // lit picture, sound 5, a turning glow and a short pulse
    bool isShining() const { return _shining; }

private:
    bool _shining = false;
};

class BoardView : public BaseUI, public BoardHost, public BattleStage {
public:
    static constexpr int kSceneTag = 2;
    static constexpr float kLoopSeconds = 0.05f;
    static constexpr float kScoreTickSeconds = 0.01f;
    static constexpr int kScoreSteps = 20;  // ticks a score change is spread over
    static constexpr int kPulseFrom = 5;    // moves or seconds left from which the counter pulses
    static constexpr int kPulseTag = 1;     // the pulsing copy of the counter
    static constexpr int kTipTag = 67;      // prop tips
    static constexpr int kMaxPropUses = 3;  // uses of one prop per level
    static constexpr int kPropCount = 5;    // prop buttons
    static constexpr int kTimeBonus = 15;   // seconds given when the countdown finds 0
    static constexpr float kSingleTargetX = 151.f;

    // --- Creation ---
    static engine::Scene* scene(int levelId);  // a scene of tag 2 holding one BoardView
    static BoardView* create(int levelId);
    explicit BoardView(int levelId);
    ~BoardView() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(int keyCode);  // 6, the back key, calls Global::onPressReturn

    // --- Start sequence ---
    void debut();          // the boards fill and bring in wave 1
    void start();          // = beginGame
    void beginGame();      // the puzzle board starts; the tutorial of a guided level without stars
    void playCountdown();  // 3-2-1 on time-limited levels, then the board goes (or gets 15 s)
    void onTargetWinClosed(MapLimit limit);  // start-pending ends; countdown or start
    bool isStartPending() const { return _startPending; }

    // --- Scene loop ---
    void boardViewLoop(float dt);
    void stopBattleLoop() override;  // also the failure window and the scene change
    void startBattleLoop() override;
    bool isLoopRunning() const;

    // --- Score ---
    void updateScore(engine::Point worldPos, int totalScore) override;
    void playedUpdateScore(float dt);      // one tick of the count-up
    int getStartByScore(int score) const;  // 0..3 stars for a score
    int getShownScore() const { return _shownScore; }
    engine::Point getScoreUIPos();
    engine::Size getScoreUISize();

    // --- Limit, targets, waves ---
    void updateMapLimitValue();
    void setTarget();
    void checkTargetStatus();
    void showTargetDone(int slot);
    // What the header shows of target slot 1..3: kind 0 for an unused slot.
    struct TargetProgress {
        int kind = 0;
        std::string picture;  // "target/enemy_1.png", ...
        std::string amount;   // "3/8", or the count left
        bool done = false;
    };
    TargetProgress targetProgress(int slot);
    void initWavePoint(int waves);
    void upDateWavePoint(int wave);  // 1-based wave now on the enemy board

    // --- Banners and effects ---
    void playComboAction(int combo) override;
    void bonusAction(std::function<void()> arrived, engine::Point worldPos) override;
    void playBonusTimeAction(std::function<void()> done) override;
    void resetBoardAction(std::function<void()> done);  // the no-moves banner
    bool isBonusTime() const { return _bonusTime; }

    // --- Props ---
    void showPropsUI();
    void onPropButton(int prop);  // a prop button released
    void setPropUsing(bool waiting, int prop);
    void afterUseProps() override;
    int getPropUses(int prop) const;  // uses of prop 1..5 in this level
    bool isPropInUse() const { return _propInUse; }

    // --- The two boards ---
    Board* getMapBoard() const { return _mapBoard; }
    EnemyBoard* getEnemyBoard() const { return _enemyBoard; }
    engine::Node* getEffectLayer() const { return _effectLayer; }
    int getLevelId() const { return _levelId; }

    // --- BoardHost: the enemies, the scene, the windows ---
    BoardEnemies& enemies() override;  // the enemy board, or no enemies while there is none
    engine::Node* battleScene() override { return this; }
    engine::Node* battleEffectLayer() override { return _effectLayer; }
    void noteBoardChanged() override { _recheck = true; }
    void updateLimitDisplay() override { updateMapLimitValue(); }
    void showContinuePlayWin() override;
    void showFailWin() override;
    void showBoxWin() override;
    void showFirstPassWin(int kind) override;

    // --- BattleStage: the scene as the enemies see it ---
    engine::Node* effectLayer() override { return _effectLayer; }
    engine::Node* sceneRoot() override { return this; }
    void markTargetsChanged() override { _recheck = true; }
    void refreshScore() override;

private:
    void initMapBoardView();
    void loadRes();
    void initBar();
    void listenToBus();
    void stopListening();
    void wirePropButtons();
    bool startPropOnBoard(int prop);
    void showTip(const std::string& file, float seconds);
    void removeTip();
    void evaluateTargets();
    void refreshTargetSlot(int slot);
    void countdownStep(int number);
    void finishCountdown();
    void lightStarsUpTo(int stars);
    void onBoughtProp(int idAndCount);

    // The display's widgets by name, searched in the layout only (not in the boards, whose
    // effects carry names too) and kept: the loop updates several every tick. A kept widget
    // serves while it is still in the current layout under its name; otherwise (the layout was
    // rebuilt, the widget removed) it is looked up again. Null when there is no such widget.
    engine::Node* hudWidget(const std::string& name);
    template <class T>
    T* hudWidget(const std::string& name) {
        return dynamic_cast<T*>(hudWidget(name));
    }
    // BaseUI's widget helpers through hudWidget; a name that is not found does nothing.
    void setHudValue(const std::string& name, const std::string& text);
    void showHudWidget(const std::string& name, bool shown);
    void enableHudWidget(const std::string& name, bool on);
    void setHudPicture(const std::string& name, const std::string& file);

    int _levelId = 0;
    Board* _mapBoard = nullptr;         // a child
    EnemyBoard* _enemyBoard = nullptr;  // a child
    engine::Node* _effectLayer = nullptr;

    bool _startPending = true;
    bool _targetWinShown = false;
    bool _bonusTime = false;
    bool _recheck = false;
    std::array<bool, 3> _targetDone{};
    bool _propInUse = false;
    int _propWaiting = 0;  // the prop button whose prop waits for a target cell
    std::array<int, kPropCount> _propUses{};
    int _waveCount = 0;

    // Score count-up.
    int _scoreStepsLeft = 0;
    int _scorePerStep = 0;
    int _scoreRemainder = 0;
    int _shownScore = 0;
    int _starsReached = 0;

    engine::Sprite* _countdownSprite = nullptr;
    bool _listening = false;  // the bus listeners are registered (removed by the destructor)
    bool _entered = false;    // the first onEnter has started the level
    std::unordered_map<std::string, engine::RefPtr<engine::Node>> _hudWidgets;  // see hudWidget
    // The picture each target slot's widget shows, so that a refresh loads it only when it changed.
    struct ShownPicture {
        engine::RefPtr<engine::Node> widget;  // held, so that a new widget is never taken for it
        TargetKind kind = TargetKind::None;
        int piece = 0;
    };
    std::array<ShownPicture, 3> _shownPictures;
};
