/*
 * Implements the sphere tests, the dictionary and binary forms, and the sphere measures. The
 * overlap tests compare squared distances with squared radii, so no square root is taken.
 */
#include "math/Sphere.h"

#include "bang/Token.h"
#include "math/BinaryRecord.h"
#include "math/Box.h"
#include "math/DictionaryForm.h"

namespace math {

namespace {

const Symbol& sphereCenterKey() {
    static const Symbol key(u"center");
    return key;
}

const Symbol& sphereRadiusKey() {
    static const Symbol key(u"radius");
    return key;
}

}  // namespace

// The radius is the length of the extents vector, so every box corner lies on the sphere.
Sphere::Sphere(const Box& box) : center(box.center), radius(box.extents.length()) {}

bool Sphere::intersects(const Sphere& other) const {
    const Vector3D d = other.center - center;
    const float reach = radius + other.radius;
    // Example: centres 5 apart with radii 2 and 3 give 25 <= 25, so the spheres intersect.
    return d.lengthSquared() <= reach * reach;
}

bool Sphere::contains(const Vector3D& point) const {
    const float radiusSquared = radius * radius;
    return (point - center).lengthSquared() <= radiusSquared;
}

void Sphere::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"math::Sphere::read";
    readNumber(dictionary, sphereRadiusKey(), radius, reader);
    readVector3D(dictionary, sphereCenterKey(), center, reader);
}

void Sphere::write(bang::Dictionary& dictionary) const {
    // Defaults are skipped, so a default sphere writes nothing. Because read keeps members for
    // absent keys, reading into a non-default sphere does not restore them.
    if (radius != 0.0f) dictionary.insert(sphereRadiusKey(), bang::Token(radius));
    if (center != Vector3D()) dictionary.insert(sphereCenterKey(), center.toArray());
}

bool Sphere::serialize(std::FILE* file) const {
    const float values[4] = {center.x, center.y, center.z, radius};
    return writeFloats(values, 4, file);
}

bool Sphere::deserialize(file::BufferBinary& buffer) {
    RecordReader record;
    // The floats are taken in the order serialize writes them: centre x, y, z, then radius.
    if (!record.take(buffer, 16, u"math::Sphere::deserialize")) return false;
    center = record.nextVector3D();
    radius = record.nextFloat();
    return true;
}

float sphereVolume(float radius) { return radius * (radius * (radius * 4.1887903f)); }

float sphereArea(float radius) { return radius * (radius * 12.566371f); }

float sphereCapVolume(float radius, float height) {
    const float diameter = 2.0f * radius;
    // A height above the diameter counts as the whole sphere.
    const float m = height < diameter ? height : diameter;
    return m * m * 1.0471976f * (3.0f * radius - m);
}

float sphereCapArea(float radius, float height) {
    const float diameter = 2.0f * radius;
    float h = height < diameter ? height : diameter;
    if (h < 0.0f) h = 0.0f;
    return radius * 6.2831855f * h;
}

}  // namespace math
