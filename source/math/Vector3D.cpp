/*
 * Out-of-line bodies of Vector3D. The length family delegates to the shared templates. The file
 * also has an angle between unit vectors, a random direction, and the text, script-array and
 * binary forms, plus a token helper that forwards to toArray. Binary reads go through a temporary
 * and every failure is logged.
 */
#include "math/Vector3D.h"

#include "file/Serialization.h"
#include "math/ArrayForm.h"
#include "math/Interpolation.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "math/VectorAlgorithms.h"
#include "platform/Format.h"
#include "string/XString.h"

namespace math {

float Vector3D::length() const { return vector_algorithms::length(*this); }

float Vector3D::normalize() { return vector_algorithms::normalize(*this); }

void Vector3D::normalizeFast() { vector_algorithms::normalizeFast(*this); }

Vector3D Vector3D::projectOnto(const Vector3D& other) const { return vector_algorithms::projectOnto(*this, other); }

float Vector3D::reflect(const Vector3D& axis) { return vector_algorithms::reflect(*this, axis); }

float Vector3D::angleBetweenUnit(const Vector3D& other) const {
    // The clamp keeps rounding just past plus or minus 1 out of acos's domain.
    const float c = clamp(dot(other), -1.0f, 1.0f);
    return static_cast<float>(acosFloat(c) * RADIANS_TO_DEGREES);
}

void Vector3D::setRandomDirection() {
    const float u = randomFloat(0.0f, 1.0f);
    const float v = randomFloat(0.0f, 1.0f);
    // Taking cos(theta) = 2v - 1, uniform in [-1, 1], spreads points evenly over the sphere's area
    // rather than bunching them at the poles. For example, v = 0.5 gives theta = 90 degrees, a
    // point with z = 0.
    const float theta = acosFloat(2.0f * v - 1.0f);
    // 6.2831855f is 2 pi in float, so phi spans a full turn about the z axis, which serves here as
    // the polar axis.
    const float phi = u * 6.2831855f;
    const float sinTheta = sinFloat(theta);
    set(cosFloat(phi) * sinTheta, sinFloat(phi) * sinTheta, cosFloat(theta));
}

String Vector3D::toString() const {
    char16_t buffer[256];
    platform::formatInto(buffer, 256, u"%.2f,%.2f,%.2f", static_cast<double>(x), static_cast<double>(y),
                         static_cast<double>(z));
    return String(buffer);
}


bang::Token Vector3D::toArray() const {
    const float values[3] = {x, y, z};
    return makeNumberArray(values, 3);
}

bool Vector3D::fromArray(const bang::Token& token) {
    if (!isNumberArray(token, 3, u"math::Vector3D::fromArray")) return false;
    const bang::Array& array = token.array();
    set(array.get(0).number(), array.get(1).number(), array.get(2).number());
    return true;
}


bool Vector3D::serialize(std::FILE* file) const {
    const float values[3] = {x, y, z};
    // Unlike Vector2D, both a null file and a short write are logged before returning false.
    if (!file || std::fwrite(values, sizeof(float), 3, file) != 3) {
        file::reportFailedTransfer(u"math::Vector3D::serialize", u"fwrite( &x, sizeof( float ), 3, file ) == 3");
        return false;
    }
    return true;
}

bool Vector3D::deserialize(file::BufferBinary& buffer) {
    // The temporary keeps the vector unchanged when fewer than 12 bytes remain.
    float values[3];
    if (!buffer.readBytes(values, sizeof(float) * 3)) {
        file::reportFailedTransfer(u"math::Vector3D::deserialize", u"buffer.readBytes( &x, sizeof( float ) * 3 )");
        return false;
    }
    set(values[0], values[1], values[2]);
    return true;
}

}  // namespace math

namespace bang {

// Forwards to toArray, so the token is the three-number array.
Token makeVector3DToken(const math::Vector3D& vector) { return vector.toArray(); }

}  // namespace bang
