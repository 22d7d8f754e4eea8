#pragma once
// Small helpers for draw hooks.

#include <cstdint>

#include "engine/affine_transform.h"
#include "engine/types.h"

namespace engine::detail {

// world with its origin moved to the node-space point `offset`.
inline AffineTransform translated(const AffineTransform& world, const Vec2& offset) {
    AffineTransform t = world;
    t.tx += world.a * offset.x + world.c * offset.y;
    t.ty += world.b * offset.x + world.d * offset.y;
    return t;
}

inline uint8_t scaleChannel(uint8_t value, uint8_t factor) {
    return static_cast<uint8_t>(static_cast<unsigned>(value) * factor / 255u);
}

}  // namespace engine::detail
