#pragma once
// ClippingNode: shows its children only where its stencil is drawn (inverted: only where it is
// not). The stencil is any node - a DrawNode with shapes, a sprite, a widget of a layout - drawn
// in the clipping node's space, never on screen. It takes part in the clipping node's life
// cycle, so actions run on it (a stencil that moves reveals a picture bit by bit). Pixels of
// the stencil count where their alpha is above the alpha threshold (1 keeps whole rectangles,
// as cocos without shaders; 0..1).

#include "engine/node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();               // autoreleased; no stencil: children draw unclipped
    static ClippingNode* create(Node* stencil);  // retains the stencil
    bool init() override;
    bool init(Node* stencil);
    ~ClippingNode() override;
    std::string getDescription() const override;

    // --- Stencil --------------------------------------------------------------------------------
    void setStencil(Node* stencil);  // retained; null removes it
    Node* getStencil() const { return _stencil.get(); }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    void setAlphaThreshold(float threshold);  // clamped to 0..1
    float getAlphaThreshold() const { return _alphaThreshold; }

    // --- Queries (headless stand-in for looking at the screen) ----------------------------------
    // True if the stencil covers the world point: a DrawNode by its filled shapes, any other node
    // by its content rectangle; the stencil's visible descendants count too.
    bool stencilCovers(const Vec2& worldPoint) const;
    // True if the children would show at the world point (no stencil: everywhere).
    bool showsContentAt(const Vec2& worldPoint) const;

    // --- Life cycle and drawing (forwarded to the stencil) --------------------------------------
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t inheritedOpacity,
               const Color3B& inheritedColor) override;

private:
    bool ownsStencilLifeCycle() const;  // a stencil placed elsewhere in the tree lives there

    RefPtr<Node> _stencil;
    bool _inverted = false;
    float _alphaThreshold = 1.f;
};

}  // namespace engine
