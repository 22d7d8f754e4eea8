#pragma once
// The layout animations and small one-shot effects the battle plays, on the engine's layouts
// and timelines (docs/layout-format.md). A layout node made here carries its content path as
// its name (unless the game names it otherwise) and its timeline as an action tagged
// kTimelineTag.

#include <functional>
#include <string>

#include "engine/action_timeline.h"
#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

// --- Layouts ----------------------------------------------------------------------------------------

constexpr int kTimelineTag = 0x7e1;  // the tag of a layout node's timeline action

// A layout's tree with its timeline running on it (not started, not added anywhere;
// autoreleased); null and one log line when the file is missing or not a layout.
engine::Node* createLayout(const std::string& path);
engine::ActionTimeline* timelineOf(const engine::Node* layout);  // null for a node without one

// Plays a layout once from frame 0 at pos on parent: onEvent at each frame event, onLastFrame at
// the last frame, then the node removes itself. A missing layout (or a null parent) gives null
// and runs onLastFrame at once, so that nothing waits for a file that is not there.
engine::Node* playLayoutOnce(engine::Node* parent, const std::string& path, engine::Point pos, int z,
                             std::function<void()> onLastFrame = {},
                             std::function<void(const engine::EventFrame&)> onEvent = {});

// A layout looping from frame 0, not added anywhere (autoreleased); null when missing.
engine::Node* loopLayout(const std::string& path);

// True for the event of a timeline on the named node at that frame ("Sprite_1", 20).
bool isEventAt(const engine::EventFrame& event, const char* node, int frame);

// --- One-shot effects -------------------------------------------------------------------------------

// The numbered frames prefix + 1, 2, ... + ".png" of an atlas, delay seconds each, played once
// at pos on parent, then removed. Without frames (a missing atlas) it goes at once.
engine::Sprite* playFramesOnce(engine::Node* parent, const std::string& plist, const std::string& prefix,
                               float delay, engine::Point pos, int z);

// A particle burst from a particle file at pos (scaled), removed when it has finished.
engine::ParticleSystem* playParticlesOnce(engine::Node* parent, const std::string& file, engine::Point pos,
                                          float scale);

// --- Helpers ----------------------------------------------------------------------------------------

// The two-phase create of the battle's nodes: new, then the init given, then autorelease; null
// (and the object freed) when init fails.
template <class T, class Init>
T* makeAutoreleased(Init init) {
    T* node = new T();
    if (!init(node)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Position of a world point in node's space (the point itself without a node).
engine::Point toNodeSpace(const engine::Node* node, engine::Point world);
