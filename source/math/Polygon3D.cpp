#include "math/Polygon3D.h"

#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/BinaryRecord.h"
#include "math/DictionaryForm.h"
#include "math/Orientation.h"
#include "math/Segment.h"

namespace math {

void Polygon3D::read(const bang::Dictionary& dictionary) {
    static const Symbol POINTS(u"points");
    const bang::Token* points = lookupOfType(dictionary, POINTS, bang::TYPE_ARRAY, u"math::Polygon3D::read");
    if (!points) return;
    m_points.deallocate();
    const bang::Array& array = points->array();
    for (unsigned i = 0; i < array.size(); ++i) {
        Vector3D vertex;
        vertex.fromArray(array.get(i));
        m_points.put(vertex);
    }
}

bool Polygon3D::serialize(std::FILE* file) const {
    if (!file::serializeUInt(m_points.size(), file)) return false;
    for (const Vector3D& vertex : m_points)
        if (!writeVector3D(vertex, file)) return false;
    return true;
}

bool Polygon3D::deserialize(file::BufferBinary& buffer) {
    const char16_t* function = u"math::Polygon3D::deserialize";
    m_points.deallocate();
    unsigned count = 0;
    if (!file::deserializeUInt(count, buffer)) return false;
    if (count > buffer.numBytes() / 12) {
        file::reportFailedTransfer(function, u"count * 12 <= buffer.numBytes()");
        return false;
    }
    m_points.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        RecordReader record;
        if (!record.take(buffer, 12, function)) {
            m_points.deallocate();
            return false;
        }
        m_points.put(record.nextVector3D());
    }
    return true;
}

std::int32_t Polygon3D::windingNumber(const Vector3D& p) const {
    std::int32_t winding = 0;
    const unsigned n = m_points.size();
    for (unsigned i = 0; i < n; ++i) {
        const Vector3D& a = *m_points.getRef(i);
        const Vector3D& b = *m_points.getRef((i + 1) % n);
        if (a.z <= p.z) {
            if (b.z > p.z && orientXZ(a, b, p) > 0) ++winding;
        } else {
            if (b.z <= p.z && orientXZ(a, b, p) < 0) --winding;
        }
    }
    return winding;
}

bool Polygon3D::contains(const Vector3D& p) const { return m_points.isEmpty() || windingNumber(p) != 0; }

bool Polygon3D::isNear(const Vector3D& p, float distance) const {
    if (contains(p)) return true;
    return (closestPoint(p) - p).lengthSquared() < distance * distance;
}

Vector3D Polygon3D::closestPoint(const Vector3D& p) const {
    Vector3D best;
    float bestSquared = 0.0f;
    const unsigned n = m_points.size();
    for (unsigned i = 0; i < n; ++i) {
        const Vector3D& a = *m_points.getRef(i);
        const Vector3D& b = *m_points.getRef((i + 1) % n);
        // Both ends at the point's height: the distance is horizontal.
        const Segment edge(Vector3D(a.x, p.y, a.z), Vector3D(b.x, p.y, b.z));
        Vector3D point;
        float t = 0.0f;
        edge.closestPoint(p, point, t);
        const float squared = (point - p).lengthSquared();
        if (i == 0 || squared < bestSquared) {
            best = point;
            bestSquared = squared;
        }
    }
    return best;
}

}  // namespace math
