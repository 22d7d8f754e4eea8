/*
 * Limits its children and its own drawing to where a stencil node covers, or to where it does not
 * when inverted. The stencil is held apart from the child list, so one with no parent gets its
 * enter, exit and cleanup calls from here. visit draws the mask and then the content through the
 * renderer, while stencilCovers and showsContentAt answer for a single point by walking the
 * stencil's tree.
 */
#include "engine/clipping_node.h"

#include <algorithm>

#include "engine/draw_node.h"
#include "engine/renderer.h"

namespace engine {
namespace {

// world: node space of `node` to design space.
bool nodeCovers(const Node& node, const AffineTransform& world, const Vec2& worldPoint) {
    // An invisible node hides its children too, so the walk stops here.
    if (!node.isVisible()) return false;
    const Vec2 local = world.inverse().apply(worldPoint);
    // A DrawNode is tested by its own containsPoint; other nodes count as their content box, and
    // one without a size counts only through its children.
    if (const auto* drawNode = dynamic_cast<const DrawNode*>(&node)) {
        if (drawNode->containsPoint(local)) return true;
    } else {
        const Size& size = node.getContentSize();
        if (size.width > 0.f && size.height > 0.f &&
            Rect(0.f, 0.f, size.width, size.height).containsPoint(local))
            return true;
    }
    for (const Node* child : node.getChildren())
        if (nodeCovers(*child, concat(child->getNodeToParentTransform(), world), worldPoint)) return true;
    return false;
}

}  // namespace

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    // A parentless stencil that is still running has no other node to send its exit calls.
    if (_stencil && ownsStencilLifeCycle() && _stencil->isRunning()) {
        _stencil->onExitTransitionDidStart();
        _stencil->onExit();
    }
}

std::string ClippingNode::getDescription() const {
    return "<ClippingNode | Tag = " + std::to_string(getTag()) + ", Name = " + getName() + ">";
}

// --- Stencil ----------------------------------------------------------------------------------

bool ClippingNode::ownsStencilLifeCycle() const {
    // A stencil under a parent gets its calls from that parent; forwarding them as well would
    // enter or exit it twice.
    return _stencil && !_stencil->getParent();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get()) return;
    if (_stencil && ownsStencilLifeCycle() && _stencil->isRunning()) {
        _stencil->onExitTransitionDidStart();
        _stencil->onExit();
    }
    // The old stencil has to exit before this line drops our reference to it. The new one enters
    // now only if this node is already running.
    _stencil = stencil;
    if (_stencil && ownsStencilLifeCycle() && isRunning()) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    _alphaThreshold = std::clamp(threshold, 0.f, 1.f);
}

bool ClippingNode::stencilCovers(const Vec2& worldPoint) const {
    if (!_stencil) return false;
    // The stencil is placed as if it were a child of this node, whatever its real parent.
    const AffineTransform world = concat(_stencil->getNodeToParentTransform(), getNodeToWorldTransform());
    return nodeCovers(*_stencil, world, worldPoint);
}

bool ClippingNode::showsContentAt(const Vec2& worldPoint) const {
    if (!_stencil) return true;
    // Covered and not inverted shows the content; covered and inverted hides it.
    return stencilCovers(worldPoint) != _inverted;
}

// --- Life cycle -------------------------------------------------------------------------------

void ClippingNode::onEnter() {
    Node::onEnter();
    // Enter calls reach the node first, exit calls the stencil first. The running check skips a
    // stencil that setStencil already entered during Node::onEnter.
    if (ownsStencilLifeCycle() && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (ownsStencilLifeCycle() && _stencil->isRunning()) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (ownsStencilLifeCycle() && _stencil->isRunning()) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (ownsStencilLifeCycle() && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (ownsStencilLifeCycle()) _stencil->cleanup();
    Node::cleanup();
}

// --- Drawing ----------------------------------------------------------------------------------

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t inheritedOpacity,
                         const Color3B& inheritedColor) {
    if (!isVisible()) return;
    if (!_stencil) {
        Node::visit(renderer, parentWorld, inheritedOpacity, inheritedColor);
        return;
    }
    const VisitState state = makeVisitState(parentWorld, inheritedOpacity, inheritedColor);
    RefPtr<Node> stencil = _stencil;  // a draw hook may replace it
    renderer.beginStencil(_inverted, _alphaThreshold);
    // Full opacity and white keep this node's own fade and tint out of the mask.
    stencil->visit(renderer, state.world, 255, Color3B::WHITE);
    renderer.beginStencilContent();
    // One group of children goes under the node's own drawing and the other over it, all before
    // endStencil closes the clip.
    visitChildren(renderer, state, true);
    draw(renderer, state.world, state.displayedOpacity, state.displayedColor);
    visitChildren(renderer, state, false);
    renderer.endStencil();
}

}  // namespace engine
