#include "base/game_custom_event.h"

#include <algorithm>

#include "engine/log.h"

namespace {
GameCustomEvent* s_instance = nullptr;
}

GameCustomInfo::GameCustomInfo(const void* ownerNode, std::string name, GameEventCallback cb)
    : owner(ownerNode), eventName(std::move(name)), callback(std::move(cb)) {}

GameCustomEvent* GameCustomEvent::getInstance() {
    if (!s_instance) s_instance = new GameCustomEvent();
    return s_instance;
}

void GameCustomEvent::destroyInstance() {
    if (!s_instance) return;
    s_instance->release();
    s_instance = nullptr;
}

GameCustomEvent::~GameCustomEvent() {
    for (auto& info : _list) info->removed = true;
}

void GameCustomEvent::addEventListener(const void* owner, const std::string& eventName,
                                       GameEventCallback callback) {
    // Owned by the list alone (not autoreleased), so the bus works before the first frame too.
    auto* info = new GameCustomInfo(owner, eventName, std::move(callback));
    _list.emplace_back(info);
    info->release();
    engine::log("liserListCnt:%d", static_cast<int>(_list.size()));
}

void GameCustomEvent::removeEventListener(const void* owner, const std::string& eventName) {
    engine::log("delete:%s,eventName:%s", "delete", eventName.c_str());
    auto it = std::find_if(_list.begin(), _list.end(), [&](const engine::RefPtr<GameCustomInfo>& info) {
        return info->owner == owner && info->eventName == eventName;
    });
    if (it == _list.end()) return;
    (*it)->removed = true;
    _list.erase(it);
}

void GameCustomEvent::dispatch(const std::string& eventName, intptr_t param) {
    // Deliver to a snapshot: listeners added during the delivery wait for the next event, and
    // the snapshot keeps removed entries alive until their flag has been seen.
    std::vector<engine::RefPtr<GameCustomInfo>> receivers;
    for (const auto& info : _list)
        if (info->eventName == eventName) receivers.push_back(info);
    const GameEvent event{eventName, param};
    for (const auto& info : receivers) {
        if (info->removed) continue;
        if (info->callback) info->callback(event);
    }
}

std::size_t GameCustomEvent::listenerCount(const std::string& eventName) const {
    return static_cast<std::size_t>(std::count_if(_list.begin(), _list.end(),
                                                  [&](const auto& info) { return info->eventName == eventName; }));
}
