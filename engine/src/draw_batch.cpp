/*
 * Collects triangle pieces in drawing order and hands them to a BatchSink as runs of equal state,
 * leaving out what later opaque pieces cover. add checks the input, may split a mostly opaque
 * quad, and copies the geometry into shared vertex and index arrays. flush goes through drawHeld,
 * which first lets hideCovered mark or trim pieces and then merges neighbours into runs. Pieces
 * refer to the shared arrays by offset, so the arrays may grow but are emptied only together with
 * the pieces, in discard. Hiding rests on two estimates that err in opposite directions: touched
 * is never too small, filled never too large.
 */
#include "engine/draw_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// How far inside an edge a pixel centre must be to count as surely filled: the back end's
// arithmetic (projection, fixed point) moves edges by far less than this.
constexpr float kEdgeSafety = 0.05f;
// Opaque rectangles kept while looking back for what they hide: the largest ones.
constexpr std::size_t kMaxCovers = 8;
// Trimming: only quads over this share of the target, cut into at most so many pieces, and only
// when that leaves out at least a tenth of them.
constexpr int kTrimFromShare = 16;
// Once the rectangles left over exceed this number, trim gives up and the piece is drawn whole.
constexpr std::size_t kMaxFragments = 12;
constexpr double kTrimWhenLeft = 0.9;
// Pictures opaque but for their edges go out as their unblended inside from this many pixels.
constexpr double kSplitFromPixels = 64.0 * 64.0;

// The tolerance is absolute. From 1024 upwards neighbouring floats are further apart than this, so
// there only equal values match.
bool same(float a, float b) {
    return std::fabs(a - b) < 1e-4f;
}

// FNV-1a over the bytes of plain values: a piece's key.
void mix(std::uint64_t& key, const void* bytes, std::size_t size) {
    // The order of the bytes matters, so the same values mixed in another order give another key.
    // The multiplication wraps modulo 2^64, which unsigned arithmetic defines.
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) key = (key ^ p[i]) * 0x100000001b3ull;
}

// Reads the raw bytes of the value, so padding inside T would end up in the key. keyOf passes
// vertex fields one at a time.
template <typename T>
void mixValue(std::uint64_t& key, const T& value) {
    mix(key, &value, sizeof value);
}

bool sameColour(const Color4B& a, const Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Twice the signed area of the triangle o, a, b; the sign tells the winding. The products are
// taken in double to keep precision with large coordinates.
double cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

// Multiplied as doubles, because the product of two large ints could overflow.
double pixelCount(const PixelRect& r) {
    return r.empty() ? 0.0 : static_cast<double>(r.w) * static_cast<double>(r.h);
}

// Whole pixels [first, end) surely filled along one axis by an edge pair at lo..hi: those whose
// centre is safely inside (how triangles are filled), and those a copy truncating the corner and
// the length to whole pixels fills (how the software driver draws an upright quad).
void filledSpan(float lo, float hi, int& first, int& end) {
    // Both filling rules must agree, so the later start and the earlier end win. For lo = 10.6 and
    // hi = 20.4 the centres give 11..20, while the copy starts at 10 and takes 9 whole pixels, up
    // to 19; the result is [11, 19). The end can come out at or before the start, which callers
    // must check. The int conversions need values in range, so callers reject coordinates beyond a
    // million first.
    const int centresFirst = static_cast<int>(std::ceil(lo + kEdgeSafety - 0.5f));
    const int centresEnd = static_cast<int>(std::floor(hi - kEdgeSafety - 0.5f)) + 1;
    const int copyFirst = static_cast<int>(lo);
    const int copyEnd = copyFirst + static_cast<int>(hi - lo);
    first = std::max(centresFirst, copyFirst);
    end = std::min(centresEnd, copyEnd);
}

}  // namespace

