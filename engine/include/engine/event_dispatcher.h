#pragma once
// EventDispatcher: delivers touch, keyboard and custom events to listeners.
//
// Order. Listeners with a negative fixed priority first (ascending), then scene-graph listeners
// front-most node first (the reverse of draw order: the last drawn is the first asked), then
// listeners with a positive fixed priority (ascending). Ties keep registration order.
//
// Who hears. A listener hears nothing while disabled, paused (its node is paused), or - for a
// scene-graph listener - while its node is not running (not in the running scene) or it or any
// ancestor is invisible. These are checked just before each call.
//
// Touches (one by one). Began goes down the order until a listener claims it (onTouchBegan
// returns true) with swallowing on, or a listener calls stopPropagation. Moved, ended and
// cancelled go only to the listeners that claimed that touch; a claimer that can no longer
// hear (hidden, paused, removed) gets nothing more and loses the claim when the touch ends.
//
// Changes during dispatch. Each dispatch walks a retained snapshot of the listeners it found at
// its start: a listener added meanwhile is first called by the next dispatch; a listener removed
// meanwhile is not called again, even later in the same dispatch. Dispatching from inside a
// call-back is allowed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/event_listener.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // --- Adding (the dispatcher retains the listener) ---------------------------------------
    // Heard in draw order of node (front-most first). A listener can be registered once: to use
    // the same call-backs on another node, register listener->clone().
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority != 0: negative before all scene-graph listeners, positive after them.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener at fixed priority 1; returns it (owned by the dispatcher).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    // --- Removing ---------------------------------------------------------------------------
    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // --- Pausing (Node::pause and resume call these) -----------------------------------------
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // --- Dispatching ------------------------------------------------------------------------
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    void setEnabled(bool enabled) { _isEnabled = enabled; }  // disabled: dispatch does nothing
    bool isEnabled() const { return _isEnabled; }

    // --- Introspection ----------------------------------------------------------------------
    bool hasEventListener(const EventListener::ListenerID& listenerID) const;
    std::size_t getListenerCount() const { return _listeners.size(); }

private:
    using Snapshot = std::vector<EventListener*>;

    bool registerListener(EventListener* listener, Node* node, int fixedPriority);
    template <class Pred>
    void removeIf(Pred pred);
    bool canHear(const EventListener& listener) const;
    Snapshot& collect(const EventListener::ListenerID& id);  // retained, in delivery order
    void releaseSnapshot(Snapshot& listeners);
    void orderSceneGraph();  // stamps the visible nodes of the running scene with their draw order
    static void stampSubtree(Node* node, unsigned stamp, int* order);
    static void setPausedForTarget(const std::vector<EventListener*>& listeners, Node* target, bool recursive,
                                   bool paused);
    void dispatchTouch(EventTouch* event);
    void dispatchKeyboard(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);
    void releaseClaim(EventListenerTouchOneByOne* listener, Touch* touch);
    void dropClaimsOn(Touch* touch);

    bool _isEnabled = true;
    std::vector<EventListener*> _listeners;  // retained, in registration order
    uint64_t _registrations = 0;
    unsigned _stamp = 0;
    std::size_t _depth = 0;                           // nesting of dispatches
    std::vector<std::unique_ptr<Snapshot>> _scratch;  // one snapshot per nesting level, reused
};

}  // namespace engine
