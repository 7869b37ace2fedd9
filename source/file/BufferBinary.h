#pragma once
// file::BufferBinary: a whole file in memory as bytes, read from a position.
//
// Every binary format of the system is read through it, mostly with the
// primitives of file/Serialization. Reads never pass the end: getByte, peekByte
// and readBytes answer false without moving when too few bytes remain, so a
// format that loops until atEnd stops exactly at the last byte, and a short file
// is an error result for its reader, never a crash. The file is not kept open.

#include "container/Vector.h"
#include "string/XString.h"

namespace file {

class BufferBinary {
public:
    BufferBinary();
    // Calls open; the caller checks isValid.
    explicit BufferBinary(const String& path);

    // Empties the buffer and reads the whole file; false (and the buffer invalid
    // and empty) when it cannot be opened or read.
    bool open(const String& path);
    // Frees the bytes; invalid, position 0.
    void close();
    // Reserves room for n bytes; the count and the valid flag do not change.
    void reserve(unsigned n) { m_buffer.reserve(n); }

    // The byte at the position, then the position advances; false when invalid
    // or at the end.
    bool getByte(unsigned char& byte);
    // The byte at the position without moving; false when invalid or at the end.
    bool peekByte(unsigned char& byte) const;
    // Copies n bytes and advances by n; false (nothing copied, the position
    // unchanged) when invalid or when fewer than n bytes remain.
    bool readBytes(void* destination, unsigned n);
    // Position 0; returns isValid().
    bool rewind();

    const unsigned char* firstByte() const;
    const unsigned char* byteAt(unsigned offset) const { return firstByte() + offset; }
    unsigned numBytes() const;
    bool isValid() const { return m_valid; }
    // The offset of the next byte to read (readers that keep the bytes of a
    // record take them from here to the position after the record).
    unsigned position() const { return static_cast<unsigned>(m_position); }
    bool atEnd() const { return m_position >= static_cast<int>(m_buffer.size()); }

private:
    unsigned bytesLeft() const;

    bool m_valid = false;
    container::Vector<unsigned char> m_buffer;
    int m_position = 0;
};

}  // namespace file
