/*
 * Gives the abstract acceleration an out-of-line destructor and an update that does nothing.
 */
#include "math/Acceleration3D.h"

namespace physics {

Acceleration3D::~Acceleration3D() = default;

void Acceleration3D::update(float) {}

}  // namespace physics
