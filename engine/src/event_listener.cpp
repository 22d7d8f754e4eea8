/*
 * Holds the call-backs of the three listener kinds and the checks the dispatcher makes before
 * accepting one. The call-backs checkAvailable() asks for must be set before registration, as it
 * runs at that moment and logs its own refusal. clone() makes a separate listener with the same
 * call-backs and settings, for registering the same behaviour a second time.
 */
#include "engine/event_listener.h"

#include "engine/log.h"

namespace engine {

// --- Touch ----------------------------------------------------------------------------------

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::checkAvailable() const {
    // The one required call-back, because a touch can be claimed only through it and the other
    // three fire only for claimed touches.
    if (!onTouchBegan) {
        log("EventListenerTouchOneByOne: onTouchBegan is not set; not registered");
        return false;
    }
    return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // Settings are copied, but claims, node and registration are not: the copy starts out free to
    // be registered.
    copy->_swallowTouches = _swallowTouches;
    copy->setEnabled(isEnabled());
    return copy;
}

// --- Keyboard -------------------------------------------------------------------------------

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

bool EventListenerKeyboard::checkAvailable() const {
    // One of the two is enough; the dispatcher skips whichever is empty.
    if (!onKeyPressed && !onKeyReleased) {
        log("EventListenerKeyboard: neither onKeyPressed nor onKeyReleased is set; not registered");
        return false;
    }
    return true;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    copy->setEnabled(isEnabled());
    return copy;
}

// --- Custom ---------------------------------------------------------------------------------

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    return createAutoreleased<EventListenerCustom>(eventName, callback);
}

bool EventListenerCustom::init(const std::string& eventName,
                               const std::function<void(EventCustom*)>& callback) {
    // The dispatcher compares this ID with the name of each custom event.
    setListenerID(eventName);
    // An empty call-back is stored without complaint here and refused later by checkAvailable().
    _onCustomEvent = callback;
    return true;
}

bool EventListenerCustom::checkAvailable() const {
    if (!_onCustomEvent) {
        log("EventListenerCustom '%s': no call-back; not registered", getListenerID().c_str());
        return false;
    }
    return true;
}

EventListenerCustom* EventListenerCustom::clone() const {
    EventListenerCustom* copy = create(getListenerID(), _onCustomEvent);
    copy->setEnabled(isEnabled());
    return copy;
}

void EventListenerCustom::onEvent(EventCustom* event) const {
    if (_onCustomEvent) _onCustomEvent(event);
}

}  // namespace engine
