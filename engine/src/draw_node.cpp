/*
 * Collects filled and outlined polygons in node space and replays them to the renderer on each
 * draw. The drawing calls only append to _shapes, after turning rectangles, dots and circles into
 * point lists, so a shape stays until clear() and shapes are handed over in the order they were
 * added. draw() tints the stored float colours and converts them to bytes at the last moment.
 * containsPoint() runs its hit test on the same point lists.
 */
#include "engine/draw_node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {
namespace {

// NaN would pass straight through std::clamp, so anything non-finite becomes 0 first. Rounding is
// to nearest: 0.5 gives 127.5, which becomes 128.
uint8_t channel(float v) {
    const float clamped = std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f);
    return static_cast<uint8_t>(std::lround(clamped * 255.f));
}

bool onSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // The cross product grows with edge length, so the tolerance does too. For an edge from (0,0)
    // to (10,0) and a point at (5, 0.00005), cross is 0.0005 against a limit of 0.001, and the
    // point counts as on the edge.
    const float scale = std::max({std::fabs(b.x - a.x), std::fabs(b.y - a.y), 1.f});
    if (std::fabs(cross) > 1e-4f * scale) return false;
    // The cross product only proves the point is on the endless line; this box test rejects points
    // beyond the ends.
    return p.x >= std::min(a.x, b.x) - 1e-4f && p.x <= std::max(a.x, b.x) + 1e-4f &&
           p.y >= std::min(a.y, b.y) - 1e-4f && p.y <= std::max(a.y, b.y) + 1e-4f;
}

// The border as one thin quad per edge, centred on the edge.
void drawBorder(Renderer& renderer, const AffineTransform& world, const DrawShape& shape,
                const Color4B& color) {
    const std::size_t n = shape.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& a = shape.points[i];
        const Vec2& b = shape.points[(i + 1) % n];
        const float length = a.distance(b);
        // Repeated points give an edge with no direction, and the next line would divide by zero.
        if (length <= 0.f) continue;
        // The edge's normal, scaled to half the border width. An edge from (0,0) to (10,0) with
        // width 2 gives (0,1), so the quad reaches from y = -1 to y = 1.
        const Vec2 half = Vec2(-(b.y - a.y), b.x - a.x) * (shape.borderWidth * 0.5f / length);
        const Vec2 quad[4] = {a + half, b + half, b - half, a - half};
        renderer.drawSolidPolygon(world, quad, 4, color);
    }
}

}  // namespace

const Color4F Color4F::WHITE(1.f, 1.f, 1.f, 1.f);
const Color4F Color4F::BLACK(0.f, 0.f, 0.f, 1.f);

Color4B Color4F::toColor4B() const {
    return Color4B(channel(r), channel(g), channel(b), channel(a));
}

// Even-odd test: counts the edges crossed by a ray going right from the point, and an odd count
// means inside. Points on the outline count as inside and are settled before any counting.
bool polygonContainsPoint(const std::vector<Vec2>& polygon, const Vec2& point) {
    const std::size_t n = polygon.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[j];
        if (onSegment(a, b, point)) return true;
        // An end exactly at the point's height counts as not above it, so a vertex shared by two
        // edges is not counted twice. Horizontal edges fail the test, which keeps the division
        // below away from zero.
        if ((a.y > point.y) != (b.y > point.y)) {
            const float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x < x) inside = !inside;
        }
    }
    return inside;
}

DrawNode* DrawNode::create() {
    return createAutoreleased<DrawNode>();
}

bool DrawNode::init() {
    return Node::init();
}

std::string DrawNode::getDescription() const {
    return "<DrawNode | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Shapes = " + std::to_string(_shapes.size()) + ">";
}

// --- Shapes -----------------------------------------------------------------------------------

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination,
                             Vec2(origin.x, destination.y)};
    drawSolidPoly(corners, 4, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination,
                             Vec2(origin.x, destination.y)};
    // The transparent fill makes draw() skip the interior and containsPoint() ignore the shape.
    drawPolygon(corners, 4, Color4F(0.f, 0.f, 0.f, 0.f), 1.f, color);
}

// The scales apply after the rotation, so angle moves the first vertex round the outline without
// turning the ellipse's axes. With radius 10, angle 0, 4 segments and unit scales, the points are
// (10,0), (0,10), (-10,0) and (0,-10).
void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, const Color4F& color) {
    if (segments < 3) segments = 3;
    DrawShape shape;
    shape.fill = color;
    shape.points.reserve(segments);
    const float step = 2.f * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float a = angle + step * static_cast<float>(i);
        shape.points.emplace_back(center.x + radius * std::cos(a) * scaleX,
                                  center.y + radius * std::sin(a) * scaleY);
    }
    _shapes.push_back(std::move(shape));
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.f, 1.f, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    drawSolidCircle(position, radius, 0.f, 24, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) {
        log("DrawNode::drawPolygon: %d vertices; a polygon needs 3", vertices ? count : 0);
        return;
    }
    DrawShape shape;
    // The points are copied, so the caller's array may be a temporary, as in the rectangle
    // methods.
    shape.points.assign(vertices, vertices + count);
    shape.fill = fillColor;
    shape.borderWidth = borderWidth > 0.f ? borderWidth : 0.f;
    shape.borderColor = borderColor;
    _shapes.push_back(std::move(shape));
}

void DrawNode::drawSolidPoly(const Vec2* vertices, unsigned count, const Color4F& color) {
    drawPolygon(vertices, static_cast<int>(count), color, 0.f, Color4F());
}

void DrawNode::clear() {
    _shapes.clear();
}

// Only filled shapes can be hit, and the width of a border adds nothing to the area.
bool DrawNode::containsPoint(const Vec2& nodePoint) const {
    for (const DrawShape& shape : _shapes)
        if (shape.fill.a > 0.f && polygonContainsPoint(shape.points, nodePoint)) return true;
    return false;
}

// --- Drawing ----------------------------------------------------------------------------------

void DrawNode::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                    const Color3B& displayedColor) {
    const Color4F tint(Color4B(displayedColor.r, displayedColor.g, displayedColor.b, displayedOpacity));
    const auto tinted = [&tint](const Color4F& c) {
        return Color4F(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a).toColor4B();
    };
    for (const DrawShape& shape : _shapes) {
        // The fill goes first so that the inner half of the border lies over it.
        if (shape.fill.a > 0.f)
            renderer.drawSolidPolygon(world, shape.points.data(), shape.points.size(), tinted(shape.fill));
        if (shape.borderWidth > 0.f && shape.borderColor.a > 0.f)
            drawBorder(renderer, world, shape, tinted(shape.borderColor));
    }
}

}  // namespace engine
