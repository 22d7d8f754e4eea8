/*
 * Defines the zero geometry values and the two basic colours as shared constants.
 */
#include "engine/types.h"

namespace engine {
const Vec2 Vec2::ZERO{0.f, 0.f};
const Size Size::ZERO{0.f, 0.f};
const Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
}  // namespace engine
