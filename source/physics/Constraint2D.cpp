/*
 * Defines the defaulted virtual destructor, so derived constraints can be deleted through a
 * Constraint2D pointer.
 */
#include "physics/Constraint2D.h"

namespace physics {

Constraint2D::~Constraint2D() = default;

}  // namespace physics
