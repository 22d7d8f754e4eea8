/*
 * Maps boxes through 2D affine transforms, joins and inverts them, and gives sines and cosines for
 * angles in degrees. A point goes through as x' = a*x + c*y + tx and y' = b*x + d*y + ty, the
 * layout that both inverse and concat rely on. Quarter turns skip the maths library and so give
 * exact 0, 1 and -1.
 */
#include "engine/affine_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

const AffineTransform AffineTransform::IDENTITY{};

Rect AffineTransform::apply(const Rect& r) const {
    // A turn or skew can make any corner the extreme one, so all four are mapped before the
    // upright box round them is taken.
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the caller gets IDENTITY and only the
    // log tells the difference.
    if (det == 0.f || !std::isfinite(det)) {
        log("AffineTransform::inverse: not invertible (a=%g b=%g c=%g d=%g)", a, b, c, d);
        return IDENTITY;
    }
    const float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

// The result applies t1 first and t2 second, so the order of the arguments matters.
AffineTransform concat(const AffineTransform& t1, const AffineTransform& t2) {
    AffineTransform r;
    r.a = t1.a * t2.a + t1.b * t2.c;
    r.b = t1.a * t2.b + t1.b * t2.d;
    r.c = t1.c * t2.a + t1.d * t2.c;
    r.d = t1.c * t2.b + t1.d * t2.d;
    r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return r;
}

namespace {
// Quarter turns as 0..3 when degrees is a whole multiple of 90, else -1.
int quarterTurns(float degrees) {
    const float q = degrees / 90.f;
    // Infinity equals its own floor, so it needs the finite check.
    if (q != std::floor(q) || !std::isfinite(q)) return -1;
    // The remainder keeps its sign: -90 gives -1, which becomes 3, while 450 gives 5 and then 1.
    const long long n = static_cast<long long>(q) % 4;
    return static_cast<int>(n < 0 ? n + 4 : n);
}
}  // namespace

float cosDegrees(float degrees) {
    switch (quarterTurns(degrees)) {
        case 0:
            return 1.f;
        case 1:
            return 0.f;
        case 2:
            return -1.f;
        case 3:
            return 0.f;
        default:
            return static_cast<float>(std::cos(static_cast<double>(degrees) * M_PI / 180.0));
    }
}

float sinDegrees(float degrees) {
    switch (quarterTurns(degrees)) {
        case 0:
            return 0.f;
        case 1:
            return 1.f;
        case 2:
            return 0.f;
        case 3:
            return -1.f;
        default:
            return static_cast<float>(std::sin(static_cast<double>(degrees) * M_PI / 180.0));
    }
}

}  // namespace engine
