#pragma once
// The board's pictures. A BoardSprite is a sprite that shows a file or a sprite frame of an
// atlas by name, and plays the board's frame animations and one-shot layout animations
// ("export/...csb") from here. The board lays children out around a BoardSprite's own position
// and gives sizes only to its cells, pieces, background and digits; so a picture keeps the
// node's content size as the board set it (0 unless set): with no size the picture is drawn at
// its natural size with its anchor point on the node's position, with a size it fills the
// content rectangle. Names that are no picture (layouts, particle files, label texts) are kept
// and draw nothing; a picture whose file or frame is missing draws a placeholder box (a cell's
// size unless the node has one).

#include <functional>
#include <string>

#include "engine/sprite.h"
#include "engine/types.h"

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
};

// Removes the child of that name if there is one (quietly: most calls find none).
void removeNamedChild(engine::Node* parent, const std::string& name);

// A layout animation played once ("export/" ... ".csb"): onEvent runs at its frame event (if
// it has one), onLastFrame at its last frame, after which the node removes itself. Returns the
// node (autoreleased, already added to parent at z).
BoardSprite* playLayoutOnce(engine::Node* parent, const std::string& layout, const engine::Point& pos, int z,
                            std::function<void()> onLastFrame, std::function<void()> onEvent = {});

// A layout animation that loops until removed (borders, shield and attack-up effects); not
// yet added anywhere (autoreleased).
BoardSprite* playLayoutLooping(const std::string& layout);

// The frames prefix + 1, 2, ... + ".png" of an atlas plist played once at pos, frameDelay
// seconds each, then removed (one frame's time when the atlas is missing). Returns the node
// (autoreleased, already added to parent).
BoardSprite* playFramesOnce(engine::Node* parent, const std::string& plist, const std::string& prefix,
                            float frameDelay, const engine::Point& pos);

// Clear particles from a particle file, played once at pos (scaled) and removed when done.
BoardSprite* playParticlesOnce(engine::Node* parent, const std::string& particles, const engine::Point& pos,
                               float scale, std::function<void()> done = {});

// Seconds from the start of a layout animation to its frame event and to its last frame. The
// board's layouts are content; these are the lengths the game is timed by.
struct LayoutTiming {
    float eventAt = 0.f;
    float length = 0.5f;
};
LayoutTiming layoutTiming(const std::string& layout);
