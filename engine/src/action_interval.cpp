/*
 * Runs the actions that last some time: composites that drive other actions, and simple ones that
 * move, scale, rotate, fade or tint a node. Starting an action records the node's state where it
 * is needed, and update then works from that record with a progress of 0 to 1, so startWithTarget
 * has to come before update. Sequence, Spawn and Repeat turn that progress back into seconds of
 * their own duration and give each running member its own 0 to 1 share, closing it with update(1)
 * and stop. RepeatForever and Speed pass raw frame time to the inner action's step instead. clone
 * and reverse build new actions from the configured values, not from the state of a run.
 */
#include "engine/action_interval.h"

#include <algorithm>
#include <cmath>

#include "action_support.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace engine {

using detail::clamp01;
using detail::createAction;
using detail::lerp;

namespace {

// Calls use(a) for each member that composites can run: not null and not endless.
template <class Use>
void forEachUsableMember(const char* owner, const std::vector<FiniteTimeAction*>& actions, Use use) {
    // The index in the log lines is the position in the caller's list. After a skip it no longer
    // matches the position in the composite's own _actions.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        FiniteTimeAction* a = actions[i];
        if (!a) {
            log("%s: member %zu is null; skipped", owner, i);
        } else if (dynamic_cast<RepeatForever*>(a)) {
            // An endless member has no end to schedule by: RepeatForever reports a duration of 0,
            // so a composite would finish it as soon as its turn came.
            log("%s: member %zu is a RepeatForever, which never ends; skipped", owner, i);
        } else {
            use(a);
        }
    }
}

// Returns plain pointers and holds no reference itself. The composite created from them takes its
// references when init stores them in _actions.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (const auto& a : actions) out.push_back(a->clone());
    return out;
}

}  // namespace

// --- Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAction<Sequence>([&](Sequence& s) { return s.init(actions); });
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

// _ends[i] is the time in seconds, from the start of the sequence, at which member i finishes.
// Members lasting 1, 0 and 2 s give ends of 1, 1 and 3 and a duration of 3. Skipped members get no
// entry, so _actions and _ends keep the same length and indices.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    _ends.clear();
    _actions.reserve(actions.size());
    _ends.reserve(actions.size());
    // Summed in double and narrowed to float only for the duration, so a long list does not pile
    // up float rounding in the member boundaries.
    double end = 0.0;
    forEachUsableMember("Sequence", actions, [this, &end](FiniteTimeAction* a) {
        _actions.emplace_back(a);
        end += a->getDuration();
        _ends.push_back(end);
    });
    return ActionInterval::initWithDuration(static_cast<float>(end));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No member starts here. Each is started by update when its turn comes, so it reads the node
    // as its predecessor left it; a MoveBy after a MoveTo, for instance, sets off from the
    // MoveTo's end position.
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the member in progress needs stopping: those before _current were stopped by update,
    // and those after it have not started. Once the sequence has run through, _current equals the
    // member count and nothing is left to stop.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float time) {
    // Time only moves forward here: members are started, finished (update(1), stop) and left
    // behind in order, so every member - call-backs included - finishes exactly once.
    const bool atEnd = time >= 1.f;
    // At the end the stored duration is used directly. Otherwise progress becomes seconds: with
    // ends of 1, 1 and 3, a time of 0.5 gives 1.5 s. One call then finishes the first member,
    // starts and finishes the zero-length second, and gives the third (1.5 - 1) / (3 - 1) = 0.25.
    const double now = atEnd ? static_cast<double>(_duration) : static_cast<double>(time) * _duration;
    while (_current < _actions.size()) {
        FiniteTimeAction* member = _actions[_current].get();
        const double start = _current == 0 ? 0.0 : _ends[_current - 1];
        const double end = _ends[_current];
        if (!_currentStarted) {
            // A member starts where its predecessor ended, and both checks use the same tolerance,
            // so the next member can start in the very call that finished the previous one.
            if (!atEnd && now < start - kTimeTolerance) return;
            member->startWithTarget(_originalTarget);
            _currentStarted = true;
        }
        // At the end every remaining member is finished whatever its stored end says, since the
        // float duration may differ slightly from the double sums in _ends.
        if (atEnd || now >= end - kTimeTolerance) {
            // update(1) puts the member in its final state even when a long frame jumped past its
            // end; stopping without it would leave the node short of the goal.
            member->update(1.f);
            member->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        // The division is by more than zero: a zero-length member that is due has already been
        // finished above. The clamp covers a member started up to the tolerance early, whose
        // fraction would be slightly negative.
        member->update(clamp01((now - start) / (end - start)));
        return;
    }
}

