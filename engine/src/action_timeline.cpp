/*
 * Plays key-framed data on a node tree: bind resolves the names in the data to nodes, startRange
 * picks the frames to play, and step turns elapsed time into frames. Each frame reached goes
 * through reachFrame, which runs events, clip ends and the last-frame listener in that order.
 * Those callbacks may restart, rebind or remove the timeline, so _generation rises with every such
 * change of position or data and reachFrame stops when it no longer matches. _appliedFrame
 * remembers the last pose set, and -1 forces the next one to be applied.
 */
#include "engine/action_timeline.h"

#include <algorithm>
#include <cmath>

#include "action_support.h"
#include "engine/image_view.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"

namespace engine {
namespace {

// Stands in for null data, so _data can be read without a check.
const std::shared_ptr<const TimelineData>& emptyData() {
    static const std::shared_ptr<const TimelineData> empty = std::make_shared<TimelineData>();
    return empty;
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}

// The value of a track at a frame: the key frame before it, or between two tweened keys the
// straight line between them; before the first key the first, after the last the last.
void valueAt(const TimelineTrack& track, int frame, float out[3], const TimelineKeyFrame** step) {
    const auto& keys = track.keys;
    // Needs keys sorted by frame. upper_bound finds the first key after the frame, so of several
    // keys on one frame the last one counts.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const TimelineKeyFrame& k) { return f < k.frame; });
    if (next == keys.begin()) {
        *step = &keys.front();
        std::copy(std::begin(keys.front().values), std::end(keys.front().values), out);
        return;
    }
    const TimelineKeyFrame& before = *(next - 1);
    *step = &before;
    if (next == keys.end() || !before.tween || next->frame == before.frame) {
        std::copy(std::begin(before.values), std::end(before.values), out);
        return;
    }
    // With keys at frames 10 and 20, frame 15 gives t = 0.5, and values 0 and 40 give 20.
    const float t = static_cast<float>(frame - before.frame) / static_cast<float>(next->frame - before.frame);
    for (int i = 0; i < 3; ++i) out[i] = detail::lerp(before.values[i], next->values[i], t);
}

void applyTrack(const TimelineTrack& track, Node& node, int frame) {
    // valueAt reads the first key without looking, so an empty track must stop here.
    if (track.keys.empty()) return;
    float v[3];
    const TimelineKeyFrame* key = nullptr;
    valueAt(track, frame, v, &key);
    switch (track.property) {
        case TimelineProperty::POSITION:
            node.setPosition(v[0], v[1]);
            break;
        case TimelineProperty::SCALE:
            node.setScale(v[0], v[1]);
            break;
        case TimelineProperty::ROTATION:
            node.setRotation(v[0]);
            break;
        case TimelineProperty::OPACITY:
            node.setOpacity(toByte(v[0]));
            break;
        case TimelineProperty::VISIBLE:
            // Visibility and pictures cannot be blended, so they come from the key in force and
            // ignore v.
            node.setVisible(key->visible);
            break;
        case TimelineProperty::COLOR:
            node.setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2])));
            break;
        case TimelineProperty::PICTURE:
            if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
                // The picture is loaded only when its name changes, not on each frame applied.
                if (sprite->getPicture().name != key->picture)
                    sprite->setPicture(Picture::load(
                        key->picture, key->atlas ? TextureResType::PLIST : TextureResType::LOCAL));
            } else if (auto* image = dynamic_cast<ImageView*>(&node)) {
                if (image->getRenderFile() != key->picture)
                    image->loadTexture(key->picture,
                                       key->atlas ? TextureResType::PLIST : TextureResType::LOCAL);
            }
            break;
    }
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

ActionTimeline* ActionTimeline::create() {
    return createAutoreleased<ActionTimeline>();
}

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data) {
    ActionTimeline* timeline = create();
    timeline->setTimelineData(std::move(data));
    return timeline;
}

