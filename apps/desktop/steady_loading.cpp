#include "steady_loading.h"

#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/game_thread.h"

using engine::TextureCache;
using engine::TextureDecoder;

// Shared with the loader thread: decodes counted as they arrive, and how many may start.
struct SteadyLoading::Gate {
    std::mutex mutex;
    std::condition_variable wake;
    uint64_t arrived = 0;  // decodes that asked to start
    uint64_t allowed = 0;  // decodes that may start
    bool open = false;

    // Loader thread: waits for its turn.
    void enter() {
        std::unique_lock<std::mutex> lock(mutex);
        const uint64_t turn = ++arrived;
        wake.wait(lock, [this, turn] { return open || turn <= allowed; });
    }

    // Game thread: the loader waits at the gate, so everything before it has been handed over.
    bool loaderWaiting() {
        std::lock_guard<std::mutex> lock(mutex);
        return !open && arrived > allowed;
    }
};

SteadyLoading::SteadyLoading(int decodesPerFrame)
    : _gate(std::make_shared<Gate>()), _perFrame(decodesPerFrame < 1 ? 1 : decodesPerFrame) {}

SteadyLoading::~SteadyLoading() {
    release();
}

void SteadyLoading::install(TextureDecoder decoder) {
    TextureDecoder paced;
    const std::shared_ptr<Gate> gate = _gate;
    const auto decode = decoder.decode;
    const std::thread::id gameThread = std::this_thread::get_id();
    // Headless there is nothing to decode, but the gate still sets the pace. Images loaded at once
    // decode on the game thread, which must never wait for itself.
    paced.decode = [gate, decode, gameThread](const std::string& path,
                                              const std::vector<uint8_t>& bytes) -> void* {
        if (std::this_thread::get_id() != gameThread) gate->enter();
        return decode ? decode(path, bytes) : nullptr;
    };
    paced.release = decoder.release;
    TextureCache::getInstance().setDecoder(paced);
}

void SteadyLoading::beforeFrame() {
    {
        std::lock_guard<std::mutex> lock(_gate->mutex);
        _gate->allowed += static_cast<uint64_t>(_perFrame);
    }
    _gate->wake.notify_all();
    // The loader posts each image before it asks for the next decode: once it waits at the gate
    // (or nothing is loading any more) every image it may deliver this frame has been posted.
    for (;;) {
        engine::GameThread::drain();
        if (TextureCache::getInstance().getPendingCount() == 0) return;
        if (_gate->loaderWaiting()) {
            engine::GameThread::drain();
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void SteadyLoading::release() {
    {
        std::lock_guard<std::mutex> lock(_gate->mutex);
        _gate->open = true;
        _gate->allowed = std::numeric_limits<uint64_t>::max();
    }
    _gate->wake.notify_all();
}
