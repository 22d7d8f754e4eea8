#pragma once
// NewGuild: the level guide, a layer over the battle scene for the levels that teach something
// (1-11, 13, 15, 24, 50). It walks a fixed script of steps (NewGuideItem): each covers the
// screen with a dark mask whose holes show what to look at, the girl says what to do, a finger
// points (and slides the way a piece should move), and the board accepts only the taught swap.
// Steps end by a touch, a swap, a tap on a highlighted control or a release, as the step says;
// the board's and the enemies' events ("MapBoardItemMoved", "MapBoardAllActionFinished",
// "EnemyItemAttack") move the script on. After the last step the guide removes itself.
// The battle scene adds it when the board starts on a guided level that has no stars yet.

#include <map>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/types.h"
#include "guide/new_guide_item.h"

namespace engine {
class ClippingNode;
class Event;
class Node;
class Scale9Sprite;
class Sprite;
class Touch;
}  // namespace engine

class NewGuild : public engine::Layer {
public:
    using engine::Layer::init;

    // --- Numbers (design units, seconds) ---
    static constexpr int kZOrder = 99;        // on the battle scene
    static constexpr float kCellHalf = 36.f;  // a lit cell is cleared as its centre +- 36
    static constexpr float kFingerSlideSeconds = 0.45f;
    static constexpr float kLevel2ShowDelay = 0.5f;  // from the boss's first attack to the step
    static constexpr float kLevel24ShowDelay = 1.5f;
    static const engine::Rect kBoardArea;   // swap steps let touches through here
    static constexpr int kItemPoison = 10;  // the piece kind level 24 points at

    // --- Creation ---
    static bool isGuidedLevel(int level);  // 1-11, 13, 15, 24, 50 (Global::isNeedNewGuide)
    static NewGuild* create(int level);    // null for a level without a guide
    bool init(int level);
    ~NewGuild() override;
    void onEnter() override;  // first time: listens, builds the steps, shows step 1, gives a prop
    void onExit() override;   // a game it paused is resumed (so is it when a window opens)

    // --- The script ---
    void initNewGuideData();  // every level's step list
    void showGuild();         // shows the current step number's step (nothing past the last)
    void showGuildTip();      // the finger of the current step
    void bindGridMovePos();   // the board's one-swap restriction of the current step
    void addSoftFrame(const engine::Rect& rect);
    void removeSoftFrame();
    void delShowInfo();  // hides the step: finger, guide node, mask and frames
    void endGuild();     // hides "MV_preventTouch", removes the frames and the guide

    // --- Touches on the mask ---
    bool GuildEvent(engine::Touch* touch, engine::Event* event);  // began; true swallows
    void touchMoved(engine::Touch* touch, engine::Event* event);  // nothing
    void touchEnded(engine::Touch* touch, engine::Event* event);

    // --- Events ---
    // value: 0 the puzzle board settled, the wave index when a wave has entered, -1 a step was
    // completed (the "advance" of the touch rules).
    void MapBoardAllActionFinished(int value);
    void BossAttackEvent(int value);  // "EnemyItemAttack" with the enemy board's current wave

    // --- Looking at it ---
    int getLevel() const { return _level; }
    int getStepNumber() const { return _stepNumber; }  // 1-based; past the count once done
    int getStepCount() const;                          // steps of this level
    NewGuideItem* getCurrentItem() const { return _current; }
    const std::vector<engine::RefPtr<NewGuideItem>>& stepsOf(int level) const;  // empty for others
    engine::ClippingNode* getMask() const { return _mask; }                     // "cNode", null while hidden
    engine::Sprite* getFinger() const { return _finger; }                       // null while hidden or kind 1
    engine::Node* getGuideNode() const { return _guideNode; }  // "dialogNode", null while hidden
    const std::vector<engine::Scale9Sprite*>& getSoftFrames() const { return _frames; }
    bool hasPausedGame() const { return _pausedGame; }

private:
    void listen();
    void stopListening();
    void advance();  // next step, or the end after the last
    void clearHoles(const NewGuideItem& item);
    void clearCell(int cell);
    void addHole(const engine::Rect& rect, bool framed);
    std::vector<int> poisonCells() const;      // cells holding piece kind 10, in cell order
    engine::Vec2 cellInLayer(int cell) const;  // a board cell's centre in this layer
    void showStepAfter(float seconds);         // the delayed show of levels 2 and 24
    void holdClock(bool held);  // a timed level's clock stands while a step is shown
    void pauseGame();
    void resumeGame();
    void givePropLesson();
    static void hidePreventTouch();

    int _level = 0;
    std::map<int, std::vector<engine::RefPtr<NewGuideItem>>> _steps;
    int _stepNumber = 1;
    engine::RefPtr<NewGuideItem> _current;
    engine::ClippingNode* _mask = nullptr;  // children of this layer while shown
    engine::Sprite* _finger = nullptr;
    engine::Node* _guideNode = nullptr;
    std::vector<engine::Scale9Sprite*> _frames;
    engine::Vec2 _visibleOrigin;
    bool _entered = false;
    bool _listening = false;
    bool _showPending = false;
    bool _pausedGame = false;
};
