#pragma once
// math::Polygon2D: a closed outline in the plane, its vertices in order (the
// last joins the first). An empty polygon is valid and contains every point.
//
// Data form: "points", an array of [x y] arrays.
// Binary form: u32 vertex count, then x, y per vertex (little-endian floats).

#include <cstdint>
#include <cstdio>

#include "container/Vector.h"
#include "math/Vector2D.h"

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

namespace math {

class Polygon2D {
public:
    using Point = Vector2D;

    // "points" absent: nothing changes (a value of the wrong type counts as
    // absent, one log line). Otherwise the vertices are replaced by the
    // elements in order; an element that is not [x y] is logged and stored as
    // (0, 0).
    void read(const bang::Dictionary& dictionary);
    // Returns whether every write succeeded (a failure is logged).
    bool serialize(std::FILE* file) const;
    // Replaces the vertices. A count that does not fit the buffer or a short
    // read gives one log line, an empty polygon and false.
    bool deserialize(file::BufferBinary& buffer);

    // Sunday's winding number, with the integer orientation of orient2D: a point
    // within a cross product of 1 of an edge's line is not counted as crossing
    // that edge. Positive for a counter-clockwise outline in a y-up frame.
    std::int32_t windingNumber(const Vector2D& p) const;
    // True for an empty polygon; otherwise a non-zero winding number.
    bool contains(const Vector2D& p) const;
    // contains(p), or the closest outline point lies nearer than `distance`.
    bool isNear(const Vector2D& p, float distance) const;
    // The nearest point of the outline (the first edge wins a tie); the zero
    // vector for an empty polygon.
    Vector2D closestPoint(const Vector2D& p) const;

    container::Vector<Vector2D> m_points;
};

}  // namespace math
