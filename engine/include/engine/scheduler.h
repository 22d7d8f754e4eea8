#pragma once
// Scheduler: timers (a call-back on a target every `interval` seconds, with a repeat count, a
// first delay and a key) and per-frame updates (ordered by priority). The Director updates it
// once per frame; the ActionManager is one of its per-frame updates, at PRIORITY_SYSTEM.
//
// One update(dt) runs, in order: every timer (targets in the order they were first scheduled,
// timers of a target in the order scheduled), then the per-frame updates by ascending priority
// (the ActionManager first, then node update() at priority 0, ...).
//
// Timing (seconds): a timer or update scheduled at any moment - between frames or inside a
// call-back of this very update - is first considered by the next update() and receives that
// update's whole dt, so a 0.05 s timer scheduled before 60 frames of 1/60 s fires exactly 20
// times. Elapsed time accumulates in double precision and a timer is due when it is within
// kTimeTolerance of its interval, so float frame steps do not lose or gain a call. A timer fires
// as many times in one update as its interval fits (at most kMaxCallsPerTimerPerUpdate; beyond
// that the backlog is dropped with one log line). An interval of 0 fires once per update.
// Repeat n means n + 1 calls; kRepeatForever never stops. The first call comes after `delay`
// (if > 0), then every `interval`. A call-back receives the interval (or the delay) it waited;
// an interval-0 timer receives the time since its last call.
//
// Re-entrancy: call-backs may schedule or unschedule anything, themselves included; an
// unscheduled timer is not called again, even later in the same update.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using SchedulerFunc = std::function<void(float)>;  // receives the seconds the call waited

constexpr unsigned kRepeatForever = UINT_MAX - 1;  // as CC_REPEAT_FOREVER
constexpr double kTimeTolerance = 1e-5;            // seconds; see above

template <class T>
std::string selectorKey(void (T::*selector)(float));  // a stable key for a member call-back

class Scheduler {
public:
    static constexpr int PRIORITY_SYSTEM = INT_MIN;  // reserved for the ActionManager
    static constexpr int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;
    static constexpr int kMaxCallsPerTimerPerUpdate = 1000;  // runaway guard

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- Frame ------------------------------------------------------------------------------
    void update(float dt);                                  // dt in seconds, scaled by the time scale
    void setTimeScale(float scale) { _timeScale = scale; }  // 1 = real time, 0.5 = slow motion
    float getTimeScale() const { return _timeScale; }
    uint64_t getUpdateCount() const { return _updateCount; }  // update() calls so far (begun)

    // --- Timers -----------------------------------------------------------------------------
    // Scheduling a key that is already scheduled on the target only changes its interval (as
    // cocos; one log line if it differs). paused applies when the target has nothing scheduled yet.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);  // forever, no delay
    template <class T>
    void schedule(void (T::*selector)(float), T* target, float interval, unsigned repeat, float delay,
                  bool paused);
    template <class T>
    void schedule(void (T::*selector)(float), T* target, float interval, bool paused) {
        schedule(selector, target, interval, kRepeatForever, 0.f, paused);
    }
    void unschedule(const std::string& key, void* target);
    template <class T>
    void unschedule(void (T::*selector)(float), T* target) {
        unschedule(selectorKey(selector), target);
    }
    bool isScheduled(const std::string& key, const void* target) const;
    template <class T>
    bool isScheduled(void (T::*selector)(float), const T* target) const {
        return isScheduled(selectorKey(selector), target);
    }

    // --- Per-frame updates ------------------------------------------------------------------
    // One per target; scheduling again with another priority moves it, with the same one does nothing.
    void schedulePerFrame(const SchedulerFunc& callback, void* target, int priority, bool paused);
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {  // calls target->update(dt)
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void unscheduleUpdate(void* target);

    // --- Removal ----------------------------------------------------------------------------
    void unscheduleAllForTarget(void* target);  // timers and the per-frame update
    void unscheduleAll();                       // everything but PRIORITY_SYSTEM updates

    // --- Pausing ----------------------------------------------------------------------------
    void pauseTarget(void* target);  // timers and per-frame update; no effect if nothing scheduled
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // --- Other threads ----------------------------------------------------------------------
    // Runs fn on the game thread during the next frame (GameThread::post). Safe from any thread.
    static void performFunctionInCocosThread(std::function<void()> fn);

    // --- Introspection (tests, diagnostics) -------------------------------------------------
    std::size_t getTimerCount() const;  // live timers over all targets

private:
    struct Timer;
    struct PerFrame;
    struct TargetEntry;

    TargetEntry* findTarget(const void* target) const;
    TargetEntry& ensureTarget(void* target, bool paused);
    Timer* findTimer(const TargetEntry& entry, const std::string& key) const;
    void runTimer(Timer& timer, double dt);
    void compact();
    void removeTargetIfEmpty(TargetEntry* entry);

    float _timeScale = 1.f;
    uint64_t _updateCount = 0;
    bool _updating = false;
    bool _needsCompact = false;
    std::vector<std::unique_ptr<TargetEntry>> _targets;  // in order of first schedule
    std::unordered_map<const void*, TargetEntry*> _byTarget;
    std::vector<std::unique_ptr<PerFrame>> _perFrame;  // sorted by priority, stable
};

// --- Templates -------------------------------------------------------------------------------

template <class T>
std::string selectorKey(void (T::*selector)(float)) {
    unsigned char bytes[sizeof(selector)];
    __builtin_memcpy(bytes, &selector, sizeof(selector));
    static const char* hex = "0123456789abcdef";
    std::string key = "selector:";
    for (unsigned char byte : bytes) {
        key += hex[byte >> 4];
        key += hex[byte & 15];
    }
    return key;
}

template <class T>
void Scheduler::schedule(void (T::*selector)(float), T* target, float interval, unsigned repeat, float delay,
                         bool paused) {
    schedule([target, selector](float dt) { (target->*selector)(dt); }, target, interval, repeat, delay,
             paused, selectorKey(selector));
}

}  // namespace engine
