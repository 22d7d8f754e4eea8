#pragma once
// Actions: timed changes of a node (move, scale, fade, ...) run by the ActionManager.
// Including this header gives every action: instant (action_instant.h), interval
// (action_interval.h), easing (action_ease.h), camera orbit (action_camera.h), and the
// manager (action_manager.h).
//
// When an action steps. node->runAction(a) at any moment - between frames (a test, a touch
// handler) or inside a call-back during frame N - makes `a` first step in the next scheduler
// update after the one in progress, i.e. in frame N + 1 when called during frame N. That first
// step receives the frame's whole dt (there is no skipped first frame), so a 0.12 s MoveTo run
// before 60 frames of 1/60 s reaches its end in the 8th frame (8/60 >= 0.12).
//
// Ends. An interval action's last update is update(1) exactly once, which sets exactly the
// target value (MoveTo/BezierTo/ScaleTo/... end exactly at their targets; easing functions map
// 1 to 1 exactly). An action is done when its elapsed time is within kTimeTolerance of its
// duration. Completion call-backs (CallFunc in a Sequence) run exactly once, in order. A
// Sequence carries the time a member overshoots into the next member, so in one frame several
// members may finish; Spawn lasts as long as its longest member.
//
// Removal. An action stopped (stopAction, stopAllActions, the node removed with cleanup) is
// not stepped again; if that happens while it is stepping (RemoveSelf inside a Sequence), the
// step in progress finishes - later instant members of the same step still run - and the
// target is kept alive until the step returns.

#include <cstdint>
#include <string>

#include "engine/ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;  // a fresh copy, not started; autoreleased
    virtual Action* reverse() const;    // the opposite action; null and a log line if it has none
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);  // called by the manager before the first step
    virtual void stop();                         // called when done; clears the target
    virtual void step(float dt) = 0;             // dt: seconds since the previous step
    virtual void update(float time);             // time: 0 .. 1 of the duration (may overshoot with easing)

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    virtual std::string getDescription() const;  // for logs
    bool isRunning() const { return _managed; }  // added to an action manager and not yet removed

protected:
    Action() = default;

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;

private:
    friend class ActionManager;
    uint64_t _startAfterUpdate = 0;  // the manager steps it only in later scheduler updates
    bool _managed = false;           // running in an ActionManager
};

// An action with a duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;
    float _duration = 0.f;
};

// An action that runs over a duration; step() accumulates elapsed time and calls update(t).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float seconds);  // negative durations become 0
    float getElapsed() const { return static_cast<float>(_elapsed); }
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    ActionInterval() = default;
    double _elapsed = 0.0;
    bool _done = false;
};

// An action that happens at once: its first step calls update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    ActionInstant() = default;
    bool _done = false;
};

}  // namespace engine

#include "engine/action_camera.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/action_manager.h"
