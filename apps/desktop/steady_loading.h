#pragma once
// Image loading at a steady pace, for runs that must be the same frame for frame (recording and
// replaying touches). The texture cache decodes on its loader thread as fast as the machine
// allows, so which frame sees an image arrive depends on the machine. SteadyLoading lets the
// loader start a fixed number of decodes per frame and, before each frame, waits until every
// image the loader may deliver has been handed over, so the loading screen fills and every
// picture arrives at the same frame on any machine, in the window and headless alike.

#include <cstdint>
#include <memory>

#include "engine/texture.h"

class SteadyLoading {
public:
    explicit SteadyLoading(int decodesPerFrame);  // at least 1
    ~SteadyLoading();                             // release()
    SteadyLoading(const SteadyLoading&) = delete;
    SteadyLoading& operator=(const SteadyLoading&) = delete;

    // Installs `decoder` (empty functions: headless, sizes only) behind the pace in the cache.
    void install(engine::TextureDecoder decoder);  // on the game thread
    // Before a frame runs: lets the next decodes start and runs the finished loads' call-backs.
    void beforeFrame();
    // Lifts the pace for good (the loader must not wait on frames that will never come).
    void release();

private:
    struct Gate;
    std::shared_ptr<Gate> _gate;
    int _perFrame;
};
