#pragma once
// DrawBatch: the triangles of a frame held back on their way to a back end, so that neighbours
// drawn with the same state go out as one draw call and what a later opaque rectangle hides is
// not drawn at all. Painter's order is kept exactly: only consecutive pieces with equal state
// (texture, blend mode, clip rectangle) merge, colour travels in the vertices, and every change
// of state ends a run. The back end flushes before anything the batch cannot see: switching the
// render target, reading pixels back, changing or freeing a texture a held piece uses.
//
// Hiding: a piece is dropped only when one opaque upright rectangle later in the same flush
// covers every pixel it could touch. The back end says which pieces are opaque (a picture with
// no transparent pixel, full opacity, nothing cutting it), or which box of one is (the inside of
// a picture with rounded corners); the batch works out, from the corners, the pixels such a
// rectangle is sure to fill, allowing for both rounding rules in use (pixel centres inside the
// edges, and corners truncated to whole pixels by a plain copy).
//
// Trimming (for back ends that fill triangles by pixel centres): a large upright quad partly
// under later opaque rectangles is drawn as the few upright quads round them, cut along pixel
// edges, with its texture coordinates carried over - the same pixels outside the covers.
//
// Unblended insides (for the same back ends): a large picture opaque but for its edges is cut
// the same way into its opaque inside, drawn without blending, and the frame round it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/types.h"

namespace engine {

// A rectangle of whole pixels, x to the right and y down; w or h <= 0 is empty.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(const PixelRect& other) const;  // every pixel of other (an empty other: true)
    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
PixelRect intersect(const PixelRect& a, const PixelRect& b);

// A corner as the back end takes it: output pixels, colour, texture coordinates 0..1.
struct BatchVertex {
    Vec2 position;
    Color4B color;
    Vec2 uv;
};

// What a run of pieces shares. Texture and blend are the back end's own values.
struct BatchState {
    const void* texture = nullptr;  // null: solid colour
    int blend = 0;
    bool clipped = false;  // false: the whole target
    PixelRect clip;
    bool operator==(const BatchState& o) const {
        return texture == o.texture && blend == o.blend && clipped == o.clipped && (!clipped || clip == o.clip);
    }
    bool operator!=(const BatchState& o) const { return !(*this == o); }
};

// Where merged runs go: one call is one draw call. Indices count from the run's first vertex.
class BatchSink {
public:
    virtual ~BatchSink() = default;
    virtual void drawRun(const BatchState& state, const BatchVertex* vertices, int vertexCount,
                         const int* indices, int indexCount) = 0;
};

// What the batch did since the last resetStats.
struct BatchStats {
    int pieces = 0;        // pieces added
    int hidden = 0;        // pieces not drawn: a later opaque rectangle covered them
    int trimmed = 0;       // pieces drawn as the parts round the opaque rectangles over them
    int insides = 0;       // pieces drawn as their unblended inside and the frame round it
    int replaced = 0;      // pieces not drawn: a picture of what they draw stood in for them
    int runs = 0;          // draw calls handed to the sink
    double pixels = 0.0;   // area of the triangles drawn, cut to their clip and the target
};

class DrawBatch {
public:
    // --- Setting up -------------------------------------------------------------------------
    void setTarget(const PixelRect& area) { _area = area; }  // pixels of the target drawn into
    void setMerging(bool merge) { _merging = merge; }        // false: one draw call per piece
    void setHiding(bool hide) { _hiding = hide; }            // false: covered pieces are drawn too
    void setTrimming(bool trim) { _trimming = trim; }        // true: large quads are cut round covers
    // on: a large upright quad opaque only inside its box (rounded corners) goes out as that
    // inside, with noBlend (the back end's value for drawing without blending), and the thin frame
    // round it as it came; the same pixels, but most of them need not read what is under them.
    void setUnblendedInsides(bool on, int noBlend) { _splitInsides = on, _noBlend = noBlend; }

    // --- Adding (triangles: indices in threes into vertices; null indices: vertices in threes) ---
    // opaque: every pixel the piece covers is painted over with full alpha, whatever was there.
    // opaqueBox (pixels, x0 y0 x1 y1): only what the piece draws inside it is (an upright piece).
    void add(const BatchState& state, const BatchVertex* vertices, int vertexCount, const int* indices,
             int indexCount, bool opaque = false, const Rect* opaqueBox = nullptr);
    bool empty() const { return _pieces.empty(); }

