#pragma once
// The board's pictures. Until the engine has its Sprite, a BoardSprite is a node that carries
// the name of the picture (or sprite frame) it shows and the part of the texture it uses; this
// file is the only place that knows, so that Sprite can take its place in one edit. Frame
// animations and one-shot layout animations ("export/...csb") are played from here too.

#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/types.h"

class BoardSprite : public engine::Node {
public:
    // --- Creation ---
    static BoardSprite* create(const std::string& picture);  // anchor in the middle; autoreleased
    bool initWithPicture(const std::string& picture);

    // --- Picture ---
    void setPicture(const std::string& picture) { _picture = picture; }  // file or frame name
    const std::string& getPicture() const { return _picture; }
    void setTextureRect(const engine::Rect& rect) { _textureRect = rect; }  // texture pixels
    const engine::Rect& getTextureRect() const { return _textureRect; }

    // --- Frame animations of a piece picture ---
    // Loops the frames prefix + 1, 2, ... + ".png" of the atlas plist, frameDelay seconds each,
    // with pause seconds after the last frame; the action gets tag. Shows the first frame at once.
    void loopFrames(const std::string& plist, const std::string& prefix, float frameDelay, float pause,
                    int tag);
    void showFirstFrame(const std::string& prefix);  // prefix + "1.png"

private:
    std::string _picture;
    engine::Rect _textureRect;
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