ActionTimeline::ActionTimeline() : _data(emptyData()) {}
ActionTimeline::~ActionTimeline() = default;

// Stops playback and takes the clips afresh from the data, so end callbacks set on the old clips
// are lost. If a target is set, its nodes are looked up again, because the bindings follow the new
// track and event order.
void ActionTimeline::setTimelineData(std::shared_ptr<const TimelineData> data) {
    _data = data ? std::move(data) : emptyData();
    _duration = std::max(0, _data->duration);
    _timeSpeed = _data->speed > 0.f ? _data->speed : 1.f;
    _clips = _data->clips;
    _playing = false;
    _startFrame = _endFrame = _currentFrame = 0;
    _appliedFrame = -1;
    ++_generation;
    if (_target) bind(_target);
}

std::string ActionTimeline::getDescription() const {
    return "<ActionTimeline | File = " + _data->source + ", Frame = " + std::to_string(_currentFrame) + ">";
}

// --- Playing ----------------------------------------------------------------------------------

void ActionTimeline::gotoFrameAndPlay(int startIndex) {
    gotoFrameAndPlay(startIndex, true);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) {
    gotoFrameAndPlay(startIndex, _duration, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    startRange(startIndex, endIndex, currentFrameIndex, loop, true);
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    startRange(startIndex, _duration, startIndex, false, false);
}

void ActionTimeline::play(const std::string& animationName, bool loop) {
    auto it = std::find_if(_clips.begin(), _clips.end(),
                           [&](const AnimationInfo& c) { return c.name == animationName; });
    if (it == _clips.end()) {
        log("ActionTimeline::play: no clip '%s' in %s", animationName.c_str(), _data->source.c_str());
        return;
    }
    gotoFrameAndPlay(it->startIndex, it->endIndex, loop);
}

// The clamps build on each other: end is held at or after start, and current between the two. With
// a duration of 60, a request for 50..90 from 40 becomes 50..60 from 50.
void ActionTimeline::startRange(int start, int end, int current, bool loop, bool playing) {
    const int s = std::clamp(start, 0, _duration);
    const int e = std::clamp(end, s, _duration);
    const int c = std::clamp(current, s, e);
    if (s != start || e != end || c != current)
        log("ActionTimeline: frames %d..%d (from %d) are outside 0..%d of %s; playing %d..%d from %d", start,
            end, current, _duration, _data->source.c_str(), s, e, c);
    _startFrame = s;
    _endFrame = e;
    _currentFrame = c;
    _loop = loop;
    _playing = playing;
    _time = static_cast<double>(c - s) / kFramesPerSecond;
    // _reached counts frames from the start of the range. One less than the current frame makes
    // the next step reach that frame itself, so its events run too; starting at the first frame
    // gives -1.
    _reached = c - s - 1;
    ++_generation;
    _appliedFrame = -1;
    if (_target) applyFrame(c);
}

void ActionTimeline::setCurrentFrame(int frameIndex) {
    // Unlike startRange, a frame outside the range is refused and nothing changes.
    if (frameIndex < _startFrame || frameIndex > _endFrame) {
        log("ActionTimeline::setCurrentFrame: %d is outside %d..%d of %s", frameIndex, _startFrame, _endFrame,
            _data->source.c_str());
        return;
    }
    _currentFrame = frameIndex;
    _time = static_cast<double>(frameIndex - _startFrame) / kFramesPerSecond;
    // Marks this frame as already reached, so the next step goes on after it and its events do not
    // run.
    _reached = frameIndex - _startFrame;
    ++_generation;
    _appliedFrame = -1;
    if (_target) applyFrame(frameIndex);
}

// --- Clips ------------------------------------------------------------------------------------

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
    // Replaces a clip of the same name, so that lookups by name do not stop at the old one.
    removeAnimationInfo(info.name);
    _clips.push_back(info);
}

