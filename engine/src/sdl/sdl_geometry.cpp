/*
 * Computes the mapping from design space to output pixels, cuts polygon outlines into triangles
 * and finds pixel bounds. triangulate takes the sign of the outline's area as its orientation and
 * multiplies each cross product by it, so the same tests work for outlines given either way round.
 * The functions keep no state, and the sums behind the orientation tests are done in double to
 * limit rounding error.
 */
#include "sdl/sdl_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

// Positive when o, a, b turn from the x axis towards the y axis: (0,0), (1,0), (0,1) gives 1.
double cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

// Shoelace sum; j trails i by one point and starts at the last, which closes the outline.
double signedArea(const Vec2* p, std::size_t n) {
    double area = 0.0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        area += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
    return area * 0.5;
}

bool isConvex(const Vec2* p, std::size_t n, double orientation) {
    for (std::size_t i = 0; i < n; ++i) {
        const double turn = cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        // The small tolerance lets points in a straight line pass as convex.
        if (turn * orientation < -1e-9) return false;
    }
    return true;
}

std::vector<int> fan(const std::vector<int>& ring) {
    std::vector<int> out;
    // A ring 0 1 2 3 gives the triangles 0 1 2 and 0 2 3; fewer than three indices give none.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        out.push_back(ring[0]);
        out.push_back(ring[i]);
        out.push_back(ring[i + 1]);
    }
    return out;
}

// The tests are strict, so a point on an edge does not count as inside and does not block an ear.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c, double orientation) {
    return cross(a, b, p) * orientation > 0 && cross(b, c, p) * orientation > 0 &&
           cross(c, a, p) * orientation > 0;
}

}  // namespace

AffineTransform makeProjection(const GLView& view, int outputWidth, int outputHeight) {
    const Size frame = view.getFrameSize();
    const float kx = frame.width > 0.f ? static_cast<float>(outputWidth) / frame.width : 1.f;
    const float ky = frame.height > 0.f ? static_cast<float>(outputHeight) / frame.height : 1.f;
    const Rect viewPort = view.getViewPortRect();
    AffineTransform p;
    p.a = view.getScaleX() * kx;
    p.b = 0.f;
    p.c = 0.f;
    p.d = -view.getScaleY() * ky;
    p.tx = viewPort.origin.x * kx;
    // The y axis flips here. With a frame 600 high, an output twice as large and a viewport origin
    // of (10, 20), design (0, 0) lands at x = 20 and y = (600 - 20) * 2 = 1160.
    p.ty = (frame.height - viewPort.origin.y) * ky;
    return p;
}

std::vector<int> triangulate(const Vec2* points, std::size_t count) {
    if (!points || count < 3) return {};
    const double area = signedArea(points, count);
    // Written as a negation so that a NaN area is rejected as well.
    if (!(std::fabs(area) > 1e-9)) return {};
    const double orientation = area > 0 ? 1.0 : -1.0;
    std::vector<int> ring(count);
    for (std::size_t i = 0; i < count; ++i) ring[i] = static_cast<int>(i);
    if (isConvex(points, count, orientation)) return fan(ring);

    std::vector<int> out;
    std::size_t guard = count * count + 8;  // each pass removes an ear; a crossed outline has none
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const int ia = ring[(i + ring.size() - 1) % ring.size()];
            const int ib = ring[i];
            const int ic = ring[(i + 1) % ring.size()];
            const Vec2& a = points[ia];
            const Vec2& b = points[ib];
            const Vec2& c = points[ic];
            if (cross(a, b, c) * orientation <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (int k : ring) {
                if (k == ia || k == ib || k == ic) continue;
                if (insideTriangle(points[k], a, b, c, orientation)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // An ear holds no other ring point, so cutting it off leaves the rest of the outline
            // intact. The scan then starts over, because the neighbours' corners have changed.
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // No ear was found, so another pass would find none either; what is left goes to the fan
        // below.
        if (!clipped) break;
    }
    if (ring.size() == 3) {
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    } else if (ring.size() > 3) {
        const std::vector<int> rest = fan(ring);
        out.insert(out.end(), rest.begin(), rest.end());
    }
    return out;
}

// Scaling and mirroring pass; a quarter turn does not, as its b and c are not zero.
bool keepsAxes(const AffineTransform& t) {
    return std::fabs(t.b) < 1e-6f && std::fabs(t.c) < 1e-6f;
}

PixelRect pixelBounds(const Vec2* points, std::size_t count, bool outward) {
    if (!points || count == 0) return {};
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    const auto low = [outward](float v) { return static_cast<int>(outward ? std::floor(v) : std::round(v)); };
    const auto high = [outward](float v) { return static_cast<int>(outward ? std::ceil(v) : std::round(v)); };
    PixelRect r;
    r.x = low(minX);
    r.y = low(minY);
    // Taken from the rounded edges, not by rounding the width, so rectangles that share an edge
    // still meet. From 1.6 to 3.4 gives x = 2 and w = 1, or outward x = 1 and w = 3.
    r.w = high(maxX) - r.x;
    r.h = high(maxY) - r.y;
    return r;
}

}  // namespace engine::sdl