Sequence* Sequence::clone() const {
    return create(clones(_actions));
}

// Reverses both the order and each member. A member whose reverse() gives null is logged and left
// out by init, which shortens the result.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) reversed.push_back((*it)->reverse());
    return create(reversed);
}

// --- Spawn ----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAction<Spawn>([&](Spawn& s) { return s.init(actions); });
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

// Lasts as long as the longest member; the shorter ones finish at their own ends. An empty list
// gives a duration of 0.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    float longest = 0.f;
    _actions.reserve(actions.size());
    forEachUsableMember("Spawn", actions, [this, &longest](FiniteTimeAction* a) {
        _actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    });
    // Sized from the members kept, not from the caller's list, because the flags are indexed like
    // _actions.
    _finished.assign(_actions.size(), 0);
    return ActionInterval::initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), 0);
    // All members start together, before any of them has been updated by this run, unlike those of
    // a Sequence.
    for (auto& a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    // Marking every member finished makes a second stop, or an update after it, leave the members
    // alone.
    std::fill(_finished.begin(), _finished.end(), 1);
    ActionInterval::stop();
}

// Every member measures its share against its own duration. With members of 1 and 2 s, a time of
// 0.75 is 1.5 s: the first is finished and the second gets 1.5 / 2 = 0.75.
void Spawn::update(float time) {
    const bool atEnd = time >= 1.f;
    const double now = atEnd ? static_cast<double>(_duration) : static_cast<double>(time) * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* member = _actions[i].get();
        const double d = member->getDuration();
        if (atEnd || now >= d - kTimeTolerance) {
            // Set before the member's last update and stop, so if these lead back into this
            // spawn's stop(), the member is not stopped a second time.
            _finished[i] = 1;
            member->update(1.f);
            member->stop();
        } else {
            member->update(clamp01(now / d));
        }
    }
}

Spawn* Spawn::clone() const {
    return create(clones(_actions));
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : _actions) reversed.push_back(a->reverse());
    return create(reversed);
}

// --- Repeat ---------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAction<Repeat>([&](Repeat& r) { return r.initWithAction(action, times); });
}

// Refuses an endless action because its first run would have no end after which to count the next.
// With times of 0 the duration is 0 and the inner action is not started at all.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action || dynamic_cast<RepeatForever*>(action)) {
        log("Repeat: %s action; not created", action ? "an endless" : "a null");
        return false;
    }
    _inner = action;
    _times = times;
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    // The first run starts here rather than in update. From then on, _completed < _times means
    // that the inner action is running, which is what stop() relies on.
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_completed < _times) _inner->stop();
    // Counts all runs as done, so a second stop or a late update does nothing to the inner action.
    _completed = _times;
    ActionInterval::stop();
}

// Catches up on as many runs as the elapsed time covers. With an inner action of 0.5 s repeated 3
// times, a time of 0.75 is 1.125 s: two runs are complete and the third gets (1.125 - 1.0) / 0.5 =
// 0.25.
void Repeat::update(float time) {
    const bool atEnd = time >= 1.f;
    const double d = _inner->getDuration();
    const double now = atEnd ? static_cast<double>(_duration) : static_cast<double>(time) * _duration;
    while (_completed < _times) {
        // Multiplied afresh from the count instead of added up, so the run boundaries do not drift
        // over many repeats.
        const double loopStart = _completed * d;
        // An inner action without length completes all its runs in the first update; the same test
        // keeps the division below from dividing by zero.
        if (atEnd || d <= 0.0 || now >= loopStart + d - kTimeTolerance) {
            _inner->update(1.f);
            _inner->stop();
            ++_completed;
            // Restarted only when another run is due, so after the last run the inner action stays
            // stopped. A restart reads the node again, which lets a repeated MoveBy carry on from
            // where the last run ended.
            if (_completed < _times) _inner->startWithTarget(_originalTarget);
            continue;
        }
        _inner->update(clamp01((now - loopStart) / d));
        return;
    }
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}
// Gives null when the inner action has no reverse, so callers have to check the result.
Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

