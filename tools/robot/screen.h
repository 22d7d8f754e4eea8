#pragma once
// What a robot looks at before it touches: where a widget is, whether it takes touches, which
// screen is shown and whether the board takes a move now. Nothing here changes the game.

#include "engine/node.h"
#include "engine/types.h"

class BoardView;
class Loading;

namespace robot {

engine::Vec2 centreOf(engine::Node* node);  // the middle of the node's content, in design points
bool takesTouches(engine::Node* node);      // shown and, for a widget, enabled for touches

// The first child of `parent` that is a T; null when none or without a parent.
template <class T>
T* childOf(engine::Node* parent) {
    if (!parent) return nullptr;
    for (engine::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

Loading* loadingScreen();  // the running scene's loading screen; null when another screen is shown
bool worldMapShown();      // the world map is the running scene and no battle is on

// The board takes a move now: the level has started and is being played, no window is open and
// neither board is locked or busy.
bool boardTakesAMove(const BoardView* view);

}  // namespace robot
