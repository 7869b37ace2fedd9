#pragma once
// physics::ContactListener: an object that is told when a collision shape
// pushes an atom of a structure out; what it does then is its own.

namespace physics {

class Structure3D;
class WorldGeometry;

class ContactListener {
public:
    virtual ~ContactListener();
    // Nothing in the base.
    virtual void contact(WorldGeometry& geometry, Structure3D& structure, unsigned atomIndex);
};

}  // namespace physics
