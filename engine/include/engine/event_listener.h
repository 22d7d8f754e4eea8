#pragma once
// Event listeners: what a node (or the game, at a fixed priority) wants to hear. A listener is
// registered once with the EventDispatcher; to listen on several nodes, clone() it per node.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };
    using ListenerID = std::string;

    virtual bool checkAvailable() const = 0;   // true if it has the call-backs it needs
    virtual EventListener* clone() const = 0;  // an unregistered copy with the same call-backs; autoreleased

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }  // a disabled listener hears nothing
    bool isEnabled() const { return _isEnabled; }
    bool isRegistered() const { return _isRegistered; }
    bool isPaused() const { return _paused; }                // set while its node is paused
    int getFixedPriority() const { return _fixedPriority; }  // 0 for scene-graph listeners
    Node* getAssociatedNode() const { return _node; }        // null for fixed-priority listeners

protected:
    EventListener(Type type, ListenerID id) : _type(type), _listenerID(std::move(id)) {}
    void setListenerID(ListenerID id) { _listenerID = std::move(id); }

private:
    friend class EventDispatcher;
    Type _type;
    ListenerID _listenerID;
    bool _isEnabled = true;
    bool _isRegistered = false;
    bool _paused = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
    uint64_t _registrationOrder = 0;
};

// Touches one at a time. onTouchBegan decides: true claims the touch, so that this listener
// gets its moves, its end or its cancel; with swallowing on, a claimed touch reaches no other
// listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_touch_one_by_one";

    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    bool checkAvailable() const override;  // needs onTouchBegan
    EventListenerTouchOneByOne* clone() const override;
    const std::vector<Touch*>& getClaimedTouches() const { return _claimedTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;
};

class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_keyboard";

    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
    bool init() { return true; }
    bool checkAvailable() const override;  // needs onKeyPressed or onKeyReleased
    EventListenerKeyboard* clone() const override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

// Hears custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);
    EventListenerCustom() : EventListener(Type::CUSTOM, "") {}
    bool init(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    bool checkAvailable() const override;  // needs a call-back
    EventListenerCustom* clone() const override;
    void onEvent(EventCustom* event) const;

private:
    std::function<void(EventCustom*)> _onCustomEvent;
};

}  // namespace engine
