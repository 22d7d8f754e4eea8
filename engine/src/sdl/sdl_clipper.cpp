/*
 * Clips convex polygons against convex pieces by cutting along one piece edge at a time. Both the
 * inside and the outside cut rest on split, which sorts a polygon's corners to the two sides of an
 * edge line and adds interpolated corners where the outline crosses it. makePiece fixes the sign
 * that tells split which side is the inner one, and disjointPieces uses the same subtraction as
 * cutOutside to make shapes stop sharing area. Slivers left by a cut are dropped on the way.
 */
#include "sdl/sdl_clipper.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

constexpr float kMinArea = 1e-3f;  // square pixels; thinner slivers are dropped

float cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum whose sign tells which way round the points run: (0,0), (2,0), (2,2), (0,2) give
// +4, the reverse order -4. The accessor lets plain points and clip vertices share the loop.
template <class P>
float areaOf(const std::vector<P>& polygon, const Vec2& (*at)(const P&)) {
    float area = 0.f;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2& a = at(polygon[j]);
        const Vec2& b = at(polygon[i]);
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

const Vec2& pointOf(const Vec2& p) {
    return p;
}
const Vec2& positionOf(const ClipVertex& v) {
    return v.position;
}

// Reads the first corner unchecked, so the polygon must not be empty.
Rect boundsOf(const ClipPolygon& polygon) {
    float minX = polygon[0].position.x, maxX = minX, minY = polygon[0].position.y, maxY = minY;
    for (const ClipVertex& v : polygon) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The comparisons are strict: rectangles that only share an edge do not meet, as there is no
// common area to cut.
bool boundsMeet(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.r = a.r + (b.r - a.r) * t;
    v.g = a.g + (b.g - a.g) * t;
    v.b = a.b + (b.b - a.b) * t;
    v.a = a.a + (b.a - a.a) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    return v;
}

// Splits a convex polygon by the line through a and b: `in` gets the side where the piece of
// that orientation lies, `out` the other.
void split(const ClipPolygon& polygon, const Vec2& a, const Vec2& b, float orientation, ClipPolygon& in,
           ClipPolygon& out) {
    // Both outputs are overwritten before the polygon is read, so neither may be the polygon
    // itself.
    in.clear();
    out.clear();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ClipVertex& p = polygon[i];
        const ClipVertex& q = polygon[(i + 1) % n];
        const float dp = cross(a, b, p.position) * orientation;
        const float dq = cross(a, b, q.position) * orientation;
        // A corner exactly on the line goes to both sides, which closes both halves there; the
        // strict test below then adds no second corner at the same place.
        if (dp >= 0.f) in.push_back(p);
        if (dp <= 0.f) out.push_back(p);
        if ((dp > 0.f && dq < 0.f) || (dp < 0.f && dq > 0.f)) {
            // dp and dq grow with the distance from the line, so dp = 3 and dq = -1 put the cut at
            // t = 0.75 on the way from p to q.
            const ClipVertex cut = lerp(p, q, dp / (dp - dq));
            in.push_back(cut);
            out.push_back(cut);
        }
    }
}

bool keep(const ClipPolygon& polygon) {
    return polygon.size() >= 3 && std::fabs(areaOf(polygon, &positionOf)) > kMinArea;
}

ClipPolygon toClip(const std::vector<Vec2>& points) {
    ClipPolygon polygon;
    for (const Vec2& p : points) {
        ClipVertex v;
        v.position = p;
        polygon.push_back(v);
    }
    return polygon;
}

std::vector<Vec2> toPoints(const ClipPolygon& polygon) {
    std::vector<Vec2> points;
    for (const ClipVertex& v : polygon) points.push_back(v.position);
    return points;
}

// Appends what of `polygon` lies outside the piece.
void appendOutside(const ClipPolygon& polygon, const StencilPiece& piece, std::vector<ClipPolygon>& out) {
    if (!boundsMeet(boundsOf(polygon), piece.bounds)) {
        out.push_back(polygon);
        return;
    }
    ClipPolygon rest = polygon, in, outside;
    const std::size_t n = piece.points.size();
    // Peels the polygon edge by edge: what lies beyond an edge is finished output, and only the
    // inner remainder meets the next edge. The parts therefore do not overlap, and what is left
    // after the last edge lies inside the piece and is discarded.
    for (std::size_t i = 0; i < n && !rest.empty(); ++i) {
        split(rest, piece.points[i], piece.points[(i + 1) % n], piece.orientation, in, outside);
        if (keep(outside)) out.push_back(outside);
        rest = keep(in) ? in : ClipPolygon();
    }
}

}  // namespace

StencilPiece makePiece(std::vector<Vec2> points) {
    StencilPiece piece;
    if (points.size() < 3) return piece;
    const float area = areaOf(points, &pointOf);
    if (std::fabs(area) <= kMinArea) return piece;
    // split multiplies by this sign, so the inner side comes out positive for either direction of
    // the outline.
    piece.orientation = area > 0.f ? 1.f : -1.f;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    piece.bounds = Rect(minX, minY, maxX - minX, maxY - minY);
    piece.points = std::move(points);
    return piece;
}

std::vector<StencilPiece> disjointPieces(const std::vector<std::vector<StencilPiece>>& shapes) {
    std::vector<StencilPiece> result;
    for (const std::vector<StencilPiece>& shape : shapes) {
        // Only pieces of earlier shapes are subtracted. Pieces of one shape are taken not to
        // overlap each other, and the fixed count keeps the loop below off the ones this shape is
        // adding.
        const std::size_t earlier = result.size();
        for (const StencilPiece& piece : shape) {
            std::vector<ClipPolygon> parts{toClip(piece.points)};
            for (std::size_t k = 0; k < earlier && !parts.empty(); ++k) {
                std::vector<ClipPolygon> next;
                for (const ClipPolygon& part : parts) appendOutside(part, result[k], next);
                parts.swap(next);
            }
            for (const ClipPolygon& part : parts) {
                StencilPiece made = makePiece(toPoints(part));
                if (!made.points.empty()) result.push_back(std::move(made));
            }
        }
    }
    return result;
}

std::vector<ClipPolygon> cutInside(const std::vector<ClipPolygon>& polygons,
                                   const std::vector<StencilPiece>& pieces) {
    std::vector<ClipPolygon> out;
    ClipPolygon in, outside;
    for (const ClipPolygon& polygon : polygons) {
        const Rect bounds = boundsOf(polygon);
        for (const StencilPiece& piece : pieces) {
            if (!boundsMeet(bounds, piece.bounds)) continue;
            ClipPolygon part = polygon;
            const std::size_t n = piece.points.size();
            // Each edge keeps the inner half only, and the loop stops once no area worth drawing
            // is left. A polygon yields one part for each piece it meets, so overlapping pieces
            // would yield the shared area twice.
            for (std::size_t i = 0; i < n && keep(part); ++i) {
                split(part, piece.points[i], piece.points[(i + 1) % n], piece.orientation, in, outside);
                part.swap(in);
            }
            if (keep(part)) out.push_back(part);
        }
    }
    return out;
}

std::vector<ClipPolygon> cutOutside(const std::vector<ClipPolygon>& polygons,
                                    const std::vector<StencilPiece>& pieces) {
    std::vector<ClipPolygon> current = polygons;
    // Each piece is taken from what the earlier ones left, so overlapping pieces do no harm here.
    for (const StencilPiece& piece : pieces) {
        std::vector<ClipPolygon> next;
        for (const ClipPolygon& polygon : current) appendOutside(polygon, piece, next);
        current.swap(next);
        if (current.empty()) break;
    }
    return current;
}

}  // namespace engine::sdl