// --- RepeatForever --------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAction<RepeatForever>([&](RepeatForever& r) { return r.initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: a null action; not created");
        return false;
    }
    _inner = action;
    // The 0 stands for no fixed length. Progress does not depend on it, because step() is
    // overridden and drives the inner action directly.
    return ActionInterval::initWithDuration(0.f);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// Hands leftover time to the next run so that the loop keeps its rhythm at any frame rate: an
// inner action of 1 s that has reached 1.25 s is restarted and stepped by 0.25 s. A long frame can
// go through several runs this way.
void RepeatForever::step(float dt) {
    if (!_originalTarget) return;
    _inner->step(dt);
    for (int restarts = 0; _inner->isDone(); ++restarts) {
        // Has to be read before the restart below, which begins a new run of the inner action.
        const float overshoot = _inner->getElapsed() - _inner->getDuration();
        _inner->startWithTarget(_originalTarget);
        // An inner action without length runs once per step; looping on it here would use up no
        // time and so not end by itself.
        if (_inner->getDuration() <= 0.f || overshoot <= 0.f) return;
        // Caps the catch-up after a very long frame. The time still left over is dropped, and the
        // inner action stays freshly started for the next step.
        if (restarts >= Scheduler::kMaxCallsPerTimerPerUpdate) {
            log("RepeatForever: %d runs in one step; dropping %.3f s", restarts, overshoot);
            return;
        }
        _inner->step(overshoot);
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}
RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r) : nullptr;
}

// --- DelayTime ------------------------------------------------------------------------------

DelayTime* DelayTime::create(float seconds) {
    return createAction<DelayTime>([&](DelayTime& d) { return d.initWithDuration(seconds); });
}
// Nothing to change on the node: the wait is the duration alone, which in a Sequence pushes back
// the start of the members after it. That is also why its reverse is the same delay.
void DelayTime::update(float /*time*/) {}
DelayTime* DelayTime::clone() const {
    return create(_duration);
}
DelayTime* DelayTime::reverse() const {
    return create(_duration);
}

// --- Speed ----------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    return createAction<Speed>([&](Speed& s) { return s.initWithAction(action, speed); });
}

// Sets no duration of its own. The length follows from the inner action's clock, which runs at the
// scaled rate, and isDone() asks the inner action.
bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed: a null action; not created");
        return false;
    }
    _inner = action;
    _speed = speed;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    _inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // Scales the frame time, not the progress: at speed 2 a frame of 0.1 s moves the inner action
    // on by 0.2 s, so it finishes in half the time.
    _inner->step(dt * _speed);
}
bool Speed::isDone() const {
    return _inner->isDone();
}
Speed* Speed::clone() const {
    return create(_inner->clone(), _speed);
}
Speed* Speed::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r, _speed) : nullptr;
}

