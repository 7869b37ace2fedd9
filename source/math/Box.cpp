/*
 * Box geometry on the centre-and-extents form: growing, point and overlap tests, distance, and the
 * script and binary forms. Every test first turns the box into its minimum and maximum corners,
 * and each include goes through growTo, which works on corners and converts back.
 */
#include "math/Box.h"

#include <algorithm>

#include "bang/Token.h"
#include "math/BinaryRecord.h"
#include "math/DictionaryForm.h"
#include "math/Sphere.h"

namespace math {

namespace {

// Keys are function-local statics, built on first use.
const Symbol& boxCenterKey() {
    static const Symbol key(u"center");
    return key;
}

const Symbol& extentsKey() {
    static const Symbol key(u"extents");
    return key;
}

}  // namespace

namespace {

// Sets the box to the corners (lo, hi) grown by (otherLo, otherHi).
void growTo(Box& box, const Vector3D& otherLo, const Vector3D& otherHi) {
    // Example: centre (0,0,0), extents (1,1,1) grown by the point (3,0,0) gives corners (-1,-1,-1)
    // and (3,1,1), so centre (1,0,0) and extents (2,1,1). A default box is the single point at the
    // origin, so the origin stays inside anything grown from one.
    const Vector3D lo = box.minimum();
    const Vector3D hi = box.maximum();
    const Vector3D newLo(std::min(lo.x, otherLo.x), std::min(lo.y, otherLo.y), std::min(lo.z, otherLo.z));
    const Vector3D newHi(std::max(hi.x, otherHi.x), std::max(hi.y, otherHi.y), std::max(hi.z, otherHi.z));
    Vector3D center = newLo + newHi;
    center *= 0.5f;
    box.center = center;
    box.extents = newHi - center;
}

// The squared distance from v to the interval [lo, hi] on one axis.
float axisDistanceSquared(float v, float lo, float hi) {
    // Example: v = 5 on [0, 2] gives (5 - 2)^2 = 9; a value inside the interval gives 0.
    if (lo > v) {
        const float d = v - lo;
        return d * d;
    }
    if (v > hi) {
        const float d = v - hi;
        return d * d;
    }
    return 0.0f;
}

}  // namespace

void Box::include(const Vector3D& point) { growTo(*this, point, point); }

void Box::include(const Sphere& sphere) {
    const Vector3D r(sphere.radius, sphere.radius, sphere.radius);
    growTo(*this, sphere.center - r, sphere.center + r);
}

void Box::include(const Box& box) { growTo(*this, box.minimum(), box.maximum()); }

bool Box::contains(const Vector3D& point) const {
    const Vector3D lo = minimum();
    const Vector3D hi = maximum();
    return lo.x < point.x && point.x < hi.x && lo.y < point.y && point.y < hi.y && lo.z < point.z &&
           point.z < hi.z;
}

bool Box::intersects(const Box& other) const {
    const Vector3D lo = minimum();
    const Vector3D hi = maximum();
    const Vector3D otherLo = other.minimum();
    const Vector3D otherHi = other.maximum();
    // Separating-axis test: being apart on any one axis means no overlap; equal edges pass these
    // comparisons.
    if (otherHi.x < lo.x || otherLo.x > hi.x) return false;
    if (otherHi.y < lo.y || otherLo.y > hi.y) return false;
    if (otherHi.z < lo.z || otherLo.z > hi.z) return false;
    return true;
}

bool Box::intersects(const Sphere& sphere) const {
    // Compared squared, so no square root is needed; equality means touching, which gives false.
    return distanceSquared(sphere.center) < sphere.radius * sphere.radius;
}

float Box::distanceSquared(const Vector3D& point) const {
    const Vector3D lo = minimum();
    const Vector3D hi = maximum();
    float sum = 0.0f;
    sum += axisDistanceSquared(point.x, lo.x, hi.x);
    sum += axisDistanceSquared(point.y, lo.y, hi.y);
    sum += axisDistanceSquared(point.z, lo.z, hi.z);
    return sum;
}

void Box::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"math::Box::read";
    readVector3D(dictionary, boxCenterKey(), center, reader);
    readVector3D(dictionary, extentsKey(), extents, reader);
}

void Box::write(bang::Dictionary& dictionary) const {
    // Zero vectors are left out; reading such a dictionary later leaves those members unchanged
    // rather than zeroing them.
    if (center != Vector3D()) dictionary.insert(boxCenterKey(), center.toArray());
    if (extents != Vector3D()) dictionary.insert(extentsKey(), extents.toArray());
}

bool Box::serialize(std::FILE* file) const { return writeVector3D(center, file) && writeVector3D(extents, file); }

bool Box::deserialize(file::BufferBinary& buffer) {
    RecordReader record;
    // 24 bytes is six 4-byte floats, decoded centre first, as serialize writes them.
    if (!record.take(buffer, 24, u"math::Box::deserialize")) return false;
    center = record.nextVector3D();
    extents = record.nextVector3D();
    return true;
}

}  // namespace math
