#pragma once
// scene::TerrainSurface: the ground queries of a height-field terrain, which the
// scene graph asks of its "terrain" objects. The terrain object (a
// game::Object3D of class "terrain") implements it beside its object part.

#include "math/Vector3D.h"

namespace scene {

class TerrainSurface {
public:
    virtual ~TerrainSurface() = default;
    // The terrain's height at the world point (its local height plus the
    // terrain's world y).
    virtual float heightAt(const math::Vector3D& worldPoint) = 0;
    // Whether the segment from start to end (direction: the normalised end -
    // start) meets the height field; then `hit` is the world point where.
    virtual bool intersectSegment(const math::Vector3D& start, const math::Vector3D& end,
                                  const math::Vector3D& direction, math::Vector3D& hit) = 0;
};

}  // namespace scene
