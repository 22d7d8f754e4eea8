#pragma once
// The pieces every guide is made of: the dark mask with clear holes (an inverted clipping node
// whose stencil is a draw node), the soft glowing frame round a hole, the guide node (the girl
// with her looping timeline and a speech text) and the pointing finger. Positions and rectangles
// are in the space of the node the pieces are added to (design units).

#include <string>

#include "engine/types.h"

namespace engine {
class ClippingNode;
class Node;
class Scale9Sprite;
class Sprite;
}  // namespace engine

namespace guide_art {

// --- Content names ---
constexpr const char* kGuideNodeLayout = "pellmoorUI/NewGuideNode.csb";
constexpr const char* kGirlTimeline = "pellmoorUI/XiaoOrlavin.csb";
constexpr const char* kGirlNode = "girl";
constexpr const char* kTextNode = "richText";
constexpr const char* kFingerPicture = "newGuild/NewGuide_finger.png";
constexpr const char* kSoftFramePicture = "newGuild/softFrame.png";
constexpr uint8_t kMaskOpacity = 150;  // black at this alpha

// --- The mask ---
// A full-screen black mask at alpha 150 inside an inverted clipping node; holes are cleared with
// clearHole. The mask layer is the clipping node's only child (see maskLayerOf).
engine::ClippingNode* createMask();
void clearHole(engine::ClippingNode* mask, const engine::Rect& hole);        // adds one clear rectangle
void clearAllHoles(engine::ClippingNode* mask);                              // the mask is whole again
engine::Node* maskLayerOf(engine::ClippingNode* mask);                       // the black layer, or null
bool isClearAt(engine::ClippingNode* mask, const engine::Vec2& worldPoint);  // a hole shows there

// --- Frames and the finger ---
// The nine-slice soft frame of a rectangle: (width + 2) x (height + 2), bottom left at (x - 1, y - 1).
engine::Scale9Sprite* createSoftFrame(const engine::Rect& around);
engine::Sprite* createFinger(const std::string& picture, const engine::Vec2& at, float degrees);

// --- The guide node ---
// "pellmoorUI/NewGuideNode.csb" with its "girl" playing "pellmoorUI/XiaoOrlavin.csb" for ever and
// the speech text of textFile (Global::getRT, named "richText") at the layout's "NG_text" node.
// A missing layout gives a plain node holding the text, so the words still show.
engine::Node* createGuideNode(const std::string& textFile);
// Replaces the speech text of a guide node (the runs of textFile, tag given to the text node).
void setGuideText(engine::Node* guideNode, const std::string& textFile, int tag);

}  // namespace guide_art
