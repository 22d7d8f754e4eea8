#pragma once
// DrawNode: filled shapes drawn in its own node space - rectangles, circles, polygons - kept as
// polygons so that a renderer can draw them and a ClippingNode can use them as a stencil (the
// tutorial's masks with several holes). Colours are Color4F, 0..1 per channel.

#include <cstddef>
#include <vector>

#include "engine/node.h"

namespace engine {

struct Color4F {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    Color4B toColor4B() const;  // rounded, clamped to 0..255
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4F WHITE;
    static const Color4F BLACK;
};

// One shape as drawn: a closed polygon with a fill and an optional border.
struct DrawShape {
    std::vector<Vec2> points;  // node space, in order round the outline
    Color4F fill;
    float borderWidth = 0.f;  // design units; 0 = no border
    Color4F borderColor;
};

class DrawNode : public Node {
public:
    static DrawNode* create();  // autoreleased
    bool init() override;
    std::string getDescription() const override;

    // --- Shapes (node space; added on top of those already drawn) ---------------------------
    void drawSolidRect(const Vec2& origin, const Vec2& destination,
                       const Color4F& color);                                          // opposite corners
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);  // outline, 1 unit
    // A filled circle (or ellipse with scaleX/Y) as a polygon of `segments` corners; angle in radians.
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                         const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, unsigned count, const Color4F& color);
    void clear();  // forgets every shape

    // --- Queries --------------------------------------------------------------------------------
    const std::vector<DrawShape>& getShapes() const { return _shapes; }
    // True if a shape with a visible fill (alpha > 0) covers the node-space point (edges count).
    bool containsPoint(const Vec2& nodePoint) const;

    // --- Drawing -------------------------------------------------------------------------------
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    std::vector<DrawShape> _shapes;
};

// True if the point lies inside or on the closed polygon (even-odd rule).
bool polygonContainsPoint(const std::vector<Vec2>& polygon, const Vec2& point);

}  // namespace engine
