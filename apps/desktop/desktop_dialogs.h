#pragma once
// The desktop host's dialogs on screen: the sandbox purchase dialog (pay or fail the order the
// game placed) and the exit dialog the back key opens on the world map. They are plain SDL
// message boxes over the game's window. Unattended runs (tests, scripts) give a fixed answer
// instead ("--dialog-answer yes|no" or PELLMOOR_DIALOG_ANSWER), so nothing waits for a person.

#include <atomic>
#include <memory>
#include <string>

struct SDL_Window;
class SandboxHost;

class DesktopDialogs {
public:
    enum class Answer {
        Ask,  // a message box asks the player
        Yes,  // every purchase is paid, the exit dialog leaves the game
        No,   // every purchase fails, the exit dialog stays in the game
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

    // Once a frame on the game thread: shows what the game asked for since the last frame.
    // True when the player chose to leave the game.
    bool showPending(SDL_Window* window);

    int purchasesAnswered() const { return _purchasesAnswered; }
    int exitDialogsShown() const { return _exitDialogsShown; }

private:
    bool askPurchase(SDL_Window* window);  // true: paid
    bool askLeave(SDL_Window* window);     // true: leave

    Answer _answer;
    std::shared_ptr<SandboxHost> _host;
    std::shared_ptr<std::atomic<bool>> _exitAsked;  // set by the host on any thread
    int _purchasesAnswered = 0;
    int _exitDialogsShown = 0;
};
