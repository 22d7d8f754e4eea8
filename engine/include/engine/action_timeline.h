#pragma once
// ActionTimeline: the animation of a layout (see docs/layout-format.md), run on the layout's root
// node with runAction. Time is counted in frames of 1/60 s: the playhead is at frame
// start + floor(t × 60) when t seconds (× the time speed) have passed since play began, and it
// advances only while the node runs, with the scheduler's dt.
//
// What happens when the playhead reaches a frame, in this order:
//   1. the node properties of the frame are applied (key frames, linear between them);
//   2. the frame events of that frame fire, in file order (setFrameEventCallFunc);
//   3. clip-end call-backs of clips ending on that frame fire (setAnimationEndCallFunc);
//   4. on the range's end frame, the last-frame call-back fires (setLastFrameCallFunc): once
//      for a range played once, after which playing stops on that frame; at the end of every
//      loop for a looping range, which then goes on from its start frame (a loop of n frames
//      takes n/60 s: the end frame shows for one frame).
// The frame played from counts as reached at the first step after play, so an event at frame 64
// of a range played from 0 fires in the step in which 64/60 s have elapsed. Jumps
// (gotoFrameAndPause, setCurrentFrame) apply properties but fire nothing. A call-back may
// remove the node or start another range: the step then stops at once.
//
// Nodes are found by name below (and including) the node the timeline runs on; the layout's
// root name stands for that node whatever it has been renamed to. Names that match nothing are
// reported in one log line when the timeline starts; their tracks and events are skipped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/types.h"

namespace engine {

// --- Timeline data (what a layout file holds) --------------------------------------------------------

enum class TimelineProperty { POSITION, SCALE, ROTATION, OPACITY, VISIBLE, COLOR, PICTURE };

struct TimelineKeyFrame {
    int frame = 0;
    bool tween = true;            // interpolate linearly towards the next key frame
    float values[3] = {0, 0, 0};  // position x,y; scale x,y; rotation; opacity; colour r,g,b
    bool visible = true;
    std::string picture;  // PICTURE: a file, or a sprite-frame name when atlas
    bool atlas = false;
};

struct TimelineTrack {
    std::string node;  // node name; "" = the node the timeline runs on
    TimelineProperty property = TimelineProperty::POSITION;
    std::vector<TimelineKeyFrame> keys;  // sorted by frame
};

struct TimelineEvent {
    int frame = 0;
    std::string node;  // "" = the node the timeline runs on
    std::string event;
};

// A named range of frames (a clip: "root", "attack", "lv2" ...), both ends included.
struct AnimationInfo {
    AnimationInfo() = default;
    AnimationInfo(std::string animationName, int start, int end)
        : name(std::move(animationName)), startIndex(start), endIndex(end) {}
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
    std::function<void()> clipEndCallBack;  // see setAnimationEndCallFunc
};

struct TimelineData {
    std::string source;    // the file it came from, for log lines
    std::string rootName;  // the name of the layout's root node
    int duration = 0;      // the last frame
    float speed = 1.f;
    std::vector<AnimationInfo> clips;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineEvent> events;  // sorted by frame, file order kept among equals
};

// --- Frames handed to call-backs ---------------------------------------------------------------------

class Frame : public Ref {
public:
    int getFrameIndex() const { return _frameIndex; }
    Node* getNode() const { return _node; }  // the node the event is on

protected:
    Frame() = default;
    int _frameIndex = 0;
    Node* _node = nullptr;
    friend class ActionTimeline;
};

class EventFrame : public Frame {
public:
    const std::string& getEvent() const { return _event; }  // the event's name

private:
    std::string _event;
    RefPtr<Node> _hold;  // a descendant of the timeline's node, kept alive while the frame is
    friend class ActionTimeline;
};

// --- The action --------------------------------------------------------------------------------------

class ActionTimeline : public Action {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr int kMaxFramesPerStep = 6000;  // a longer step skips ahead with one log line

    static ActionTimeline* create();  // autoreleased; empty: duration 0, no clips
    static ActionTimeline* create(std::shared_ptr<const TimelineData> data);
    ActionTimeline();
    ~ActionTimeline() override;
    bool init() { return true; }
    void setTimelineData(std::shared_ptr<const TimelineData> data);  // stops playing
    const TimelineData& getTimelineData() const { return *_data; }

