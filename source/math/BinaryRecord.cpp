/*
 * Writes the math types' raw records float by float and reads them back: RecordReader::take copies
 * one whole record out of a BufferBinary, then the next* calls decode it field by field, in the
 * order the matching writer emitted them.
 */
#include "math/BinaryRecord.h"

#include <bit>

#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "platform/Format.h"

namespace math {

bool writeFloats(const float* values, unsigned count, std::FILE* file) {
    for (unsigned i = 0; i < count; ++i)
        if (!file::serializeFloat(values[i], file)) return false;
    return true;
}

bool writeVector3D(const Vector3D& v, std::FILE* file) {
    const float values[3] = {v.x, v.y, v.z};
    return writeFloats(values, 3, file);
}

bool writeVector2D(const Vector2D& v, std::FILE* file) {
    const float values[2] = {v.x, v.y};
    return writeFloats(values, 2, file);
}

bool RecordReader::take(file::BufferBinary& buffer, unsigned size, const char16_t* function) {
    char16_t expression[64];
    // Checked before reading, so an oversized record never overruns m_bytes.
    if (size > CAPACITY) {
        platform::formatInto(expression, 64, u"record size %u <= %u", size, CAPACITY);
        file::reportFailedTransfer(function, expression);
        return false;
    }
    if (!buffer.readBytes(m_bytes, size)) {
        platform::formatInto(expression, 64, u"%u bytes left", size);
        file::reportFailedTransfer(function, expression);
        return false;
    }
    // Set only after a successful read; on failure the previous record's size and offset stay as
    // they were.
    m_size = size;
    m_offset = 0;
    return true;
}

std::uint32_t RecordReader::nextWord() {
    // A partial word counts as past the end; moving the offset to m_size makes every later next*
    // call give 0 too.
    if (m_offset + 4 > m_size) {
        m_offset = m_size;
        return 0;
    }
    const unsigned char* b = m_bytes + m_offset;
    m_offset += 4;
    // Built from single bytes, so the result is little-endian on any host: bytes 01 00 00 00 give
    // 1.
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

// Reinterprets the bits rather than converting the value: 0x3F800000 gives 1.0f.
float RecordReader::nextFloat() { return std::bit_cast<float>(nextWord()); }

std::int32_t RecordReader::nextInt() { return static_cast<std::int32_t>(nextWord()); }

std::uint8_t RecordReader::nextByte() {
    if (m_offset >= m_size) return 0;
    return m_bytes[m_offset++];
}

Vector2D RecordReader::nextVector2D() {
    // Separate statements fix the read order, which the order of constructor arguments would leave
    // unspecified.
    const float x = nextFloat();
    const float y = nextFloat();
    return Vector2D(x, y);
}

Vector3D RecordReader::nextVector3D() {
    const float x = nextFloat();
    const float y = nextFloat();
    const float z = nextFloat();
    return Vector3D(x, y, z);
}

}  // namespace math
