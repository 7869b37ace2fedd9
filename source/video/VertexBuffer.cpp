/*
 * Keeps a process-wide registry of vertex buffer records and moves each record's device buffer
 * through create, lock, unlock, optimize and release on the device of the KorveldD3DX instance.
 * createBuffer and releaseBuffer are the only functions here that add or remove records, and
 * releaseAll walks the same list to drop device buffers while the records stay. A failed device
 * call is passed to the Direct3D error report with this file's name, the line of the call and the
 * operation's name.
 */
#include "video/VertexBuffer.h"

#include "framework/FrameworkErrorReport.h"
#include "video/DeviceInfo.h"
#include "video/KorveldD3DX.h"

namespace video {

namespace g = platform::graphics;

namespace {

constexpr char16_t VERTEX_BUFFER_SOURCE_FILE[] = u"video/VertexBuffer";

void reportVertexBufferResult(platform::GraphicsResult result, int line, const char* operation) {
    error::reportDirect3DError(result, VERTEX_BUFFER_SOURCE_FILE, line, operation);
}

platform::GraphicsDevice* device() { return KorveldD3DX::exists() ? KorveldD3DX::instance().device() : nullptr; }

}  // namespace

container::Vector<VertexBuffer*>& VertexBuffer::bufferList() {
    // Allocated on the first call and never deleted, so the list outlives the destruction of other
    // statics.
    static container::Vector<VertexBuffer*>* list = new container::Vector<VertexBuffer*>();
    return *list;
}

VertexBuffer* VertexBuffer::createBuffer(std::uint32_t vertexCount, std::uint32_t format) {
    VertexBuffer* buffer = new VertexBuffer(vertexCount, format);
    bufferList().put(buffer);
    return buffer;
}

void VertexBuffer::releaseBuffer(VertexBuffer* buffer) {
    container::Vector<VertexBuffer*>& list = bufferList();
    // Linear search: only the first matching entry is removed, and a pointer that is not in the
    // list is not deleted.
    for (unsigned i = 0; i < list.size(); ++i) {
        if (list.get(i) != buffer) continue;
        list.removeAt(i);
        delete buffer;
        return;
    }
}

VertexBuffer::~VertexBuffer() { releaseDeviceBuffer(); }

std::uint64_t VertexBuffer::byteSize() const {
    // Widened to 64 bits before multiplying: 200,000,000 vertices of 24 bytes make 4.8 billion
    // bytes, more than 32 bits hold.
    return static_cast<std::uint64_t>(m_vertexCount) * platform::vertexSize(m_format);
}

void VertexBuffer::create() {
    // With zero vertices no device call is made and the record keeps no device buffer.
    if (m_vertexCount == 0) return;
    platform::GraphicsDevice* graphics = device();
    // Without a KorveldD3DX instance or a device it returns quietly, with nothing reported.
    if (!graphics) return;
    const DeviceInfo* chosen = KorveldD3DX::instance().chosenDevice();
    // Only a chosen device equal to TNL_HAL_DEVICE avoids system memory; any other device, or none
    // chosen, gets VB_SYSTEM_MEMORY.
    const bool transformAndLighting = chosen && guidEquals(chosen->guid, platform::TNL_HAL_DEVICE);
    const std::uint32_t caps = g::VB_WRITE_ONLY | (transformAndLighting ? 0u : g::VB_SYSTEM_MEMORY);
    // The old device buffer is dropped first, and the flag is cleared because the new buffer
    // starts out writable.
    m_deviceBuffer.reset();
    m_optimized = false;
    const platform::GraphicsResult result = graphics->createVertexBuffer(caps, m_format, m_vertexCount, m_deviceBuffer);
    // A negative result is a failure; the reset keeps hasDeviceBuffer false, so the owner skips
    // drawing.
    if (result < 0) {
        m_deviceBuffer.reset();
        reportVertexBufferResult(result, __LINE__, "video::VertexBuffer::create");
    }
}

void* VertexBuffer::lock() {
    if (!m_deviceBuffer) return nullptr;
    void* vertices = nullptr;
    const platform::GraphicsResult result = m_deviceBuffer->lock(vertices);
    if (result < 0) {
        reportVertexBufferResult(result, __LINE__, "video::VertexBuffer::lock");
        return nullptr;
    }
    return vertices;
}

void VertexBuffer::unlock() {
    if (!m_deviceBuffer) return;
    const platform::GraphicsResult result = m_deviceBuffer->unlock();
    if (result < 0) reportVertexBufferResult(result, __LINE__, "video::VertexBuffer::unlock");
}

void VertexBuffer::optimize() {
    if (!m_deviceBuffer) return;
    const platform::GraphicsResult result = m_deviceBuffer->optimize();
    if (result < 0) reportVertexBufferResult(result, __LINE__, "video::VertexBuffer::optimize");
    // Set even when optimize fails, so isOptimized is true after any call that had a device
    // buffer.
    m_optimized = true;
}

void VertexBuffer::releaseDeviceBuffer() {
    m_deviceBuffer.reset();
    m_optimized = false;
}

void VertexBufferRegistry::releaseAll() {
    container::Vector<VertexBuffer*>& list = VertexBuffer::bufferList();
    for (unsigned i = 0; i < list.size(); ++i) list.get(i)->releaseDeviceBuffer();
}

}  // namespace video
