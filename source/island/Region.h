#pragma once
// A named outline in an island's ground plane with its surface type. Items and
// interactions keep things inside regions and pick random places in them.

#include <cstdint>

#include "math/Polygon3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace island {

class Region {
public:
    enum Type : std::int32_t { LAND = 0, ROCK = 1, WATER = 2, NONE = 3 };

    // Reads "name", "type", "lineMask" and "shadow"; absent keys keep their values.
    void read(const bang::Dictionary& dictionary);

    // A random point of the box around the outline (z drawn first, then x),
    // moved onto the outline when it falls outside; the origin without points.
    math::Vector3D randomPoint() const;
    // The point itself when the outline holds it, else the closest outline point.
    math::Vector3D nearestInside(const math::Vector3D& point) const;

    bool isWater() const { return type == WATER; }
    // 2 land, 1 rock, 0 water or none.
    std::int32_t regionClass() const;

    Symbol name;
    std::int32_t type = NONE;
    math::Polygon3D lineMask;
    bool shadow = true;
};

}  // namespace island
