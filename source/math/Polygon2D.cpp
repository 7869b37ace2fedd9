#include "math/Polygon2D.h"

#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/BinaryRecord.h"
#include "math/DictionaryForm.h"
#include "math/Orientation.h"
#include "math/Segment2D.h"

namespace math {

void Polygon2D::read(const bang::Dictionary& dictionary) {
    static const Symbol POINTS(u"points");
    const bang::Token* points = lookupOfType(dictionary, POINTS, bang::TYPE_ARRAY, u"math::Polygon2D::read");
    if (!points) return;
    m_points.deallocate();
    const bang::Array& array = points->array();
    for (unsigned i = 0; i < array.size(); ++i) {
        Vector2D vertex;
        vertex.fromArray(array.get(i));
        m_points.put(vertex);
    }
}

bool Polygon2D::serialize(std::FILE* file) const {
    if (!file::serializeUInt(m_points.size(), file)) return false;
    for (const Vector2D& vertex : m_points)
        if (!writeVector2D(vertex, file)) return false;
    return true;
}

bool Polygon2D::deserialize(file::BufferBinary& buffer) {
    const char16_t* function = u"math::Polygon2D::deserialize";
    m_points.deallocate();
    unsigned count = 0;
    if (!file::deserializeUInt(count, buffer)) return false;
    if (count > buffer.numBytes() / 8) {
        file::reportFailedTransfer(function, u"count * 8 <= buffer.numBytes()");
        return false;
    }
    m_points.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        RecordReader record;
        if (!record.take(buffer, 8, function)) {
            m_points.deallocate();
            return false;
        }
        m_points.put(record.nextVector2D());
    }
    return true;
}

std::int32_t Polygon2D::windingNumber(const Vector2D& p) const {
    std::int32_t winding = 0;
    const unsigned n = m_points.size();
    for (unsigned i = 0; i < n; ++i) {
        const Vector2D& a = *m_points.getRef(i);
        const Vector2D& b = *m_points.getRef((i + 1) % n);
        if (a.y <= p.y) {
            if (b.y > p.y && orient2D(a, b, p) > 0) ++winding;
        } else {
            if (b.y <= p.y && orient2D(a, b, p) < 0) --winding;
        }
    }
    return winding;
}

bool Polygon2D::contains(const Vector2D& p) const { return m_points.isEmpty() || windingNumber(p) != 0; }

bool Polygon2D::isNear(const Vector2D& p, float distance) const {
    if (contains(p)) return true;
    return (closestPoint(p) - p).lengthSquared() < distance * distance;
}

Vector2D Polygon2D::closestPoint(const Vector2D& p) const {
    Vector2D best;
    float bestSquared = 0.0f;
    const unsigned n = m_points.size();
    for (unsigned i = 0; i < n; ++i) {
        const Segment2D edge(*m_points.getRef(i), *m_points.getRef((i + 1) % n));
        Vector2D point;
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
