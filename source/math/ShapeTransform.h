#pragma once
// physics::ShapeTransform: the local frame of a collision shape, so that one
// shape description can be placed, turned, scaled and mirrored in the world.
// A plain record, copied by value.
//
// Mapping a point: without rotation (angle 0) toWorld mirrors the flipped
// axes, multiplies by the scale and adds the translation, and toLocal undoes
// that. With a rotation the scale and the flips play no part: toWorld turns the
// point by the angle about the axis and adds the translation; toLocal
// subtracts the translation and turns back.
//
// Dictionary form: "translation", "axis" (arrays of three numbers; the axis is
// normalised on reading), "angle", "scale" (numbers), "flipX", "flipY",
// "flipZ" (booleans). Every key is optional on reading; writing stores only
// the values that differ from the defaults.

#include "math/Vector3D.h"

namespace bang {
class Dictionary;
}

namespace math {
class Transform;
}

namespace physics {

class ShapeTransform {
public:
    ShapeTransform() = default;

    // Takes translation, axis and angle; the flips become false and the scale
    // stays as it was.
    ShapeTransform& operator=(const math::Transform& transform);

    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // No translation, axis (0, 1, 0), angle 0, scale 1 and no flip.
    bool isIdentity() const;

    math::Vector3D toLocal(const math::Vector3D& point) const;
    math::Vector3D toWorld(const math::Vector3D& point) const;

    math::Vector3D translation;
    math::Vector3D axis{0.0f, 1.0f, 0.0f};
    // Degrees about the axis.
    float angle = 0.0f;
    float scale = 1.0f;
    bool flipX = false;
    bool flipY = false;
    bool flipZ = false;
};

}  // namespace physics
