/*
 * Base owner answers: both checks allow every shape and structure, so only an override can refuse
 * one.
 */
#include "math/GeometryOwner.h"

namespace physics {

GeometryOwner::~GeometryOwner() = default;

bool GeometryOwner::allowsContact(WorldGeometry&, Structure3D&) { return true; }

bool GeometryOwner::allowsResponse(WorldGeometry&, Structure3D&) { return true; }

}  // namespace physics
