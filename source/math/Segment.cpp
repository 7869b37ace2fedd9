#include "math/Segment.h"

#include "math/BinaryRecord.h"

namespace math {

void Segment::closestPoint(const Vector3D& p, Vector3D& point, float& t) const {
    const Vector3D d = end - start;
    const float a = (p - start).dot(d);
    if (a <= 0.0f) {
        point = start;
        t = 0.0f;
        return;
    }
    const float c = d.dot(d);
    if (a >= c) {
        point = end;
        t = 1.0f;
        return;
    }
    t = a / c;
    Vector3D along = d;
    along *= t;
    point = start + along;
}

bool Segment::serialize(std::FILE* file) const { return writeVector3D(start, file) && writeVector3D(end, file); }

bool Segment::deserialize(file::BufferBinary& buffer) {
    RecordReader record;
    if (!record.take(buffer, 24, u"math::Segment::deserialize")) return false;
    start = record.nextVector3D();
    end = record.nextVector3D();
    return true;
}

}  // namespace math