    // --- Drawing ----------------------------------------------------------------------------
    void flush(BatchSink& sink);  // hands everything held to the sink and empties the batch
    void discard();               // empties the batch without drawing

    // --- The pieces held, for a back end that keeps a picture of a frame's first ones --------
    std::size_t pieceCount() const { return _pieces.size(); }
    // What piece i draws, as one number: equal numbers, equal pixels (while textures stay).
    std::uint64_t pieceKey(std::size_t i) const { return _pieces[i].key; }
    double touchedPixelsOf(std::size_t i) const;  // the most the piece can fill
    void flushFirst(std::size_t n, BatchSink& sink);  // draws the first n pieces alone, keeps the rest
    // The first n pieces give way to one upright opaque quad that draws what they would.
    void replaceFirst(std::size_t n, const BatchState& state, const BatchVertex quad[4]);

    const BatchStats& stats() const { return _stats; }
    void resetStats() { _stats = BatchStats(); }

    // --- Geometry the batch relies on (exposed for tests) -----------------------------------
    // Pixels that may be touched by the triangles (outward, one pixel of margin), inside area.
    static PixelRect touchedPixels(const BatchVertex* vertices, int vertexCount, const PixelRect& area);
    // Pixels surely filled when the triangles make one upright rectangle; empty otherwise.
    static PixelRect filledPixels(const BatchVertex* vertices, int vertexCount, const int* indices,
                                  int indexCount);
    // Pixels surely filled inside a box (origin and size in pixels) by an upright quad.
    static PixelRect filledInside(const Rect& box);
    // Area in pixels of one triangle inside a rectangle.
    static double areaInside(const Vec2& a, const Vec2& b, const Vec2& c, const PixelRect& box);

private:
    struct Piece {
        BatchState state;
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;  // indices count from firstVertex
        PixelRect touched;
        PixelRect filled;  // empty unless opaque
        bool hidden = false;
        int firstFragment = 0, fragments = 0;  // trimmed: drawn as these pieces of _fragments
        std::uint64_t key = 0;
    };
    void drawHeld(BatchSink& sink);  // hides what is covered and hands the runs to the sink
    // An upright quad with one colour and one affine texture mapping, cut into parts by pixels.
    struct UprightQuad {
        float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
        Vec2 uv00, uv10, uv01;  // at the top left, top right and bottom left corners
        Color4B color;
        Vec2 uvAt(float x, float y) const;
        // The part inside r, appended as four corners and two triangles; false when empty.
        bool part(const PixelRect& r, std::vector<BatchVertex>& vertices, std::vector<int>& indices, Piece& piece) const;
    };
    static bool uprightQuad(const BatchVertex* corners, const int* order, UprightQuad& quad);  // four, six

    static std::uint64_t keyOf(const BatchState& state, const BatchVertex* vertices, int vertexCount,
                               const int* indices, int indexCount, bool opaque, const Rect* opaqueBox);
    void addPiece(const BatchState& state, const BatchVertex* vertices, int vertexCount, const int* indices,
                  int indexCount, bool opaque, const Rect* opaqueBox);
    bool splitInside(const BatchState& state, const BatchVertex* vertices, int vertexCount, const int* indices,
                     int indexCount, const Rect& opaqueBox);
    void addPart(const BatchState& state, const UprightQuad& quad, const PixelRect& r, bool opaque);
    void hideCovered();
    void trim(Piece& piece);
    PixelRect reach(const BatchState& state) const;  // the target, cut to the state's clip

    PixelRect _area;
    bool _merging = true;
    bool _hiding = true;
    bool _trimming = false;
    bool _splitInsides = false;
    int _noBlend = 0;
    std::vector<Piece> _fragments;
    std::vector<Piece> _pieces;
    std::vector<BatchVertex> _vertices;
    std::vector<int> _indices;
    std::vector<BatchVertex> _runVertices;  // reused by flush
    std::vector<int> _runIndices;
    std::vector<BatchVertex> _partVertices;  // reused by addPart
    std::vector<int> _partIndices;
    std::vector<PixelRect> _covers;
    std::vector<Piece> _rest;  // reused by flushFirst
    BatchStats _stats;
};

}  // namespace engine
