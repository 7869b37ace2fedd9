#pragma once
// terrain::SurfLine: the band of breaking surf along a terrain's shores: one
// render pass and any number of closed loops. Each terrain::SurfLoop is a
// ribbon between an outer line (towards the sea) and an inner line (towards
// the land), two point lists of equal length in the terrain's local frame. The
// ribbon's texture coordinate u runs along the outer line, 0.02 per unit of its
// length; v runs across it, 0 on the outer edge and 1 on the inner one. The
// canvas draws every loop as one strip from the loop's vertex buffer.
//
// Script form: the surf line has "renderPass" (the render settings'
// dictionary) and "loop" (an array of loop dictionaries: when present the
// loops are replaced); a loop has "inner" and "outer" (arrays of points, each
// three numbers; when present the line is replaced). The lengths are worked
// out again on every read of a loop. Writing leaves out what is empty.

#include <cstdint>
#include <vector>

#include "container/Vector.h"
#include "math/Vector3D.h"
#include "video/RenderSettings.h"

class Database;

namespace bang {
class Dictionary;
}
namespace video {
class VertexBuffer;
}

namespace terrain {

class SurfLoop {
public:
    SurfLoop() = default;
    // Releases the vertex buffer.
    ~SurfLoop();
    SurfLoop(const SurfLoop&) = delete;
    SurfLoop& operator=(const SurfLoop&) = delete;

    // A loop whose lines differ in length is drawn with the shorter (one log
    // line when it is read). A list holding anything but points of three
    // numbers is left out (one log line) and the line stays.
    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // Replaces both lines and works the lengths out again.
    void setPoints(const std::vector<math::Vector3D>& inner, const std::vector<math::Vector3D>& outer);
    const std::vector<math::Vector3D>& inner() const { return m_inner; }
    const std::vector<math::Vector3D>& outer() const { return m_outer; }
    // lengths[i] = |outer[(i + 1) mod n] - outer[i]|: the last closes the loop.
    const std::vector<float>& lengths() const { return m_lengths; }
    void computeLengths();
    // The pairs the loop is drawn with: the inner points that have an outer
    // partner (lines of unequal length are cut to the shorter).
    std::uint32_t pointCount() const;

    video::VertexBuffer* vertexBuffer() const { return m_vertexBuffer; }
    // A new record of that many vertices (position, packed colour, texture
    // coordinate), the old one released.
    video::VertexBuffer* makeVertexBuffer(std::uint32_t count);
    void releaseVertexBuffer();

private:
    std::vector<math::Vector3D> m_inner;
    std::vector<math::Vector3D> m_outer;
    std::vector<float> m_lengths;
    video::VertexBuffer* m_vertexBuffer = nullptr;
};

class SurfLine {
public:
    SurfLine() = default;
    // Deletes the loops.
    ~SurfLine();
    SurfLine(const SurfLine&) = delete;
    SurfLine& operator=(const SurfLine&) = delete;

    void read(Database* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    video::RenderSettings& renderPass() { return m_renderPass; }
    const video::RenderSettings& renderPass() const { return m_renderPass; }
    // Takes ownership and appends.
    void addLoop(SurfLoop* loop) { m_loops.put(loop); }
    void deleteLoops() { m_loops.deleteAll(); }
    unsigned loopCount() const { return m_loops.size(); }
    SurfLoop* loop(unsigned index) const { return m_loops.get(index); }

private:
    video::RenderSettings m_renderPass;
    container::Vector<SurfLoop*> m_loops;
};

}  // namespace terrain
