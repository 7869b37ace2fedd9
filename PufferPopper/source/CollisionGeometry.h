#pragma once
// The collision shapes of a level-object definition: spheres and capsules in
// the object's own frame. The object hands its transform (translation,
// rotation, uniform scale) as a matrix; a shape is moved by it, and its radius
// is multiplied by the matrix's first element (the object's scale when the
// object is not turned).
//
// Dictionary forms: ( type: 'sphere' center: [ x y z ] radius: r ) and
// ( type: 'capsule' start: [ x y z ] end: [ x y z ] radius: r ).

#include "math/Capsule.h"
#include "math/Sphere.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace math {
class Matrix;
}

namespace pufferPopper {

class CollisionGeometry {
public:
    CollisionGeometry() = default;
    virtual ~CollisionGeometry() = default;
    CollisionGeometry(const CollisionGeometry&) = delete;
    CollisionGeometry& operator=(const CollisionGeometry&) = delete;

    virtual void read(const bang::Dictionary& dictionary) = 0;
    virtual Symbol typeName() const = 0;
    // The sphere overlaps the moved shape (touching does not count).
    virtual bool overlaps(const math::Matrix& transform, const math::Sphere& sphere) const = 0;
    // The sphere's centre moved to just outside the moved shape.
    virtual math::Vector3D pushOut(const math::Matrix& transform, const math::Sphere& sphere) const = 0;
    // Whether the capsule a moving shot sweeps meets the moved shape; the
    // contact point in outPoint when it does.
    virtual bool sweptContact(const math::Matrix& transform, const math::Capsule& capsule,
                              math::Vector3D& outPoint) const = 0;
};

class CollisionSphere : public CollisionGeometry {
public:
    void read(const bang::Dictionary& dictionary) override;
    Symbol typeName() const override;
    bool overlaps(const math::Matrix& transform, const math::Sphere& sphere) const override;
    math::Vector3D pushOut(const math::Matrix& transform, const math::Sphere& sphere) const override;
    // The contact is the point of the capsule's segment nearest the centre.
    bool sweptContact(const math::Matrix& transform, const math::Capsule& capsule,
                      math::Vector3D& outPoint) const override;

    const math::Sphere& sphere() const { return m_sphere; }
    math::Sphere moved(const math::Matrix& transform) const;

private:
    math::Sphere m_sphere;
};

class CollisionCapsule : public CollisionGeometry {
public:
    void read(const bang::Dictionary& dictionary) override;
    Symbol typeName() const override;
    bool overlaps(const math::Matrix& transform, const math::Sphere& sphere) const override;
    math::Vector3D pushOut(const math::Matrix& transform, const math::Sphere& sphere) const override;
    // The contact is the midpoint of the closest points of the two segments.
    bool sweptContact(const math::Matrix& transform, const math::Capsule& capsule,
                      math::Vector3D& outPoint) const override;

    const math::Capsule& capsule() const { return m_capsule; }
    math::Capsule moved(const math::Matrix& transform) const;

private:
    math::Capsule m_capsule;
};

// A new shape of the dictionary's "type", having read the dictionary; null
// (one log line) for a type that is neither "sphere" nor "capsule".
CollisionGeometry* createCollisionGeometry(const bang::Dictionary& dictionary);

}  // namespace pufferPopper
