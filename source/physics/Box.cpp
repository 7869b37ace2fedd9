/*
 * Stores a box's centre, half extents, side and face mask, and reads and writes them as a
 * dictionary. Collision goes to math helpers: pushOut runs constrainToBox in the geometry's local
 * frame, and intersectsLocalSphere flips the overlap test for a container box.
 */
#include "physics/Box.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/Box.h"
#include "math/DictionaryForm.h"
#include "math/Intersection.h"
#include "physics/ShapeKeys.h"

namespace physics {

void Box::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"physics::Box::read";
    math::readVector3D(dictionary, shape_keys::center(), center, reader);
    math::readVector3D(dictionary, shape_keys::extents(), extents, reader);
    // direction and faceMask change only when their lookups succeed, so absent keys keep the
    // current values.
    Symbol word;
    if (bang::lookup(dictionary, shape_keys::direction(), bang::TYPE_SYMBOL, word, reader))
        direction = math::parseSide(word);
    int mask = 0;
    if (bang::lookup(dictionary, shape_keys::faceMask(), bang::TYPE_NUM, mask, reader)) faceMask = mask;
}

void Box::write(bang::Dictionary& dictionary) const {
    WorldGeometry::write(dictionary);
    dictionary.insert(shape_keys::center(), center.toArray());
    dictionary.insert(shape_keys::extents(), extents.toArray());
    // Default values are not written, so a default Box that reads this dictionary back ends with
    // the same side and mask.
    if (direction != math::SIDE_OUTSIDE)
        dictionary.insert(shape_keys::direction(), bang::Token(math::sideName(direction)));
    if (faceMask != -1) dictionary.insert(shape_keys::faceMask(), bang::Token(static_cast<float>(faceMask)));
}

Symbol Box::typeName() const {
    static const Symbol NAME(u"box");
    return NAME;
}

// The previous position is unused; only the sphere's current place decides the push.
math::Vector3D Box::pushOut(const math::Sphere& worldSphere, const math::Vector3D&) const {
    return pushInLocalFrame(worldSphere, [this](const math::Sphere& local) {
        return math::constrainToBox(local, center, extents, direction, faceMask);
    });
}

WorldGeometry* Box::clone() const { return new Box(*this); }

// Example: extents (-3, 1, 2) give 3; the centre plays no part.
float Box::extent() const { return std::max({std::fabs(extents.x), std::fabs(extents.y), std::fabs(extents.z)}); }

bool Box::intersectsLocalSphere(const math::Sphere& local) const {
    const bool overlaps = math::boxOverlapsSphere(math::Box(center, extents), local);
    return direction == math::SIDE_INSIDE ? !overlaps : overlaps;
}

}  // namespace physics
