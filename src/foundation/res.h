#pragma once
// Sprite-frame helpers: the numbered frames of an atlas (prefix + "1.png", "2.png", ...), in
// order, for frame animations and sprites.

#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {
class Animate;
class Sprite;
}  // namespace engine

using SpriteFrameList = std::vector<engine::RefPtr<engine::SpriteFrame>>;

class Res {
public:
    // Loads the atlas into the sprite-frame cache and returns its frames prefix + "1.png",
    // prefix + "2.png", ... up to the first missing number; empty when the atlas is missing.
    static SpriteFrameList createFramesWithPList(const std::string& plist, const std::string& prefix);
    // An animation (auto-released) over the frames, delay seconds per frame, played loops times;
    // null for no frames.
    static engine::Animation* createAnimationWithFrames(const SpriteFrameList& frames, float delay,
                                                        unsigned loops);
    // An animate action (auto-released) over the frames. With a name, the animation cached under
    // that name is used, built and cached first if absent; without one it is built uncached.
    // Null for no frames and no cached animation.
    static engine::Animate* createAnimateWithFrames(const SpriteFrameList& frames, const char* name,
                                                    float delay, unsigned loops);
    // The first frame, or null for no frames.
    static engine::SpriteFrame* getFirstFrame(const SpriteFrameList& frames);
    // A sprite (auto-released) showing the first frame, or null for no frames.
    static engine::Sprite* createSpriteWithFrames(const SpriteFrameList& frames);
};
