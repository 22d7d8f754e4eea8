#pragma once
// Animate: plays an Animation's frames on a Sprite. It lasts the animation's duration times its
// loops; frame i appears when the time elapsed in the loop reaches the sum of the delays of the
// frames before it (so the first frame shows at once, and every frame at its exact simulated
// time). With the animation's restoreOriginalFrame set, the picture the sprite showed before is
// put back when the action stops. Run on a node that is not a Sprite, it does nothing (one log
// line).

#include <vector>

#include "engine/action.h"
#include "engine/animation.h"
#include "engine/picture.h"

namespace engine {

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);  // autoreleased; null (one log line) for null
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }
    int getCurrentFrameIndex() const { return _currentFrameIndex; }  // -1 before the first frame

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Animate* clone() const override;
    Animate* reverse() const override;  // the frames in reverse order

private:
    RefPtr<Animation> _animation;
    std::vector<double> _splitSeconds;  // start of each frame within one loop
    Picture _original;
    bool _hasOriginal = false;
    std::size_t _nextFrame = 0;
    unsigned _executedLoops = 0;
    int _currentFrameIndex = -1;
};

}  // namespace engine
