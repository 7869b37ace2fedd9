/*
 * Implements the shape frame: taking a general math::Transform, reading and writing the dictionary
 * form, the identity test, and mapping points between the shape's local space and the world. Write
 * skips exactly the values isIdentity tests for, so an identity transform writes an empty
 * dictionary. Each point mapping rebuilds its quaternion from axis and angle on every call;
 * nothing is cached.
 */
#include "math/ShapeTransform.h"

#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/DictionaryForm.h"
#include "math/Quaternion.h"
#include "math/Transform.h"
#include "math/TransformKeys.h"

namespace physics {

namespace {

const Symbol& scaleKey() {
    static const Symbol key(u"scale");
    return key;
}
const Symbol& flipXKey() {
    static const Symbol key(u"flipX");
    return key;
}
const Symbol& flipYKey() {
    static const Symbol key(u"flipY");
    return key;
}
const Symbol& flipZKey() {
    static const Symbol key(u"flipZ");
    return key;
}

// Write and isIdentity compare the axis against this value, so it must match the axis initialiser
// in the header.
const math::Vector3D DEFAULT_AXIS(0.0f, 1.0f, 0.0f);

}  // namespace

ShapeTransform& ShapeTransform::operator=(const math::Transform& transform) {
    translation = transform.translation();
    axis = transform.axis();
    angle = transform.angle();
    flipX = false;
    flipY = false;
    flipZ = false;
    return *this;
}

void ShapeTransform::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"physics::ShapeTransform::read";
    math::readVector3D(dictionary, math::transform_keys::translationKey(), translation, reader);
    // The axis is normalised only when the key is present; a default or earlier axis is left as it
    // is.
    if (math::readVector3D(dictionary, math::transform_keys::axisKey(), axis, reader)) axis.normalize();
    math::readNumber(dictionary, math::transform_keys::angleKey(), angle, reader);
    math::readNumber(dictionary, scaleKey(), scale, reader);
    bang::lookup(dictionary, flipXKey(), bang::TYPE_SYMBOL, flipX, reader);
    bang::lookup(dictionary, flipYKey(), bang::TYPE_SYMBOL, flipY, reader);
    bang::lookup(dictionary, flipZKey(), bang::TYPE_SYMBOL, flipZ, reader);
}

void ShapeTransform::write(bang::Dictionary& dictionary) const {
    if (translation != math::Vector3D())
        dictionary.insert(math::transform_keys::translationKey(), translation.toArray());
    if (axis != DEFAULT_AXIS) dictionary.insert(math::transform_keys::axisKey(), axis.toArray());
    if (angle != 0.0f) dictionary.insert(math::transform_keys::angleKey(), bang::Token(angle));
    if (scale != 1.0f) dictionary.insert(scaleKey(), bang::Token(scale));
    if (flipX) dictionary.insert(flipXKey(), bang::makeBooleanToken(true));
    if (flipY) dictionary.insert(flipYKey(), bang::makeBooleanToken(true));
    if (flipZ) dictionary.insert(flipZKey(), bang::makeBooleanToken(true));
}

bool ShapeTransform::isIdentity() const {
    return translation == math::Vector3D() && axis == DEFAULT_AXIS && angle == 0.0f && scale == 1.0f && !flipX &&
           !flipY && !flipZ;
}

math::Vector3D ShapeTransform::toLocal(const math::Vector3D& point) const {
    math::Vector3D p = point - translation;
    if (angle != 0.0f) {
        math::Quaternion back;
        // The negative angle gives the inverse of toWorld's turn, applied after the translation
        // has been removed.
        back.setAxisAngle(axis, -angle);
        return back.rotate(p);
    }
    // Example without rotation: scale 2, flipX, translation (1, 0, 0). toWorld maps (3, 1, 0) to
    // (-5, 2, 0), and here (-6, 2, 0) / 2 = (-3, 1, 0), which flips back to (3, 1, 0).
    p /= scale;
    if (flipX) p.x = -p.x;
    if (flipY) p.y = -p.y;
    if (flipZ) p.z = -p.z;
    return p;
}

math::Vector3D ShapeTransform::toWorld(const math::Vector3D& point) const {
    if (angle != 0.0f) {
        math::Quaternion turn;
        turn.setAxisAngle(axis, angle);
        return turn.rotate(point) + translation;
    }
    math::Vector3D p = point;
    if (flipX) p.x = -p.x;
    if (flipY) p.y = -p.y;
    if (flipZ) p.z = -p.z;
    p *= scale;
    return p + translation;
}

}  // namespace physics
