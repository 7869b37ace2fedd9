/*
 * Base bounce listener whose bounced call does nothing until a subclass overrides it.
 */
#include "math/BounceListener.h"

namespace physics {

BounceListener::~BounceListener() = default;

void BounceListener::bounced(Bounce&) {}

}  // namespace physics
