/*
 * Maps collision-category symbols to their numbers and back; the four names round-trip, and any
 * other number, combinations such as 3 included, comes back as "none".
 */
#include "math/CollisionCategory.h"

namespace math {

namespace {
// Namespace-scope symbols, built during static initialisation.
const Symbol NONE(u"none");
const Symbol TERRAIN(u"terrain");
const Symbol OBSTACLE(u"obstacle");
const Symbol ALL(u"all");
}  // namespace

std::uint32_t parseCollisionCategory(const Symbol& name) {
    if (name == TERRAIN) return 1;
    if (name == OBSTACLE) return 2;
    if (name == ALL) return 0xFFFF;
    return 0;
}

Symbol collisionCategoryName(std::uint32_t category) {
    switch (category) {
        case 1: return TERRAIN;
        case 2: return OBSTACLE;
        case 0xFFFF: return ALL;
        default: return NONE;
    }
}

}  // namespace math