bool PixelRect::contains(const PixelRect& o) const {
    // An empty rectangle lies inside any other, so hideCovered hides a piece that touches no pixel
    // as soon as it has one cover.
    if (o.empty()) return true;
    return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    PixelRect r{x0, y0, x1 - x0, y1 - y0};
    // Rectangles that do not meet give a negative size here. Spans 0..10 and 20..30 yield 10 - 20
    // = -10, which becomes 0, so callers see an empty result and not a negative one.
    if (r.w < 0) r.w = 0;
    if (r.h < 0) r.h = 0;
    return r;
}

// --- Geometry -----------------------------------------------------------------------------------

PixelRect DrawBatch::touchedPixels(const BatchVertex* vertices, int vertexCount, const PixelRect& area) {
    if (!vertices || vertexCount <= 0) return {};
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x), maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y), maxY = std::max(maxY, vertices[i].position.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return area;  // nothing sensible to bound by: assume all of it
    // Clamped to the target before the conversion, so corners far off it cannot overflow an int.
    const auto clampX = [&](float v) { return std::clamp(v, area.x - 2.f, static_cast<float>(area.x + area.w) + 2.f); };
    const auto clampY = [&](float v) { return std::clamp(v, area.y - 2.f, static_cast<float>(area.y + area.h) + 2.f); };
    // Rounded outward and widened by one pixel, since a piece may be hidden only if nothing it
    // could touch is left out. A span of 10.2..20.7 becomes 9..22. The clamp leaves two pixels of
    // room so that this widening cannot pull in geometry that lies off the target: with a right
    // edge at 100, a far corner clamps to 102, widens to 101, and the intersection is empty.
    const int x0 = static_cast<int>(std::floor(clampX(minX))) - 1;
    const int y0 = static_cast<int>(std::floor(clampY(minY))) - 1;
    const int x1 = static_cast<int>(std::ceil(clampX(maxX))) + 1;
    const int y1 = static_cast<int>(std::ceil(clampY(maxY))) + 1;
    const PixelRect outward{x0, y0, x1 - x0, y1 - y0};
    return intersect(outward, area);
}

PixelRect DrawBatch::filledPixels(const BatchVertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
    // Answers empty whenever it cannot be sure. That is the harmless direction, because an empty
    // result only means that nothing gets hidden behind this piece.
    if (!vertices || vertexCount != 4 || !indices || indexCount != 6) return {};
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, vertices[i].position.x), maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y), maxY = std::max(maxY, vertices[i].position.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return {};
    // From here on the box is at least a pixel wide and high, so left and right, or top and
    // bottom, cannot both match one corner.
    if (maxX - minX < 1.f || maxY - minY < 1.f) return {};
    // Every corner on a corner of the box, and all four corners there.
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2& p = vertices[i].position;
        const bool left = same(p.x, minX), right = same(p.x, maxX);
        const bool top = same(p.y, minY), bottom = same(p.y, maxY);
        if (!(left || right) || !(top || bottom)) return {};
        // One bit per box corner: top left 1, top right 2, bottom left 4, bottom right 8. Two
        // vertices on the same corner leave a bit unset, and the sum falls short of 15.
        seen |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
    }
    if (seen != 0xF) return {};
    // The two triangles must cover the box, not fold over half of it twice.
    double covered = 0.0;
    for (int t = 0; t < 6; t += 3) {
        for (int k = 0; k < 3; ++k)
            if (indices[t + k] < 0 || indices[t + k] >= 4) return {};
        covered += std::fabs(cross(vertices[indices[t]].position, vertices[indices[t + 1]].position,
                                   vertices[indices[t + 2]].position)) * 0.5;
    }
    const double box = static_cast<double>(maxX - minX) * (maxY - minY);
    if (std::fabs(covered - box) > box * 1e-3) return {};
    // Far off the target there is nothing to hide; keep the arithmetic in range.
    if (std::fabs(minX) > 1e6f || std::fabs(maxX) > 1e6f || std::fabs(minY) > 1e6f || std::fabs(maxY) > 1e6f)
        return {};
    int x0, x1, y0, y1;
    filledSpan(minX, maxX, x0, x1);
    filledSpan(minY, maxY, y0, y1);
    // A quad of a pixel or more can still have no pixel that both filling rules are sure of.
    if (x1 <= x0 || y1 <= y0) return {};
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// The same estimate for a plain box, without the checks on corners and triangles. addPiece and
// splitInside intersect it with the quad's own filled pixels, so the box must be in the same
// coordinates as the vertices.
PixelRect DrawBatch::filledInside(const Rect& box) {
    const float x0 = box.getMinX(), x1 = box.getMaxX(), y0 = box.getMinY(), y1 = box.getMaxY();
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return {};
    if (std::fabs(x0) > 1e6f || std::fabs(x1) > 1e6f || std::fabs(y0) > 1e6f || std::fabs(y1) > 1e6f) return {};
    int fx0, fx1, fy0, fy1;
    filledSpan(x0, x1, fx0, fx1);
    filledSpan(y0, y1, fy0, fy1);
    if (fx1 <= fx0 || fy1 <= fy0) return {};
    return PixelRect{fx0, fy0, fx1 - fx0, fy1 - fy0};
}

