/*
 * Carries one input or named message from its sender to the listeners. The base class holds a type
 * tag fixed at construction, so a receiver can pick the matching subclass to cast to, plus the
 * stop flag and current node that change during a dispatch. The subclasses add the payload, which
 * the sender fills in before dispatching.
 */
#pragma once
// Events: touch, keyboard and custom (named) events, dispatched by the EventDispatcher.

#include <string>
#include <utility>
#include <vector>

#include "engine/types.h"

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    void stopPropagation() { _isStopped = true; }  // no further listener receives this event
    bool isStopped() const { return _isStopped; }
    Node* getCurrentTarget() const { return _currentTarget; }  // node of the listener being called

private:
    // Lets the dispatcher set the current target, which has no public setter.
    friend class EventDispatcher;
    Type _type;
    // No public call clears this, so a sender reusing an event object should not count on a fresh
    // start.
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    static constexpr int MAX_TOUCHES = 15;

    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _eventCode; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setEventCode(EventCode code) { _eventCode = code; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _eventCode = EventCode::BEGAN;
    // Plain pointers: copying or destroying the list neither retains nor frees a touch, so the
    // touches must outlive the event's use.
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
public:
    // cocos2d-x numbering for the first codes: the phone's back key is 6.
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_ESCAPE = 6,
        // Same value as KEY_ESCAPE, so one switch cannot have a case for both; the left-hand
        // modifiers below share their generic code likewise.
        KEY_BACK = KEY_ESCAPE,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_BACK_TAB = 9,
        KEY_RETURN = 10,
        KEY_CAPS_LOCK = 11,
        KEY_SHIFT = 12,
        KEY_LEFT_SHIFT = KEY_SHIFT,
        KEY_RIGHT_SHIFT = 13,
        KEY_CTRL = 14,
        KEY_LEFT_CTRL = KEY_CTRL,
        KEY_RIGHT_CTRL = 15,
        KEY_ALT = 16,
        KEY_LEFT_ALT = KEY_ALT,
        KEY_RIGHT_ALT = 17,
        KEY_MENU = 18,
        KEY_HYPER = 19,
        KEY_INSERT = 20,
        KEY_HOME = 21,
        KEY_PG_UP = 22,
        KEY_DELETE = 23,
        KEY_END = 24,
        KEY_PG_DOWN = 25,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        // Codes jump from 29 to 59, then to 164, so they do not suit a dense table.
        KEY_SPACE = 59,
        KEY_ENTER = 164,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed)
        : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName) : Event(Type::CUSTOM), _eventName(std::move(eventName)) {}
    const std::string& getEventName() const { return _eventName; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    // Not owned and untyped: the listener must cast it to the type the sender stored, and allow
    // for null.
    void* _userData = nullptr;
};

}  // namespace engine
