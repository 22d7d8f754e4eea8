#pragma once
// One run of the game from launch, whatever front end draws it: the game's launch with the
// seeded generators, touches from a trace fed before their frames, the recording robot, what the
// player touched written down as a trace, and the screens the run went through ("milestones",
// printed as they happen: "Pellmoor: frame 231: world map").
//
// A run that records, replays or lets the robot play is steady: every frame advances the game by
// 1/60 s, the wall clock follows the frames (it starts at a fixed date), the images arrive at a
// fixed pace (paced loads on the game thread) and the generators are seeded, so the same touches at the same frames
// give the same game in the window and headless alike, on any machine. Frames are counted from
// launch: frame 1 is the first the game runs, and a touch of frame N is handed to the view just
// before frame N runs. Recorded traces say so in a comment after their header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop_dialogs.h"
#include "desktop_game.h"
#include "engine/texture.h"
#include "level_one_robot.h"
#include "robot/touch_trace.h"

class GameApplication;

// A screen the run reached, at the frame after which it first showed.
struct Milestone {
    uint64_t frame = 0;
    std::string what;  // "loading screen", "every image loaded", "world map", "start window opens",
                       // "order succeeded", ...
};

class GameRun {
public:
    explicit GameRun(const DesktopGameOptions& options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // --- Before the launch ----------------------------------------------------------------------
    bool loadReplay();  // reads the replay trace if one is asked for; false (logged) when unreadable
    bool isSteady() const;

    // --- The run ----------------------------------------------------------------------------------
    // The game's launch once the front end's view is in place; `decoder` is the front end's
    // image decoder (empty functions headless). frontEnd names it for the first line printed.
    bool launch(const engine::TextureDecoder& decoder, const std::string& frontEnd);
    void beforeFrame(uint64_t frame);  // frame (1 = first) is about to run: its touches, its images
    void afterFrame(uint64_t frame);   // frame has run: milestones, the host's questions
    // A touch a person made (the mouse), handed to the view before frame `frame`; recorded.
    void recordTouch(TouchPhase phase, float x, float y, uint64_t frame);
    // After frame `frame`: the run has reached its end (the player chose to leave, --quit-at,
    // the robot's victory plus two seconds; headless also the replay's last touch plus ten
    // seconds, or half an hour of a robot that never wins).
    bool wantsQuit(uint64_t frame, bool headless) const;
    // The game's teardown (the profile is saved), then the recording written; false (said on
    // stderr) when the profile or the recording could not be written.
    bool stop(uint64_t frames);
    // The platform hid the game (the frame loop stops, the profile is saved, sound pauses) or
    // showed it again.
    void enterBackground();
    void enterForeground();

    std::string profileSummary() const;  // "gold 50, energy 5, stars 0"

    DesktopDialogs* dialogs() const { return _dialogs.get(); }  // null before launch
    const std::vector<Milestone>& milestones() const { return _milestones; }

private:
    void feedTouchesOf(uint64_t frame);
    void noteMilestones(uint64_t frame);
    void listenToTheGame();
    void stopListeningToTheGame();
    void reach(uint64_t frame, const std::string& what);
    void printBoardCells(uint64_t frame) const;
    bool writeRecording(uint64_t frames) const;

    const DesktopGameOptions& _options;
    std::unique_ptr<DesktopDialogs> _dialogs;  // the host, installed before the game launches
    std::unique_ptr<GameApplication> _app;
    std::unique_ptr<LevelOneRobot> _robot;
    TouchPad _pad;
    std::vector<TouchEvent> _replay;  // the trace's touches, in order
    std::size_t _nextTouch = 0;
    std::vector<TouchEvent> _recorded;  // every touch handed to the view, in order
    std::vector<Milestone> _milestones;
    bool _listening = false;
    std::vector<std::string> _ordersAnswered;  // "order succeeded" / "order failed", heard this frame
    // What the screen showed after the last frame, to see what changed.
    bool _sawLoading = false, _sawLoaded = false, _onMap = false, _inBattle = false, _boardReady = false;
    const void* _topWindow = nullptr;
    bool _windowOpened = false;  // since the last frame's milestones
    uint64_t _robotDoneAt = 0;
    std::string _endState;
};

// "--headless" with --replay, --record or --robot: the run above without a window.
int playHeadlessRun(const DesktopGameOptions& options);