double DrawBatch::areaInside(const Vec2& a, const Vec2& b, const Vec2& c, const PixelRect& box) {
    if (box.empty()) return 0.0;
    // The triangle cut by the box's four edges in turn.
    Vec2 buffers[2][9];
    // Cutting a convex shape by one line adds at most one corner, so four cuts leave at most 3 + 4
    // = 7 points, within the nine each buffer holds.
    int count = 3;
    buffers[0][0] = a, buffers[0][1] = b, buffers[0][2] = c;
    const float edges[4] = {static_cast<float>(box.x), static_cast<float>(box.x + box.w),
                            static_cast<float>(box.y), static_cast<float>(box.y + box.h)};
    int from = 0;
    for (int e = 0; e < 4 && count > 0; ++e) {
        const bool vertical = e < 2;
        const bool keepAbove = e % 2 == 0;  // keep what is right of / below the first edge of each pair
        const float edge = edges[e];
        const auto inside = [&](const Vec2& p) {
            const float v = vertical ? p.x : p.y;
            return keepAbove ? v >= edge : v <= edge;
        };
        // The two buffers swap roles after each cut: the last result is the next input.
        Vec2* in = buffers[from];
        Vec2* out = buffers[1 - from];
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Vec2& p = in[i];
            const Vec2& q = in[(i + 1) % count];
            const bool pIn = inside(p), qIn = inside(q);
            if (pIn) out[kept++] = p;
            if (pIn != qIn) {
                const float pv = vertical ? p.x : p.y, qv = vertical ? q.x : q.y;
                // p and q lie on different sides of the edge, so qv - pv is not zero. With the
                // edge at 10, pv = 4 and qv = 16, t is 0.5 and the new point is halfway.
                const float t = (edge - pv) / (qv - pv);
                out[kept++] = Vec2(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
            }
        }
        count = kept;
        from = 1 - from;
    }
    double area = 0.0;
    const Vec2* p = buffers[from];
    // Shoelace formula, with j one corner behind i. If a cut left no corners the loop does not run
    // and the area is 0.
    for (int i = 0, j = count - 1; i < count; j = i++)
        area += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
    return std::fabs(area) * 0.5;
}

// --- Upright quads ------------------------------------------------------------------------------

