#include "math/SplinePath3D.h"

#include "math/CatmullRomSpline3D.h"

namespace math {

SplinePath3D::SplinePath3D(bool catmullRom)
    : m_spline(catmullRom ? static_cast<Spline3D*>(new CatmullRomSpline3D) : new BSpline3D) {}

SplinePath3D::~SplinePath3D() { delete m_spline; }

void SplinePath3D::addPoint(const Vector3D& point) {
    m_spline->m_point.put(point);
    m_spline->rebuild();
}

float SplinePath3D::length() const { return m_spline->length() + m_offset; }

Vector3D SplinePath3D::pointAt(float distance) const { return m_spline->pointAtDistance(distance - m_offset); }

void SplinePath3D::clear() {
    m_spline->m_point.clear();
    m_spline->rebuild();
    m_offset = 0.0f;
    m_window = FloatRange(0.0f, 0.0f);
}

void SplinePath3D::trim(float start, float end) {
    m_window = FloatRange(start, end);
    const float a = start - m_offset;
    if (a == 0.0f || m_spline->numPoints() <= 4) return;

    // Every spline a path makes is a B-spline kind, with its segment table.
    const BSpline3D& curve = static_cast<const BSpline3D&>(*m_spline);
    const unsigned records =
        curve.m_segment.size() < curve.numPoints() - 1 ? curve.m_segment.size() : curve.numPoints() - 1;
    unsigned p = 0;
    float c = 0.0f;
    for (; p < records; ++p) {
        const float length = curve.m_segment.getRef(p)->length;
        if (a < c + length) break;
        c += length;
    }
    if (p == records || p < 3) return;

    // The lengths come from the table as it was: it is rebuilt only at the end.
    for (unsigned j = 0; j + 2 < p; ++j) {
        m_offset += curve.m_segment.getRef(j + 2)->length;
        m_spline->m_point.removeAt(0);
    }
    m_spline->rebuild();
}

}  // namespace math
