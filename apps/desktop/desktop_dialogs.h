#pragma once
// The desktop host's questions to the player: the sandbox purchase (pay or fail the order the
// game placed) and the exit question the back key asks on the world map. They are the game's
// own windows (PopQuestion), so they work in the window and headless alike; this only routes
// what the host was asked to the game's window and the answer back to the host. Unattended runs
// (tests, scripts) give a fixed answer instead ("--dialog-answer yes|no" or
// PELLMOOR_DIALOG_ANSWER) and no window opens, so nothing waits for a person.

#include <atomic>
#include <memory>
#include <string>

class SandboxHost;

class DesktopDialogs {
public:
    enum class Answer {
        Ask,  // the game's question window asks the player
        Yes,  // every purchase is paid, the exit question leaves the game
        No,   // every purchase fails, the exit question stays in the game
    };

    // "yes", "no" or "ask"; false for anything else.
    static bool parseAnswer(const std::string& text, Answer& answer);
    // The answer of PELLMOOR_DIALOG_ANSWER when it is set to a valid word, else fallback.
    static Answer answerFromEnvironment(Answer fallback);

    // Installs a SandboxHost (statistics in the writable directory) as the game's host.
    explicit DesktopDialogs(Answer answer);
    ~DesktopDialogs();  // puts the empty host back
    DesktopDialogs(const DesktopDialogs&) = delete;
    DesktopDialogs& operator=(const DesktopDialogs&) = delete;

    // Once a frame on the game thread: asks what the game asked for since the last frame. A
    // purchase question that cannot be shown fails the order (one log line); it never waits.
    void afterFrame();
    bool leaveChosen() const;  // the player (or the fixed answer) chose to leave the game

    int purchasesAsked() const { return _purchasesAsked; }
    int exitQuestionsAsked() const { return _exitQuestionsAsked; }
    SandboxHost& host() { return *_host; }

private:
    // What the question windows' answers reach, kept alive by the windows themselves.
    struct Shared {
        bool purchaseOpen = false;  // a purchase question is on screen
        bool leaveOpen = false;     // the exit question is on screen
        bool leave = false;
    };

    void askPurchase();
    void askLeave();

    Answer _answer;
    std::shared_ptr<SandboxHost> _host;
    std::shared_ptr<std::atomic<bool>> _exitAsked;  // set by the host on any thread
    std::shared_ptr<Shared> _shared;
    int _purchasesAsked = 0;
    int _exitQuestionsAsked = 0;
};