void ActionTimeline::removeAnimationInfo(const std::string& animationName) {
    _clips.erase(std::remove_if(_clips.begin(), _clips.end(),
                                [&](const AnimationInfo& c) { return c.name == animationName; }),
                 _clips.end());
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& animationName) const {
    return std::any_of(_clips.begin(), _clips.end(),
                       [&](const AnimationInfo& c) { return c.name == animationName; });
}

// The reference points into _clips and holds only until the clips change. An unknown name gives a
// shared default entry.
const AnimationInfo& ActionTimeline::getAnimationInfo(const std::string& animationName) const {
    static const AnimationInfo none;
    for (const AnimationInfo& clip : _clips)
        if (clip.name == animationName) return clip;
    return none;
}

void ActionTimeline::setAnimationEndCallFunc(const std::string& animationName,
                                             const std::function<void()>& func) {
    for (AnimationInfo& clip : _clips) {
        if (clip.name == animationName) {
            // Set on this timeline's own copy of the clip, so other timelines playing the same
            // data are not affected.
            clip.clipEndCallBack = func;
            return;
        }
    }
    log("ActionTimeline::setAnimationEndCallFunc: no clip '%s' in %s", animationName.c_str(),
        _data->source.c_str());
}

// --- Action -----------------------------------------------------------------------------------

ActionTimeline* ActionTimeline::clone() const {
    // create resets clips, duration and speed from the data, so the current values are copied
    // afterwards. End callbacks travel with the clips, but listeners, range and playing state do
    // not.
    ActionTimeline* copy = create(_data);
    copy->_clips = _clips;
    copy->_duration = _duration;
    copy->_timeSpeed = _timeSpeed;
    return copy;
}

ActionTimeline* ActionTimeline::reverse() const {
    log("ActionTimeline has no reverse (%s)", _data->source.c_str());
    return nullptr;
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind(target);
    _appliedFrame = -1;
    // Shows the current frame at once, even when the timeline is not playing.
    if (target) applyFrame(_currentFrame);
}

// Fills _trackNodes and _eventFrames in the order of the data's tracks and events, since
// applyFrame and reachFrame pair them by index. A name that is not found leaves a null node, which
// both skip.
void ActionTimeline::bind(Node* target) {
    _trackNodes.assign(_data->tracks.size(), Binding());
    _eventFrames.clear();
    if (!target) return;
    std::string missing;
    const auto find = [&](const std::string& name) -> Binding {
        Binding binding;
        if (name.empty() || name == _data->rootName) {
            binding.node = target;
        } else if (Node* node = target->seekByName(name)) {
            binding.node = node;
            if (node != target) binding.hold = node;
        } else if (missing.find("'" + name + "'") == std::string::npos) {
            // The quotes keep the search above exact: 'arm' is not taken for a part of 'forearm',
            // so each missing name is listed once.
            missing += (missing.empty() ? "'" : ", '") + name + "'";
        }
        return binding;
    };
    for (std::size_t i = 0; i < _data->tracks.size(); ++i) _trackNodes[i] = find(_data->tracks[i].node);
    for (const TimelineEvent& event : _data->events) {
        auto frame = RefPtr<EventFrame>(new EventFrame());
        frame->release();  // the RefPtr is its only owner
        frame->_frameIndex = event.frame;
        frame->_event = event.event;
        const Binding binding = find(event.node);
        frame->_node = binding.node;
        frame->_hold = binding.hold;
        _eventFrames.push_back(frame);
    }
    if (!missing.empty())
        log("ActionTimeline: no node named %s under %s (timeline of %s); skipped", missing.c_str(),
            target->getDescription().c_str(), _data->source.c_str());
}

// For a range of 10..14, a reached count of 7 gives frame 14 without a loop. With one, the period
// is 5 because both ends are shown, and 7 % 5 gives frame 12.
int ActionTimeline::frameAt(long reached) const {
    if (!_loop) return _startFrame + static_cast<int>(std::min<long>(reached, _endFrame - _startFrame));
    const long period = _endFrame - _startFrame + 1;
    return _startFrame + static_cast<int>(reached % period);
}

