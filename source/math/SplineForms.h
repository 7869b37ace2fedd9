#pragma once
// The data and binary forms of the control points, shared by math::Spline2D and
// math::Spline3D (Point is Vector2D or Vector3D).

#include <cstdint>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/BinaryRecord.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace math::spline_forms {

inline Symbol typeKey() {
    static const Symbol KEY(u"type");
    return KEY;
}
inline Symbol pointsKey() {
    static const Symbol KEY(u"points");
    return KEY;
}

inline Vector2D nextPoint(RecordReader& record, const Vector2D*) { return record.nextVector2D(); }
inline Vector3D nextPoint(RecordReader& record, const Vector3D*) { return record.nextVector3D(); }

// True when "points" was there and replaced the points.
template <class Point>
bool readPoints(container::Vector<Point>& points, const bang::Dictionary& dictionary, const char16_t* reader) {
    bang::Array array;
    if (!bang::lookup(dictionary, pointsKey(), bang::TYPE_ARRAY, array, reader)) return false;
    points.clear();
    for (unsigned i = 0; i < array.size(); ++i) {
        Point point;
        point.fromArray(array.get(i));
        points.put(point);
    }
    return true;
}

template <class Point>
void writePoints(const container::Vector<Point>& points, Symbol typeName, bang::Dictionary& dictionary) {
    dictionary.insert(typeKey(), bang::Token(typeName));
    if (points.isEmpty()) return;
    bang::Array array;
    array.reserve(points.size());
    for (const Point& point : points) array.append(point.toArray());
    dictionary.insert(pointsKey(), bang::Token(array));
}

// The count, then each point. False (one log line) when the count cannot be
// read: the points are unchanged. False (one log line) when the points do not
// fit the buffer: the points are emptied. True when all were read.
template <class Point>
bool readPointsBinary(container::Vector<Point>& points, file::BufferBinary& buffer, const char16_t* function) {
    constexpr unsigned POINT_BYTES = sizeof(Point);
    unsigned count = 0;
    if (!file::deserializeUInt(count, buffer)) return false;
    points.clear();
    if (count > buffer.numBytes() / POINT_BYTES) {
        file::reportFailedTransfer(function, u"count * sizeof( point ) <= buffer.numBytes()");
        return false;
    }
    points.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        RecordReader record;
        if (!record.take(buffer, POINT_BYTES, function)) {
            points.clear();
            return false;
        }
        points.put(nextPoint(record, static_cast<const Point*>(nullptr)));
    }
    return true;
}

}  // namespace math::spline_forms
