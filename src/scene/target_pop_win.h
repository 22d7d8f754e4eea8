#pragma once
// The target announcement of a level: the panel flies in with the level's targets, stays a
// second and closes itself (or at once when touched); closing starts the board exactly once.

#include <functional>

#include "board/board_types.h"
#include "ui/base_ui.h"

class SysMap;

class TargetPopWin : public BaseUI {
public:
    using BaseUI::init;  // the plain init stays reachable

    static constexpr float kPanelX = 345.08f;
    static constexpr float kPanelStartY = 1300.f;
    static constexpr float kPanelShownY = 600.f;
    static constexpr float kFlyInSeconds = 0.6f;
    static constexpr float kShownSeconds = 1.f;
    static constexpr float kSingleTargetX = 255.86f;  // x of the only target node (the row's centre)
    static constexpr float kTargetSpacing = 160.f;    // between the centres of two target nodes

    // Built for the limit kind of the level; callback (may be empty) runs after the board start.
    static TargetPopWin* create(MapLimit limit, std::function<void()> callback);
    // Registers this window as the one PublicPopWin builds for WinKind::Target.
    static void registerWindow();
    bool init(MapLimit limit, std::function<void()> callback);
    void onEnter() override;

    void getTargets();  // fills the target nodes from the level description
    void setTarget() { getTargets(); }
    void touchClose(engine::Ref* sender, TouchType type);
    void countDone() {}  // kept for the layout's call-back name; nothing to do
    void closeOnce();    // clears the start-pending flag and starts the board (first call only)
    bool isClosed() const { return _closed; }
    MapLimit getLimit() const { return _limit; }

private:
    MapLimit _limit = LIMIT_MOVES;
    bool _closed = false;
    std::function<void()> _callback;
};
