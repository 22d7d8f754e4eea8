#pragma once
// StoryView: a chapter's story, a full-screen window on the world map. Over the chapter's
// background the story picture (and the chapter's story lines) is revealed from the top down in
// 10 s; the window then fades out in 1 s and closes. A first touch reveals everything at once,
// the next touch closes; the skip button closes at any time. Building the window marks the
// stories of chapters 1..chapter as shown, so a story never shows twice.
// Opened by PublicPopWin::showStoryWin, named "storyView".

#include <functional>
#include <string>

#include "ui/base_ui.h"

namespace engine {
class ClippingNode;
class Sprite;
}  // namespace engine

class StoryView : public BaseUI {
public:
    using BaseUI::init;

    static constexpr float kRevealSeconds = 10.f;  // the stencil's slide, and the wait before fading
    static constexpr float kFadeSeconds = 1.f;
    static constexpr uint8_t kShadeOpacity = 150;
    static constexpr float kStencilScale = 0.8f;    // the picture's too, so the stencil covers it
    static constexpr float kStencilStartY = 240.f;  // the picture's drawn height: it slides from (0, 240) to (0, 0)

    // How the window went away.
    enum class CloseReason { Timer, Skip, Touch };

    // --- Creation ---
    static StoryView* create(int chapter);  // autoreleased; chapter below 1 counts as 1
    // Registers this window as the one PublicPopWin builds for WinKind::Story.
    static void registerWindow();
    bool init(int chapter);
    void showStory();  // builds the contents and starts the reveal (init calls it)

    // --- Touches and closing ---
    void skipCallBack(engine::Ref* sender, TouchType type);  // the skip button
    void onShadeTouched();                                   // a touch released on the window
    // Leaves the open-window list and the scene. After the timer or the skip button, while the
    // game moves on to the next level (Global::is_EnterNextPoint) from chapter 2 on, the start
    // window of the current level opens. Then onClosed runs. A second call does nothing.
    void closeStory(CloseReason reason);
    void setOnClosed(std::function<void()> onClosed) { _onClosed = std::move(onClosed); }

    // --- State ---
    int getChapter() const { return _chapter; }
    bool isRevealed() const { return _revealed; }
    bool isClosing() const { return _closing; }
    engine::Sprite* getStencil() const { return _stencil; }
    engine::ClippingNode* getClipper() const { return _clipper; }  // the picture's
    // The chapter's story lines ("sceneStory/sceneStory<chapter>.json"), one per line; "" if none.
    static std::string storyText(int chapter);

private:
    void markStoriesShown() const;
    void addShade();
    void addStoryPicture();
    void addSkipButton();
    void startTimer();

    int _chapter = 1;
    bool _revealed = false;
    bool _closing = false;
    engine::Sprite* _stencil = nullptr;        // held by the clipping node
    engine::ClippingNode* _clipper = nullptr;  // a child
    std::function<void()> _onClosed;
};
