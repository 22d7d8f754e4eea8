#pragma once
// SkeletonNode: the one skeletal-animation node the game needs - it plays named animations and
// says when they end. Headless there are no bones: an animation is its name and its length,
// read from the skeleton's data file (JSON):
//
//   { "size": [w, h], "picture": "file.png", "animations": [ { "name": "idle", "duration": 2.5 } ] }
//
// all keys optional. An animation the file does not list (or a file that is missing, one log
// line) lasts kDefaultDuration. A looping animation calls its completion call-back at the end
// of every loop (at most once a frame); a single play once, at its end, and then stays on its
// last pose.

#include <functional>
#include <map>
#include <string>

#include "engine/node.h"
#include "engine/picture.h"

namespace engine {

class SkeletonNode : public Node {
public:
    using CompletionCallback = std::function<void(SkeletonNode*, const std::string& animation)>;
    static constexpr float kDefaultDuration = 1.f;  // seconds

    static SkeletonNode* create(const std::string& dataFile);  // autoreleased; never null
    bool init() override;
    bool initWithFile(const std::string& dataFile);
    std::string getDescription() const override;

    // --- Animations --------------------------------------------------------------------------
    // Starts `name` from its beginning; onComplete (optional) runs at its end (every loop when
    // looping). Replaces the animation playing before without calling its call-back.
    void playAnimation(const std::string& name, bool loop, const CompletionCallback& onComplete = {});
    void stopAnimation();  // stays on the present pose; no call-back
    bool hasAnimation(const std::string& name) const {
        return _durations.count(name) != 0;
    }                                                                    // listed by the file
    float getAnimationDuration(const std::string& name) const;           // seconds
    const std::string& getCurrentAnimation() const { return _current; }  // "" when none played
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }
    float getAnimationTime() const { return _time; }  // seconds into the present loop
    const std::string& getDataFile() const { return _dataFile; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;  // the file's picture, if any

private:
    void step(float dt);

    std::string _dataFile;
    std::map<std::string, float> _durations;
    Picture _picture;
    std::string _current;
    bool _playing = false;
    bool _loop = false;
    float _time = 0.f;
    float _duration = kDefaultDuration;
    CompletionCallback _onComplete;
};

}  // namespace engine
