/*
 * Keeps registered listeners in one list and delivers touch, keyboard and custom events to those
 * that can hear them. dispatchEvent picks the path by event type; each path asks collect for a
 * sorted snapshot of matching listeners and walks it. Call-backs may add, remove or pause
 * listeners meanwhile, so the snapshot holds references and canHear is asked again before each
 * call. _depth gives a dispatch started from a call-back its own snapshot. A touch listener that
 * accepts the start of a touch holds a claim on it, and later events of that touch go to claimers
 * alone.
 */
#include "engine/event_dispatcher.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/touch.h"

namespace engine {
namespace {

// One hidden ancestor is enough to hide the node, so the whole parent chain is walked.
bool visibleUpToRoot(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Delivery groups: negative fixed priorities, the scene graph, positive fixed priorities.
int group(const EventListener& l) {
    return l.getFixedPriority() < 0 ? 0 : (l.getFixedPriority() == 0 ? 1 : 2);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Gives back the dispatcher's references and brings the listener counts of the nodes back
    // down.
    removeAllEventListeners();
}

// --- Adding ---------------------------------------------------------------------------------

bool EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        log("EventDispatcher: null listener; not registered");
        return false;
    }
    // A listener has room for one node and one priority, so a second registration would overwrite
    // the first.
    if (listener->_isRegistered) {
        log("EventDispatcher: listener '%s' is already registered; register a clone() instead",
            listener->getListenerID().c_str());
        return false;
    }
    if (!listener->checkAvailable()) return false;  // it logged why
    // This reference belongs to _listeners; removeIf releases it after unlinking the listener.
    listener->retain();
    listener->_isRegistered = true;
    listener->_node = node;
    // Lets the calls for a single node return at once when it has no listeners. removeIf keeps it
    // in step.
    if (node) ++node->_listenerCount;
    listener->_fixedPriority = fixedPriority;
    listener->_registrationOrder = ++_registrations;
    // A listener added to a paused node starts out paused; one without a node starts out active.
    listener->_paused = node && node->isPaused();
    _listeners.push_back(listener);
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher::addEventListenerWithSceneGraphPriority: null node; not registered");
        return;
    }
    // Priority 0 is the mark of a scene graph listener throughout, which is why the fixed-priority
    // call refuses it.
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log("EventDispatcher::addEventListenerWithFixedPriority: priority 0 belongs to the scene graph; not "
            "registered");
        return;
    }
    registerListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (!listener) return nullptr;
    // Priority 1 places it after the negative priorities and the scene graph.
    addEventListenerWithFixedPriority(listener, 1);
    // The dispatcher holds its own reference, so the caller need not retain the result while the
    // listener stays registered.
    return listener->isRegistered() ? listener : nullptr;
}

// --- Removing -------------------------------------------------------------------------------

