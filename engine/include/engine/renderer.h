#pragma once
// Renderer: draws the running scene. The Director calls render(scene) once per frame; render
// begins the frame, visits the tree in draw order (children with z < 0, the node, children with
// z >= 0; invisible subtrees skipped) with world transforms, and ends the frame. Nodes call the
// primitives below from their draw hook; a back end overrides what it can draw. Headless, the
// NullRenderer draws nothing and only counts: it skips the walk, since draw hooks only describe
// what to show (transforms, sizes and order are worked out on demand, not while drawing).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/affine_transform.h"
#include "engine/types.h"

namespace engine {

class Node;

// A picture: a rectangle of a texture drawn over the node's rectangle (0,0)-(size).
struct TextureQuad {
    std::string_view texturePath;  // as the texture cache knows it; may name a missing file
    Rect textureRect;              // pixels inside the texture
    bool rotated = false;          // the atlas stores the rectangle turned 90 degrees clockwise
    Size size;                     // design units, in node space
    Color3B color;
    uint8_t opacity = 255;
    bool flippedX = false, flippedY = false;
};

// A block of text laid out inside the node's rectangle (0,0)-(dimensions).
struct TextRun {
    std::string_view text;
    std::string_view fontName;  // a font file or a system font name
    float fontSize = 12.f;
    Size dimensions;              // design units; zero means "as wide as the text"
    int horizontalAlignment = 0;  // 0 left, 1 centre, 2 right
    int verticalAlignment = 0;    // 0 top, 1 centre, 2 bottom
    Color3B color;
    uint8_t opacity = 255;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // One frame: beginFrame, scene->visit, endFrame. Null scene, or a renderer that draws
    // nothing: an empty frame.
    void render(Node* scene, const Size& designSize, const Rect& visibleRect);
    virtual bool drawsAnything() const { return true; }  // false: the tree is not visited

    // --- Frame (back ends) ------------------------------------------------------------------
    virtual void beginFrame(const Size& /*designSize*/, const Rect& /*visibleRect*/) {}
    virtual void endFrame() {}

    // --- Primitives (world: node space -> design space) -------------------------------------
    virtual void drawSolidRect(const AffineTransform& /*world*/, const Rect& /*rect*/,
                               const Color4B& /*color*/) {}
    virtual void drawTexture(const AffineTransform& /*world*/, const TextureQuad& /*quad*/) {}
    virtual void drawText(const AffineTransform& /*world*/, const TextRun& /*run*/) {}
    // Clipping: what is drawn until the matching pop is cut to the rectangle (node space).
    virtual void pushClipRect(const AffineTransform& /*world*/, const Rect& /*rect*/) {}
    virtual void popClip() {}
    // A filled polygon (DrawNode shapes), points in node space; concave ones fill even-odd.
    virtual void drawSolidPolygon(const AffineTransform& /*world*/, const Vec2* /*points*/,
                                  std::size_t /*count*/, const Color4B& /*color*/) {}
    // Stencil clipping (ClippingNode): what is drawn between beginStencil and
    // beginStencilContent only marks a mask (where its alpha is above alphaThreshold, 0..1);
    // what is drawn from there until endStencil shows only inside the mask (inverted: only
    // outside it). Masks nest: an inner one also stays inside the outer one.
    virtual void beginStencil(bool /*inverted*/, float /*alphaThreshold*/) {}
    virtual void beginStencilContent() {}
    virtual void endStencil() {}

    uint64_t getFrameCount() const { return _frames; }  // frames rendered so far

private:
    uint64_t _frames = 0;
};

// Headless: draws nothing, so it does not visit the tree either.
class NullRenderer : public Renderer {
public:
    bool drawsAnything() const override { return false; }
};

}  // namespace engine
