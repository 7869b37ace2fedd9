#pragma once
// video::VertexBuffer: the record of one device vertex buffer. It knows the
// vertex count and the vertex format it needs and holds the device buffer while
// one exists. Records outlive their device buffers: when the device objects are
// dropped (device loss, a new 3D environment, the application unloading
// textures) every device buffer is released through the registry of all
// records, and each owner makes its device buffer again the next time it draws.
//
// An owner's sequence: when it has no record, or the record's count no longer
// fits, release the old record and make a new one (createBuffer); when the
// record has no device buffer, create; then lock, write every vertex, unlock and
// optimize; draw. After optimize the buffer is not written again: new contents
// mean a new device buffer.
//
// Counts are 32-bit: a buffer is made for exactly the vertices asked for. A
// device draw with 16-bit indices reaches only the first 65,536 vertices; larger
// buffers are drawn with 32-bit indices (GraphicsDevice::drawIndexedPrimitiveVB32).
//
// Device failures are reported as Direct3D errors and leave the record usable
// (without a device buffer when create failed: its owner skips the frame).

#include <cstdint>
#include <memory>

#include "container/Vector.h"
#include "platform/GraphicsDevice.h"

namespace video {

class VertexBuffer {
public:
    // A new record without a device buffer, appended to the registry, which
    // owns it.
    static VertexBuffer* createBuffer(std::uint32_t vertexCount, std::uint32_t format);
    // Removes the record from the registry and deletes it (with its device
    // buffer); a record that is not registered is left alone.
    static void releaseBuffer(VertexBuffer* buffer);
    // The registry: every record, in the order they were made.
    static container::Vector<VertexBuffer*>& bufferList();

    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Makes the device buffer (write-only; in system memory unless the chosen
    // device transforms and lights in hardware); nothing for 0 vertices.
    void create();
    // The whole buffer for writing; null (reported) without a device buffer or
    // when the lock fails.
    void* lock();
    void unlock();
    // After it the buffer is not written again.
    void optimize();
    void releaseDeviceBuffer();

    bool hasDeviceBuffer() const { return m_deviceBuffer != nullptr; }
    platform::DeviceVertexBuffer* deviceBuffer() const { return m_deviceBuffer.get(); }
    bool isOptimized() const { return m_optimized; }
    std::uint32_t vertexCount() const { return m_vertexCount; }
    std::uint32_t format() const { return m_format; }
    // The byte size of the buffer's vertices.
    std::uint64_t byteSize() const;

private:
    VertexBuffer(std::uint32_t vertexCount, std::uint32_t format) : m_vertexCount(vertexCount), m_format(format) {}

    std::unique_ptr<platform::DeviceVertexBuffer> m_deviceBuffer;
    bool m_optimized = false;
    std::uint32_t m_vertexCount;
    std::uint32_t m_format;
};

class VertexBufferRegistry {
public:
    // Releases the device buffer of every registered record, in registry order;
    // the records stay.
    static void releaseAll();
};

}  // namespace video