bool DrawBatch::uprightQuad(const BatchVertex* corners, const int* order, UprightQuad& quad) {
    if (filledPixels(corners, 4, order, 6).empty()) return false;  // not an upright rectangle
    // part gives its four new vertices a single colour, so a quad with a gradient cannot be cut up
    // this way.
    for (int i = 1; i < 4; ++i)
        if (!sameColour(corners[i].color, corners[0].color)) return false;
    // The corners at the box's top left, top right and bottom left give the texture's mapping.
    quad.minX = quad.maxX = corners[0].position.x;
    quad.minY = quad.maxY = corners[0].position.y;
    for (int i = 0; i < 4; ++i) {
        const BatchVertex& v = corners[i];
        quad.minX = std::min(quad.minX, v.position.x), quad.maxX = std::max(quad.maxX, v.position.x);
        quad.minY = std::min(quad.minY, v.position.y), quad.maxY = std::max(quad.maxY, v.position.y);
    }
    // Looks corners up by position, so the order of the vertices does not matter and a mirrored
    // picture keeps its mapping. filledPixels has already found a vertex on each corner, so the
    // final return is a mere fallback.
    const auto at = [&](bool right, bool bottom) -> const BatchVertex& {
        for (int i = 0; i < 4; ++i) {
            const Vec2& p = corners[i].position;
            if (same(p.x, right ? quad.maxX : quad.minX) && same(p.y, bottom ? quad.maxY : quad.minY)) return corners[i];
        }
        return corners[0];
    };
    quad.uv00 = at(false, false).uv, quad.uv10 = at(true, false).uv, quad.uv01 = at(false, true).uv;
    // With one affine mapping the fourth corner follows from the other three: uv11 = uv10 + uv01 -
    // uv00. uvAt uses just those three, so any other mapping would shift the texture in the cut
    // parts.
    const Vec2 skew = quad.uv00 + at(true, true).uv - quad.uv10 - quad.uv01;
    if (std::fabs(skew.x) > 1e-5f || std::fabs(skew.y) > 1e-5f) return false;  // not one affine mapping
    quad.color = corners[0].color;
    return true;
}

Vec2 DrawBatch::UprightQuad::uvAt(float x, float y) const {
    // The divisions hold because uprightQuad accepts no box narrower or lower than a pixel. In a
    // quad from 0 to 100, x = 25 gives u = 0.25, a quarter of the way from uv00 to uv10.
    const float u = (x - minX) / (maxX - minX), v = (y - minY) / (maxY - minY);
    return uv00 + (uv10 - uv00) * u + (uv01 - uv00) * v;
}

bool DrawBatch::UprightQuad::part(const PixelRect& r, std::vector<BatchVertex>& vertices, std::vector<int>& indices,
                                  Piece& piece) const {
    // Cut along whole pixels, keeping the quad's own edges where they bound it.
    const float x0 = std::max(minX, static_cast<float>(r.x)), x1 = std::min(maxX, static_cast<float>(r.x + r.w));
    const float y0 = std::max(minY, static_cast<float>(r.y)), y1 = std::min(maxY, static_cast<float>(r.y + r.h));
    // Nothing of the quad lies in r. Returning before the arrays are touched lets callers simply
    // skip the part.
    if (!(x1 > x0) || !(y1 > y0)) return false;
    // Fills in the ranges alone; state and touched pixels are left to the caller. The indices
    // count from the part's own first vertex, as they do for other pieces.
    piece.firstVertex = static_cast<int>(vertices.size());
    piece.vertexCount = 4;
    piece.firstIndex = static_cast<int>(indices.size());
    piece.indexCount = 6;
    const Vec2 box[4] = {Vec2(x0, y1), Vec2(x1, y1), Vec2(x1, y0), Vec2(x0, y0)};
    for (const Vec2& p : box) vertices.push_back(BatchVertex{p, color, uvAt(p.x, p.y)});
    indices.insert(indices.end(), {0, 1, 2, 0, 2, 3});
    return true;
}

// --- Adding and drawing -------------------------------------------------------------------------

PixelRect DrawBatch::reach(const BatchState& state) const {
    // state.clip is read only when clipped is set; otherwise the whole target counts.
    return state.clipped ? intersect(_area, state.clip) : _area;
}

