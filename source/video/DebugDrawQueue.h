#pragma once
// video::DebugDrawQueue: 3D lines and triangles queued by debugging code and
// drawn once per scene-graph render. The records stay allocated between frames
// and are reused; only the counts are reset.

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Vector3D.h"

namespace video {

class Canvas;

class DebugDrawQueue {
public:
    struct Line {
        math::Vector3D start;
        math::Vector3D end;
        Color color;
    };
    struct Triangle {
        math::Vector3D corners[3];
        Color color;
    };

    DebugDrawQueue() = default;
    ~DebugDrawQueue();
    DebugDrawQueue(const DebugDrawQueue&) = delete;
    DebugDrawQueue& operator=(const DebugDrawQueue&) = delete;

    void addLine(const math::Vector3D& start, const math::Vector3D& end, const Color& color);
    void addTriangle(const math::Vector3D& a, const math::Vector3D& b, const math::Vector3D& c, const Color& color);

    unsigned lineCount() const { return m_lineCount; }
    unsigned triangleCount() const { return m_triangleCount; }
    const Line& line(unsigned index) const { return *m_lines.get(index); }
    const Triangle& triangle(unsigned index) const { return *m_triangles.get(index); }
    // The records allocated so far (in use or kept for reuse).
    unsigned allocatedLines() const { return m_lines.size(); }
    unsigned allocatedTriangles() const { return m_triangles.size(); }

    // The queue's frame is over: the records in use become free for the next.
    void render(Canvas& canvas);

private:
    container::Vector<Line*> m_lines;
    unsigned m_lineCount = 0;
    container::Vector<Triangle*> m_triangles;
    unsigned m_triangleCount = 0;
};

}  // namespace video
