/*
 * Capsule bounds and the capsule's script and binary forms. The binary record puts the radius
 * last, after start and end, while script reading takes the radius first.
 */
#include "math/Capsule.h"

#include "bang/Token.h"
#include "math/BinaryRecord.h"
#include "math/Box.h"
#include "math/DictionaryForm.h"
#include "math/Sphere.h"

namespace math {

namespace {

const Symbol& capsuleRadiusKey() {
    static const Symbol key(u"radius");
    return key;
}

const Symbol& startKey() {
    static const Symbol key(u"start");
    return key;
}

const Symbol& endKey() {
    static const Symbol key(u"end");
    return key;
}

}  // namespace

Box Capsule::boundingBox() const {
    // Starts as the box around the start sphere and grows by the end sphere; example: start
    // (0,0,0), end (4,0,0), radius 1 gives corners (-1,-1,-1) and (5,1,1).
    Box box(start, Vector3D(radius, radius, radius));
    box.include(Sphere(end, radius));
    return box;
}

void Capsule::read(const bang::Dictionary& dictionary) {
    const char16_t* reader = u"math::Capsule::read";
    readNumber(dictionary, capsuleRadiusKey(), radius, reader);
    readVector3D(dictionary, startKey(), start, reader);
    readVector3D(dictionary, endKey(), end, reader);
}

void Capsule::write(bang::Dictionary& dictionary) const {
    // Fields equal to their defaults are left out.
    if (radius != 0.0f) dictionary.insert(capsuleRadiusKey(), bang::Token(radius));
    if (start != Vector3D()) dictionary.insert(startKey(), start.toArray());
    if (end != Vector3D()) dictionary.insert(endKey(), end.toArray());
}

bool Capsule::serialize(std::FILE* file) const {
    const float values[7] = {start.x, start.y, start.z, end.x, end.y, end.z, radius};
    return writeFloats(values, 7, file);
}

bool Capsule::deserialize(file::BufferBinary& buffer) {
    RecordReader record;
    // 28 bytes is seven 4-byte floats, decoded in the order serialize wrote them.
    if (!record.take(buffer, 28, u"math::Capsule::deserialize")) return false;
    start = record.nextVector3D();
    end = record.nextVector3D();
    radius = record.nextFloat();
    return true;
}

}  // namespace math
