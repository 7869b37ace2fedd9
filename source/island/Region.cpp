/*
 * Reads a region's name, surface type, outline and shadow flag from a dictionary, and places
 * points against that outline. randomPoint draws a point in the outline's bounding box and hands
 * it to nearestInside, which pulls any point that falls outside back onto the outline; regionClass
 * ranks the surface type.
 */
#include "island/Region.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Random.h"

namespace island {

void Region::read(const bang::Dictionary& dictionary) {
    static const Symbol nameKey(u"name");
    static const Symbol typeKey(u"type");
    static const Symbol lineMaskKey(u"lineMask");
    static const Symbol shadowKey(u"shadow");
    static const Symbol land(u"land");
    static const Symbol rock(u"rock");
    static const Symbol water(u"water");
    static const char16_t* const reader = u"island::Region::read";

    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, name, reader);
    Symbol typeName;
    // A type symbol that matches none of the three names sets NONE; only a missing key leaves the
    // type as it was.
    if (bang::lookup(dictionary, typeKey, bang::TYPE_SYMBOL, typeName, reader)) {
        if (typeName == land)
            type = LAND;
        else if (typeName == rock)
            type = ROCK;
        else if (typeName == water)
            type = WATER;
        else
            type = NONE;
    }
    bang::Dictionary mask;
    // The outline is read only when the key holds a dictionary.
    if (bang::lookup(dictionary, lineMaskKey, bang::TYPE_DICT, mask, reader)) lineMask.read(mask);
    bang::lookup(dictionary, shadowKey, bang::TYPE_SYMBOL, shadow, reader);
}

math::Vector3D Region::randomPoint() const {
    const auto& points = lineMask.m_points;
    if (points.isEmpty()) return math::Vector3D(0, 0, 0);
    // Seeding both corners with the first point keeps the box exact without needing infinite start
    // values.
    math::Vector3D low = points.get(0);
    math::Vector3D high = points.get(0);
    for (const math::Vector3D& p : points) {
        low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const math::Vector3D centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
    // For example, x values from 10 to 30 give centre 20 and extent 10, so rx falls in -10..10.
    const math::Vector3D extent((high.x - low.x) * 0.5f, (high.y - low.y) * 0.5f, (high.z - low.z) * 0.5f);
    const float rz = math::randomFloat(-extent.z, extent.z);
    const float rx = math::randomFloat(-extent.x, extent.x);
    // Height is not drawn: y stays at the box's middle, so points with y 0 and 4 give y 2.
    const math::Vector3D p(centre.x + rx, centre.y, centre.z + rz);
    return nearestInside(p);
}

math::Vector3D Region::nearestInside(const math::Vector3D& point) const {
    if (lineMask.contains(point)) return point;
    return lineMask.closestPoint(point);
}

std::int32_t Region::regionClass() const {
    switch (type) {
        case LAND: return 2;
        case ROCK: return 1;
        default: return 0;
    }
}

}  // namespace island
