#include "math/WorldGeometry.h"

namespace physics {

WorldGeometry::~WorldGeometry() = default;

}  // namespace physics
