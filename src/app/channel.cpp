/*
 * Carries messages from senders to the game's event bus through one queue guarded by a mutex.
 * Channel::send appends a message, and ChannelMsgDispatcher::loop, run by a timer, takes them out
 * in arrival order and passes DispatchEvent ones on to GameCustomEvent.
 */
#include "app/channel.h"

#include "app/game_custom_event.h"
#include "engine/log.h"

std::list<std::unique_ptr<ChannelData>> Channel::msgList;
std::mutex Channel::lock;

namespace {
ChannelMsgDispatcher* s_dispatcher = nullptr;
}

void Channel::send(ChannelDataType kind, intptr_t value) { send(kind, value, std::string()); }

void Channel::send(ChannelDataType kind, intptr_t value, const std::string& text) {
    auto msg = std::make_unique<ChannelData>();
    msg->kind = kind;
    msg->value = value;
    msg->text = text;
    std::lock_guard<std::mutex> guard(lock);
    msgList.push_back(std::move(msg));
}

std::unique_ptr<ChannelData> Channel::recv() {
    // Does not wait when another thread holds the lock. Null therefore means empty or busy, and a
    // message left behind comes out on a later call.
    std::unique_lock<std::mutex> guard(lock, std::try_to_lock);
    if (!guard.owns_lock() || msgList.empty()) return nullptr;
    auto msg = std::move(msgList.front());
    msgList.pop_front();
    return msg;
}

std::size_t Channel::pendingForTests() {
    std::lock_guard<std::mutex> guard(lock);
    return msgList.size();
}

void Channel::clearForTests() {
    std::lock_guard<std::mutex> guard(lock);
    msgList.clear();
}

ChannelMsgDispatcher* ChannelMsgDispatcher::getInstance() {
    if (!s_dispatcher) s_dispatcher = new ChannelMsgDispatcher();
    return s_dispatcher;
}

void ChannelMsgDispatcher::destroyInstance() {
    if (!s_dispatcher) return;
    s_dispatcher->release();
    s_dispatcher = nullptr;
}

// recv has released the lock before handle runs, so a listener may call send without deadlock.
void ChannelMsgDispatcher::loop(float /*dt*/) {
    while (auto msg = Channel::recv()) handle(*msg);
}

void ChannelMsgDispatcher::handle(const ChannelData& msg) {
    switch (msg.kind) {
        case ChannelDataType::DispatchEvent:
            GameCustomEvent::getInstance()->dispatch(msg.text, msg.value);
            break;
        default:
            // Kinds without a handler here (and the pay rule, kind 12) are dropped.
            break;
    }
}