    // --- Playing (frame numbers; out-of-range numbers are clamped with one log line) -----------
    void gotoFrameAndPlay(int startIndex);             // to the last frame, looping (as cocos)
    void gotoFrameAndPlay(int startIndex, bool loop);  // to the last frame
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    void gotoFrameAndPause(int startIndex);                  // shows that frame and stops
    void play(const std::string& animationName, bool loop);  // a clip's range; unknown: one log line
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    bool isLoop() const { return _loop; }
    void setTimeSpeed(float speed) { _timeSpeed = speed > 0.f ? speed : 0.f; }  // 1 = 60 frames per second
    float getTimeSpeed() const { return _timeSpeed; }

    // --- Frames --------------------------------------------------------------------------------
    int getDuration() const { return _duration; }  // the last frame number
    void setDuration(int duration) { _duration = duration > 0 ? duration : 0; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    void setCurrentFrame(int frameIndex);  // a jump inside the present range; keeps playing or not
    int getCurrentFrame() const { return _currentFrame; }

    // --- Clips ---------------------------------------------------------------------------------
    void addAnimationInfo(const AnimationInfo& info);  // replaces one of the same name
    void removeAnimationInfo(const std::string& animationName);
    bool IsAnimationInfoExists(const std::string& animationName) const;
    const AnimationInfo& getAnimationInfo(const std::string& animationName) const;  // an empty one if unknown
    const std::vector<AnimationInfo>& getAnimationInfos() const { return _clips; }
    // Runs func whenever the playhead reaches the clip's end frame while playing.
    void setAnimationEndCallFunc(const std::string& animationName, const std::function<void()>& func);

    // --- Call-backs ----------------------------------------------------------------------------
    void setFrameEventCallFunc(const std::function<void(Frame*)>& listener) {
        _frameEventListener = listener ? std::make_shared<const std::function<void(Frame*)>>(listener) : nullptr;
    }
    void clearFrameEventCallFunc() { _frameEventListener = nullptr; }
    void setLastFrameCallFunc(const std::function<void()>& listener) {
        _lastFrameListener = listener ? std::make_shared<const std::function<void()>>(listener) : nullptr;
    }
    void clearLastFrameCallFunc() { _lastFrameListener = nullptr; }

    // --- Action --------------------------------------------------------------------------------
    ActionTimeline* clone() const override;    // the same data and clips; not started, no call-backs
    ActionTimeline* reverse() const override;  // none: null and one log line
    void startWithTarget(Node* target) override;
    void step(float delta) override;
    bool isDone() const override { return false; }  // stays on its node until stopped
    std::string getDescription() const override;

private:
    struct Binding {
        Node* node = nullptr;  // the target itself, or a descendant kept alive by hold
        RefPtr<Node> hold;
    };

    void bind(Node* target);
    void startRange(int start, int end, int current, bool loop, bool playing);
    int frameAt(long reached) const;  // frame number of the reached-th frame since play began
    void applyFrame(int frame);
    bool reachFrame(int frame, unsigned generation);  // false: a call-back changed things; stop
    bool stillOurs(unsigned generation) const;

    std::shared_ptr<const TimelineData> _data;
    std::vector<AnimationInfo> _clips;
    std::vector<Binding> _trackNodes;              // parallel to _data->tracks
    std::vector<RefPtr<EventFrame>> _eventFrames;  // parallel to _data->events; node null if unbound
    int _duration = 0;
    float _timeSpeed = 1.f;

    int _startFrame = 0;
    int _endFrame = 0;
    int _currentFrame = 0;
    int _appliedFrame = -1;
    bool _loop = false;
    bool _playing = false;
    double _time = 0.0;        // seconds of playing since the range began (× speed)
    long _reached = -1;        // frames reached since the range began, minus one
    unsigned _generation = 0;  // grows with every jump, so call-backs that jump are noticed

    // Shared, so that a call-back that replaces itself while it runs is kept alive without
    // copying it at every frame event.
    std::shared_ptr<const std::function<void(Frame*)>> _frameEventListener;
    std::shared_ptr<const std::function<void()>> _lastFrameListener;
};

}  // namespace engine
