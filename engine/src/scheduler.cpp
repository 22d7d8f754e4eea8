/*
 * Calls timers and per-frame callbacks from update(), grouped by a target pointer that serves only
 * as an identity. Each update runs the timers of the targets first, then the per-frame list.
 * Callbacks may schedule or unschedule while those lists are being walked, so during an update
 * removals only mark entries and additions go to the end; compact() erases and sorts afterwards.
 * _targets owns the entries, and _byTarget must be kept in step with it because lookups go through
 * the map.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/game_thread.h"
#include "engine/log.h"

namespace engine {

// A timer identified by its key within one target. elapsed holds the time not yet spent on a call,
// and repeat counts the calls after the first.
struct Scheduler::Timer {
    SchedulerFunc callback;
    std::string key;
    double interval = 0.0;
    double delay = 0.0;
    double elapsed = 0.0;
    unsigned repeat = 0;
    unsigned timesExecuted = 0;
    bool forever = false;
    bool useDelay = false;
    bool cancelled = false;
    uint64_t startAfter = 0;  // first considered by the update after this one
};

// Owned by _perFrame. The link to the target's entry lets update() check the paused flag without a
// lookup.
struct Scheduler::PerFrame {
    SchedulerFunc callback;
    void* target = nullptr;
    TargetEntry* entry = nullptr;
    int priority = 0;
    bool removed = false;
    uint64_t startAfter = 0;
};

// Owns the timers of a target but only borrows perFrame, which is null when no per-frame update is
// scheduled. The paused flag covers both kinds.
struct Scheduler::TargetEntry {
    void* target = nullptr;
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;
    PerFrame* perFrame = nullptr;
};

namespace {
// NaN, infinite and negative values become 0, which means "once per update" for an interval and
// "no delay" for a delay.
double sanitizedSeconds(float seconds) {
    return (std::isfinite(seconds) && seconds > 0.f) ? static_cast<double>(seconds) : 0.0;
}
}  // namespace

Scheduler::Scheduler() = default;
// Defined here because the owning unique_ptrs need the complete structs above in order to delete
// them.
Scheduler::~Scheduler() = default;

// --- Frame ----------------------------------------------------------------------------------

void Scheduler::update(float dt) {
    if (_updating) {
        log("Scheduler::update: called from inside an update; ignored");
        return;
    }
    const uint64_t now = ++_updateCount;
    const double step = static_cast<double>(dt) * static_cast<double>(_timeScale);
    _updating = true;

    for (std::size_t i = 0; i < _targets.size(); ++i) {
        TargetEntry* entry = _targets[i].get();
        // Size and paused flag are read again on each pass, since a callback may add timers or
        // pause its own target. The entry and timer pointers survive a growing vector because the
        // objects are held by unique_ptr.
        for (std::size_t j = 0; j < entry->timers.size() && !entry->paused; ++j) {
            Timer* timer = entry->timers[j].get();
            // A timer added during update 5 has startAfter 5 and is skipped, as 5 >= 5; update 6
            // is the first to run it.
            if (timer->cancelled || timer->startAfter >= now) continue;
            runTimer(*timer, step);
        }
    }

    const std::size_t perFrameCount = _perFrame.size();  // entries added meanwhile wait (see header)
    for (std::size_t i = 0; i < perFrameCount; ++i) {
        PerFrame* update = _perFrame[i].get();
        // No target entry is deleted during an update, so the link to it is still valid here.
        if (update->removed || update->startAfter >= now || update->entry->paused) continue;
        update->callback(static_cast<float>(step));
    }

    _updating = false;
    if (_needsCompact) compact();
}

// Adds the step to the timer and makes the calls now due. A delay is served first and counts as
// one call; after that the timer fires once per update if its interval is 0, or once for each full
// interval elapsed.
void Scheduler::runTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    // The last call cancels the timer before it runs, so the call-back may schedule its own key
    // afresh. A cancelled timer's call-back stays alive until the update is over.
    auto fire = [this, &timer](double waited) {
        ++timer.timesExecuted;
        // With repeat 2 the third call is the last, as 3 > 2; with repeat 0 the first one is.
        if (!timer.forever && timer.timesExecuted > timer.repeat) {
            timer.cancelled = true;
            _needsCompact = true;
        }
        timer.callback(static_cast<float>(waited));
    };

    if (timer.useDelay) {
        // Summed steps can fall a rounding error short of the delay, which would put the call off
        // by a whole update; the tolerance absorbs that.
        if (timer.elapsed < timer.delay - kTimeTolerance) return;
        // The surplus is kept for the interval: with a delay of 1.0, an interval of 0.5 and 2.1
        // elapsed, the delayed call leaves 1.1, which pays for two more calls in this update and
        // leaves 0.1.
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        fire(timer.delay);
        if (timer.cancelled || timer.interval <= 0.0) return;  // an interval-0 timer fires once per update
    }

    if (timer.interval <= 0.0) {
        // The callback gets the whole time since its last call, including any surplus left over
        // from the delay.
        const double waited = timer.elapsed;
        timer.elapsed = 0.0;
        fire(waited);
        return;
    }

    int calls = 0;
    // An interval of 0.1 and 0.25 elapsed give two calls and leave 0.05 for the next update. The
    // cancelled flag is tested again after each call because the callback may unschedule its own
    // timer.
    while (!timer.cancelled && timer.elapsed >= timer.interval - kTimeTolerance) {
        timer.elapsed -= timer.interval;
        fire(timer.interval);
        // After a very long step, the limit keeps a short interval from holding up the frame with
        // a flood of calls; the time still owed is given up.
        if (++calls >= kMaxCallsPerTimerPerUpdate && !timer.cancelled) {
            log("Scheduler: timer '%s' fired %d times in one update; dropping %.3f s of backlog",
                timer.key.c_str(), calls, timer.elapsed);
            timer.elapsed = 0.0;
            break;
        }
    }
}

// --- Timers ---------------------------------------------------------------------------------

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback || key.empty()) {
        log("Scheduler::schedule: missing %s (key '%s'); not scheduled",
            !target ? "target" : (!callback ? "call-back" : "key"), key.c_str());
        return;
    }
    // The paused argument counts only if the target is new; a known target keeps its state.
    TargetEntry& entry = ensureTarget(target, paused);
    if (Timer* existing = findTimer(entry, key)) {
        const double newInterval = sanitizedSeconds(interval);
        if (existing->interval != newInterval) {
            log("Scheduler::schedule: '%s' already scheduled; interval %.4f -> %.4f", key.c_str(),
                existing->interval, newInterval);
        }
        // A key in use only gets the new interval. Its old callback, repeat count, delay and
        // elapsed time stay, so replacing a callback takes an unschedule() first.
        existing->interval = newInterval;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = callback;
    timer->key = key;
    timer->interval = sanitizedSeconds(interval);
    timer->delay = sanitizedSeconds(delay);
    timer->useDelay = timer->delay > 0.0;
    timer->repeat = repeat;
    timer->forever = repeat == kRepeatForever;
    timer->startAfter = _updateCount;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetEntry* entry = findTarget(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->timers.size(); ++i) {
        Timer* timer = entry->timers[i].get();
        if (timer->cancelled || timer->key != key) continue;
        // Erasing now would shift the timers update() is stepping through and could destroy the
        // callback that is running.
        if (_updating) {
            timer->cancelled = true;
            _needsCompact = true;
        } else {
            entry->timers.erase(entry->timers.begin() + static_cast<std::ptrdiff_t>(i));
            removeTargetIfEmpty(entry);
        }
        return;
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetEntry* entry = findTarget(target);
    return entry && findTimer(*entry, key) != nullptr;
}

// Counts timers of paused targets too, but not per-frame updates.
std::size_t Scheduler::getTimerCount() const {
    std::size_t n = 0;
    for (const auto& entry : _targets)
        for (const auto& timer : entry->timers)
            if (!timer->cancelled) ++n;
    return n;
}

// --- Per-frame updates ----------------------------------------------------------------------

void Scheduler::schedulePerFrame(const SchedulerFunc& callback, void* target, int priority, bool paused) {
    if (!target || !callback) {
        log("Scheduler::schedulePerFrame: missing %s; not scheduled", !target ? "target" : "call-back");
        return;
    }
    TargetEntry& entry = ensureTarget(target, paused);
    if (entry.perFrame && !entry.perFrame->removed) {
        // With an unchanged priority the existing callback stays and the new one is dropped.
        if (entry.perFrame->priority == priority) return;
        unscheduleUpdate(target);  // a new priority: re-insert in its place
    }
    auto update = std::make_unique<PerFrame>();
    update->callback = callback;
    update->target = target;
    update->entry = &entry;
    update->priority = priority;
    update->startAfter = _updateCount;
    entry.perFrame = update.get();
    // Inserting in the middle would shift the indices an update is walking: during an update the
    // new entry goes to the end and compaction sorts it into place (stable by priority).
    if (_updating) {
        _perFrame.push_back(std::move(update));
        _needsCompact = true;
        return;
    }
    // Lower numbers run first, and upper_bound puts a newcomer behind its equals: among 0, 5, 5, 9
    // a new 5 goes to index 3.
    auto pos = std::upper_bound(_perFrame.begin(), _perFrame.end(), priority,
                                [](int p, const std::unique_ptr<PerFrame>& e) { return p < e->priority; });
    _perFrame.insert(pos, std::move(update));
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetEntry* entry = findTarget(target);
    if (!entry || !entry->perFrame) return;
    PerFrame* update = entry->perFrame;
    // Cleared at once, even during an update, so the target can be given a new per-frame callback
    // before the old one is erased.
    entry->perFrame = nullptr;
    if (_updating) {
        update->removed = true;
        _needsCompact = true;
        return;
    }
    _perFrame.erase(std::find_if(_perFrame.begin(), _perFrame.end(),
                                 [update](const std::unique_ptr<PerFrame>& e) { return e.get() == update; }));
    removeTargetIfEmpty(entry);
}

// --- Removal --------------------------------------------------------------------------------

void Scheduler::unscheduleAllForTarget(void* target) {
    TargetEntry* entry = findTarget(target);
    if (!entry) return;
    if (_updating) {
        for (auto& timer : entry->timers) timer->cancelled = true;
        _needsCompact = true;
    } else {
        entry->timers.clear();
    }
    unscheduleUpdate(target);
    // unscheduleUpdate() may already have deleted the entry, so it is looked up again; a null
    // result is accepted.
    if (!_updating) removeTargetIfEmpty(findTarget(target));
}

void Scheduler::unscheduleAll() {
    // The loop below can delete entries from _targets, so it walks a copy of the target pointers
    // and looks each one up afresh.
    std::vector<void*> targets;
    targets.reserve(_targets.size());
    for (const auto& entry : _targets) targets.push_back(entry->target);
    for (void* target : targets) {
        TargetEntry* entry = findTarget(target);
        if (!entry) continue;
        if (entry->perFrame && entry->perFrame->priority == PRIORITY_SYSTEM) {
            // System updates stay; only the timers go.
            if (_updating) {
                for (auto& timer : entry->timers) timer->cancelled = true;
                _needsCompact = true;
            } else {
                entry->timers.clear();
            }
            continue;
        }
        unscheduleAllForTarget(target);
    }
}

// --- Pausing --------------------------------------------------------------------------------

void Scheduler::pauseTarget(void* target) {
    // A target with nothing scheduled has no entry, so pausing it leaves no trace for a later
    // schedule().
    if (TargetEntry* entry = findTarget(target)) entry->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetEntry* entry = findTarget(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetEntry* entry = findTarget(target);
    return entry && entry->paused;
}

void Scheduler::performFunctionInCocosThread(std::function<void()> fn) {
    GameThread::post(std::move(fn));
}

// --- Bookkeeping ----------------------------------------------------------------------------

Scheduler::TargetEntry* Scheduler::findTarget(const void* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

Scheduler::TargetEntry& Scheduler::ensureTarget(void* target, bool paused) {
    if (TargetEntry* entry = findTarget(target)) return *entry;
    auto entry = std::make_unique<TargetEntry>();
    entry->target = target;
    entry->paused = paused;
    TargetEntry* raw = entry.get();
    _targets.push_back(std::move(entry));
    _byTarget[target] = raw;
    return *raw;
}

// Cancelled timers are passed over, so a key can be scheduled again while its old timer still
// waits for compact().
Scheduler::Timer* Scheduler::findTimer(const TargetEntry& entry, const std::string& key) const {
    for (const auto& timer : entry.timers)
        if (!timer->cancelled && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::removeTargetIfEmpty(TargetEntry* entry) {
    if (!entry || _updating || !entry->timers.empty() || entry->perFrame) return;
    // The map entry goes first, because its key is read from the object that the next statement
    // deletes.
    _byTarget.erase(entry->target);
    _targets.erase(std::find_if(_targets.begin(), _targets.end(),
                                [entry](const std::unique_ptr<TargetEntry>& e) { return e.get() == entry; }));
}

// Carries out the removals marked during an update. Target entries come last: only once the
// cancelled timers are gone does it show which are empty, and by then no removed per-frame update
// points to them.
void Scheduler::compact() {
    _needsCompact = false;
    for (auto& entry : _targets) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](const std::unique_ptr<Timer>& t) { return t->cancelled; }),
                     timers.end());
    }
    _perFrame.erase(std::remove_if(_perFrame.begin(), _perFrame.end(),
                                   [](const std::unique_ptr<PerFrame>& e) { return e->removed; }),
                    _perFrame.end());
    // Entries appended during the update take their place by priority (stable).
    std::stable_sort(_perFrame.begin(), _perFrame.end(),
                     [](const std::unique_ptr<PerFrame>& x, const std::unique_ptr<PerFrame>& y) {
                         return x->priority < y->priority;
                     });
    for (std::size_t i = 0; i < _targets.size();) {
        TargetEntry* entry = _targets[i].get();
        if (entry->timers.empty() && !entry->perFrame) {
            _byTarget.erase(entry->target);
            _targets.erase(_targets.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace engine