// --- MoveBy / MoveTo ------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAction<MoveBy>([&](MoveBy& a) { return a.initWithDuration(duration, delta); });
}
bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    _delta = delta;
    return ActionInterval::initWithDuration(duration);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update sees no outside movement unless something moved the
    // node in between.
    _startPosition = _previousPosition = target->getPosition();
}
void MoveBy::update(float time) {
    if (!_target) return;
    // Stacking: keep whatever others moved the node by since the last update.
    _startPosition += _target->getPosition() - _previousPosition;
    // With a delta of (100, 0) from (0, 0), time 0.5 gives (50, 0). If something else then lifts
    // the node by 10, the start becomes (0, 10) and the move ends at (100, 10). Two MoveBys on one
    // node therefore add up.
    const Vec2 position = _startPosition + _delta * time;
    _target->setPosition(position);
    // Remembers what was set here. Otherwise the next update would take this action's own movement
    // for someone else's and add it twice.
    _previousPosition = position;
}
MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}
MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAction<MoveTo>([&](MoveTo& a) { return a.initWithDuration(duration, position); });
}
bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    _endPosition = position;
    return ActionInterval::initWithDuration(duration);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only the start is recorded. Each update sets a position on the line to the fixed end, so
    // movement by others in the meantime is overwritten, not added as in MoveBy.
    _startPosition = target->getPosition();
}
void MoveTo::update(float time) {
    if (!_target) return;
    _target->setPosition(
        Vec2(lerp(_startPosition.x, _endPosition.x, time), lerp(_startPosition.y, _endPosition.y, time)));
}
MoveTo* MoveTo::clone() const {
    return create(_duration, _endPosition);
}

// --- Bezier ---------------------------------------------------------------------------------

namespace {
// Exact at t = 1 (only the last term survives) and at t = 0 (only the first).
float bezierAt(float a, float b, float c, float d, float t) {
    // The four weights add up to 1 for any t; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAction<BezierBy>([&](BezierBy& a) { return a.initWithDuration(duration, config); });
}
bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    _config = config;
    return ActionInterval::initWithDuration(duration);
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = _previousPosition = target->getPosition();
}
// The control points and the end are offsets from the start, which is why the curve begins at 0.
// The offset is then added to a start position that follows outside movement, as in MoveBy.
void BezierBy::update(float time) {
    if (!_target) return;
    const float x =
        bezierAt(0.f, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, time);
    const float y =
        bezierAt(0.f, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, time);
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 position = _startPosition + Vec2(x, y);
    _target->setPosition(position);
    _previousPosition = position;
}
BezierBy* BezierBy::clone() const {
    return create(_duration, _config);
}
// Runs the same curve backwards: the control points swap places and are measured from the old end.
// With an end of (100, 0) and controls (20, 50) and (80, 50), the reverse has an end of (-100, 0)
// and controls (-20, 50) and (-80, 50).
BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return create(_duration, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAction<BezierTo>([&](BezierTo& a) { return a.initWithDuration(duration, config); });
}
bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    _config = config;
    return ActionInterval::initWithDuration(duration);
}
void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
}
// Here the control points and the end are positions, not offsets, so they go into the curve
// unchanged and only the first point comes from the node.
void BezierTo::update(float time) {
    if (!_target) return;
    const BezierConfig& c = _config;
    _target->setPosition(
        Vec2(bezierAt(_startPosition.x, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, time),
             bezierAt(_startPosition.y, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, time)));
}
BezierTo* BezierTo::clone() const {
    return create(_duration, _config);
}

