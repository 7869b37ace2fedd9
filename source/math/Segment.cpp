/*
 * Segment hands its closest-point query to the shared segment algorithms. Its binary form writes
 * start and then end, and reads them back in the same order.
 */
#include "math/Segment.h"

#include "math/BinaryRecord.h"
#include "math/SegmentAlgorithms.h"

namespace math {

void Segment::closestPoint(const Vector3D& p, Vector3D& point, float& t) const {
    segment_algorithms::closestPoint(start, end, p, point, t);
}

// The && stops after the first failed write, so end is not written when start fails.
bool Segment::serialize(std::FILE* file) const { return writeVector3D(start, file) && writeVector3D(end, file); }

bool Segment::deserialize(file::BufferBinary& buffer) {
    RecordReader record;
    if (!record.take(buffer, 24, u"math::Segment::deserialize")) return false;
    start = record.nextVector3D();
    end = record.nextVector3D();
    return true;
}

}  // namespace math
