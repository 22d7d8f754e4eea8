#include "engine/game_thread.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    std::thread::id gameThread = std::this_thread::get_id();
};
Queue& queue() {
    static Queue q;
    return q;
}
}  // namespace

void GameThread::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queue().mutex);
    queue().items.push_back(std::move(fn));
}

void GameThread::drain() {
    // Take what is there now; call-backs that post more run next frame. An empty queue costs
    // no allocation, so an idle frame stays allocation-free.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queue().mutex);
        if (queue().items.empty()) return;
        batch.swap(queue().items);
    }
    for (auto& fn : batch) fn();
}

void GameThread::discardPending() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(queue().mutex);
        dropped.swap(queue().items);
    }
}

void GameThread::markCurrentAsGameThread() {
    std::lock_guard<std::mutex> lock(queue().mutex);
    queue().gameThread = std::this_thread::get_id();
}

bool GameThread::isGameThread() { return std::this_thread::get_id() == id(); }

std::thread::id GameThread::id() {
    std::lock_guard<std::mutex> lock(queue().mutex);
    return queue().gameThread;
}

}  // namespace engine
