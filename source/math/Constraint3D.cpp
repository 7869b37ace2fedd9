/*
 * Defines the defaulted virtual destructor of the constraint base out of line.
 */
#include "math/Constraint3D.h"

namespace physics {

Constraint3D::~Constraint3D() = default;

}  // namespace physics
