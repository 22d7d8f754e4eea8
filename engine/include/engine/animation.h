#pragma once
// Frame animations: a list of sprite frames, each shown for a number of delay units, and the
// cache that keeps animations by name. The Animate action plays them; nothing here needs a node.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/sprite_frame.h"
#include "engine/value.h"

namespace engine {

class AnimationFrame : public Ref {
public:
    // Autoreleased; null for a null frame or a negative delay.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo = {});
    bool init(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame.get(); }
    float getDelayUnits() const { return _delayUnits; }        // how many delay units it stays up
    const ValueMap& getUserInfo() const { return _userInfo; }  // what the animation file attached

private:
    RefPtr<SpriteFrame> _spriteFrame;
    float _delayUnits = 1.f;
    ValueMap _userInfo;
};

class Animation : public Ref {
public:
    // Creation (autoreleased; null for a negative or non-finite delay or a null frame)
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned loops = 1);
    // One delay unit per frame.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.f, unsigned loops = 1);
    bool init(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops);
    void addSpriteFrame(SpriteFrame* frame);  // one more frame of one delay unit

    // Frames and timing
    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }  // seconds per delay unit
    void setDelayPerUnit(float seconds);
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }  // seconds of one loop
    unsigned getLoops() const { return _loops; }                            // times the frames play
    void setLoops(unsigned loops) { _loops = loops; }
    bool getRestoreOriginalFrame() const {
        return _restoreOriginalFrame;
    }  // show the first picture again at the end
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

private:
    std::vector<RefPtr<AnimationFrame>> _frames;
    float _delayPerUnit = 0.f;
    float _totalDelayUnits = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

class AnimationCache {
public:
    static AnimationCache& getInstance();  // created on first use
    static void destroyInstance();         // releases every animation

    void addAnimation(Animation* animation, const std::string& name);  // replaces one of that name
    Animation* getAnimation(const std::string& name) const;            // null and one log line if missing
    bool hasAnimation(const std::string& name) const { return _animations.count(name) != 0; }  // quiet
    void removeAnimation(const std::string& name);
    std::size_t getAnimationCount() const { return _animations.size(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace engine
