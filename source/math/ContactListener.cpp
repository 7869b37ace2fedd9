/*
 * Out-of-line destructor and an empty default contact handler for overriding.
 */
#include "math/ContactListener.h"

namespace physics {

ContactListener::~ContactListener() = default;

void ContactListener::contact(WorldGeometry&, Structure3D&, unsigned) {}

}  // namespace physics
