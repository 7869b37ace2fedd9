#include "math/Drag3D.h"

namespace physics {

Drag3D::~Drag3D() = default;

}  // namespace physics
