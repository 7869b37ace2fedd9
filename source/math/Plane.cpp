/*
 * Plane queries built from the stored point and normal, plus conversion to and from a script
 * dictionary and a 24-byte binary record.
 */
#include "math/Plane.h"

#include "bang/Token.h"
#include "math/BinaryRecord.h"
#include "math/DictionaryForm.h"

namespace math {

namespace {

// A function-local static is built on the first call, so the key exists whenever it is used.
const Symbol& pointKey() {
    static const Symbol key(u"point");
    return key;
}

const Symbol& normalKey() {
    static const Symbol key(u"normal");
    return key;
}

}  // namespace

// Example: a at the origin, b = (1, 0, 0) and c = (0, 0, 1) give the normal (0, -1, 0).
Plane::Plane(const Vector3D& a, const Vector3D& b, const Vector3D& c) : point(a), normal((b - a).cross(c - a)) {}

float Plane::constant() const { return normal.dot(point); }

void Plane::equation(float& a, float& b, float& c, float& d) const {
    a = normal.x;
    b = normal.y;
    c = normal.z;
    d = constant();
}

double Plane::distanceTo(const Vector3D& p) const {
    // Subtracting before multiplying, in double, gives the value of signedDistance without forming
    // two large products and taking their difference.
    const double dx = static_cast<double>(p.x) - point.x;
    const double dy = static_cast<double>(p.y) - point.y;
    const double dz = static_cast<double>(p.z) - point.z;
    return dx * normal.x + dy * normal.y + dz * normal.z;
}

float Plane::signedDistance(const Vector3D& p) const { return normal.dot(p) - constant(); }

// Example: normal (0, 1, 0), point (0, 2, 0) and p = (5, 7, 1) give a signed distance of 5 and the
// result (5, 2, 1).
Vector3D Plane::project(const Vector3D& p) const {
    Vector3D offset = normal;
    offset *= signedDistance(p);
    return p - offset;
}

void Plane::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"math::Plane::read";
    readVector3D(dictionary, pointKey(), point, reader);
    if (readVector3D(dictionary, normalKey(), normal, reader)) normal.normalize();
}

void Plane::write(bang::Dictionary& dictionary) const {
    dictionary.insert(pointKey(), point.toArray());
    dictionary.insert(normalKey(), normal.toArray());
}

bool Plane::serialize(std::FILE* file) const { return writeVector3D(point, file) && writeVector3D(normal, file); }

bool Plane::deserialize(file::BufferBinary& buffer) {
    RecordReader record;
    if (!record.take(buffer, 24, u"math::Plane::deserialize")) return false;
    point = record.nextVector3D();
    normal = record.nextVector3D();
    return true;
}

bool planeHeightAt(const Vector3D& p, const Vector3D& q, const Vector3D& n, float& y) {
    if (n.y == 0.0f) return false;
    // Solves n . (P - q) = 0 for P.y, with P.x = p.x and P.z = p.z. Example: n = (1, 1, 0), q at
    // the origin and p.x = 2 give y = -2.
    y = (-n.x * (p.x - q.x) - (p.z - q.z) * n.z) / n.y + q.y;
    return true;
}

}  // namespace math
