#pragma once
// math::Spline3D: the base of the uniform cubic splines in space. It holds
// the control points and their external forms; the kinds (math::BSpline3D,
// math::CatmullRomSpline3D) give the curve.
//
// Callers that edit m_point directly run rebuild() afterwards.
//
// Data form: "type" (the kind symbol) and "points", an array of [x y z] arrays.
// Binary form: u32 point count, then x, y, z per point (little-endian floats); the
// kind is not stored, the reader creates the right class first.

#include <cstdio>

#include "container/Vector.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

namespace math {

class Spline3D {
public:
    Spline3D() = default;
    Spline3D(const Spline3D&) = default;
    Spline3D& operator=(const Spline3D&) = default;
    virtual ~Spline3D();

    // "points" absent: nothing changes (a value of the wrong type counts as
    // absent, one log line). Otherwise the points are replaced by the elements
    // in order (an element that is not [x y z] is logged and stored as (0, 0, 0)),
    // then rebuild runs.
    virtual void read(const bang::Dictionary& dictionary);
    // "type" always; "points" only when there are points.
    virtual void write(bang::Dictionary& dictionary) const;
    // Replaces the points, then rebuilds. A count that does not fit the buffer
    // or a short read gives one log line, no points and false; a buffer too
    // short for the count leaves the spline unchanged.
    virtual bool deserialize(file::BufferBinary& buffer);
    // The count, then all coordinates in one block. A short block write is a
    // failed check (the process ends); a failed count write is logged and
    // gives false.
    virtual bool serialize(std::FILE* file) const;

    virtual Symbol typeName() const = 0;
    virtual Vector3D startPoint() const = 0;
    virtual Vector3D endPoint() const = 0;
    // u is clamped to [0, 1].
    virtual Vector3D pointAtParameter(float u) const = 0;
    virtual Vector3D pointAtDistance(float distance) const = 0;
    virtual float length() const = 0;
    // Rebuilds the segment table from the points; nothing in the base.
    virtual void rebuild();

    // A copy of point i; the zero vector when there is no such point.
    Vector3D controlPoint(unsigned i) const;
    unsigned numPoints() const { return m_point.size(); }

    container::Vector<Vector3D> m_point;
};

}  // namespace math
