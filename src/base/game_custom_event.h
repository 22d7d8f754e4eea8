#pragma once
// The named event bus: any part of the game sends an event by name with one integer-sized
// parameter; every callback registered for that name gets it at once, on the game thread.
// Registrants remove their listeners themselves (usually in their destructor); nothing is
// removed automatically when an owner goes away.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"

// One delivered event: its name and the integer parameter the sender gave.
struct GameEvent {
    std::string name;
    intptr_t param = 0;
    intptr_t getUserData() const { return param; }
};

using GameEventCallback = std::function<void(const GameEvent&)>;

// One registration: the owner it belongs to (not retained), the name listened to and the
// callback. Kept alive by the bus's list.
class GameCustomInfo : public engine::Ref {
public:
    GameCustomInfo(const void* owner, std::string eventName, GameEventCallback callback);

    const void* owner = nullptr;
    std::string eventName;
    GameEventCallback callback;
    bool removed = false;  // set when taken out of the list; a delivery in progress skips it
};

class GameCustomEvent : public engine::Ref {
public:
    static GameCustomEvent* getInstance();  // created on first use
    static void destroyInstance();          // teardown

    // Registers callback for eventName under owner; logs "liserListCnt:%d".
    void addEventListener(const void* owner, const std::string& eventName, GameEventCallback callback);
    // Removes the oldest registration of owner for eventName; logs "delete:%s,eventName:%s".
    void removeEventListener(const void* owner, const std::string& eventName);
    // Delivers the event synchronously to every listener of eventName registered now.
    void dispatch(const std::string& eventName, intptr_t param = 0);

    std::size_t listenerCount() const { return _list.size(); }
    std::size_t listenerCount(const std::string& eventName) const;  // registrations of one name

private:
    GameCustomEvent() = default;
    ~GameCustomEvent() override;

    std::vector<engine::RefPtr<GameCustomInfo>> _list;  // oldest first
};
