/*
 * Paints by asking functions about pixel centres: a shape returns a signed distance, which becomes
 * coverage, and a paint returns the colour there. Shapes and paints are closures that own copies
 * of their parameters, so they can be nested and kept after their makers return. Fills, text and
 * drawn canvases all end in blend, which does not check bounds, so each of those callers clips
 * first. Floats become bytes only in rgba8, which savePng hands to SDL_image.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {
namespace {

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

float distanceToSegment(float px, float py, const Point& a, const Point& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // Projects the point onto the line and clamps to the ends, which gives segments their round
    // caps. A segment of zero length keeps t = 0 and measures the distance to a.
    float t = length2 > 0.f ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0.f;
    t = clamp01(t);
    const float ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f));
}

}  // namespace

// Channels blend separately and t is not clamped. In a gradient that fades out, end on the same
// colour with alpha 0: ending on Colour() would also pull the visible part towards black.
Colour mix(const Colour& a, const Colour& b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour lighter(const Colour& c, float amount) {
    Colour out = mix(c, Colour{1.f, 1.f, 1.f, c.a}, amount);
    out.a = c.a;
    return out;
}

Colour darker(const Colour& c, float amount) {
    Colour out = mix(c, Colour{0.f, 0.f, 0.f, c.a}, amount);
    out.a = c.a;
    return out;
}

Colour withAlpha(const Colour& c, float alpha) {
    return Colour{c.r, c.g, c.b, alpha};
}

// --- Shapes ----------------------------------------------------------------------------------------

namespace shape {

Sdf circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: close enough near the edge, which is all anti-aliasing needs.
    const float k = std::min(rx, ry);
    // Exact only for a circle. With rx = 20 and ry = 10, a point 2 pixels beyond the long end
    // yields (1.1 - 1) * 10 = 1, so the edge is softer there. Neither radius may be zero, as both
    // are divisors.
    return [=](float x, float y) {
        const float u = (x - cx) / rx, v = (y - cy) / ry;
        return (std::sqrt(u * u + v * v) - 1.f) * k;
    };
}

Sdf box(float cx, float cy, float halfWidth, float halfHeight, float cornerRadius) {
    return [=](float x, float y) {
        // Measures from an inner box shrunk by the corner radius, then takes the radius off again.
        // With half sizes 10 and 6 and radius 2, the point 11 to the right has qx = 3 and qy = -4,
        // giving 3 + 0 - 2 = 1. The radius must not exceed the smaller half size.
        const float qx = std::fabs(x - cx) - (halfWidth - cornerRadius);
        const float qy = std::fabs(y - cy) - (halfHeight - cornerRadius);
        const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
        return outside + std::min(std::max(qx, qy), 0.f) - cornerRadius;
    };
}

Sdf polygon(std::vector<Point> points) {
    return [points = std::move(points)](float x, float y) {
        const std::size_t n = points.size();
        // Fewer than three points enclose nothing: the huge distance gives zero coverage
        // everywhere.
        if (n < 3) return 1e9f;
        float nearest = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            nearest = std::min(nearest, distanceToSegment(x, y, a, b));
            // Counts edges crossed by a ray to the right; an odd count means inside, so a
            // self-crossing outline can have holes. Comparing with > on both ends counts a shared
            // corner once and skips level edges, which keeps the divisor from being zero.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
        }
        return inside ? -nearest : nearest;
    };
}

std::vector<Point> regularPoints(float cx, float cy, float r, int sides, float turnDegrees) {
    std::vector<Point> points;
    for (int i = 0; i < sides; ++i) {
        // y grows downwards, so the -90 puts the first point at the top and the others follow
        // clockwise.
        const float a = static_cast<float>((turnDegrees + 360.0 * i / sides - 90.0) * M_PI / 180.0);
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int tips, float turnDegrees) {
    std::vector<Point> points;
    for (int i = 0; i < tips * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = static_cast<float>((turnDegrees + 180.0 * i / tips - 90.0) * M_PI / 180.0);
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

Sdf segment(Point a, Point b, float halfWidth) {
    return [=](float x, float y) { return distanceToSegment(x, y, a, b) - halfWidth; };
}

Sdf unite(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Sdf cut(Sdf from, Sdf away) {
    return [from = std::move(from), away = std::move(away)](float x, float y) {
        // Negating away swaps its inside and outside, so the maximum is negative only inside from
        // and outside away.
        return std::max(from(x, y), -away(x, y));
    };
}

Sdf overlap(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Sdf grow(Sdf s, float by) {
    return [s = std::move(s), by](float x, float y) { return s(x, y) - by; };
}

Sdf outline(Sdf s, float width) {
    return [s = std::move(s), width](float x, float y) { return std::fabs(s(x, y)) - width * 0.5f; };
}

}  // namespace shape

// --- Paints ----------------------------------------------------------------------------------------

namespace paint {

Paint solid(Colour c) {
    return [c](float, float) { return c; };
}

Paint vertical(Colour top, Colour bottom, float y0, float y1) {
    return [=](float, float y) { return mix(top, bottom, y1 > y0 ? clamp01((y - y0) / (y1 - y0)) : 0.f); };
}

Paint radial(float cx, float cy, float r, Colour inner, Colour outer) {
    return [=](float x, float y) {
        // A radius of zero or less takes the outer colour everywhere instead of dividing by zero.
        return mix(inner, outer, r > 0.f ? clamp01(std::hypot(x - cx, y - cy) / r) : 1.f);
    };
}

}  // namespace paint

// --- Canvas ----------------------------------------------------------------------------------------

Canvas::Canvas(int width, int height, Colour background)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), background) {}

Colour Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Colour();
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                   static_cast<std::size_t>(x)];
}

void Canvas::set(int x, int y, const Colour& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)] = c;
}

void Canvas::blend(int x, int y, const Colour& c, float coverage) {
    const float a = clamp01(c.a * coverage);
    if (a <= 0.f) return;
    Colour& d =
        _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
    // Straight alpha needs the weighted colours divided by the resulting alpha. On a fully clear
    // pixel this gives back c's own colour, so whatever colour lay hidden there does not show;
    // half-opaque paint on an opaque pixel gives an even mix with alpha 1.
    const float outA = a + d.a * (1.f - a);
    if (outA <= 0.f) return;
    d.r = (c.r * a + d.r * d.a * (1.f - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1.f - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1.f - a)) / outA;
    d.a = outA;
}

void Canvas::fill(const Sdf& shape, const Paint& paint) {
    fillWithin(shape, paint, 0, 0, _width, _height);
}

void Canvas::fillWithin(const Sdf& shape, const Paint& paint, int left, int top, int width, int height) {
    const int x0 = std::max(0, left), y0 = std::max(0, top);
    const int x1 = std::min(_width, left + width), y1 = std::min(_height, top + height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // A ramp one pixel wide: a centre on the edge is half covered, one 0.5 inside is full
            // and one 0.5 outside gets nothing.
            const float coverage = clamp01(0.5f - shape(px, py));
            if (coverage > 0.f) blend(x, y, paint(px, py), coverage);
        }
    }
}

void Canvas::draw(const Canvas& other, int x0, int y0) {
    for (int y = 0; y < other._height; ++y)
        for (int x = 0; x < other._width; ++x) {
            const int tx = x + x0, ty = y + y0;
            if (tx < 0 || ty < 0 || tx >= _width || ty >= _height) continue;
            blend(tx, ty, other.at(x, y), 1.f);
        }
}

void Canvas::multiplyAlpha(float factor) {
    for (Colour& c : _pixels) c.a = clamp01(c.a * factor);
}

// The lookup runs once per process and its result is kept, including the empty string when the
// file can't be opened.
const std::string& boldFontPath() {
    static const std::string path = [] {
        const std::string candidate = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        std::FILE* f = std::fopen(candidate.c_str(), "rb");
        if (!f) return std::string();
        std::fclose(f);
        return candidate;
    }();
    return path;
}

bool Canvas::text(const std::string& utf8, float px, float cx, float cy, const Colour& colour,
                  const Colour& outlineColour, int outlinePx) {
    if (utf8.empty() || boldFontPath().empty()) return false;
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* font = TTF_OpenFont(boldFontPath().c_str(), std::max(1, static_cast<int>(std::lround(px))));
    if (!font) return false;
    // Renders in white and uses only the alpha as coverage, so the colour, with its own alpha, is
    // applied by blend. The surface for an outlined layer is larger, and centring each layer by
    // its own size keeps the letters in the middle of their outline.
    const auto layer = [&](int outline, const Colour& c) {
        TTF_SetFontOutline(font, outline);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!argb) return;
        const int left = static_cast<int>(std::lround(cx - argb->w / 2.f));
        const int top = static_cast<int>(std::lround(cy - argb->h / 2.f));
        for (int y = 0; y < argb->h; ++y) {
            // Rows are stepped by pitch, as SDL may pad them beyond 4 * w bytes.
            const auto* row = static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch;
            for (int x = 0; x < argb->w; ++x) {
                const int tx = left + x, ty = top + y;
                if (tx < 0 || ty < 0 || tx >= _width || ty >= _height) continue;
                blend(tx, ty, c, row[4 * x + 3] / 255.f);
            }
        }
        SDL_FreeSurface(argb);
    };
    // The outline layer also fills the area under the letters, so it has to go first or it would
    // cover them.
    if (outlinePx > 0) layer(outlinePx, outlineColour);
    layer(0, colour);
    TTF_CloseFont(font);
    return true;
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(_pixels.size() * 4);
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Colour& c = _pixels[i];
        // Pixels whose alpha rounds to 0 get zero colour bytes too, so that invisible leftovers do
        // not make two equal-looking pictures differ.
        const bool clear = c.a <= 0.5f / 255.f;
        out[i * 4 + 0] = clear ? 0 : toByte(c.r);
        out[i * 4 + 1] = clear ? 0 : toByte(c.g);
        out[i * 4 + 2] = clear ? 0 : toByte(c.b);
        out[i * 4 + 3] = toByte(c.a);
    }
    return out;
}

bool Canvas::savePng(const std::string& path) const {
    if (empty()) return false;
    std::vector<uint8_t> bytes = rgba8();
    // The surface borrows these bytes without copying them, so the vector has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), _width, _height, 32, _width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool Canvas::loadPng(const std::string& path, Canvas& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    // out is replaced only once decoding and conversion have succeeded; a failed load leaves it as
    // it was.
    out = Canvas(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            out.set(x, y,
                    Colour{row[4 * x] / 255.f, row[4 * x + 1] / 255.f, row[4 * x + 2] / 255.f,
                           row[4 * x + 3] / 255.f});
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace artgen