void ActionTimeline::applyFrame(int frame) {
    if (frame == _appliedFrame) return;
    _appliedFrame = frame;
    for (std::size_t i = 0; i < _data->tracks.size() && i < _trackNodes.size(); ++i)
        if (Node* node = _trackNodes[i].node) applyTrack(_data->tracks[i], *node, frame);
}

// Has to be asked after each callback, before any more of this timeline's state is used.
bool ActionTimeline::stillOurs(unsigned generation) const {
    return generation == _generation && _target && _target->isRunning();
}

// Returns false when step must stop: a callback changed the timeline or its target, or playback
// has ended.
bool ActionTimeline::reachFrame(int frame, unsigned generation) {
    _currentFrame = frame;
    const bool isEnd = frame == _endFrame;
    // Needs events sorted by frame; the loop below then runs those on this frame in data order.
    auto first = std::lower_bound(_data->events.begin(), _data->events.end(), frame,
                                  [](const TimelineEvent& e, int f) { return e.frame < f; });
    const bool hasEvent = first != _data->events.end() && first->frame == frame;
    // The pose is set before callbacks so that they see the nodes as of this frame. Frames with
    // nothing to report are not applied here, which spares work when a step crosses several.
    if (hasEvent || isEnd) applyFrame(frame);
    for (auto it = first; it != _data->events.end() && it->frame == frame; ++it) {
        EventFrame* eventFrame = _eventFrames[static_cast<std::size_t>(it - _data->events.begin())].get();
        if (!eventFrame->getNode() || !_frameEventListener) continue;
        // The listener may rebind the timeline, which clears _eventFrames while this frame is
        // still in use.
        RefPtr<EventFrame> keep(eventFrame);
        // A copy keeps the listener alive if it replaces itself during the call.
        const auto listener = _frameEventListener;
        (*listener)(eventFrame);
        if (!stillOurs(generation)) return false;
    }
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i].endIndex != frame || !_clips[i].clipEndCallBack) continue;
        const auto callback = _clips[i].clipEndCallBack;
        callback();
        if (!stillOurs(generation)) return false;
    }
    if (!isEnd) return true;
    // Cleared before the listener runs, so that a new start made inside it is not undone
    // afterwards.
    if (!_loop) _playing = false;
    if (_lastFrameListener) {
        const auto listener = _lastFrameListener;
        (*listener)();
        if (!stillOurs(generation)) return false;
    }
    return _playing;
}

void ActionTimeline::step(float delta) {
    if (!_playing || !_target) return;
    // A callback may drop the last outside reference to this timeline.
    RefPtr<ActionTimeline> keep(this);
    _time += static_cast<double>(delta) * _timeSpeed;
    // Time is added up in fractions, so the tolerance lets a sum that falls just short of a
    // frame's start still count as that frame.
    long reach = static_cast<long>(std::floor((_time + kTimeTolerance) * kFramesPerSecond));
    if (!_loop) reach = std::min<long>(reach, _endFrame - _startFrame);
    if (reach - _reached > kMaxFramesPerStep) {
        log("ActionTimeline: %ld frames in one step of %s; skipping to the last %d", reach - _reached,
            _data->source.c_str(), kMaxFramesPerStep);
        // Frames dropped here run no events or clip callbacks; only the last kMaxFramesPerStep are
        // walked.
        _reached = reach - kMaxFramesPerStep;
    }
    const unsigned generation = _generation;
    // Visits each frame in turn, even after a long delta, so that events between two steps are not
    // missed.
    while (_reached < reach) {
        ++_reached;
        // Applies nothing more: the end frame has been applied already, and after a change the
        // pose is no longer this step's to set.
        if (!reachFrame(frameAt(_reached), generation)) return;
    }
    applyFrame(_currentFrame);
}

}  // namespace engine
