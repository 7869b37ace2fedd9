/*
 * Pools line and triangle records across frames. The add calls fill the first free record and
 * allocate a new one only when every record is in use. render draws the records in use and then
 * frees them all by zeroing the counts.
 */
#include "video/DebugDrawQueue.h"

#include "video/Canvas.h"

namespace video {

// Deletes every allocated record, whether in use or free.
DebugDrawQueue::~DebugDrawQueue() {
    for (Line* line : m_lines) delete line;
    for (Triangle* triangle : m_triangles) delete triangle;
}

void DebugDrawQueue::addLine(const math::Vector3D& start, const math::Vector3D& end, const Color& color) {
    // With 3 records allocated and 3 in use, a fourth call allocates one more; after render resets
    // the count, later calls reuse those records.
    if (m_lineCount == m_lines.size()) m_lines.put(new Line());
    Line& line = *m_lines.get(m_lineCount++);
    line.start = start;
    line.end = end;
    line.color = color;
}

void DebugDrawQueue::addTriangle(const math::Vector3D& a, const math::Vector3D& b, const math::Vector3D& c,
                                 const Color& color) {
    if (m_triangleCount == m_triangles.size()) m_triangles.put(new Triangle());
    Triangle& triangle = *m_triangles.get(m_triangleCount++);
    triangle.corners[0] = a;
    triangle.corners[1] = b;
    triangle.corners[2] = c;
    triangle.color = color;
}

void DebugDrawQueue::render(Canvas& canvas) {
    for (unsigned i = 0; i < m_lineCount; ++i) {
        const Line& line = *m_lines.get(i);
        canvas.drawStyledLine(line.start, line.end, line.color, 1.0f);
    }
    for (unsigned i = 0; i < m_triangleCount; ++i) {
        const Triangle& triangle = *m_triangles.get(i);
        canvas.fillTriangle3D(triangle.corners[0], triangle.corners[1], triangle.corners[2], triangle.color);
    }
    m_lineCount = 0;
    m_triangleCount = 0;
}

}  // namespace video
