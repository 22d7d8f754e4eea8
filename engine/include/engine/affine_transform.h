#pragma once
// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty (design units).
// Node space to parent space, and node space to world (design) space, are both of this kind.

#include "engine/types.h"

namespace engine {

struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static const AffineTransform IDENTITY;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const;  // axis-aligned bounds of the transformed rectangle
    Vec2 applyToVector(const Vec2& v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }                                 // no translation
    AffineTransform inverse() const;  // identity (and one log line) if not invertible
    bool isIdentity() const { return a == 1.f && b == 0.f && c == 0.f && d == 1.f && tx == 0.f && ty == 0.f; }
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

// t1 first, then t2 (as cocos' AffineTransformConcat): concat(nodeToParent, parentToWorld) = nodeToWorld.
AffineTransform concat(const AffineTransform& t1, const AffineTransform& t2);

// Exact for multiples of 90 degrees, so a node turned by 90 or 180 keeps whole-number positions.
float cosDegrees(float degrees);
float sinDegrees(float degrees);

}  // namespace engine
