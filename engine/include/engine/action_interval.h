#pragma once
// Interval actions: changes over a duration in seconds, and the composites that combine them.
// "To" actions end exactly at their target; "By" actions add a change (MoveBy and BezierBy
// stack: moves made meanwhile by other actions are kept, as in cocos).

#include <initializer_list>
#include <vector>

#include "engine/action.h"
#include "engine/types.h"

namespace engine {

// --- Composites ----------------------------------------------------------------------------------

// Runs its members one after the other; a member's overshoot carries into the next one.
// A null member is skipped with one log line; so is a RepeatForever (it never ends).
class Sequence : public ActionInterval {
public:
    template <class... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest) {  // no trailing nullptr
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;  // members reversed, in reverse order

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _ends;  // end time of each member, seconds from the start
    std::size_t _current = 0;   // first member not finished
    bool _currentStarted = false;
};

// Runs its members at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<unsigned char> _finished;  // per member: update(1) and stop() done
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
};

// Runs an interval action again and again; never done. The time one run overshoots carries into
// the next run. An inner action of zero duration runs once per frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return _inner; }

private:
    RefPtr<ActionInterval> _inner;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    void update(float time) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// Steps its inner action `speed` times faster (0.5 = half speed). Not an interval: its duration
// is unknown to composites, so run it on its own.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Speed* clone() const override;
    Speed* reverse() const override;
    ActionInterval* getInnerAction() const { return _inner; }

private:
    RefPtr<ActionInterval> _inner;
    float _speed = 1.f;
};

// --- Position ------------------------------------------------------------------------------------

class MoveBy : public ActionInterval {  // moves by a delta (design units)
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class MoveTo : public ActionInterval {  // moves to a position; ends exactly there
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveTo* clone() const override;

private:
    Vec2 _endPosition;
    Vec2 _startPosition;
};

// A cubic Bezier from the start position; the points are relative to the start for BezierBy and
// absolute for BezierTo.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};
using ccBezierConfig = BezierConfig;

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    BezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

class BezierTo : public ActionInterval {  // ends exactly at config.endPosition
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    BezierTo* clone() const override;

private:
    BezierConfig _config;
    Vec2 _startPosition;
};

// --- Scale, rotation ----------------------------------------------------------------------------

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ScaleTo* clone() const override;

protected:
    float _startX = 1.f, _startY = 1.f;
    float _endX = 1.f, _endY = 1.f;
};

class ScaleBy : public ScaleTo {  // multiplies the scale
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    float _byX = 1.f, _byY = 1.f;
};

class RotateTo : public ActionInterval {  // turns the short way round; ends exactly at the angle
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateTo* clone() const override;

private:
    float _destination = 0.f;
    float _start = 0.f;
    float _diff = 0.f;
};

class RotateBy : public ActionInterval {  // degrees, clockwise
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool initWithDuration(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float _delta = 0.f;
    float _start = 0.f;
};

// --- Opacity, colour ----------------------------------------------------------------------------

class FadeTo : public ActionInterval {  // opacity 0..255
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    FadeTo* clone() const override;

protected:
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

class FadeIn : public FadeTo {  // to 255
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // FadeOut
};

class FadeOut : public FadeTo {  // to 0
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // FadeIn
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    TintTo* clone() const override;

private:
    Color3B _to;
    Color3B _from;
};

}  // namespace engine
