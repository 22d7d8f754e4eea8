#pragma once
// A small painting kit for placeholder art: an RGBA canvas, shapes given as signed distances
// (negative inside, in pixels) so that edges are anti-aliased, outlines and insets come free,
// paints (solid, gradients), and text through SDL_ttf. Pixels are straight-alpha floats;
// painting composites "over". Everything is deterministic: the same calls give the same pixels.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Colour {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;  // 0..1, straight alpha
};
constexpr Colour rgb(int r, int g, int b, float alpha = 1.f) {  // from 0..255 channels
    return Colour{r / 255.f, g / 255.f, b / 255.f, alpha};
}
Colour mix(const Colour& a, const Colour& b, float t);  // t = 0 gives a
Colour lighter(const Colour& c, float amount);          // towards white by amount (0..1)
Colour darker(const Colour& c, float amount);           // towards black by amount (0..1)
Colour withAlpha(const Colour& c, float alpha);

struct Point {
    float x = 0.f, y = 0.f;
};

// Signed distance to a shape's edge in pixels at a point (pixel centres are at +0.5).
using Sdf = std::function<float(float x, float y)>;
// The colour a fill takes at a point.
using Paint = std::function<Colour(float x, float y)>;

namespace shape {
Sdf circle(float cx, float cy, float r);
Sdf ellipse(float cx, float cy, float rx, float ry);
Sdf box(float cx, float cy, float halfWidth, float halfHeight, float cornerRadius = 0.f);
Sdf polygon(std::vector<Point> points);  // closed outline, either way round
std::vector<Point> regularPoints(float cx, float cy, float r, int sides, float turnDegrees);
std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int tips, float turnDegrees);
Sdf segment(Point a, Point b, float halfWidth);  // a thick line with round ends
Sdf unite(Sdf a, Sdf b);
Sdf cut(Sdf from, Sdf away);      // from without away
Sdf overlap(Sdf a, Sdf b);        // where both are
Sdf grow(Sdf s, float by);        // negative shrinks
Sdf outline(Sdf s, float width);  // a band of that width centred on the edge
}  // namespace shape

namespace paint {
Paint solid(Colour c);
Paint vertical(Colour top, Colour bottom, float y0, float y1);  // y0 = top row of the blend
Paint radial(float cx, float cy, float r, Colour inner, Colour outer);
}  // namespace paint

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Colour background = Colour());

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width <= 0 || _height <= 0; }
    Colour at(int x, int y) const;  // transparent outside
    void set(int x, int y, const Colour& c);

    // --- Painting -------------------------------------------------------------------------
    void fill(const Sdf& shape, const Paint& paint);
    void fill(const Sdf& shape, const Colour& colour) { fill(shape, paint::solid(colour)); }
    // The same, visiting only the pixels of the rectangle (left, top, width, height): much quicker
    // for a small shape on a large picture; the shape must lie inside the rectangle.
    void fillWithin(const Sdf& shape, const Paint& paint, int left, int top, int width, int height);
    void fillWithin(const Sdf& shape, const Colour& colour, int left, int top, int width, int height) {
        fillWithin(shape, paint::solid(colour), left, top, width, height);
    }
    // Text centred on (cx, cy), px pixels high, bold DejaVu Sans; an outline of outlinePx
    // pixels round it when outlinePx > 0. False (nothing drawn) when the font is missing.
    bool text(const std::string& utf8, float px, float cx, float cy, const Colour& colour,
              const Colour& outlineColour = Colour(), int outlinePx = 0);
    void draw(const Canvas& other, int x, int y);  // another canvas over this one at (x, y)
    void multiplyAlpha(float factor);

    // --- Output ---------------------------------------------------------------------------
    std::vector<uint8_t> rgba8() const;  // rows from the top, 4 bytes a pixel, rounded
    bool savePng(const std::string& path) const;
    static bool loadPng(const std::string& path, Canvas& out);  // any PNG, as RGBA

private:
    void blend(int x, int y, const Colour& c, float coverage);
    int _width = 0;
    int _height = 0;
    std::vector<Colour> _pixels;
};

// The bold font text is drawn with; "" if fonts-dejavu-core is not installed.
const std::string& boldFontPath();

}  // namespace artgen
