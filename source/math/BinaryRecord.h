#pragma once
// Helpers for the binary forms of the shapes, matrices and transforms: their
// fields raw, little-endian, without header.
//
// A record is read in one piece: RecordReader takes all its bytes from the
// buffer first and only then decodes the fields, so a buffer that ends early
// leaves both the value being read and the buffer's position unchanged.

#include <cstdint>
#include <cstdio>

namespace file {
class BufferBinary;
}

namespace math {

class Vector2D;
class Vector3D;

// Writes the floats in order with file::serializeFloat; stops at the first
// failed write (which is logged) and returns false.
bool writeFloats(const float* values, unsigned count, std::FILE* file);
bool writeVector3D(const Vector3D& v, std::FILE* file);
bool writeVector2D(const Vector2D& v, std::FILE* file);

class RecordReader {
public:
    static constexpr unsigned CAPACITY = 128;

    // Takes the next `size` bytes (at most CAPACITY) of the buffer. False, with
    // one log line naming `function`, when fewer remain; nothing is taken then.
    bool take(file::BufferBinary& buffer, unsigned size, const char16_t* function);

    // Decode the taken bytes in order; past the end they give 0.
    float nextFloat();
    std::int32_t nextInt();
    std::uint8_t nextByte();
    Vector2D nextVector2D();
    Vector3D nextVector3D();

private:
    std::uint32_t nextWord();

    unsigned char m_bytes[CAPACITY] = {};
    unsigned m_size = 0;
    unsigned m_offset = 0;
};

}  // namespace math
