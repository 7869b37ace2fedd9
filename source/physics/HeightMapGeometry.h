#pragma once
// physics::HeightMapGeometry: the ground of a height map as a collision shape
// ("heightMapGeometry", category terrain). Made in code on an existing map,
// which it does not own; the dictionary form holds only the type.
//
// heightOnly (the default): an atom lower than its radius above the map's
// height under its centre (0 off the map) is lifted to exactly its radius
// above it. Otherwise the atom is pushed out of the map's triangles near it
// (up to 32), which also pushes sideways off steep slopes.

#include "math/WorldGeometry.h"

namespace math {
class HeightMap;
}

namespace physics {

class HeightMapGeometry : public WorldGeometry {
public:
    // No map: atoms are never moved.
    HeightMapGeometry() : WorldGeometry(CATEGORY_TERRAIN) {}
    explicit HeightMapGeometry(const math::HeightMap& map) : WorldGeometry(CATEGORY_TERRAIN), heightMap(&map) {}

    Symbol typeName() const override;
    math::Vector3D pushOut(const math::Sphere& worldSphere, const math::Vector3D& previousPosition) const override;
    WorldGeometry* clone() const override;
    // The sphere taken back into the world would be moved by more than 0.001.
    bool intersectsLocalSphere(const math::Sphere& local) const override;

    const math::HeightMap* heightMap = nullptr;
    bool heightOnly = true;
};

}  // namespace physics
