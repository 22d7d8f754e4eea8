#pragma once
// The goods channel: a locked queue of typed messages that any thread may post (the host
// bridge posts from its own threads) and that the game thread drains every 0.1 s without ever
// blocking, applying each message to the profile, the sound manager, the audio engine, Global or
// the event bus.

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "engine/ref.h"

// What a channel message asks for. The numbers are what the host bridge sends.
enum class ChannelDataType : int {
    Save = 0,            // save the profile
    AddGold = 1,         // value: gold
    AddAP = 2,           // value: energy
    AddProps = 3,        // value: prop id × 10000 + count
    AddMaxAP = 4,        // value: maximum energy added
    UnlockMap = 5,       // value: level id
    BuyedGift = 6,       // one more gift pack bought from the exit-time offer
    DailyBuyDate = 7,    // value: yyyymmdd
    DispatchEvent = 8,   // text: event name, value: its parameter
    PlaySound = 9,       // value: sound kind
    SoundStatus = 10,    // value: 1 on, else off
    AutoPopPayWin = 11,  // value: host switch
    PayRule = 12,        // dropped
    BuyItemTime = 13,    // value: purchasable item id
    BuyGiftPack = 14,    // value: gift pack id
    ScalePayFont = 15,   // value: host switch
    AddExp = 16,         // value: experience
    AddMaxApTime = 17,   // value: maximum-energy purchases to add (posted by the game, not the host)
    OneCentPack = 18,    // value: gold; credits the one-cent pack once per player and marks it (game)
    PlayEnd = 19,        // the host ends playing: the audio engine shuts down
};

// One message, allocated per send and destroyed after it is handled.
struct ChannelData {
    ChannelDataType kind = ChannelDataType::Save;
    intptr_t value = 0;
    std::string text;  // empty unless given
};

class Channel {
public:
    // Appends a message; waits for the lock. Safe from any thread.
    static void send(ChannelDataType kind, intptr_t value);
    static void send(ChannelDataType kind, intptr_t value, const std::string& text);
    // Takes the oldest message without waiting: null when the queue is empty or another
    // thread holds the lock at this moment. Game thread only.
    static std::unique_ptr<ChannelData> recv();
    static std::size_t pendingForTests();  // messages queued now (waits for the lock)
    static void clearForTests();           // drops every queued message

    static std::list<std::unique_ptr<ChannelData>> msgList;  // arrival order
    static std::mutex lock;                                  // guards msgList only
};

class ChannelMsgDispatcher : public engine::Ref {
public:
    static ChannelMsgDispatcher* getInstance();  // created on first use
    static void destroyInstance();               // teardown; queued messages are left unprocessed

    // Drains the queue on the game thread (scheduled every 0.1 s): every message queued now is
    // handled, in arrival order, unless a sender holds the lock (the rest waits a tick).
    void loop(float dt);

private:
    ChannelMsgDispatcher() = default;
    static void handle(const ChannelData& msg);
};
