#pragma once
// Collision categories as data names them: "none" 0, "terrain" 1, "obstacle" 2,
// "all" 0xFFFF.

#include <cstdint>

#include "misc/Symbol.h"

namespace math {

// Any other symbol gives 0.
std::uint32_t parseCollisionCategory(const Symbol& name);
// Any value other than 1, 2 and 0xFFFF gives "none".
Symbol collisionCategoryName(std::uint32_t category);

}  // namespace math
