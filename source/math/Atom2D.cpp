/*
 * Sets an atom's velocity by moving its previous position behind it.
 */
#include "math/Atom2D.h"

namespace physics {

void Atom2D::setVelocity(const math::Vector2D& velocity) { previousPosition = position - velocity; }

}  // namespace physics
