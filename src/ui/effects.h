#pragma once
// Layout effects of the world map and its windows: a layout with a timeline added somewhere,
// played once (and gone at its last frame) or for ever. A missing layout is logged by the loader;
// the flow that waits on it still goes on, one frame later.

#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class ActionTimeline;
}

namespace world_fx {

// Adds the layout at path to parent (position, z), plays its whole timeline once, runs atEnd at
// the last frame and removes the effect. Returns the effect, or null (atEnd still runs, on the
// next frame) when the layout is missing.
engine::Node* playOnce(engine::Node* parent, const std::string& path, const engine::Vec2& position, int z,
                       std::function<void()> atEnd = {});

// Adds the layout at path to parent and plays its whole timeline in a loop; null when missing.
engine::Node* playLoop(engine::Node* parent, const std::string& path, const engine::Vec2& position, int z,
                       const std::string& name);

// Runs the timeline of path on node (already in the tree) over frames first..last; atEnd runs
// once at last when not looping. Returns the timeline, or null (atEnd runs on the next frame).
engine::ActionTimeline* playRange(engine::Node* node, const std::string& path, int first, int last, bool loop,
                                  std::function<void()> atEnd = {});

// Runs then on node after seconds (an action of node, so it dies with it).
void after(engine::Node* node, float seconds, std::function<void()> then);

}  // namespace world_fx
