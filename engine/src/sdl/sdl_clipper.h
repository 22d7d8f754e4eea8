#pragma once
// Cutting drawn triangles by stencil shapes, for stencils made of solid shapes only (the
// tutorial's holes, a radial sweep, a turned clip rectangle): the content is cut to the inside
// of the shapes (or, inverted, to the outside) on the CPU, so no mask texture is needed. Colour
// and texture coordinates are carried linearly onto the cut edges, which is exact for
// triangles. Pixel space; shapes are convex pieces (triangles of the stencil's outlines).

#include <vector>

#include "engine/types.h"

namespace engine::sdl {

struct ClipVertex {
    Vec2 position;
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;  // 0..255
    Vec2 uv;
};
using ClipPolygon = std::vector<ClipVertex>;  // convex, in order round its outline

// A convex part of a stencil, with its bounds for quick rejection.
struct StencilPiece {
    std::vector<Vec2> points;  // convex, either way round
    float orientation = 1.f;   // +1 or -1: the sign of its area
    Rect bounds;
};
StencilPiece makePiece(std::vector<Vec2> points);  // empty points if it has no area

// The parts of `shapes` (pieces grouped by the shape they came from) with overlaps between
// different shapes removed, so that content cut to their union is drawn once.
std::vector<StencilPiece> disjointPieces(const std::vector<std::vector<StencilPiece>>& shapes);

// What of each polygon lies inside the union of `pieces` (disjoint), or outside all of them
// (inverted). Output polygons are convex.
std::vector<ClipPolygon> cutInside(const std::vector<ClipPolygon>& polygons,
                                   const std::vector<StencilPiece>& pieces);
std::vector<ClipPolygon> cutOutside(const std::vector<ClipPolygon>& polygons,
                                    const std::vector<StencilPiece>& pieces);

}  // namespace engine::sdl
