#pragma once
// The outline algorithms shared by math::Polygon2D and math::Polygon3D: the
// script and binary forms, the winding number and the closest outline point.
// Each polygon class P provides P::Point and m_points; what differs between
// the plane and the ground (the x-z plane of space) is in Outline<Point>.

#include <cstdint>
#include <cstdio>

#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/BinaryRecord.h"
#include "math/DictionaryForm.h"
#include "math/Orientation.h"
#include "math/Segment.h"
#include "math/Segment2D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace math::polygon_algorithms {

template <class Point>
struct Outline;

// The plane: the winding number sweeps along y.
template <>
struct Outline<Vector2D> {
    static constexpr unsigned VERTEX_BYTES = 8;
    static constexpr const char16_t* COUNT_CHECK = u"count * 8 <= buffer.numBytes()";

    static float across(const Vector2D& p) { return p.y; }
    static std::int32_t orient(const Vector2D& a, const Vector2D& b, const Vector2D& p) { return orient2D(a, b, p); }
    static bool write(const Vector2D& vertex, std::FILE* file) { return writeVector2D(vertex, file); }
    static Vector2D next(RecordReader& record) { return record.nextVector2D(); }
    static Vector2D closestOnEdge(const Vector2D& a, const Vector2D& b, const Vector2D& p) {
        Vector2D point;
        float t = 0.0f;
        Segment2D(a, b).closestPoint(p, point, t);
        return point;
    }
};

// The ground: x and z only; the winding number sweeps along z and distances
// are horizontal.
template <>
struct Outline<Vector3D> {
    static constexpr unsigned VERTEX_BYTES = 12;
    static constexpr const char16_t* COUNT_CHECK = u"count * 12 <= buffer.numBytes()";

    static float across(const Vector3D& p) { return p.z; }
    static std::int32_t orient(const Vector3D& a, const Vector3D& b, const Vector3D& p) { return orientXZ(a, b, p); }
    static bool write(const Vector3D& vertex, std::FILE* file) { return writeVector3D(vertex, file); }
    static Vector3D next(RecordReader& record) { return record.nextVector3D(); }
    static Vector3D closestOnEdge(const Vector3D& a, const Vector3D& b, const Vector3D& p) {
        // Both ends at the point's height: the distance is horizontal.
        Vector3D point;
        float t = 0.0f;
        Segment(Vector3D(a.x, p.y, a.z), Vector3D(b.x, p.y, b.z)).closestPoint(p, point, t);
        return point;
    }
};

// `reader` names the caller in the log line of a "points" value of the wrong type.
template <class P>
void read(P& polygon, const bang::Dictionary& dictionary, const char16_t* reader) {
    static const Symbol POINTS(u"points");
    const bang::Token* points = lookupOfType(dictionary, POINTS, bang::TYPE_ARRAY, reader);
    if (!points) return;
    polygon.m_points.deallocate();
    const bang::Array& array = points->array();
    for (unsigned i = 0; i < array.size(); ++i) {
        typename P::Point vertex;
        vertex.fromArray(array.get(i));
        polygon.m_points.put(vertex);
    }
}

template <class P>
bool serialize(const P& polygon, std::FILE* file) {
    if (!file::serializeUInt(polygon.m_points.size(), file)) return false;
    for (const typename P::Point& vertex : polygon.m_points)
        if (!Outline<typename P::Point>::write(vertex, file)) return false;
    return true;
}

// `function` names the caller in the log line of a bad count or a short read.
template <class P>
bool deserialize(P& polygon, file::BufferBinary& buffer, const char16_t* function) {
    using Form = Outline<typename P::Point>;
    polygon.m_points.deallocate();
    unsigned count = 0;
    if (!file::deserializeUInt(count, buffer)) return false;
    if (count > buffer.numBytes() / Form::VERTEX_BYTES) {
        file::reportFailedTransfer(function, Form::COUNT_CHECK);
        return false;
    }
    polygon.m_points.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        RecordReader record;
        if (!record.take(buffer, Form::VERTEX_BYTES, function)) {
            polygon.m_points.deallocate();
            return false;
        }
        polygon.m_points.put(Form::next(record));
    }
    return true;
}

template <class P>
std::int32_t windingNumber(const P& polygon, const typename P::Point& p) {
    using Form = Outline<typename P::Point>;
    std::int32_t winding = 0;
    const unsigned n = polygon.m_points.size();
    for (unsigned i = 0; i < n; ++i) {
        const typename P::Point& a = *polygon.m_points.getRef(i);
        const typename P::Point& b = *polygon.m_points.getRef((i + 1) % n);
        if (Form::across(a) <= Form::across(p)) {
            if (Form::across(b) > Form::across(p) && Form::orient(a, b, p) > 0) ++winding;
        } else {
            if (Form::across(b) <= Form::across(p) && Form::orient(a, b, p) < 0) --winding;
        }
    }
    return winding;
}

template <class P>
typename P::Point closestPoint(const P& polygon, const typename P::Point& p) {
    using Point = typename P::Point;
    Point best;
    float bestSquared = 0.0f;
    const unsigned n = polygon.m_points.size();
    for (unsigned i = 0; i < n; ++i) {
        const Point point = Outline<Point>::closestOnEdge(*polygon.m_points.getRef(i),
                                                          *polygon.m_points.getRef((i + 1) % n), p);
        const float squared = (point - p).lengthSquared();
        if (i == 0 || squared < bestSquared) {
            best = point;
            bestSquared = squared;
        }
    }
    return best;
}

template <class P>
bool isNear(const P& polygon, const typename P::Point& p, float distance) {
    if (polygon.contains(p)) return true;
    return (closestPoint(polygon, p) - p).lengthSquared() < distance * distance;
}

}  // namespace math::polygon_algorithms