void DrawBatch::add(const BatchState& state, const BatchVertex* vertices, int vertexCount, const int* indices,
                    int indexCount, bool opaque, const Rect* opaqueBox) {
    if (!vertices || vertexCount <= 0) return;
    // Without indices, each three vertices in a row form a triangle and leftovers are dropped: 7
    // vertices make 2 triangles.
    if (!indices) indexCount = vertexCount - vertexCount % 3;
    if (indexCount < 3) return;
    for (int i = 0; indices && i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return;  // a caller's mistake: draw nothing
    // Counts accepted calls, so a quad that splitInside turns into several pieces still counts
    // once.
    ++_stats.pieces;
    if (!opaque && opaqueBox && _splitInsides && splitInside(state, vertices, vertexCount, indices, indexCount, *opaqueBox))
        return;
    addPiece(state, vertices, vertexCount, indices, indexCount, opaque, opaqueBox);
}

void DrawBatch::addPiece(const BatchState& state, const BatchVertex* vertices, int vertexCount, const int* indices,
                         int indexCount, bool opaque, const Rect* opaqueBox) {
    Piece piece;
    piece.state = state;
    // Kept as offsets and not pointers, because later pieces make the vectors grow and may move
    // their storage.
    piece.firstVertex = static_cast<int>(_vertices.size());
    piece.vertexCount = vertexCount;
    piece.firstIndex = static_cast<int>(_indices.size());
    piece.indexCount = indexCount - indexCount % 3;
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    // Unindexed geometry gets the indices 0, 1, 2 and so on, so that later steps deal with one
    // form only.
    for (int i = 0; i < piece.indexCount; ++i) _indices.push_back(indices ? indices[i] : i);
    const PixelRect area = reach(state);
    piece.touched = touchedPixels(vertices, vertexCount, area);
    piece.key = keyOf(state, vertices, vertexCount, &_indices[static_cast<std::size_t>(piece.firstIndex)],
                      piece.indexCount, opaque, opaqueBox);
    if (indices && (opaque || opaqueBox)) {
        PixelRect filled = filledPixels(vertices, vertexCount, indices, indexCount);
        // A picture with soft edges covers for certain only where its quad and its opaque box
        // overlap.
        if (!opaque) filled = intersect(filled, filledInside(*opaqueBox));
        // Pixels outside the clip are not drawn, so they must not count as covering anything.
        piece.filled = intersect(filled, area);
    }
    _pieces.push_back(piece);
}

std::uint64_t DrawBatch::keyOf(const BatchState& state, const BatchVertex* vertices, int vertexCount,
                               const int* indices, int indexCount, bool opaque, const Rect* opaqueBox) {
    // Equal input gives an equal key, as every value that goes in is mixed in a fixed order. The
    // texture enters through the bytes of the state's member, so a change in the picture itself
    // does not alter the key.
    std::uint64_t key = 0xcbf29ce484222325ull;
    mixValue(key, state.texture);
    mixValue(key, state.blend);
    mixValue(key, state.clipped);
    // The rectangle of an unclipped state has no effect on drawing, so a leftover value there must
    // not change the key.
    if (state.clipped) mixValue(key, state.clip);
    for (int i = 0; i < vertexCount; ++i) {
        const BatchVertex& v = vertices[i];
        mixValue(key, v.position.x), mixValue(key, v.position.y), mixValue(key, v.uv.x), mixValue(key, v.uv.y);
        mixValue(key, v.color.r), mixValue(key, v.color.g), mixValue(key, v.color.b), mixValue(key, v.color.a);
    }
    mix(key, indices, sizeof(int) * static_cast<std::size_t>(indexCount));
    mixValue(key, opaque);
    if (opaqueBox) {
        mixValue(key, opaqueBox->origin.x), mixValue(key, opaqueBox->origin.y);
        mixValue(key, opaqueBox->size.width), mixValue(key, opaqueBox->size.height);
    }
    return key;
}

// i must be below the number of held pieces; it is not checked here.
double DrawBatch::touchedPixelsOf(std::size_t i) const {
    return pixelCount(_pieces[i].touched);
}

void DrawBatch::flushFirst(std::size_t n, BatchSink& sink) {
    n = std::min(n, _pieces.size());
    // The later pieces are set aside so that drawHeld sees the first n alone. What the later ones
    // cover is therefore still drawn. discard is not called, because the pieces kept still point
    // into the shared arrays.
    _rest.assign(_pieces.begin() + static_cast<std::ptrdiff_t>(n), _pieces.end());
    _pieces.resize(n);
    drawHeld(sink);
    _pieces.swap(_rest);  // their vertices stay where they are
    _fragments.clear();
}

void DrawBatch::replaceFirst(std::size_t n, const BatchState& state, const BatchVertex quad[4]) {
    n = std::min(n, _pieces.size());
    _stats.replaced += static_cast<int>(n);
    // The vertices and indices of the erased pieces stay in the arrays, unused, until discard.
    _pieces.erase(_pieces.begin(), _pieces.begin() + static_cast<std::ptrdiff_t>(n));
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    // Calls addPiece directly, so the quad is not split and is not counted in _stats.pieces.
    addPiece(state, quad, 4, kQuad, 6, true, nullptr);
    // addPiece appends, but the quad stands for what was drawn first. Rotating by one turns [c, d,
    // quad] into [quad, c, d].
    std::rotate(_pieces.begin(), _pieces.end() - 1, _pieces.end());
}

bool DrawBatch::splitInside(const BatchState& state, const BatchVertex* vertices, int vertexCount, const int* indices,
                            int indexCount, const Rect& opaqueBox) {
    if (!indices || vertexCount != 4 || indexCount != 6) return false;
    UprightQuad quad;
    // The inside is drawn without blending, so a vertex alpha below 255 would lose its
    // translucency.
    if (!uprightQuad(vertices, indices, quad) || quad.color.a != 255) return false;
    const PixelRect inside = intersect(filledPixels(vertices, 4, indices, 6), filledInside(opaqueBox));
    // Counts what is left after clipping. An inside of 100 by 50 is 5000 pixels and is split off;
    // 60 by 60 is 3600, below the 4096 needed.
    if (pixelCount(intersect(inside, reach(state))) < kSplitFromPixels) return false;
    // The frame round the inside, in four bands; each is cut to the quad's own edges.
    const int left = static_cast<int>(std::floor(quad.minX)) - 1, right = static_cast<int>(std::ceil(quad.maxX)) + 1;
    const int top = static_cast<int>(std::floor(quad.minY)) - 1, bottom = static_cast<int>(std::ceil(quad.maxY)) + 1;
    const int insideRight = inside.x + inside.w, insideBottom = inside.y + inside.h;
    // The top and bottom bands run the full width and the side bands only the height of the
    // inside, so no pixel is blended twice. For a quad of 0..100 with an inside of 10..90, the top
    // band covers rows -1..10 and the side bands rows 10..90; part cuts the outer overhang back to
    // 0 and 100.
    const PixelRect frame[4] = {{left, top, right - left, inside.y - top},
                                {left, insideBottom, right - left, bottom - insideBottom},
                                {left, inside.y, inside.x - left, inside.h},
                                {insideRight, inside.y, right - insideRight, inside.h}};
    BatchState unblended = state;
    unblended.blend = _noBlend;
    // The inside goes in as opaque and can hide earlier pieces. The bands are passed as not opaque
    // and never become covers.
    addPart(unblended, quad, inside, true);
    for (const PixelRect& band : frame) addPart(state, quad, band, false);
    ++_stats.insides;
    return true;
}

void DrawBatch::addPart(const BatchState& state, const UprightQuad& quad, const PixelRect& r, bool opaque) {
    // Scratch arrays, cleared but reused from call to call. addPiece copies from them into the
    // shared arrays and works out the piece's own offsets.
    _partVertices.clear();
    _partIndices.clear();
    Piece part;
    if (!quad.part(r, _partVertices, _partIndices, part)) return;
    addPiece(state, _partVertices.data(), 4, _partIndices.data(), 6, opaque, nullptr);
}

void DrawBatch::hideCovered() {
    _covers.clear();
    // Walks from the last drawn to the first, so _covers holds only rectangles that end up on top
    // of the piece being looked at.
    for (auto it = _pieces.rbegin(); it != _pieces.rend(); ++it) {
        Piece& piece = *it;
        for (const PixelRect& cover : _covers) {
            if (cover.contains(piece.touched)) {
                piece.hidden = true;
                break;
            }
        }
        if (!piece.hidden && _trimming && !_covers.empty()) trim(piece);
        // A hidden piece adds no cover, since its pixels already lie under the others. A trimmed
        // piece still offers its full filled area: what was cut from it is covered by later
        // pieces.
        if (piece.hidden || piece.filled.empty()) continue;
        if (_covers.size() < kMaxCovers) {
            _covers.push_back(piece.filled);
            continue;
        }
        auto smallest = std::min_element(_covers.begin(), _covers.end(), [](const PixelRect& a, const PixelRect& b) {
            return pixelCount(a) < pixelCount(b);
        });
        // With the list full, a larger rectangle takes the place of the smallest. Forgetting a
        // cover merely means drawing something that could have been left out.
        if (pixelCount(*smallest) < pixelCount(piece.filled)) *smallest = piece.filled;
    }
}

void DrawBatch::trim(Piece& piece) {
    if (piece.vertexCount != 4 || piece.indexCount != 6) return;
    // On a target of 1280 by 720, a piece must touch at least 921600 / 16 = 57600 pixels to be
    // worth cutting.
    if (pixelCount(piece.touched) * kTrimFromShare < pixelCount(_area)) return;
    BatchVertex corners[4];
    // Copied because part appends to _vertices further down, which can move its storage. The order
    // pointer into _indices is last used before that.
    std::copy_n(&_vertices[static_cast<std::size_t>(piece.firstVertex)], 4, corners);
    const int* order = &_indices[static_cast<std::size_t>(piece.firstIndex)];
    UprightQuad quad;
    if (!uprightQuad(corners, order, quad)) return;
    // What is left of the piece outside the covers, in rectangles.
    std::vector<PixelRect> left{piece.touched};
    for (const PixelRect& cover : _covers) {
        std::vector<PixelRect> next;
        for (const PixelRect& r : left) {
            const PixelRect common = intersect(r, cover);
            if (common.empty()) {
                next.push_back(r);
                continue;
            }
            // What is left of r falls into at most four separate rectangles: full-width strips
            // above and below, and pieces left and right of the cover. Taking 40 by 50 at (20, 30)
            // out of a 100 by 100 square leaves 3000 + 2000 + 1000 + 2000 = 8000 pixels.
            const int r1 = r.y + r.h, c1 = common.y + common.h;
            if (common.y > r.y) next.push_back({r.x, r.y, r.w, common.y - r.y});
            if (c1 < r1) next.push_back({r.x, c1, r.w, r1 - c1});
            if (common.x > r.x) next.push_back({r.x, common.y, common.x - r.x, common.h});
            if (common.x + common.w < r.x + r.w)
                next.push_back({common.x + common.w, common.y, r.x + r.w - common.x - common.w, common.h});
        }
        left = std::move(next);
        if (left.size() > kMaxFragments) return;
    }
    double remaining = 0.0;
    for (const PixelRect& r : left) remaining += pixelCount(r);
    if (remaining == 0.0) {
        piece.hidden = true;  // several covers together hide it
        return;
    }
    // With 8000 of 10000 pixels left the piece is trimmed; with 9500 left it is drawn whole, as
    // the extra quads would save too little.
    if (remaining > kTrimWhenLeft * pixelCount(piece.touched)) return;
    piece.firstFragment = static_cast<int>(_fragments.size());
    for (const PixelRect& r : left) {
        Piece fragment;
        // touched is wider than the quad itself, so a leftover strip can lie wholly outside the
        // quad's edges and yield no part.
        if (!quad.part(r, _vertices, _indices, fragment)) continue;
        fragment.state = piece.state;
        fragment.touched = r;
        _fragments.push_back(fragment);
    }
    // The fragments of one piece lie side by side in _fragments, so a first index and a count
    // describe them.
    piece.fragments = static_cast<int>(_fragments.size()) - piece.firstFragment;
    if (piece.fragments == 0)
        piece.hidden = true;
    else
        ++_stats.trimmed;
}

void DrawBatch::flush(BatchSink& sink) {
    if (_pieces.empty()) return;
    drawHeld(sink);
    discard();
}

void DrawBatch::drawHeld(BatchSink& sink) {
    // Has to come before the runs are built: trimming appends to the vertex and index arrays, and
    // the loop below takes pointers into them.
    if (_hiding) hideCovered();
    std::size_t at = 0;
    while (at < _pieces.size()) {
        if (_pieces[at].hidden) {
            ++_stats.hidden;
            ++at;
            continue;
        }
        // A run: this piece and the ones after it with the same state, covered ones left out.
        const BatchState& state = _pieces[at].state;
        _runVertices.clear();
        _runIndices.clear();
        const PixelRect area = reach(state);
        std::size_t next = at;
        for (; next < _pieces.size(); ++next) {
            const Piece& piece = _pieces[next];
            if (piece.state != state) break;
            // With merging off, a run ends after its first piece.
            if (next != at && !_merging) break;
            if (piece.hidden) {
                ++_stats.hidden;
                continue;
            }
            // A trimmed piece is drawn through its fragments, an untrimmed one as a list of one,
            // so the loop below serves both.
            const Piece* parts = piece.fragments > 0 ? &_fragments[static_cast<std::size_t>(piece.firstFragment)] : &piece;
            const int partCount = piece.fragments > 0 ? piece.fragments : 1;
            for (int k = 0; k < partCount; ++k) {
                const Piece& part = parts[k];
                // Indices count from the start of their own part and must be shifted to its place
                // in the run. After a first quad, the second one's 0 1 2 0 2 3 become 4 5 6 4 6 7.
                const int base = static_cast<int>(_runVertices.size());
                const BatchVertex* v = &_vertices[static_cast<std::size_t>(part.firstVertex)];
                _runVertices.insert(_runVertices.end(), v, v + part.vertexCount);
                for (int i = 0; i < part.indexCount; i += 3) {
                    const int* tri = &_indices[static_cast<std::size_t>(part.firstIndex + i)];
                    // Measures the area inside the target and clip; pixels drawn several times
                    // count several times.
                    _stats.pixels += areaInside(v[tri[0]].position, v[tri[1]].position, v[tri[2]].position, area);
                    _runIndices.insert(_runIndices.end(), {base + tri[0], base + tri[1], base + tri[2]});
                }
            }
        }
        // The arrays passed here are refilled for the next run, so the sink can rely on the
        // pointers only during the call.
        sink.drawRun(state, _runVertices.data(), static_cast<int>(_runVertices.size()), _runIndices.data(),
                     static_cast<int>(_runIndices.size()));
        ++_stats.runs;
        at = next;
    }
}

void DrawBatch::discard() {
    // These four go together: pieces and fragments hold offsets into the vertex and index arrays.
    // The statistics are kept.
    _pieces.clear();
    _fragments.clear();
    _vertices.clear();
    _indices.clear();
}

}  // namespace engine
