#pragma once
// Geometry for the SDL renderer: the mapping from design space to output pixels, and polygons
// cut into triangles for SDL_RenderGeometry.

#include <cstddef>
#include <vector>

#include "engine/affine_transform.h"
#include "engine/draw_batch.h"
#include "engine/glview.h"
#include "engine/types.h"

namespace engine::sdl {

// Design space (y up) to the renderer's output pixels (y down), through the view's scale and
// viewport; the output may be larger than the view's frame (a high-density window).
AffineTransform makeProjection(const GLView& view, int outputWidth, int outputHeight);

// Triangles (index triples into points) covering a simple polygon given in order round its
// outline, either way round. Convex polygons become a fan; others are cut by ear clipping, which
// falls back to a fan if the outline crosses itself. Empty for fewer than 3 points or no area.
std::vector<int> triangulate(const Vec2* points, std::size_t count);

// True when the transform keeps rectangles upright (no rotation or skew).
bool keepsAxes(const AffineTransform& t);

// Integer pixel bounds of points: edges rounded to the nearest pixel edge (what a clip rectangle
// keeps), or outward to every pixel the points touch.
PixelRect pixelBounds(const Vec2* points, std::size_t count, bool outward = false);

}  // namespace engine::sdl
