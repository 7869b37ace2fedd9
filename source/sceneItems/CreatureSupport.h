#pragma once
// What the creatures (fish, octopus, snake) share: the skeleton of a name
// from the current asset database's skeleton manager, where a posed node sits,
// and the smooth curve through the atoms of a soft body.

#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace animation {
class Skeleton;
}
namespace math {
class CatmullRomSpline3D;
}
namespace physics {
class Structure3D;
}

namespace game {

// The framework's nominal frame step: the reference step of the soft bodies'
// physics steps.
constexpr float CREATURE_REFERENCE_STEP = 0.033f;

// v times f: the creatures' one-line vector arithmetic.
inline math::Vector3D scaledBy(const math::Vector3D& v, float f) { return math::Vector3D(v.x * f, v.y * f, v.z * f); }

// The current asset database's skeleton of the name (a placeholder, reported
// once, when it has none); null without an asset database.
animation::Skeleton* creatureSkeleton(Symbol name);

// Poses the skeleton at the age; when it has a node of the name, `out` becomes
// that node's posed matrix applied to the origin and the answer is true.
bool posedNodeOrigin(animation::Skeleton& skeleton, float age, Symbol node, math::Vector3D& out);

// Makes the curve's control points 2 a0 - a1, a0, a1, ..., an, 2 an - an-1
// for the structure's atoms a0..an (at least two), so that the curve runs
// through every atom, and rebuilds it.
void setCurveThroughAtoms(math::CatmullRomSpline3D& curve, const physics::Structure3D& structure);

}  // namespace game
