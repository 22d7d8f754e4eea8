#pragma once
// The layout animations and small one-shot effects the battle plays, on the engine's layouts
// and timelines (docs/layout-format.md), through the board's layout player.

#include <functional>
#include <string>

#include "board/board_sprite.h"
#include "engine/action_timeline.h"
#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class Sprite;
}  // namespace engine

// --- Layouts ----------------------------------------------------------------------------------------
// createLayout, timelineOf, playLayoutOnce, playClipOnce and loopLayout are the board's
// (board/board_sprite.h); the battle plays its layouts the same way.

// True for the event of a timeline on the named node at that frame ("Sprite_1", 20).
bool isEventAt(const engine::EventFrame& event, const char* node, int frame);

// --- One-shot effects -------------------------------------------------------------------------------

// The numbered frames prefix + 1, 2, ... + ".png" of an atlas, delay seconds each, played once
// at pos on parent, then removed. Without frames (a missing atlas) it goes at once.
engine::Sprite* playFramesOnce(engine::Node* parent, const std::string& plist, const std::string& prefix,
                               float delay, engine::Point pos, int z);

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
