/*
 * Builds the nodes a guide is put together from and changes them later on request. Whatever is
 * drawn into a mask's stencil becomes a hole in the black layer, so the hole functions work by
 * reaching the stencil again through the mask; nothing is remembered here between calls. The guide
 * node's speech text is likewise found by its node name when it has to be replaced. The functions
 * that take an existing mask or guide node accept null and then do nothing or return null or
 * false.
 */
#include "ui/guide_art.h"

#include "foundation/global.h"
#include "engine/action_timeline.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/layer.h"
#include "engine/layout_loader.h"
#include "engine/rich_text.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "ui/base_ui.h"

using namespace engine;

namespace guide_art {

namespace {
constexpr const char* kMaskLayerName = "guideMaskLayer";
constexpr const char* kTextAnchorNode = "NG_text";

// Null for a null mask and for a stencil that is not a DrawNode; the hole functions then draw and
// clear nothing.
DrawNode* stencilOf(ClippingNode* mask) {
    return mask ? dynamic_cast<DrawNode*>(mask->getStencil()) : nullptr;
}

void playGirl(Node* guideNode) {
    Node* girl = getNodeForName(guideNode, kGirlNode);
    if (!girl) return;
    // If the timeline does not load, the girl stands still and the guide node stays usable.
    if (ActionTimeline* looping = LayoutLoader::createTimeline(kGirlTimeline)) {
        girl->runAction(looping);
        looping->gotoFrameAndPlay(0, true);
    }
}

Vec2 textPositionIn(Node* guideNode) {
    Node* anchor = getNodeForName(guideNode, kTextAnchorNode);
    // Without an anchor the text goes to the guide node's own origin. The guide node itself is
    // refused as anchor, because its position is measured in its parent's space and not in its
    // own.
    if (!anchor || anchor == guideNode) return Vec2::ZERO;
    // The anchor may sit deeper in the layout; the text is a direct child of the guide node.
    return guideNode->convertToNodeSpace(anchor->getParent()->convertToWorldSpace(anchor->getPosition()));
}
}  // namespace

// --- The mask ---------------------------------------------------------------------------------------

ClippingNode* createMask() {
    ClippingNode* clip = ClippingNode::create(DrawNode::create());
    // Inverted, the layer shows wherever the stencil is empty, so a new mask is whole.
    clip->setInverted(true);
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, kMaskOpacity));
    layer->setName(kMaskLayerName);
    clip->addChild(layer);
    return clip;
}

void clearHole(ClippingNode* mask, const Rect& hole) {
    if (DrawNode* stencil = stencilOf(mask)) {
        // Takes two opposite corners, not a corner and a size: a hole at (10, 20) of 100 x 50 is
        // drawn from (10, 20) to (110, 70).
        stencil->drawSolidRect(hole.origin, Vec2(hole.getMaxX(), hole.getMaxY()), Color4F::WHITE);
    }
}

void clearAllHoles(ClippingNode* mask) {
    if (DrawNode* stencil = stencilOf(mask)) stencil->clear();
}

Node* maskLayerOf(ClippingNode* mask) {
    return mask ? mask->getChildByName(kMaskLayerName) : nullptr;
}

// A null mask is reported as not clear.
bool isClearAt(ClippingNode* mask, const Vec2& worldPoint) {
    return mask && !mask->showsContentAt(worldPoint);
}

// --- Frames and the finger ----------------------------------------------------------------------

Scale9Sprite* createSoftFrame(const Rect& around) {
    Scale9Sprite* frame = Scale9Sprite::create(kSoftFramePicture);
    // One unit of margin on each side: for a rectangle at (10, 20) of 100 x 50 the frame is 102 x
    // 52 at (9, 19).
    frame->setPreferredSize(Size(around.size.width + 2.f, around.size.height + 2.f));
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(around.origin.x - 1.f, around.origin.y - 1.f);
    return frame;
}

Sprite* createFinger(const std::string& picture, const Vec2& at, float degrees) {
    Sprite* finger = Sprite::create(picture);
    finger->setName("finger");
    finger->setPosition(at);
    finger->setRotation(degrees);
    return finger;
}

// --- The guide node -----------------------------------------------------------------------------

Node* createGuideNode(const std::string& textFile) {
    Node* node = LayoutLoader::createNode(kGuideNodeLayout);
    if (node) {
        playGirl(node);
    } else {
        node = Node::create();  // the loader has named the file in the log
    }
    // Runs for the loaded layout and for the plain node alike; the first text gets tag 0.
    setGuideText(node, textFile, 0);
    return node;
}

void setGuideText(Node* guideNode, const std::string& textFile, int tag) {
    if (!guideNode) return;
    // The old text goes first, so that the name keeps pointing at a single child.
    if (Node* old = guideNode->getChildByName(kTextNode)) old->removeFromParent();
    RichText* text = Global::getRT(textFile);
    text->setName(kTextNode);
    text->setTag(tag);
    text->setPosition(textPositionIn(guideNode));
    guideNode->addChild(text, 99);
}

}  // namespace guide_art
