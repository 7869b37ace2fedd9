/*
 * Keeps positions and the clock time of each addition in two parallel arrays, oldest first.
 * advance ages and drops them; render draws a polyline through the subset selectedPoints picks.
 */
#include "sceneItems/FadingTrail.h"

#include "container/Vector.h"
#include "video/Canvas.h"

namespace video {

FadingTrail::FadingTrail(float lifetime) : m_lifetime(lifetime) {}

void FadingTrail::addPoint(const math::Vector3D& position) {
    m_points.push_back(position);
    m_pointTimes.push_back(m_time);
}

void FadingTrail::advance(float step) {
    m_time += step;
    // Compacts stably in place: survivors slide down over the dropped points in both arrays
    // together, so order and pairing hold. A point exactly lifetime old is kept.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (m_lifetime < m_time - m_pointTimes[i]) continue;
        m_points[kept] = m_points[i];
        m_pointTimes[kept] = m_pointTimes[i];
        ++kept;
    }
    m_points.resize(kept);
    m_pointTimes.resize(kept);
}

void FadingTrail::setStride(int n) {
    // No stride of 0: every point would be a multiple-of-zero question.
    m_stride = n < 1 ? 1 : n;
}

std::vector<unsigned> FadingTrail::selectedPoints() const {
    std::vector<unsigned> selected;
    const unsigned n = pointCount();
    const unsigned stride = static_cast<unsigned>(m_stride);
    // For example, 7 points at stride 3: c = 7, 6, 3, 1 gives indexes 6, 5, 2, 0. With no points
    // the loop never runs.
    for (unsigned c = n; c >= 1; --c)
        if (c == n || c == 1 || c % stride == 0) selected.push_back(c - 1);
    return selected;
}

void FadingTrail::render(Canvas& canvas) {
    container::Vector<math::Vector3D> strip;
    for (unsigned index : selectedPoints()) strip.put(m_points[index]);
    canvas.drawPolyline(strip, m_lineStyle);
}

}  // namespace video
