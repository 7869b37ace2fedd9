#include "physics/WorldGeometryFactory.h"

#include "bang/Lookup.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/Plane.h"
#include "physics/ShapeKeys.h"
#include "physics/Sphere.h"
#include "physics/Wedge.h"

namespace physics {

// Maps the dictionary's type symbol to a newly allocated shape with default geometry, then lets
// that shape read the rest of the same dictionary.
WorldGeometry* createWorldGeometry(const bang::Dictionary& dictionary) {
    static const Symbol SPHERE(u"sphere");
    static const Symbol CAPSULE(u"capsule");
    static const Symbol PLANE(u"plane");
    static const Symbol BOX(u"box");
    static const Symbol WEDGE(u"wedge");

    Symbol type;
    // Without a usable type symbol the result is null and nothing is allocated.
    if (!bang::lookup(dictionary, shape_keys::type(), bang::TYPE_SYMBOL, type, u"physics::createWorldGeometry"))
        return nullptr;
    WorldGeometry* shape = nullptr;
    if (type == SPHERE) {
        shape = new Sphere(math::Vector3D(), 1.0f);
    } else if (type == CAPSULE) {
        shape = new Capsule(math::Capsule(math::Vector3D(), math::Vector3D(), 1.0f));
    } else if (type == PLANE) {
        shape = new Plane(math::Plane(math::Vector3D(), math::Vector3D(0.0f, 1.0f, 0.0f)));
    } else if (type == BOX) {
        shape = new Box();
    } else if (type == WEDGE) {
        shape = new Wedge();
    } else {
        // An unknown type returns before any allocation, so there is nothing to free.
        return nullptr;
    }
    // Read after construction, so the keys the shape reads overwrite the defaults above and the
    // others keep them.
    shape->read(dictionary);
    return shape;
}

}  // namespace physics
