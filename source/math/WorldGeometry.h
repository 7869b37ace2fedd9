#pragma once
// physics::WorldGeometry: a collision shape of the physics world. The shapes
// themselves (spheres, capsules, planes, boxes, height fields) and their
// collision pass derive from it; the atoms only keep a pointer to the shape
// they were pushed out of (physics::Bounce).
//
// The collision pass of a shape asks it where an atom's sphere must go and,
// when the answer is not near the atom (physics::Atom3D::isNear), builds a
// physics::Bounce and calls physics::Atom3D::respond for each atom that is not
// pinned.

namespace physics {

class WorldGeometry {
public:
    WorldGeometry() = default;
    WorldGeometry(const WorldGeometry&) = default;
    WorldGeometry& operator=(const WorldGeometry&) = default;
    virtual ~WorldGeometry();
};

}  // namespace physics