// --- Scale ----------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAction<ScaleTo>([&](ScaleTo& a) { return a.initWithDuration(duration, scaleX, scaleY); });
}
bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return ActionInterval::initWithDuration(duration);
}
// Reads the scale at the start of the run, not at creation, so the action blends from whatever
// scale the node has by then.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}
void ScaleTo::update(float time) {
    if (!_target) return;
    _target->setScale(lerp(_startX, _endX, time), lerp(_startY, _endY, time));
}
ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAction<ScaleBy>([&](ScaleBy& a) {
        // The factors are kept apart from _endX and _endY, which each start overwrites with the
        // resulting scale. clone and reverse need the factors themselves.
        a._byX = scaleX;
        a._byY = scaleY;
        return a.initWithDuration(duration, scaleX, scaleY);
    });
}
void ScaleBy::startWithTarget(Node* target) {
    // Has to run first, as it reads the start scale used below. A node at scale 2 with a factor of
    // 1.5 gets an end of 3; a second run would take it from 3 to 4.5.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}
ScaleBy* ScaleBy::clone() const {
    return create(_duration, _byX, _byY);
}
ScaleBy* ScaleBy::reverse() const {
    return create(_duration, 1.f / _byX, 1.f / _byY);
}

// --- Rotation -------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAction<RotateTo>([&](RotateTo& a) { return a.initWithDuration(duration, degrees); });
}
bool RotateTo::initWithDuration(float duration, float degrees) {
    _destination = degrees;
    return ActionInterval::initWithDuration(duration);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Brings the start to within one turn, keeping its sign. From 350 to 10 the difference is
    // -340, which becomes +20, so the node turns on through 360 instead of going back.
    _start = std::fmod(target->getRotation(), 360.f);
    _diff = _destination - _start;
    // Drops whole turns, so that one correction of 360 below is enough to bring the difference
    // into -180 to 180. A destination of 720 from 0 gives no turn at all.
    _diff = std::fmod(_diff, 360.f);
    if (_diff > 180.f) _diff -= 360.f;
    if (_diff < -180.f) _diff += 360.f;
}
void RotateTo::update(float time) {
    if (!_target) return;
    // The short way round; the last update lands on the destination itself (same direction).
    _target->setRotation(time == 1.f ? _destination : _start + _diff * time);
}
RotateTo* RotateTo::clone() const {
    return create(_duration, _destination);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return createAction<RotateBy>([&](RotateBy& a) { return a.initWithDuration(duration, deltaDegrees); });
}
bool RotateBy::initWithDuration(float duration, float deltaDegrees) {
    _delta = deltaDegrees;
    return ActionInterval::initWithDuration(duration);
}
// The start is not reduced to one turn and the delta is not shortened, so a delta of 720 makes two
// full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}
void RotateBy::update(float time) {
    if (_target) _target->setRotation(_start + _delta * time);
}
RotateBy* RotateBy::clone() const {
    return create(_duration, _delta);
}
RotateBy* RotateBy::reverse() const {
    return create(_duration, -_delta);
}

// --- Opacity and colour ---------------------------------------------------------------------

namespace {
// Blends one 8-bit channel, rounding to the nearest step: 0 to 255 at 0.5 is 127.5 and gives 128.
// The clamp comes before the cast because converting a float outside the range of uint8_t is
// undefined in C++.
uint8_t channel(uint8_t from, uint8_t to, float t) {
    const float v = std::round(lerp(static_cast<float>(from), static_cast<float>(to), t));
    return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f));
}
}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAction<FadeTo>([&](FadeTo& a) { return a.initWithDuration(duration, opacity); });
}
bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    _toOpacity = opacity;
    return ActionInterval::initWithDuration(duration);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken from the node at the start, so a fade that follows another one in a Sequence carries
    // on from the opacity reached.
    _fromOpacity = target->getOpacity();
}
void FadeTo::update(float time) {
    if (_target) _target->setOpacity(channel(_fromOpacity, _toOpacity, time));
}
FadeTo* FadeTo::clone() const {
    return create(_duration, _toOpacity);
}

FadeIn* FadeIn::create(float duration) {
    // The goal is fixed at full opacity, so clone needs only the duration.
    return createAction<FadeIn>([&](FadeIn& a) { return a.initWithDuration(duration, 255); });
}
FadeIn* FadeIn::clone() const {
    return create(_duration);
}
// Fades to 0, not back to the opacity the node had before the fade in: a node that began at 100
// ends up invisible.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return createAction<FadeOut>([&](FadeOut& a) { return a.initWithDuration(duration, 0); });
}
FadeOut* FadeOut::clone() const {
    return create(_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}
TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAction<TintTo>([&](TintTo& a) { return a.initWithDuration(duration, color); });
}
bool TintTo::initWithDuration(float duration, const Color3B& color) {
    _to = color;
    return ActionInterval::initWithDuration(duration);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}
// Blends each channel on its own: from (255, 0, 0) to (0, 0, 255), time 0.5 gives (128, 0, 128).
void TintTo::update(float time) {
    if (!_target) return;
    _target->setColor(
        Color3B(channel(_from.r, _to.r, time), channel(_from.g, _to.g, time), channel(_from.b, _to.b, time)));
}
TintTo* TintTo::clone() const {
    return create(_duration, _to);
}

}  // namespace engine
