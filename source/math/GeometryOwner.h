#pragma once
// physics::GeometryOwner: the object a collision shape belongs to, with a veto
// on its contacts. An animal's temporary body capsule names the animal, which
// can keep its own structures from touching it.

namespace physics {

class Structure3D;
class WorldGeometry;

class GeometryOwner {
public:
    virtual ~GeometryOwner();
    // Whether the shape may detect the structure at all; true in the base.
    virtual bool allowsContact(WorldGeometry& geometry, Structure3D& structure);
    // Whether the shape may push the structure's atoms out; true in the base.
    virtual bool allowsResponse(WorldGeometry& geometry, Structure3D& structure);
};

}  // namespace physics
