#pragma once
// The strengthening window: one hero piece at a time with its picture, name, level stars,
// attack now and after the next upgrade, and the cost. Pieces are chosen by their tabs or by
// swiping across the card; the upgrade spends experience and gold through the profile
// (UserData::upPiece). Short of experience or gold it says so and, a second later, offers the
// matching buy window; at level 10 it only says that the piece is at its best.

#include <functional>

#include "engine/action_timeline.h"
#include "engine/ref.h"
#include "engine/types.h"
#include "ui/base_ui.h"

class PopStrengthenWin : public BaseUI {
public:
    using BaseUI::init;

    static constexpr int kLayoutZ = 2;
    static constexpr int kLayoutTag = 9;
    static constexpr int kPieceCount = 5;
    static constexpr int kStarCount = 5;            // each worth two levels
    static constexpr float kSwipeDistance = 100.f;  // design units to the side
    static constexpr float kBuyWindowDelay = 1.f;   // seconds from an error to its buy window
    static constexpr float kGuideDelay = 0.1f;      // seconds from opening to the guide
    static constexpr float kStarGainDelay = 0.24f;  // seconds from an upgrade to its star effect
    static constexpr float kCardTurnSeconds = 0.4f;
    static constexpr float kCardTurnDegrees = 86.5f;
    static constexpr int kPopupZ = 8;

    // What pressing the upgrade button does, in the order the rules are checked.
    enum class Upgrade {
        Done,       // costs paid, one level up
        MaxLevel,   // error 2
        ExpShort,   // error 1, then the buy-experience window
        GoldShort,  // error 3, then the gold-pack window
    };

    // The tutorial's guide inside the window (run by newGuide while "isFirstPopStrengthen" is set).
    using Guide = std::function<void(PopStrengthenWin*)>;
    static void setGuide(Guide guide);  // an empty guide: none

    // piece 1..5 (clamped); done is kept for the guide, which runs it when it ends.
    static PopStrengthenWin* create(int piece, std::function<void()> done);
    bool init(int piece, std::function<void()> done);
    void onEnter() override;

    // --- Contents ---
    void loadRes();                             // buttons, the swipe and the star timeline
    void reloadUI(bool forward, bool animate);  // the selected piece, its numbers and stars
    void shineHalfStar();                       // the glow on the star the next upgrade fills
    void checkItemStrengthen();                 // the red dots of the pieces that can be upgraded

    // --- Buttons and touches ---
    void tabCallBack(engine::Ref* sender, TouchType type);  // "PS_piece_" + k, on release
    void strengthen(engine::Ref* sender, TouchType type);   // "PS_strengthBtn", on release
    void onTouchHelp(engine::Ref* sender, TouchType type);  // "helpBtn": help at page 3
    void selectPiece(int piece, bool forward);              // refreshes with the card turn
    void btBackCallBack() override;

    // --- The upgrade itself (what strengthen does after its particle) ---
    Upgrade upgradeSelected();

    // --- Pop-ups ---
    void showSuccess();  // and "StrengthenSuccess"
    void showError_1();  // experience short
    void showError_2();  // level 10
    void showError_3();  // gold short

    // --- Guide ---
    void newGuide();         // the tutorial's guide, when due
    void runDoneCallback();  // the completion callback, once
    int getGuideStep() const { return _guideStep; }
    void setGuideStep(int step) { _guideStep = step; }

    int getSelected() const { return _selected; }
    engine::ActionTimeline* getStarTimeline() const { return _stars.get(); }

private:
    void wireButtons();
    void listenToSwipes();
    void swiped(const engine::Vec2& from, const engine::Vec2& to);
    void highlightTab();
    void showStars(int stars);
    void playStarGain();
    void turnCard(bool forward, const std::string& picture);
    void slideInfo(bool forward);

    std::function<void()> _done;
    engine::RefPtr<engine::ActionTimeline> _stars;  // runs on the layout root
    int _selected = 1;
    int _guideStep = 0;
    bool _left = false;
};
