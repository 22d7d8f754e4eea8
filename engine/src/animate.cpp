/*
 * Plays an Animation on a Sprite by turning the action's 0 to 1 progress into a loop number and a
 * time within that loop. Initialising works out when each frame starts; update then walks those
 * starts with _nextFrame and shows the latest one due. startWithTarget resets the cursor and loop
 * count and so must run before update, and stop puts the earlier picture back if the animation
 * asks for it.
 */
#include "engine/animate.h"

#include <algorithm>
#include <cmath>

#include "action_support.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"

namespace engine {
namespace {

// Zero loops counts as one, so the total duration is not multiplied away.
unsigned loopsOf(const Animation& animation) {
    return std::max(1u, animation.getLoops());
}

}  // namespace

Animate* Animate::create(Animation* animation) {
    return detail::createAction<Animate>([&](Animate& a) { return a.initWithAnimation(animation); });
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: null animation");
        return false;
    }
    _animation = animation;
    _splitSeconds.clear();
    double units = 0.0;
    for (const auto& frame : animation->getFrames()) {
        // Start of this frame within one loop: delay units 1, 2, 1 at 0.1 s each start at 0, 0.1
        // and 0.3.
        _splitSeconds.push_back(units * animation->getDelayPerUnit());
        units += frame->getDelayUnits();
    }
    return ActionInterval::initWithDuration(animation->getDuration() *
                                            static_cast<float>(loopsOf(*animation)));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _nextFrame = 0;
    _executedLoops = 0;
    _currentFrameIndex = -1;
    _hasOriginal = false;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        log("Animate: %s is not a Sprite; nothing is shown",
            target ? target->getDescription().c_str() : "null");
        return;
    }
    if (_animation->getRestoreOriginalFrame()) {
        _original = sprite->getPicture();
        _hasOriginal = true;
    }
}

void Animate::stop() {
    if (_hasOriginal) {
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setPicture(_original);
        _hasOriginal = false;
    }
    ActionInterval::stop();
}

void Animate::update(float time) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;
    const double loopLength = _animation->getDuration();
    const unsigned loops = loopsOf(*_animation);
    double inLoop = 0.0;
    // A zero-length loop comes here too, as the other branch divides by loopLength.
    if (time >= 1.f || loopLength <= 0.0) {
        // The end shows the last frame of the last loop, whatever was skipped on the way.
        if (_executedLoops + 1 < loops) {
            _executedLoops = loops - 1;
            _nextFrame = 0;
        }
        inLoop = loopLength;
    } else {
        const double now = static_cast<double>(time) * loopLength * loops;
        // With a 0.4 s loop played twice, time 0.625 is 0.5 s in: loop 1, 0.1 s into it. The cap
        // keeps rounding near the end from starting a loop too many.
        const auto loop =
            std::min<unsigned>(loops - 1, static_cast<unsigned>((now + kTimeTolerance) / loopLength));
        if (loop > _executedLoops) {
            _executedLoops = loop;
            _nextFrame = 0;
        }
        inLoop = now - loop * loopLength;
    }
    std::size_t shown = frames.size();
    // Several frames may fall due in one step; all are passed and the last of them is shown.
    while (_nextFrame < frames.size() && _splitSeconds[_nextFrame] <= inLoop + kTimeTolerance)
        shown = _nextFrame++;
    // No new frame is due, so the picture stays.
    if (shown == frames.size()) return;
    _currentFrameIndex = static_cast<int>(shown);
    sprite->setPicture(Picture::fromFrame(frames[shown]->getSpriteFrame()));
}

Animate* Animate::clone() const {
    return create(_animation.get());
}

// Each delay moves with its own frame, and the source animation is left unchanged.
Animate* Animate::reverse() const {
    std::vector<AnimationFrame*> frames;
    for (auto it = _animation->getFrames().rbegin(); it != _animation->getFrames().rend(); ++it)
        frames.push_back(
            AnimationFrame::create((*it)->getSpriteFrame(), (*it)->getDelayUnits(), (*it)->getUserInfo()));
    Animation* reversed = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace engine
