/*
 * Small helpers the creatures share: fetching a skeleton from the asset database, reading where a
 * node sits after posing, and filling a Catmull-Rom curve so that it passes through a soft body's
 * atoms.
 */
#include "sceneItems/CreatureSupport.h"

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Atom3D.h"
#include "math/CatmullRomSpline3D.h"
#include "math/Structure3D.h"

namespace game {

animation::Skeleton* creatureSkeleton(Symbol name) {
    KorveldDatabase* database = db();
    return database ? database->skeletonManager()->skeleton(name) : nullptr;
}

bool posedNodeOrigin(animation::Skeleton& skeleton, float age, Symbol node, math::Vector3D& out) {
    // The pose happens even when the node is missing, and `out` is left untouched when the answer
    // is false.
    skeleton.pose(age);
    const animation::Node* found = skeleton.node(node);
    if (!found) return false;
    out = found->matrix().transformPoint(math::Vector3D(0.0f, 0.0f, 0.0f));
    return true;
}

void setCurveThroughAtoms(math::CatmullRomSpline3D& curve, const physics::Structure3D& structure) {
    const unsigned count = structure.numAtoms();
    // With fewer than two atoms, the curve's points and build stay as they were.
    if (count < 2) return;
    container::Vector<math::Vector3D>& points = curve.m_point;
    points.clear();
    // Reflects atom 1 through atom 0 to make an outer end point. For example, atoms at x 0 and 1
    // give x -1, so the curve starts exactly at atom 0.
    points.put(scaledBy(structure.atom(0)->position, 2.0f) - structure.atom(1)->position);
    for (unsigned i = 0; i < count; ++i) points.put(structure.atom(i)->position);
    points.put(scaledBy(structure.atom(count - 1)->position, 2.0f) - structure.atom(count - 2)->position);
    curve.rebuild();
}

}  // namespace game
