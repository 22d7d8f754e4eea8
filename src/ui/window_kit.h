#pragma once
// Small helpers the economy and system windows share: wiring buttons, the press look of the
// offer windows, the host switches that change pictures and prices, and where things are.

#include <string>

#include "engine/types.h"
#include "engine/widget.h"
#include "ui/base_ui.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace window_kit {

// --- Buttons ---
// Makes the widget name of win touchable and hands its touches to handler; nothing when absent.
void wire(BaseUI& win, const std::string& name, const engine::Widget::ccWidgetTouchCallback& handler);
// The press look of the offer windows' confirm buttons: the button at 1.15 and its children at
// 1.16 while pressed inside, all back to 1.0 outside or on cancel. True on release (the action).
bool offerPress(engine::Ref* sender, BaseUI::TouchType type);
// The shared press look plus the click sound on release; true on release.
bool releasedWithClick(engine::Ref* sender, BaseUI::TouchType type);

// --- Host switches, read when a window is built ---
std::string buyButtonPicture();  // the audit version's buy picture, or the ordinary one
bool isPayFontHidden();          // the host asks the windows to hide their prices

// --- Where things are (design units) ---
engine::Vec2 worldCentre(engine::Node* node);  // middle of the node's content
engine::Vec2 worldOrigin(engine::Node* node);  // the node's own (0, 0)
bool isWorldMapRunning();                      // the running scene is the world map (tag 1)
bool isBattleRunning();                        // the running scene is the battle (tag 2)

// --- Playing something once ---
// Adds the layout at path to parent at position and z, plays its timeline once and removes it at
// its last frame; returns it, or null when the file is missing (one log line). The node is
// named after the file ("pellmoorUI/PopStrengthen_error_1.csb" gives "PopStrengthen_error_1").
engine::Node* playLayoutOnce(engine::Node* parent, const std::string& path, const engine::Vec2& position,
                             int z);
// Plays the layout's timeline on node over frames first..last in a loop; false when missing.
bool loopTimeline(engine::Node* node, const std::string& path, int first, int last);
bool loopWholeTimeline(engine::Node* node, const std::string& path);  // every frame, for ever

}  // namespace window_kit