template <class Pred>
void EventDispatcher::removeIf(Pred pred) {
    // Most calls (every node's destructor) match nothing: no work, no allocation then.
    if (std::none_of(_listeners.begin(), _listeners.end(),
                     [&pred](const EventListener* l) { return pred(*l); }))
        return;
    // Unlink first, release after: releasing may free nodes whose destructors come back here.
    std::vector<EventListener*> kept, removed;
    kept.reserve(_listeners.size());
    // Both halves keep their relative order.
    for (EventListener* l : _listeners) (pred(*l) ? removed : kept).push_back(l);
    _listeners.swap(kept);
    for (EventListener* l : removed) {
        // Cleared before any release, so a dispatch that still has this listener in its snapshot
        // finds canHear false and passes over it.
        l->_isRegistered = false;
        if (l->_node) --l->_node->_listenerCount;
        l->_node = nullptr;
        if (l->_type == EventListener::Type::TOUCH_ONE_BY_ONE) {
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l);
            // Each claim holds a reference to its touch, which has to be given back along with the
            // listener.
            for (Touch* t : touchListener->_claimedTouches) t->release();
            touchListener->_claimedTouches.clear();
        }
    }
    for (EventListener* l : removed) l->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    removeIf([listener](const EventListener& l) { return &l == listener; });
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    removeIf([type](const EventListener& l) { return l.getType() == type; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    // The count covers listeners on the target itself, not on its descendants, so the shortcut
    // applies to the non-recursive case only.
    if (!target || (!recursive && target->_listenerCount == 0)) return;
    removeIf([target, recursive](const EventListener& l) {
        return l._node && (recursive ? target->isAncestorOf(l._node) : l._node == target);
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeIf([&eventName](const EventListener& l) {
        // A custom listener's ID is its event name. The type is checked too, so a name that
        // matches another kind's ID removes nothing of that kind.
        return l.getType() == EventListener::Type::CUSTOM && l.getListenerID() == eventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeIf([](const EventListener&) { return true; });
}

// --- Pausing --------------------------------------------------------------------------------

void EventDispatcher::setPausedForTarget(const std::vector<EventListener*>& listeners, Node* target,
                                         bool recursive, bool paused) {
    if (!target || (!recursive && target->_listenerCount == 0)) return;
    for (EventListener* l : listeners) {
        // Fixed-priority listeners have no node, so pausing a node does not touch them.
        if (!l->_node) continue;
        if (recursive ? target->isAncestorOf(l->_node) : l->_node == target) l->_paused = paused;
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(_listeners, target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(_listeners, target, recursive, false);
}

// --- Ordering -------------------------------------------------------------------------------

bool EventDispatcher::canHear(const EventListener& l) const {
    // Asked when a snapshot is made and again before each call-back, because an earlier call-back
    // may have removed, disabled or paused the listener.
    if (!l._isRegistered || !l._isEnabled || l._paused) return false;
    if (l._fixedPriority != 0) return true;
    // Scene graph listeners also need a node that is running and visible together with its
    // ancestors.
    return l._node && l._node->isRunning() && visibleUpToRoot(l._node);
}

void EventDispatcher::stampSubtree(Node* node, unsigned stamp, int* order) {
    if (!node->isVisible()) return;  // hidden subtrees hear nothing
    const std::vector<Node*>& children = node->_children;
    std::size_t i = 0;
    // Follows the drawing order: children with negative z, the node, then the rest. It relies on
    // negative children standing first in _children. For children at z -1, 0 and 2 the numbers are
    // 0 for the first, 1 for the node, then 2 and 3; the highest number hears an event first.
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) stampSubtree(children[i], stamp, order);
    node->_dispatchStamp = stamp;
    node->_dispatchOrder = (*order)++;
    for (; i < children.size(); ++i) stampSubtree(children[i], stamp, order);
}

void EventDispatcher::orderSceneGraph() {
    // A fresh stamp makes older ones invalid without visiting the nodes that carry them. With no
    // running scene nothing is stamped, and collect drops the scene graph listeners.
    ++_stamp;
    int order = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) stampSubtree(scene, _stamp, &order);
}

EventDispatcher::Snapshot& EventDispatcher::collect(const EventListener::ListenerID& id) {
    while (_scratch.size() <= _depth) _scratch.push_back(std::make_unique<Snapshot>());
    // Snapshots are held through unique_ptr, so when _scratch grows, the references that outer
    // dispatches hold stay valid.
    Snapshot& out = *_scratch[_depth];
    out.clear();
    bool sceneGraph = false;
    for (EventListener* l : _listeners) {
        if (l->_listenerID != id || !canHear(*l)) continue;
        out.push_back(l);
        sceneGraph = sceneGraph || l->_fixedPriority == 0;
    }
    // The walk over the scene is done only if a scene graph listener matched.
    if (sceneGraph) {
        orderSceneGraph();
        const unsigned stamp = _stamp;
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [stamp](const EventListener* l) {
                                     // An old stamp means the node was not reached from the
                                     // running scene, so its order number is out of date.
                                     return l->_fixedPriority == 0 && l->_node->_dispatchStamp != stamp;
                                 }),
                  out.end());
    }
    // Sorts by group, then by front-most node or lowest priority, then by registration. Priorities
    // -5 and 1 end up before and after the scene graph. The registration number differs for every
    // listener, so the order never depends on the sort itself.
    std::sort(out.begin(), out.end(), [](const EventListener* x, const EventListener* y) {
        const int gx = group(*x), gy = group(*y);
        if (gx != gy) return gx < gy;
        if (gx == 1) {
            if (x->_node->_dispatchOrder != y->_node->_dispatchOrder)
                return x->_node->_dispatchOrder > y->_node->_dispatchOrder;  // front-most first
        } else if (x->_fixedPriority != y->_fixedPriority) {
            return x->_fixedPriority < y->_fixedPriority;
        }
        return x->_registrationOrder < y->_registrationOrder;
    });
    // Keeps listeners alive if a call-back removes them; releaseSnapshot gives the references
    // back.
    for (EventListener* l : out) l->retain();
    return out;
}

void EventDispatcher::releaseSnapshot(Snapshot& listeners) {
    for (EventListener* l : listeners) l->release();
    listeners.clear();
}

// --- Dispatching ----------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_isEnabled || !event) return;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouch(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            dispatchKeyboard(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so listeners must not keep a pointer to it after their
    // call-back.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::releaseClaim(EventListenerTouchOneByOne* listener, Touch* touch) {
    auto& claimed = listener->_claimedTouches;
    auto it = std::find(claimed.begin(), claimed.end(), touch);
    // Having no claim on the touch is normal, as dropClaimsOn tries every touch listener.
    if (it == claimed.end()) return;
    claimed.erase(it);
    touch->release();
}

void EventDispatcher::dropClaimsOn(Touch* touch) {
    // A claimer that could not hear the end (hidden, paused) still lets go of the finger.
    for (EventListener* l : _listeners)
        if (l->_type == EventListener::Type::TOUCH_ONE_BY_ONE)
            releaseClaim(static_cast<EventListenerTouchOneByOne*>(l), touch);
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    Snapshot& listeners = collect(EventListenerTouchOneByOne::LISTENER_ID);
    ++_depth;  // a dispatch from a call-back takes the next snapshot
    const EventTouch::EventCode code = event->getEventCode();
    // A copy, so the loop does not depend on the event's own list while call-backs run.
    const std::vector<Touch*> touches = event->getTouches();
    for (Touch* rawTouch : touches) {
        if (event->isStopped()) break;
        // Holds the touch through its call-backs, since dropping a claim may release another
        // reference to it.
        RefPtr<Touch> touch(rawTouch);
        for (EventListener* base : listeners) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (code == EventTouch::EventCode::BEGAN) {
                if (!canHear(*l) || !l->onTouchBegan) continue;
                event->_currentTarget = l->_node;
                const bool claimed = l->onTouchBegan(touch.get(), event);
                // The call-back may have removed its own listener. removeIf has then already
                // cleared its claims, and one added now would not be released by it.
                if (claimed && l->_isRegistered) {
                    touch->retain();
                    l->_claimedTouches.push_back(touch.get());
                    // Swallowing keeps the touch from the listeners further back; the claim just
                    // stored still brings its later events here.
                    if (l->_swallowTouches) break;
                }
            } else {
                auto& mine = l->_claimedTouches;
                if (std::find(mine.begin(), mine.end(), touch.get()) == mine.end() || !canHear(*l)) continue;
                event->_currentTarget = l->_node;
                // Read before the handler runs, so a change made inside it does not affect this
                // event.
                const bool swallows = l->_swallowTouches;
                if (code == EventTouch::EventCode::MOVED) {
                    if (l->onTouchMoved) l->onTouchMoved(touch.get(), event);
                } else {
                    // The claim goes before the handler runs, so a handler that removes the
                    // listener finds no claim on this touch left.
                    releaseClaim(l, touch.get());
                    auto& handler =
                        code == EventTouch::EventCode::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                    if (handler) handler(touch.get(), event);
                }
                if (swallows) break;
            }
            if (event->isStopped()) break;
        }
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED)
            dropClaimsOn(touch.get());
    }
    event->_currentTarget = nullptr;
    // The references are released before _depth goes down, so a dispatch set off by a destructor
    // here uses another snapshot.
    releaseSnapshot(listeners);
    --_depth;
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
    Snapshot& listeners = collect(EventListenerKeyboard::LISTENER_ID);
    ++_depth;  // a dispatch from a call-back takes the next snapshot
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!canHear(*l)) continue;
        event->_currentTarget = l->_node;
        // The same listener serves both directions; a missing handler is skipped and the next
        // listener gets its turn.
        auto& handler = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(event->getKeyCode(), event);
        if (event->isStopped()) break;
    }
    event->_currentTarget = nullptr;
    releaseSnapshot(listeners);
    --_depth;
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    // The event name serves as the listener ID, so only listeners for this name are collected.
    Snapshot& listeners = collect(event->getEventName());
    ++_depth;  // a dispatch from a call-back takes the next snapshot
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerCustom*>(base);
        if (!canHear(*l)) continue;
        // Custom events carry no target, even for a listener tied to a node.
        event->_currentTarget = nullptr;
        l->onEvent(event);
        if (event->isStopped()) break;
    }
    releaseSnapshot(listeners);
    --_depth;
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    // Looks at registration alone: a disabled or paused listener counts here, though canHear would
    // refuse it.
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&listenerID](const EventListener* l) { return l->getListenerID() == listenerID; });
}

}  // namespace engine
