/*
 * Out-of-line bodies of Vector2D. Length, normalising, projection and reflection go to the shared
 * templates. Rotation and angle measurement use the header's clockwise sense. Whole-degree
 * directions come from a table built on first use. Text, script-array and binary forms follow.
 */
#include "math/Vector2D.h"

#include "file/Serialization.h"
#include "math/ArrayForm.h"
#include "math/Interpolation.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "math/VectorAlgorithms.h"
#include "platform/Format.h"
#include "string/XString.h"

namespace math {

float Vector2D::length() const { return vector_algorithms::length(*this); }

float Vector2D::normalize() { return vector_algorithms::normalize(*this); }

void Vector2D::normalizeFast() { vector_algorithms::normalizeFast(*this); }

void Vector2D::rotate(float degrees) {
    if (degrees == 0.0f) return;
    const float radians = static_cast<float>(degrees * DEGREES_TO_RADIANS);
    const float c = cosFloat(radians);
    const float s = sinFloat(radians);
    // Temporaries keep the old x for newY. For example, (1,0) turned by 90 gives (0,-1).
    const float newX = x * c + y * s;
    const float newY = -x * s + y * c;
    x = newX;
    y = newY;
}

Vector2D Vector2D::projectOnto(const Vector2D& other) const { return vector_algorithms::projectOnto(*this, other); }

float Vector2D::reflect(const Vector2D& axis) { return vector_algorithms::reflect(*this, axis); }

float Vector2D::angleTo(const Vector2D& other) const {
    Vector2D n = *this;
    n.normalize();
    // Rounding can push the dot product just past plus or minus 1, where acos has no value.
    const float c = clamp(other.dot(n), -1.0f, 1.0f);
    const float angle = static_cast<float>(acosFloat(c) * RADIANS_TO_DEGREES);
    // acos alone gives 0 to 180; the cross product's sign picks the other half-turn. With this =
    // (0,-1) and other = (1,0), the cross is -1 and the result is 90; with this = (0,1) it is +1,
    // giving 270.
    if (other.x * n.y - other.y * n.x > 0.0f) return 360.0f - angle;
    return angle;
}

namespace {

// One unit vector per whole degree: entry k = (cos k, sin k).
Vector2D g_directions[360];
bool g_directionsBuilt = false;

// Only 0 to 89 use trig; the other quadrants mirror them. For example, entry 30 = (0.866, 0.5)
// gives 150 = (-0.866, 0.5), 210 = (-0.866, -0.5) and 330 = (0.866, -0.5).
void buildDirections() {
    for (int k = 0; k < 90; ++k) {
        const float radians = static_cast<float>(k * DEGREES_TO_RADIANS);
        g_directions[k].set(cosFloat(radians), sinFloat(radians));
    }
    // Set exactly so the axes carry no trig rounding.
    g_directions[90].set(0.0f, 1.0f);
    g_directions[270].set(0.0f, -1.0f);
    for (int k = 0; k < 90; ++k) {
        const Vector2D first = g_directions[k];
        g_directions[180 - k].set(-first.x, first.y);
        // For k = 0, 180 + k is the entry just set and 360 - k is past the end.
        if (k == 0) continue;
        g_directions[180 + k].set(-first.x, -first.y);
        g_directions[360 - k].set(first.x, -first.y);
    }
    g_directionsBuilt = true;
}

}  // namespace

void Vector2D::setFromAngle(unsigned degrees) {
    // The index negates the angle, turning the table's (cos k, sin k) into (cos a, -sin a): 90
    // reads entry 270 = (0,-1). The outer mod maps a multiple of 360 to entry 0 rather than 360.
    if (!g_directionsBuilt) buildDirections();
    *this = g_directions[(360u - degrees % 360u) % 360u];
}

// Only whole degrees can result.
void Vector2D::setRandomDirection() { setFromAngle(static_cast<unsigned>(math::random()) % 360u); }

String Vector2D::toString() const {
    char16_t buffer[256];
    platform::formatInto(buffer, 256, u"%.2f,%.2f", static_cast<double>(x), static_cast<double>(y));
    return String(buffer);
}


bang::Token Vector2D::toArray() const {
    const float values[2] = {x, y};
    return makeNumberArray(values, 2);
}

bool Vector2D::fromArray(const bang::Token& token) {
    // On failure isNumberArray has already logged, and the vector is untouched.
    if (!isNumberArray(token, 2, u"math::Vector2D::fromArray")) return false;
    const bang::Array& array = token.array();
    set(array.get(0).number(), array.get(1).number());
    return true;
}


bool Vector2D::serialize(std::FILE* file) const {
    const float values[2] = {x, y};
    // A null file or a short write returns false without a log line, unlike Vector3D::serialize.
    return file && std::fwrite(values, sizeof(float), 2, file) == 2;
}

bool Vector2D::deserialize(file::BufferBinary& buffer) {
    float values[2];
    // Reading into a temporary is what leaves x and y untouched on a short buffer.
    if (!buffer.readBytes(values, sizeof(float) * 2)) {
        file::reportFailedTransfer(u"math::Vector2D::deserialize", u"buffer.readBytes( &x, sizeof( float ) * 2 )");
        return false;
    }
    set(values[0], values[1]);
    return true;
}

}  // namespace math
