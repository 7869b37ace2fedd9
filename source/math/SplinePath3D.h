#pragma once
// math::SplinePath3D: a growing path through space for objects that lay down
// points as they move and drop the points they have passed. Distances along
// the path keep their meaning when points are dropped: m_offset holds the
// length of curve already dropped from the front.

#include "math/Range.h"
#include "math/Vector3D.h"

namespace math {

class Spline3D;

class SplinePath3D {
public:
    // A math::CatmullRomSpline3D when catmullRom is true, else a
    // math::BSpline3D; offset 0, window (0, 0).
    explicit SplinePath3D(bool catmullRom);
    ~SplinePath3D();
    SplinePath3D(const SplinePath3D&) = delete;
    SplinePath3D& operator=(const SplinePath3D&) = delete;

    Spline3D* spline() const { return m_spline; }
    // Appends a control point and rebuilds.
    void addPoint(const Vector3D& point);
    // The spline's length plus the offset.
    float length() const;
    // The spline's pointAtDistance(distance - offset).
    Vector3D pointAt(float distance) const;
    // No points, offset 0, window (0, 0).
    void clear();
    // Records the window and drops the leading points that no distance from
    // `start` on needs: the segment that holds `start` becomes segment 2 and
    // the offset grows by the lengths of the segments dropped before it.
    // Nothing is dropped while the spline has 4 points or fewer.
    void trim(float start, float end);

    float m_offset = 0.0f;
    // The last window passed to trim.
    FloatRange m_window;

private:
    Spline3D* m_spline;
};

}  // namespace math
