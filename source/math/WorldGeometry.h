#pragma once
// physics::WorldGeometry: a solid collision shape of the physics world, the
// base of the sphere, capsule, plane, box, wedge and height-field shapes (in
// source/physics) and of the shapes other parts of the game define.
//
// Every atom of a structure is a sphere of its own radius. A shape pushes an
// overlapping atom back out of itself, marks the atom with the shape's
// collision category and tells its listeners and the structure's. All tests
// and push-outs work in the shape's local frame (physics::ShapeTransform): the
// atom's sphere is taken into the frame, pushed there and the answer is taken
// back into the world. A transform with scale 0 makes a shape inert.
//
// Filters: a structure is detected by a shape when the union of its three
// masks shares a bit with the shape's category, answered (its atoms moved)
// when its response or bounce mask does, and bounced when its bounce mask
// does. An owner (physics::GeometryOwner) can veto the first two.
//
// A shape owns none of its pointers; clone returns a new shape that the caller
// owns, without the listeners and the owner.

#include <cstdint>

#include "container/Vector.h"
#include "math/ShapeTransform.h"
#include "math/Sphere.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace math {
class Capsule;
}

namespace physics {

class ContactListener;
class GeometryOwner;
class Structure3D;

class WorldGeometry {
public:
    // Collision categories, bit sets.
    enum : std::uint32_t {
        CATEGORY_NONE = 0,
        CATEGORY_TERRAIN = 1,
        CATEGORY_OBSTACLE = 2,
        CATEGORY_ALL = 0xFFFF,
    };

    // Enabled, identity transform, no listeners, no owner.
    explicit WorldGeometry(std::uint32_t category_ = CATEGORY_OBSTACLE) : category(category_) {}
    WorldGeometry& operator=(const WorldGeometry&) = delete;
    // Releases the listener vector; the listeners are not deleted.
    virtual ~WorldGeometry();

    // Nothing in the base.
    virtual void read(const bang::Dictionary& dictionary);
    // "type" = typeName().
    virtual void write(bang::Dictionary& dictionary) const;
    virtual Symbol typeName() const = 0;
    // False in the base.
    virtual bool isRounded() const;
    // The centre of the world sphere moved out of the shape. The previous
    // position of the atom is passed along for shapes that want it.
    virtual math::Vector3D pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const = 0;
    // A new shape of the same class with the same fields, enabled flag,
    // transform and category; no listeners, no owner.
    virtual WorldGeometry* clone() const = 0;
    // 0 in the base.
    virtual float extent() const;
    // Tests in the local frame.
    virtual bool intersectsLocalSphere(const math::Sphere& sphere) const = 0;
    // False in the base.
    virtual bool intersectsLocalCapsule(const math::Capsule& capsule) const;

    // Keeps every atom of the structure that is not pinned out of the shape;
    // see the filters above. The pass stops when a listener disables the shape.
    void collideStructure(Structure3D& structure);

    // The world sphere or capsule taken into the local frame and tested there;
    // false when the scale is 0.
    bool intersectsSphere(const math::Sphere& worldSphere) const;
    bool intersectsCapsule(const math::Capsule& worldCapsule) const;

    // The centre through the transform; the radius divided (to local) or
    // multiplied (to world) by the scale.
    math::Sphere sphereToLocal(const math::Sphere& sphere) const;
    math::Sphere sphereToWorld(const math::Sphere& sphere) const;

    // The filters of collideStructure.
    bool detects(Structure3D& structure);
    bool answers(Structure3D& structure);
    bool bounces(const Structure3D& structure) const;

    // Listeners are told about every contact in the order added.
    void addListener(ContactListener* listener);
    void setOwner(GeometryOwner* owner) { m_owner = owner; }
    GeometryOwner* owner() const { return m_owner; }
    bool isEnabled() const { return enabled; }

    // A disabled shape collides with nothing; written directly by its users.
    bool enabled = true;
    ShapeTransform transform;
    // CATEGORY_OBSTACLE for the solid shapes, CATEGORY_TERRAIN for height fields.
    std::uint32_t category;

protected:
    // For clone: the enabled flag, the transform and the category.
    WorldGeometry(const WorldGeometry& other)
        : enabled(other.enabled), transform(other.transform), category(other.category) {}

    // The common frame of pushOut: the world sphere taken into the local frame,
    // moved there by `rule` (local sphere to local centre) and the result taken
    // back; the centre unchanged when the scale is 0.
    template <class Rule>
    math::Vector3D pushInLocalFrame(const math::Sphere& worldSphere, Rule rule) const;

private:
    container::Vector<ContactListener*> m_listeners;
    GeometryOwner* m_owner = nullptr;
};

template <class Rule>
math::Vector3D WorldGeometry::pushInLocalFrame(const math::Sphere& worldSphere, Rule rule) const {
    if (transform.scale == 0.0f) return worldSphere.center;
    return transform.toWorld(rule(sphereToLocal(worldSphere)));
}

}  // namespace physics
