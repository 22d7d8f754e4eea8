#pragma once
// A thread-safe queue of call-backs that run on the game thread: any thread may post, the
// Director drains it once per frame, after the scheduler and before rendering.

#include <functional>
#include <thread>

namespace engine {

class GameThread {
public:
    static void post(std::function<void()> fn);  // safe from any thread
    static void drain();                         // game thread only; runs what was posted, in order
    static void discardPending();                // drops what was posted and not yet run (test reset)
    static void markCurrentAsGameThread();       // the thread that calls this becomes the game thread
    static bool isGameThread();                  // true on the game thread
    static std::thread::id id();
};

}  // namespace engine
