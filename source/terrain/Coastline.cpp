/*
 * Keeps a coastline's triangles as one flat list of vertices, moves that list to and from files as
 * a bare array of 36-byte records with no header, and copies it into a coloured, textured vertex
 * buffer for drawing. Clear and load drop the vertex buffer, so updateVertexBuffer must run again
 * before the next draw. addTriangle leaves the buffer alone and relies on updateVertexBuffer
 * seeing the vertex count change.
 */
#include "terrain/Coastline.h"

#include <cstdio>

#include "file/Serialization.h"
#include "file/XFile.h"
#include "math/Color.h"
#include "math/HeightMap.h"
#include "misc/Log.h"
#include "terrain/Grid.h"
#include "terrain/Layer.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace terrain {

Coastline::~Coastline() { releaseVertexBuffer(); }

void Coastline::addTriangle(const ClippedVertex& a, const ClippedVertex& b, const ClippedVertex& c) {
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
}

void Coastline::clear() {
    m_vertices.clear();
    releaseVertexBuffer();
}

bool Coastline::load(const String& path) {
    releaseVertexBuffer();
    std::FILE* file = file::open(path, u"rb");
    if (!file) return false;
    long bytes = 0;
    // If seeking or ftell fails, bytes stays 0 or becomes -1, and the file is treated as empty.
    if (std::fseek(file, 0, SEEK_END) == 0) bytes = std::ftell(file);
    std::rewind(file);
    // A trailing partial record is dropped: a 100-byte file gives 2 vertices, and its last 28
    // bytes are never read.
    const std::uint64_t count = bytes > 0 ? static_cast<std::uint64_t>(bytes) / sizeof(ClippedVertex) : 0;
    bool loaded = false;
    if (bytes <= 0) {
        // Empty: the coastline keeps what it has.
    } else if (count > MAX_VERTICES) {
        // The printed count is capped at 0xFFFFFFFF so that it fits the unsigned argument.
        logReportf(u"terrain::Coastline::load: '%s' holds %u vertices, more than a coastline can draw (%u); not read",
                   path.text(), static_cast<unsigned>(count > 0xFFFFFFFFu ? 0xFFFFFFFFu : count), MAX_VERTICES);
    } else {
        // Reading into a temporary means a short read leaves the current vertices as they were.
        std::vector<ClippedVertex> vertices(count);
        if (count > 0 && std::fread(vertices.data(), sizeof(ClippedVertex), count, file) != count) {
            file::reportFailedTransfer(
                u"terrain::Coastline::load",
                (String(u"buffer.readBytes( vertex, buffer.numBytes() ) && \"Failed to read coastline: \" ") + path)
                    .text());
        } else {
            m_vertices.swap(vertices);
            loaded = true;
        }
    }
    file::close(file);
    return loaded;
}

bool Coastline::save(const String& path) const {
    // An empty path is never opened and goes straight to the report.
    std::FILE* file = path.numChars() > 0 ? file::open(path, u"wb") : nullptr;
    if (!file) {
        logReportf(u"terrain::Coastline::save: cannot create '%s'; nothing written", path.text());
        return false;
    }
    const std::size_t count = m_vertices.size();
    // An empty coastline skips fwrite and still gives an empty file.
    bool written = count == 0 || std::fwrite(m_vertices.data(), sizeof(ClippedVertex), count, file) == count;
    // Closing comes before the test of written, so the file is always closed, and a failure that
    // only shows when buffered bytes are flushed also counts.
    written = file::close(file) == 0 && written;
    if (!written)
        file::reportFailedTransfer(
            u"terrain::Coastline::save",
            (String(u"fwrite( data, sizeof( ClippedVertex ), count, file ) == count && \"Failed to write coastline: \" ") +
             path)
                .text());
    return written;
}

ClippedVertex Coastline::gridVertex(const Layer& layer, std::uint32_t c, std::uint32_t r) {
    const math::HeightMap& heights = layer.grid().heightMap();
    const std::uint32_t columns = heights.resolution().w;
    const std::uint32_t rows = heights.resolution().h;
    ClippedVertex vertex;
    // A point outside the grid gives the default vertex: at the origin, texture coordinate 0,
    // opaque white.
    if (c >= columns || r >= rows) return vertex;
    const math::Vector3D position = heights.vertex(static_cast<int>(c), static_cast<int>(r));
    const Color color = layer.colorAt(c, r);
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    // The divisor is the number of points, so the last column stays below 1: with 5 columns, c = 4
    // gives u = 0.8.
    vertex.u = static_cast<float>(c) / static_cast<float>(columns);
    vertex.v = static_cast<float>(r) / static_cast<float>(rows);
    vertex.r = color.m_r;
    vertex.g = color.m_g;
    vertex.b = color.m_b;
    vertex.a = color.m_a;
    return vertex;
}

bool Coastline::isInvisibleTriangle(const ClippedVertex& a, const ClippedVertex& b, const ClippedVertex& c) {
    // The test is an exact comparison with 0.
    return a.a == 0.0f && b.a == 0.0f && c.a == 0.0f;
}

void Coastline::releaseVertexBuffer() {
    if (!m_vertexBuffer) return;
    video::VertexBuffer::releaseBuffer(m_vertexBuffer);
    m_vertexBuffer = nullptr;
}

void Coastline::updateVertexBuffer() {
    const std::uint32_t count = vertexCount();
    if (count == 0) {
        releaseVertexBuffer();
        return;
    }
    // A buffer that exists with the same count is not refilled, even if the vertices changed since
    // it was last filled.
    if (m_vertexBuffer && m_vertexBuffer->hasDeviceBuffer() && m_vertexBuffer->vertexCount() == count) return;
    if (m_vertexBuffer && m_vertexBuffer->vertexCount() != count) releaseVertexBuffer();
    if (!m_vertexBuffer) m_vertexBuffer = video::VertexBuffer::createBuffer(count, video::FORMAT_COLORED_TEXTURED);
    if (!m_vertexBuffer->hasDeviceBuffer()) m_vertexBuffer->create();
    auto* out = static_cast<video::ColoredTexturedVertex*>(m_vertexBuffer->lock());
    // Dropping the device buffer after a failed lock makes the next call create and fill it again.
    if (!out) {
        m_vertexBuffer->releaseDeviceBuffer();
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const ClippedVertex& in = m_vertices[i];
        // The four float channels are packed into one ARGB value per vertex.
        out[i] = video::ColoredTexturedVertex(in.x, in.y, in.z, Color(in.r, in.g, in.b, in.a).toPackedARGB(), in.u,
                                              in.v);
    }
    m_vertexBuffer->unlock();
    m_vertexBuffer->optimize();
}

}  // namespace terrain
