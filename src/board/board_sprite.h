#pragma once
// The board's pictures. A BoardSprite is a sprite that shows a file or a sprite frame of an
// atlas by name, and plays the board's frame animations and one-shot layout animations
// ("export/...csb") from here. The board lays children out around a BoardSprite's own position
// and gives sizes only to its cells, pieces, background and digits; so a picture keeps the
// node's content size as the board set it (0 unless set): with no size the picture is drawn at
// its natural size with its anchor point on the node's position, with a size it fills the
// content rectangle. A picture whose file or frame is missing draws a placeholder box (a cell's
// size unless the node has one).
//
// The layout animations of the board and the battle ("export/...csb") are played from here too,
// on the engine's layouts and timelines (docs/layout-format.md): a layout node carries its
// content path as its name and its timeline as an action tagged kTimelineTag. A layout file that
// is missing when it is played shows a placeholder box for half a second instead (with one frame
// event half-way, so that whatever waits on the animation goes on) and logs one line naming it.

#include <functional>
#include <string>

#include "engine/action_timeline.h"
#include "engine/sprite.h"
#include "engine/types.h"

namespace engine {
class ParticleSystem;
}

class BoardSprite : public engine::Sprite {
public:
    // --- Creation ---
    static BoardSprite* create(const std::string& picture);  // anchor in the middle; autoreleased
    bool initWithPicture(const std::string& picture);

    // --- Picture ---
    // A sprite-frame name when the SpriteFrameCache has that frame, else a file name; "" for none.
    void setPicture(const std::string& picture);
    const std::string& getPicture() const { return _pictureName; }  // the name last set
    void setTextureRect(const engine::Rect& rect);                  // texture pixels; the size stays
    const engine::Rect& getTextureRect() const { return engine::Sprite::getTextureRect(); }
    bool showsImage() const { return engine::Sprite::getPicture().hasImage(); }  // file or frame found

    // --- Frame animations of a piece picture ---
    // Loops the frames prefix + 1, 2, ... + ".png" of the atlas plist, frameDelay seconds each,
    // with pause seconds after the last frame; the action gets tag. Shows the first frame at once.
    void loopFrames(const std::string& plist, const std::string& prefix, float frameDelay, float pause,
                    int tag);
    void showFirstFrame(const std::string& prefix);                            // prefix + "1.png"
    void showFirstFrame(const std::string& plist, const std::string& prefix);  // loads the atlas first

    // --- Drawing ---
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world, uint8_t displayedOpacity,
              const engine::Color3B& displayedColor) override;

private:
    void show(const engine::Picture& picture);  // keeps the content size the board gave the node

    std::string _pictureName;
    // The last frame loop built, run again when the same loop is asked for once it has stopped:
    // a hinted piece is hinted again every few seconds.
    struct FrameLoop {
        engine::RefPtr<engine::Action> action;
        std::string plist;
        std::string prefix;
        float frameDelay = 0.f;
        float pause = 0.f;
        int tag = 0;
        int frames = 0;
    };
    FrameLoop _frameLoop;
};

// Removes the child of that name if there is one (quietly: most calls find none).
void removeNamedChild(engine::Node* parent, const std::string& name);

// --- Layout animations ------------------------------------------------------------------------------

constexpr int kTimelineTag = 0x7e1;  // the tag of a layout node's timeline action
using FrameEventHandler = std::function<void(const engine::EventFrame&)>;

// A layout's tree with its timeline running on it (not started, not added anywhere;
// autoreleased); null and one log line when the file is missing or not a layout.
engine::Node* createLayout(const std::string& path);
engine::ActionTimeline* timelineOf(const engine::Node* layout);  // null for a node without one

// Plays a layout once from frame 0 at pos on parent: onEvent at each frame event, onLastFrame at
// the last frame, then the node removes itself. Returns the node (autoreleased, added to parent
// at z). A null parent gives null and runs onLastFrame at once.
engine::Node* playLayoutOnce(engine::Node* parent, const std::string& path, engine::Point pos, int z,
                             std::function<void()> onLastFrame = {}, FrameEventHandler onEvent = {});
// The same for one named clip of the layout ("attack"); an unknown clip plays the whole layout.
engine::Node* playClipOnce(engine::Node* parent, const std::string& path, const std::string& clip,
                           engine::Point pos, int z, std::function<void()> onLastFrame = {});

// A layout looping from frame 0 (or over the frames first..last), not added anywhere (autoreleased).
engine::Node* loopLayout(const std::string& path);
engine::Node* loopLayout(const std::string& path, int first, int last);

// A frame-event handler that runs action at the first event only (an effect that has several
// events still moves the game on once).
FrameEventHandler atFirstEvent(std::function<void()> action);

// --- Frames and particles ---------------------------------------------------------------------------

// The frames prefix + 1, 2, ... + ".png" of an atlas plist played once at pos, frameDelay
// seconds each, then removed (one frame's time when the atlas is missing). Returns the node
// (autoreleased, already added to parent).
BoardSprite* playFramesOnce(engine::Node* parent, const std::string& plist, const std::string& prefix,
                            float frameDelay, const engine::Point& pos);

// A particle burst from a particle file at pos (scaled), through the engine's particle system:
// done runs when its last particle has died, and then it removes itself. Added to parent when
// there is one (autoreleased).
engine::ParticleSystem* playParticlesOnce(engine::Node* parent, const std::string& file, engine::Point pos,
                                          float scale, std::function<void()> done = {});
